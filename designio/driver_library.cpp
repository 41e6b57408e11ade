/*
 * Reads, checks, edits and writes a library of drivers kept as one JSON object per line, and takes
 * in or gives out the same data as CSV. Two tables tie each key to a member of Driver, and the
 * readers, the checks and the writers all walk them. JSON goes through ReadDriverObject, typed
 * text and CSV cells through DriverFromTexts, and both end in CheckWith. DriverLibrary holds its
 * lines in file order beside an index from name to position, and the two must change together. An
 * import is first read into an ImportFile, then ApplyImport puts its drivers into a library in
 * memory; SaveLibrary is the separate step that writes the file.
 */
#include "designio/driver_library.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#include "designio/json_writer.h"
#include "engine/design.h"
#include "engine/tuning.h"
#include "fileio/read_file.h"

namespace dovrek::designio {

// The name entry has no member pointer because Driver::name is a plain string, not an optional
// one. Loops over this table must skip the null pointer, and key lookups must handle "name" before
// they call TextKey. It also has to stay first, since DriversCsv writes the name as the first cell
// of a row.
const std::vector<DriverText> kDriverTexts = {
    {"name", "Name", nullptr},
    {"maker", "Maker", &Driver::maker},
    {"model", "Model", &Driver::model},
    {"notes", "Notes", &Driver::notes},
};

// The order here is also the order of the checks and of the CSV columns. An entry marked required
// must be present for CheckWith to pass, which is what lets the later comparison of Qts with Qes
// read both without a test.
const std::vector<DriverNumber> kDriverNumbers = {
    {"vas", "Vas", "liters", true, false, &Driver::vas},
    {"fs", "Fs", "Hz", true, false, &Driver::fs},
    {"qes", "Qes", "", true, false, &Driver::qes},
    {"qts", "Qts", "", true, false, &Driver::qts},
    {"qms", "Qms", "", false, false, &Driver::qms},
    {"sd", "Sd", "cm2", false, false, &Driver::sd},
    {"xmax", "Xmax", "mm", false, false, &Driver::xmax},
    {"re", "Re", "ohm", false, false, &Driver::re},
    {"le", "Le", "mH", false, false, &Driver::le},
    {"coils", "Coils", "", false, true, &Driver::coils},
    {"power", "Power", "W", false, false, &Driver::power},
    {"znom", "Znom", "ohm", false, false, &Driver::znom},
    {"bl", "Bl", "T m", false, false, &Driver::bl},
    {"mms", "Mms", "g", false, false, &Driver::mms},
};

namespace {

// Each line that holds more than blanks, with its number in the file; the last one needs no
// line break.
template <class Visit>
void ForEachLine(std::string_view bytes, Visit visit) {
    std::size_t number = 0;
    while (!bytes.empty()) {
        const auto end = bytes.find('\n');
        const std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // Blank lines are counted before they are left out, so the number matches what a text
        // editor shows. With "a", an empty line and "b", the visitor gets 1 and 3.
        ++number;
        if (line.find_first_not_of(" \t\r") != std::string_view::npos) {
            visit(number, line);
        }
    }
}

// The text may come from a file of any content, so it goes through Shortened before it is put into
// a message.
std::string QuotedName(std::string_view text) {
    return '"' + Shortened(text) + '"';
}

const DriverNumber* NumberKey(std::string_view key) {
    for (const DriverNumber& n : kDriverNumbers) {
        if (n.key == key) {
            return &n;
        }
    }
    return nullptr;
}

const DriverText* TextKey(std::string_view key) {
    for (const DriverText& t : kDriverTexts) {
        if (t.key == key) {
            return &t;
        }
    }
    return nullptr;
}

// Half a unit of the last digit a number text gives.
double HalfLastDigit(std::string_view text) {
    const auto stop = text.find('.');
    // A text without a point has no decimals: "40" gives 0.5, "0.4" gives 0.05 and "0.40" gives
    // 0.005. The zeros at the end therefore matter, and the caller must pass the text as written.
    const std::size_t decimals = stop == std::string_view::npos ? 0 : text.size() - stop - 1;
    return 0.5 * std::pow(10.0, -double(decimals));
}

// Qts = Qes Qms / (Qes + Qms) (Small 1972), which grows with both; the digits given leave
// each value within half a unit of its last digit.
Problem CheckQFactors(double qes, double qts, double qms, std::string_view qesText,
                      std::string_view qtsText, std::string_view qmsText) {
    const auto total = [](double e, double m) { return e * m / (e + m); };
    const double he = HalfLastDigit(qesText);
    const double ht = HalfLastDigit(qtsText);
    const double hm = HalfLastDigit(qmsText);
    // Since the total grows with both factors, the two low ends give its least value and the two
    // high ends its greatest. Qes 0.40 with Qms 5.0 gives about 0.366 to 0.375.
    const double low = total(std::max(qes - he, 0.0), std::max(qms - hm, 0.0));
    const double high = total(qes + he, qms + hm);
    // A hair of slack so that a value on the edge of its rounding is not refused by binary
    // arithmetic.
    const double slack = 1e-9 * qts;
    // Passes when the range of the given Qts overlaps the implied one. For an implied 0.366 to
    // 0.375, Qts 0.37 spans 0.365 to 0.375 and is taken, while 0.39 spans 0.385 to 0.395 and is
    // refused with the implied 0.370 in the message.
    if (qts + ht + slack >= low && qts - ht - slack <= high) {
        return std::nullopt;
    }
    char implied[64];
    std::snprintf(implied, sizeof implied, "%.3f", total(qes, qms));
    return "Qts " + std::string(qtsText) + " disagrees with Qes " + std::string(qesText) +
           " and Qms " + std::string(qmsText) + ", which give Qts " + implied;
}

bool ValidName(std::string_view name, Problem& problem) {
    if (name.empty()) {
        problem = "the name is empty";
        return false;
    }
    if (!simdjson::validate_utf8(name.data(), name.size())) {
        problem = "the name is not UTF-8";
        return false;
    }
    // The bytes are compared as unsigned because the bytes of a multi-byte UTF-8 character are
    // 0x80 and up; as signed chars they would be negative and count as control characters.
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; })) {
        problem = "the name holds a control character";
        return false;
    }
    return true;
}

