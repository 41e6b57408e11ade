// The driver library on the command line: --library FILE picks the library (else the
// user's), and --driver NAME fills a design's driver options, or a batch line's "driver"
// its fields, wherever the user gave none: what is typed always wins.
#pragma once

#include <optional>
#include <string>

#include "cli/args.h"
#include "cli/units.h"
#include "designio/design_reader.h"
#include "designio/driver_library.h"

namespace dovrek::cli {

inline constexpr OptionDef kDriverOption{"driver", true};
inline constexpr OptionDef kLibraryOption{"library", true};

std::string LibraryPathOf(const ParsedArgs& parsed);

// The library, or a std::runtime_error naming it (exit 4) when it cannot be read.
designio::DriverLibrary ReadLibraryOrThrow(const std::string& path);

// parsed with the driver's Vas, Fs, Qes and Qts, and with --power also its Sd, Xmax, Re, Le
// and coils, for the options not given. An unknown name is a UsageError.
ParsedArgs WithDriver(ParsedArgs parsed);

// A batch line's "driver", a library's name or a saved design's record: reader takes the key, Fill
// completes the line's form after a read. The library is read once, at the first line that names a
// driver.
class LineDrivers {
public:
    LineDrivers(std::string libraryPath, Units units)
        : m_path(std::move(libraryPath)), m_units(units) {}
    void AcceptIn(designio::DesignReader& reader);
    void StartLine() {
        m_name.reset();
        m_record.reset();
    }
    designio::Problem Fill(const designio::DesignReader& reader, DesignForm& form);

private:
    std::string m_path;
    Units m_units;
    std::optional<std::string> m_name;
    std::optional<designio::Driver> m_record;
    std::optional<designio::LibraryFile> m_library;
};

}  // namespace dovrek::cli
