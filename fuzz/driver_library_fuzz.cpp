// The driver library's reader on any bytes: every line is kept as it was, whatever could be
// read of it; every driver read is written back as a line and as CSV that read again as the
// same driver; and any import takes only drivers that pass the checks.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "designio/driver_library.h"
#include "fuzz/require.h"

using fuzz::Require;
using namespace dovrek::designio;

namespace {

void RequireRoundTrips(const std::vector<const Driver*>& drivers) {
    static DesignReader reader;
    for (const Driver* d : drivers) {
        Require(!CheckDriver(*d));
        Driver again;
        Require(!ReadDriverLine(reader, DriverLine(*d), again));
        Require(again == *d);
    }
    const ImportFile csv = ReadImport(DriversCsv(drivers));
    Require(csv.problem.empty() && csv.lines.size() == drivers.size());
    for (std::size_t i = 0; i < drivers.size(); ++i) {
        Require(csv.lines[i].driver && *csv.lines[i].driver == *drivers[i]);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const DriverLibrary library = DriverLibrary::Parse(bytes);
    std::string kept;
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        if (line.find_first_not_of(" \t\r") != std::string_view::npos) {
            kept.append(line).append("\n");
        }
    }
    Require(library.Text() == kept);
    std::set<std::string> names;
    for (const DriverLibrary::Line& line : library.Lines()) {
        Require(line.driver.has_value() == line.problem.empty());
        if (line.driver) {
            Require(names.insert(line.driver->name).second);
        }
    }
    RequireRoundTrips(library.Drivers());

    const ImportFile import = ReadImport(bytes);
    std::vector<const Driver*> taken;
    for (const ImportLine& line : import.lines) {
        Require(line.driver.has_value() == line.problem.empty());
        if (line.driver) {
            taken.push_back(&*line.driver);
        }
    }
    RequireRoundTrips(taken);
    return 0;
}
