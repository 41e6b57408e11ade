// The driver library: one driver per line of JSON, read by the one strict reader and written
// through the careful writer. A line that cannot be read is kept byte for byte and reported
// with its line number, never dropped; a library that could not be read whole is never
// written. Imports take the library's own lines or a spreadsheet's CSV. No Qt.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "designio/design_reader.h"
#include "fileio/write_file.h"

namespace dovrek::designio {

// Values in the data sheet's own units, whatever a form shows: Vas in litres, Sd in cm2,
// Xmax in mm, Re and Znom in ohm, Le in mH, power in W (rated), Bl in T m, Mms in g.
struct Driver {
    std::string name;  // unique in a library, any UTF-8 text but empty
    std::optional<std::string> maker;
    std::optional<std::string> model;
    std::optional<std::string> notes;
    // vas, fs, qes and qts are needed; CheckDriver says so when one is missing.
    std::optional<double> vas;
    std::optional<double> fs;
    std::optional<double> qes;
    std::optional<double> qts;
    std::optional<double> qms;
    std::optional<double> sd;
    std::optional<double> xmax;
    std::optional<double> re;
    std::optional<double> le;
    std::optional<double> coils;
    std::optional<double> power;
    std::optional<double> znom;
    std::optional<double> bl;
    std::optional<double> mms;

    bool operator==(const Driver&) const = default;
};

struct DriverText {
    std::string_view key;    // in JSON and the CSV header
    std::string_view label;  // for people
    std::optional<std::string> Driver::*text;
};
extern const std::vector<DriverText> kDriverTexts;

struct DriverNumber {
    std::string_view key;
    std::string_view label;
    std::string_view unit;  // empty for a ratio or a count
    bool required;
    bool whole;
    std::optional<double> Driver::*value;
};
// In the order a driver is written: vas, fs, qes, qts, then the optional ones.
extern const std::vector<DriverNumber> kDriverNumbers;

// The shortest decimal text that reads back as the value (no exponent), as it is written.
std::string NumberText(double value);
// At most this many decimals, without trailing zeros: a converted value for a person to read.
std::string RoundedText(double value, int decimals);

// What is wrong with a driver's values: a required one missing or not above zero, a count
// that is not whole, Qts not below Qes, or a Qms, Qes and Qts that disagree beyond the
// rounding of their digits as written (0.4 stands for 0.35 to 0.45).
Problem CheckDriver(const Driver& driver);

// A driver from one line of JSON, checked; reader keeps its parser from line to line.
Problem ReadDriverLine(DesignReader& reader, std::string_view line, Driver& driver);
// The same from a value the reader has checked already (a design file's "driver").
Problem ReadDriverObject(simdjson::dom::element value, Driver& driver);
// The line a driver is written as, without its line break.
std::string DriverLine(const Driver& driver);

// A driver from the texts a user typed, keyed as kDriverTexts and kDriverNumbers (an empty
// or absent text is not given); numbers follow the form's number rule.
Problem DriverFromTexts(const std::vector<std::pair<std::string, std::string>>& texts,
                        Driver& driver);

class DriverLibrary {
public:
    struct Line {
        std::size_t number = 0;  // in the file as read; 0 for a line added since
        std::string bytes;       // without the line break; kept as read while unchanged
        std::optional<Driver> driver;
        std::string problem;  // why the line could not be read
    };

    // The library in the bytes of its file (blank lines hold nothing and are not kept).
    static DriverLibrary Parse(std::string_view bytes);

    const std::vector<Line>& Lines() const { return m_lines; }
    std::vector<const Driver*> Drivers() const;
    const Driver* Find(std::string_view name) const;

    // Each checks the driver; Add refuses a name in use, Replace needs one.
    Problem Add(const Driver& driver);
    Problem Replace(std::string_view name, const Driver& driver);
    bool Remove(std::string_view name);
    // A name not in use: name itself, else "name (2)", "name (3)", ...
    std::string FreeName(std::string_view name) const;

    // The file's bytes: every line as it was read unless it was changed.
    std::string Text() const;

private:
    Line* FindLine(std::string_view name);
    void Index();
    std::vector<Line> m_lines;
    // Name to place in m_lines: a library of a hundred thousand drivers is read, searched
    // and imported into without a pass over all of them for each.
    std::unordered_map<std::string, std::size_t> m_index;
};

// $XDG_DATA_HOME/dovrek/drivers.jsonl, else ~/.local/share/dovrek/drivers.jsonl.
std::string DefaultLibraryPath();

struct LibraryFile {
    bool ok = false;
    std::string reason;  // why it could not be read
    DriverLibrary library;
};
// A missing file is an empty library; one that is not a plain file, or cannot be read, is
// not a library at all, so nothing will be written over it.
LibraryFile LoadLibrary(const std::string& path);
// Creates the folder when needed.
fileio::WriteResult SaveLibrary(const std::string& path, const DriverLibrary& library);

// Import: the library's own lines, or CSV with a header row of keys (any order, name, vas,
// fs, qes and qts needed; quotes as spreadsheets write them).
struct ImportLine {
    std::size_t number = 0;  // line of the file where it starts
    std::optional<Driver> driver;
    std::string problem;  // why it was refused
};
struct ImportFile {
    std::string problem;  // the whole file refused (a CSV header without the needed keys)
    std::vector<ImportLine> lines;
};
ImportFile ReadImport(std::string_view bytes);
// No spreadsheet of drivers comes near this; a longer input (a device, a wrong file) is
// refused before it fills the memory.
inline constexpr std::size_t kMaxImportBytes = std::size_t(64) << 20;
inline constexpr std::string_view kImportTooLarge =
    "It is larger than 64 MiB, far more than any library.";

// What an import does with a driver whose name the library has: keep the library's, replace
// it, or take the new one under a free name.
enum class DuplicateRule { Keep, Replace, Rename };
struct ImportReport {
    std::vector<std::string> lines;  // one per driver line: "line 2: took \"MG12\""
    int took = 0;
    int skipped = 0;
    int refused = 0;
    std::string Summary() const;  // "Took 1, skipped 0, refused 0"
};
// Whether any driver of the import has a name the library holds: the question is asked once.
bool HasDuplicates(const DriverLibrary& library, const ImportFile& import);
ImportReport ApplyImport(DriverLibrary& library, const ImportFile& import, DuplicateRule rule);

// The drivers as CSV with the header of every key, each line ending in CRLF.
std::string DriversCsv(const std::vector<const Driver*>& drivers);
// The drivers as the library's own lines.
std::string DriversJsonLines(const std::vector<const Driver*>& drivers);

}  // namespace dovrek::designio