// The shared end of the JSON and text paths. The three texts set how exact each Q value is taken
// to be, so a caller with typed text passes that and CheckDriver passes the text made from the
// value. The first problem found is the one returned.
Problem CheckWith(const Driver& d, std::string_view qesText, std::string_view qtsText,
                  std::string_view qmsText) {
    Problem problem;
    if (!ValidName(d.name, problem)) {
        return problem;
    }
    for (const DriverText& t : kDriverTexts) {
        if (t.text == nullptr) {
            continue;
        }
        const std::optional<std::string>& text = d.*t.text;
        // Line breaks and tabs are allowed here, unlike in the name. A NUL byte is valid UTF-8, so
        // it needs its own test.
        if (text && (!simdjson::validate_utf8(text->data(), text->size()) ||
                     text->find('\0') != std::string::npos)) {
            return std::string(t.label) + " is not UTF-8 text";
        }
    }
    for (const DriverNumber& n : kDriverNumbers) {
        const std::optional<double>& value = d.*n.value;
        if (!value) {
            if (n.required) {
                return std::string(n.label) + " is missing";
            }
            continue;
        }
        // NaN compares false with everything, so the test against 0 alone would let it through.
        if (!std::isfinite(*value) || *value <= 0) {
            return std::string(n.label) + " must be above 0";
        }
        if (n.whole && *value != std::floor(*value)) {
            return std::string(n.label) + " must be a whole number";
        }
    }
    // All required values are known to be present and positive by now. For any positive Qms, Qes
    // Qms / (Qes + Qms) is less than Qes, so this must hold even when no Qms is given.
    if (*d.qts >= *d.qes) {
        return "Qts " + NumberText(*d.qts) + " must be below Qes " + NumberText(*d.qes);
    }
    if (d.qms) {
        return CheckQFactors(*d.qes, *d.qts, *d.qms, qesText, qtsText, qmsText);
    }
    return std::nullopt;
}

}  // namespace

std::string NumberText(double value) {
    return FixedText(value);
}

std::string RoundedText(double value, int decimals) {
    // The largest double has 309 digits before its point, so the buffer leaves room for dozens of
    // decimals.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    // Zeros are dropped only behind a point, so 100 with no decimals stays "100". With two
    // decimals, 12.5 goes from "12.50" to "12.5" and 12 from "12.00" to "12".
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') {
            out.pop_back();
        }
        if (out.back() == '.') {
            out.pop_back();
        }
    }
    return out;
}

Problem CheckDriver(const Driver& d) {
    // The digits typed are gone here, so the shortest text stands in for them. A value typed as
    // 0.40 counts as 0.4, with a half unit of 0.05 instead of 0.005, which makes this check looser
    // than the one on typed text.
    const auto text = [](const std::optional<double>& v) { return v ? NumberText(*v) : ""; };
    return CheckWith(d, text(d.qes), text(d.qts), text(d.qms));
}

Problem ReadDriverLine(DesignReader& reader, std::string_view line, Driver& driver) {
    simdjson::dom::element root;
    if (Problem problem = reader.ReadValue(line, root)) {
        // ReadDriverObject does not run on this path, so the reset is done here and the caller's
        // driver does not keep values from an earlier line.
        driver = Driver{};
        return problem;
    }
    return ReadDriverObject(root, driver);
}

Problem ReadDriverObject(simdjson::dom::element root, Driver& driver) {
    // Starting from an empty driver keeps an earlier line's values out of this one. On a problem
    // the driver may be left half filled, so a caller must drop it.
    driver = Driver{};
    if (!root.is_object()) {
        return "not a driver object";
    }
    bool named = false;
    // Held by value: the result that get_object answers ends with this statement.
    const simdjson::dom::object fields = root.get_object().value_unsafe();
    for (const auto [key, value] : fields) {
        // Has to come before TextKey, which also finds "name" but returns an entry with a null
        // member pointer.
        if (key == "name") {
            if (!value.is_string()) {
                return "\"name\" must be a text";
            }
            driver.name = std::string(value.get_string().value_unsafe());
            named = true;
        } else if (const DriverText* t = TextKey(key)) {
            if (value.is_null()) {
                continue;
            }
            if (!value.is_string()) {
                return '"' + std::string(key) + "\" must be a text";
            }
            // An empty text says no more than an absent one, as in a spreadsheet's cell.
            if (const std::string_view text = value.get_string().value_unsafe(); !text.empty()) {
                driver.*t->text = std::string(text);
            }
        } else if (const DriverNumber* n = NumberKey(key)) {
            // Null means not given for an optional number. A required one goes on to the type test
            // and is refused there as not a number.
            if (value.is_null() && !n->required) {
                continue;
            }
            if (!value.is_number()) {
                return '"' + std::string(key) + "\" must be a number";
            }
            // The type test above covers integers too, and get_double converts those, so 40 and
            // 40.0 read the same.
            driver.*n->value = value.get_double().value_unsafe();
        } else {
            return "unknown key " + QuotedName(key);
        }
    }
    if (!named) {
        return "\"name\" is missing";
    }
    return CheckDriver(driver);
}

std::string DriverLine(const Driver& d) {
    std::string out = "{\"name\":";
    AppendJsonString(out, d.name);
    for (const DriverText& t : kDriverTexts) {
        // Notes are held back and written after the numbers, so that a long text does not push
        // them out of sight.
        if (t.text != nullptr && t.key != "notes" && d.*t.text) {
            out.append(",\"").append(t.key).append("\":");
            AppendJsonString(out, *(d.*t.text));
        }
    }
    for (const DriverNumber& n : kDriverNumbers) {
        if (const std::optional<double>& value = d.*n.value) {
            std::string number = NumberText(*value);
            // The strict reader takes a whole number beyond 64 bits only as a fraction.
            if (number.size() > 18 && number.find('.') == std::string::npos) {
                number += ".0";
            }
            out.append(",\"").append(n.key).append("\":").append(number);
        }
    }
    if (d.notes) {
        out += ",\"notes\":";
        AppendJsonString(out, *d.notes);
    }
    out += '}';
    return out;
}

Problem DriverFromTexts(const std::vector<std::pair<std::string, std::string>>& texts,
                        Driver& driver) {
    driver = Driver{};
    std::string qesText;
    std::string qtsText;
    std::string qmsText;
    for (const auto& [key, text] : texts) {
        if (key == "name") {
            driver.name = text;
        } else if (const DriverText* t = TextKey(key)) {
            if (!text.empty()) {
                driver.*t->text = text;
            }
        } else if (const DriverNumber* n = NumberKey(key)) {
            if (text.empty()) {
                continue;
            }
            // A lone point holds no digits, so from_chars would fail on it and leave the value at
            // 0; refusing it here gives a message that shows the text.
            if (!IsValidNumber(text, n->whole ? NumberKind::Whole : NumberKind::Decimal) ||
                text == ".") {
                return std::string(n->label) + " " + QuotedName(text) + " is not a valid " +
                       (n->whole ? "whole number" : "number");
            }
            // Correctly rounded, so that a value written back as its shortest text reads
            // back as itself however many digits were typed.
            double value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            driver.*n->value = value;
            // The texts of the three Q values are kept because their digits, zeros at the end
            // included, set the tolerance in CheckQFactors.
            if (key == "qes") {
                qesText = text;
            } else if (key == "qts") {
                qtsText = text;
            } else if (key == "qms") {
                qmsText = text;
            }
        } else {
            return "unknown field " + QuotedName(key);
        }
    }
    return CheckWith(driver, qesText, qtsText, qmsText);
}

DriverLibrary DriverLibrary::Parse(std::string_view bytes) {
    DriverLibrary library;
    DesignReader reader;
    ForEachLine(bytes, [&](std::size_t number, std::string_view line) {
        // The driver starts engaged so that ReadDriverLine has something to fill. It is reset on
        // any problem, so a line holds either a driver or a problem, and its bytes stay in both
        // cases.
        Line entry{number, std::string(line), Driver{}, {}};
        if (Problem problem = ReadDriverLine(reader, line, *entry.driver)) {
            entry.driver.reset();
            // The first line of a name keeps it. A later one stays in the list as a problem line
            // and out of the index.
            entry.problem = *problem;
        } else if (const Line* first = library.FindLine(entry.driver->name)) {
            entry.problem = "the name " + QuotedName(entry.driver->name) + " is already on line " +
                            std::to_string(first->number);
            entry.driver.reset();
        }
        if (entry.driver) {
            // The size before push_back is the position the line is about to get, so this must
            // come first.
            library.m_index.emplace(entry.driver->name, library.m_lines.size());
        }
        library.m_lines.push_back(std::move(entry));
    });
    return library;
}

// The pointers lead into m_lines, so they hold only until the library is next changed or
// destroyed.
std::vector<const Driver*> DriverLibrary::Drivers() const {
    std::vector<const Driver*> out;
    for (const Line& line : m_lines) {
        if (line.driver) {
            out.push_back(&*line.driver);
        }
    }
    return out;
}

DriverLibrary::Line* DriverLibrary::FindLine(std::string_view name) {
    const auto it = m_index.find(std::string(name));
    // The index holds positions, not pointers, so it stays right when m_lines grows and moves its
    // lines. The pointer returned here does not outlast such a growth.
    return it == m_index.end() ? nullptr : &m_lines[it->second];
}

void DriverLibrary::Index() {
    m_index.clear();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].driver) {
            m_index.emplace(m_lines[i].driver->name, i);
        }
    }
}

const Driver* DriverLibrary::Find(std::string_view name) const {
    // FindLine changes nothing, so casting away const is harmless here. An indexed line always
    // holds a driver, which is why it is read without a test.
    const Line* line = const_cast<DriverLibrary*>(this)->FindLine(name);
    return line ? &*line->driver : nullptr;
}

Problem DriverLibrary::Add(const Driver& driver) {
    if (Problem problem = CheckDriver(driver)) {
        return problem;
    }
    if (FindLine(driver.name) != nullptr) {
        return "a driver named " + QuotedName(driver.name) + " is already in the library";
    }
    m_index.emplace(driver.name, m_lines.size());
    // The line is written out at once, so Text has bytes for it like those of a line that was
    // read.
    m_lines.push_back({0, DriverLine(driver), driver, {}});
    return std::nullopt;
}

Problem DriverLibrary::Replace(std::string_view name, const Driver& driver) {
    Line* line = FindLine(name);
    if (line == nullptr) {
        return "no driver named " + QuotedName(name) + " in the library";
    }
    if (Problem problem = CheckDriver(driver)) {
        return problem;
    }
    // Keeping the same name is not a clash with itself; only a rename to a name held by another
    // line is refused. All checks come before the first change, so a refusal leaves the library as
    // it was.
    if (driver.name != name && FindLine(driver.name) != nullptr) {
        return "a driver named " + QuotedName(driver.name) + " is already in the library";
    }
    const std::size_t at = std::size_t(line - m_lines.data());
    // The old name leaves the index before the new one enters, which also covers an unchanged
    // name. The line keeps its position and its number.
    m_index.erase(std::string(name));
    m_index.emplace(driver.name, at);
    line->driver = driver;
    line->bytes = DriverLine(driver);
    return std::nullopt;
}

bool DriverLibrary::Remove(std::string_view name) {
    const auto it = std::find_if(m_lines.begin(), m_lines.end(), [name](const Line& line) {
        return line.driver && line.driver->name == name;
    });
    if (it == m_lines.end()) {
        return false;
    }
    m_lines.erase(it);
    // Erasing moves each later line up by one, so the stored positions are out of date until the
    // index is rebuilt.
    Index();
    return true;
}

std::string DriverLibrary::FreeName(std::string_view name) const {
    std::string candidate(name);
    // Each candidate is built from the name as given: with "MG12" and "MG12 (2)" in use the answer
    // is "MG12 (3)", and asking for "MG12 (2)" gives "MG12 (2) (2)".
    for (int n = 2; Find(candidate) != nullptr; ++n) {
        candidate = std::string(name) + " (" + std::to_string(n) + ")";
    }
    return candidate;
}

std::string DriverLibrary::Text() const {
    std::string out;
    for (const Line& line : m_lines) {
        // Lines with a problem are written too, so a save does not lose them. The last line gets a
        // line break even if the file read had none.
        out.append(line.bytes).append("\n");
    }
    return out;
}

std::string DefaultLibraryPath() {
    // Only an absolute XDG_DATA_HOME counts, as the base directory rules say.
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data != nullptr && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr && home[0] != '\0' ? home : ".") + "/.local/share";
    }
    return base + "/dovrek/drivers.jsonl";
}

LibraryFile LoadLibrary(const std::string& path) {
    LibraryFile file;
    // Non-blocking, so that a FIFO put in the library's place cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) {
            // Only a file that does not exist counts as an empty library. Any other failure leaves
            // ok false with a reason, so that it is not mistaken for an empty one.
            file.ok = true;
        } else {
            file.reason = std::strerror(errno);
        }
        return file;
    }
    struct stat info {};
    // Asking the open descriptor, not the path, makes sure that the file tested is the one read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        file.reason = "It is not a plain file.";
        return file;
    }
    std::string bytes;
    const bool read = fileio::ReadAll(fd, bytes, file.reason);
    ::close(fd);
    if (!read) {
        return file;
    }
    file.library = DriverLibrary::Parse(bytes);
    file.ok = true;
    return file;
}

fileio::WriteResult SaveLibrary(const std::string& path, const DriverLibrary& library) {
    // Each missing folder on the way is made, as mkdir -p would.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return {false, std::strerror(errno)};
        }
    }
    return fileio::WriteFileAtomically(path, library.Text());
}

namespace {

struct CsvRecord {
    std::size_t line = 0;
    std::vector<std::string> cells;
};

// RFC 4180 as spreadsheets write it: quoted cells may hold commas, quotes (doubled) and line
// breaks; a record ends at LF or CRLF outside quotes.
bool NextCsvRecord(std::string_view& bytes, std::size_t& line, CsvRecord& record,
                   std::string& problem) {
    // The starting line is kept because quoted cells can carry the record over several lines.
    record.line = line;
    record.cells.assign(1, std::string());
    bool quoted = false;
    std::size_t i = 0;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // Taken anew for each character, since adding a cell can move the others in memory.
        std::string& cell = record.cells.back();
        if (quoted) {
            // Must be tested before the closing quote, as both begin with the same character. The
            // extra step skips the second quote of the pair.
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                line += c == '\n';
                cell += c;
            }
        } else if (c == '"' && cell.empty()) {
            quoted = true;
        } else if (c == ',') {
            record.cells.emplace_back();
        } else if (c == '\n') {
            ++line;
            ++i;
            break;
        } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            continue;
        } else {
            cell += c;
        }
    }
    bytes.remove_prefix(i);
    if (quoted) {
        problem = "a quoted cell is not closed";
        return false;
    }
    return true;
}

std::string Lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    // Only spaces are trimmed, and a text of nothing else becomes empty.
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

ImportFile ReadCsv(std::string_view bytes) {
    ImportFile file;
    std::size_t line = 1;
    CsvRecord header;
    std::string problem;
    if (!NextCsvRecord(bytes, line, header, problem)) {
        file.problem = "the header row: " + problem;
        return file;
    }
    std::vector<std::string> keys;
    for (const std::string& cell : header.cells) {
        std::string key = Lowered(cell);
        // An unknown column refuses the whole file, so a misspelled key is reported and its values
        // are not silently lost. An empty header cell counts as unknown too.
        if (key != "name" && !TextKey(key) && !NumberKey(key)) {
            file.problem = "unknown column " + QuotedName(cell) + " in the header row";
            return file;
        }
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            file.problem = "column " + QuotedName(cell) + " is named twice in the header row";
            return file;
        }
        keys.push_back(std::move(key));
    }
    for (const std::string_view needed : {"name", "vas", "fs", "qes", "qts"}) {
        if (std::find(keys.begin(), keys.end(), needed) == keys.end()) {
            file.problem = "the header row has no column " + std::string(needed);
            return file;
        }
    }
    while (!bytes.empty()) {
        CsvRecord record;
        ImportLine entry;
        // Taken before the read, which moves line on to the start of the next record.
        entry.number = line;
        if (!NextCsvRecord(bytes, line, record, problem)) {
            entry.problem = problem;
            file.lines.push_back(std::move(entry));
            // An unclosed quote has taken in the rest of the input, so there is no later record to
            // read.
            break;
        }
        // Covers blank lines, which come out as one empty cell, and rows of nothing but commas.
        if (std::all_of(record.cells.begin(), record.cells.end(),
                        [](const std::string& c) { return c.empty(); })) {
            continue;
        }
        // Without this, keys[c] below would run past its end. A row with fewer cells is allowed:
        // the values it lacks are not given, and DriverFromTexts refuses it if a required one is
        // among them.
        if (record.cells.size() > keys.size()) {
            entry.problem = "more cells than the header row names";
            file.lines.push_back(std::move(entry));
            continue;
        }
        std::vector<std::pair<std::string, std::string>> texts;
        bool clean = true;
        for (std::size_t c = 0; c < record.cells.size(); ++c) {
            const std::string& cell = record.cells[c];
            if (cell.find('\0') != std::string::npos) {
                entry.problem = "a cell holds a NUL byte";
                clean = false;
                break;
            }
            const bool number = NumberKey(keys[c]) != nullptr;
            // Spaces around a number are trimmed before the number rule sees it, so " 0.35 " reads
            // as 0.35. Names and other texts are kept as they are.
            texts.emplace_back(keys[c], number ? Lowered(cell) : cell);
        }
        Driver driver;
        if (clean) {
            if (Problem p = DriverFromTexts(texts, driver)) {
                entry.problem = *p;
            } else {
                entry.driver = std::move(driver);
            }
        }
        file.lines.push_back(std::move(entry));
    }
    return file;
}

ImportFile ReadJsonLines(std::string_view bytes) {
    ImportFile file;
    DesignReader reader;
    // Names are not compared here, unlike in DriverLibrary::Parse; two lines of one name are both
    // kept, and ApplyImport settles them by its rule.
    ForEachLine(bytes, [&](std::size_t number, std::string_view line) {
        ImportLine entry;
        entry.number = number;
        Driver driver;
        if (Problem problem = ReadDriverLine(reader, line, driver)) {
            entry.problem = *problem;
        } else {
            entry.driver = std::move(driver);
        }
        file.lines.push_back(std::move(entry));
    });
    return file;
}

void AppendCsvCell(std::string& out, std::string_view cell) {
    // Spaces at either end are quoted so that a program that trims bare cells keeps them. The text
    // 8" sub is written as "8"" sub", which NextCsvRecord turns back into the same text.
    const bool quote = cell.find_first_of(",\"\r\n") != std::string_view::npos ||
                       (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
    if (!quote) {
        out += cell;
        return;
    }
    out += '"';
    for (const char c : cell) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

}  // namespace

std::string ImportReport::Summary() const {
    return "Took " + std::to_string(took) + ", skipped " + std::to_string(skipped) + ", refused " +
           std::to_string(refused);
}

bool HasDuplicates(const DriverLibrary& library, const ImportFile& import) {
    std::unordered_set<std::string_view> names;
    for (const ImportLine& line : import.lines) {
        if (!line.driver) {
            continue;
        }
        const std::string_view name = line.driver->name;
        // True also when two drivers of the import share a name that the library does not have,
        // since the second would meet the first once that is added. The views in the set point
        // into the import, which outlives it.
        if (library.Find(name) != nullptr || !names.insert(name).second) {
            return true;
        }
    }
    return false;
}

ImportReport ApplyImport(DriverLibrary& library, const ImportFile& import, DuplicateRule rule) {
    ImportReport report;
    for (const ImportLine& line : import.lines) {
        std::string out = "line " + std::to_string(line.number) + ": ";
        if (!line.driver) {
            report.lines.push_back(out + "refused: " + line.problem);
            ++report.refused;
            continue;
        }
        Driver driver = *line.driver;
        const std::string name = QuotedName(driver.name);
        // The library grows as the loop runs, so a name repeated within the import meets its own
        // first line. Two "MG12" lines into an empty library give one driver under Keep, the later
        // one under Replace, and "MG12" and "MG12 (2)" under Rename.
        if (library.Find(driver.name) == nullptr) {
            library.Add(driver);
            out += "took " + name;
        } else if (rule == DuplicateRule::Keep) {
            report.lines.push_back(out + "skipped " + name +
                                   ": the library has a driver of that name");
            ++report.skipped;
            continue;
        } else if (rule == DuplicateRule::Replace) {
            library.Replace(driver.name, driver);
            out += "took " + name + ", replacing the one in the library";
        } else {
            // The quoted name was made before this change, so the report can show both the old
            // name and the new one.
            driver.name = library.FreeName(driver.name);
            library.Add(driver);
            out += "took " + name + " as " + QuotedName(driver.name);
        }
        report.lines.push_back(std::move(out));
        ++report.took;
    }
    return report;
}

ImportFile ReadImport(std::string_view bytes) {
    // A spreadsheet may begin its CSV with a byte order mark.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    const auto first = bytes.find_first_not_of(" \t\r\n");
    // No CSV header that ReadCsv accepts starts with a brace, so the first character that is not
    // blank settles the format. Empty input goes to ReadCsv, which refuses it for its header.
    if (first != std::string_view::npos && bytes[first] == '{') {
        return ReadJsonLines(bytes);
    }
    return ReadCsv(bytes);
}

std::string DriversCsv(const std::vector<const Driver*>& drivers) {
    std::string out;
    const auto header = [&out](std::string_view key) {
        // The empty output marks the first column, so this works only while nothing else has been
        // written.
        if (!out.empty()) {
            out += ',';
        }
        out += key;
    };
    for (const DriverText& t : kDriverTexts) {
        header(t.key);
    }
    for (const DriverNumber& n : kDriverNumbers) {
        header(n.key);
    }
    out += "\r\n";
    for (const Driver* d : drivers) {
        // Fills the column of the name entry, which the loop below skips for its null pointer; the
        // cells so line up with the header.
        AppendCsvCell(out, d->name);
        for (const DriverText& t : kDriverTexts) {
            if (t.text != nullptr) {
                out += ',';
                AppendCsvCell(out, (d->*t.text).value_or(""));
            }
        }
        for (const DriverNumber& n : kDriverNumbers) {
            out += ',';
            // An absent value still gets its comma and leaves an empty cell, which DriverFromTexts
            // reads back as not given.
            if (const std::optional<double>& value = d->*n.value) {
                out += NumberText(*value);
            }
        }
        out += "\r\n";
    }
    return out;
}

std::string DriversJsonLines(const std::vector<const Driver*>& drivers) {
    std::string out;
    for (const Driver* d : drivers) {
        // Each line is built from the driver's values, so it may differ in spacing or key order
        // from the bytes the library keeps for it.
        out.append(DriverLine(*d)).append("\n");
    }
    return out;
}

}  // namespace dovrek::designio
