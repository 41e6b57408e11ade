// dovrek-calc drivers: the driver library from the command line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/driver_options.h"
#include "designio/json_writer.h"
#include "fileio/read_file.h"
#include "fileio/write_file.h"

namespace dovrek::cli {

namespace {

using designio::Driver;
using designio::DriverLibrary;

constexpr std::string_view kSubcommands = "list, show, add, remove, import or export";

std::string Name(std::string_view name) {
    return '"' + std::string(name) + '"';
}

// Every line the library could not read is named, each time it is used: it is kept, but it
// is no driver until the user mends it.
void ReportUnreadable(const DriverLibrary& library, const std::string& path) {
    for (const DriverLibrary::Line& line : library.Lines()) {
        if (!line.driver) {
            Print(stderr, "dovrek-calc: " + path + " line " + std::to_string(line.number) +
                              ": kept as it is, not read: " + line.problem + "\n");
        }
    }
}

DriverLibrary OpenLibrary(const std::string& path) {
    DriverLibrary library = ReadLibraryOrThrow(path);
    ReportUnreadable(library, path);
    return library;
}

int Save(const std::string& path, const DriverLibrary& library) {
    const fileio::WriteResult result = designio::SaveLibrary(path, library);
    if (!result.ok) {
        Print(stderr, "dovrek-calc: cannot write " + path + ": " + result.reason +
                          " (the library is as it was)\n");
        return kIoError;
    }
    return kCompleted;
}

std::string OneName(const ParsedArgs& parsed, std::string_view command) {
    if (parsed.Positionals().size() != 1) {
        throw UsageError("drivers " + std::string(command) + " needs one driver name");
    }
    return parsed.Positionals().front();
}

std::string ValueWithUnit(const designio::DriverNumber& n, double value) {
    std::string out = designio::NumberText(value);
    if (!n.unit.empty()) {
        out.append(" ").append(n.unit);
    }
    return out;
}

std::string Summary(const Driver& d) {
    std::string out = d.name + ": Vas " + designio::NumberText(*d.vas) + " liters, Fs " +
                      designio::NumberText(*d.fs) + " Hz, Qes " + designio::NumberText(*d.qes) +
                      ", Qts " + designio::NumberText(*d.qts);
    std::string who = d.maker.value_or("");
    if (d.model) {
        who += (who.empty() ? "" : " ") + *d.model;
    }
    if (!who.empty()) {
        out += " (" + who + ")";
    }
    return out + "\n";
}

int List(const ParsedArgs& parsed, const std::string& path) {
    if (!parsed.Positionals().empty()) {
        throw UsageError("unexpected argument " + Quoted(parsed.Positionals().front()));
    }
    const DriverLibrary library = OpenLibrary(path);
    std::string out;
    if (parsed.Has("json")) {
        designio::JsonWriter json(out);
        json.BeginObject().Key("library").String(path).Key("drivers").BeginArray();
        for (const Driver* d : library.Drivers()) {
            json.Raw(designio::DriverLine(*d));
        }
        json.EndArray().Key("unreadable").BeginArray();
        for (const DriverLibrary::Line& line : library.Lines()) {
            if (!line.driver) {
                json.BeginObject().Key("line").Int(static_cast<long long>(line.number));
                json.Key("problem").String(line.problem).EndObject();
            }
        }
        json.EndArray().EndObject();
        out += '\n';
    } else {
        for (const Driver* d : library.Drivers()) {
            out += Summary(*d);
        }
    }
    Print(stdout, out);
    return kCompleted;
}

int Show(const ParsedArgs& parsed, const std::string& path) {
    const std::string name = OneName(parsed, "show");
    const DriverLibrary library = OpenLibrary(path);
    const Driver* d = library.Find(name);
    if (d == nullptr) {
        Print(stderr, "dovrek-calc: no driver named " + Quoted(name) + " in " + path + "\n");
        return kRejected;
    }
    if (parsed.Has("json")) {
        Print(stdout, designio::DriverLine(*d) + "\n");
        return kCompleted;
    }
    std::string out;
    for (const designio::DriverText& t : designio::kDriverTexts) {
        const std::string* text = t.text == nullptr ? &d->name
                                  : d->*t.text      ? &*(d->*t.text)
                                                    : nullptr;
        if (text != nullptr) {
            out.append(t.label).append(": ").append(*text).append("\n");
        }
    }
    for (const designio::DriverNumber& n : designio::kDriverNumbers) {
        if (const std::optional<double>& value = d->*n.value) {
            out.append(n.label).append(": ").append(ValueWithUnit(n, *value)).append("\n");
        }
    }
    Print(stdout, out);
    return kCompleted;
}

std::vector<OptionDef> AddOptionDefs() {
    std::vector<OptionDef> defs = {{"replace", false}, kLibraryOption};
    for (const designio::DriverText& t : designio::kDriverTexts) {
        defs.push_back({t.key, true});
    }
    for (const designio::DriverNumber& n : designio::kDriverNumbers) {
        defs.push_back({n.key, true});
    }
    return defs;
}

int Add(const ParsedArgs& parsed, const std::string& path) {
    if (!parsed.Positionals().empty()) {
        throw UsageError("unexpected argument " + Quoted(parsed.Positionals().front()));
    }
    if (!parsed.Has("name")) {
        throw UsageError("drivers add needs --name");
    }
    std::vector<std::pair<std::string, std::string>> texts;
    for (const OptionDef& d : AddOptionDefs()) {
        if (d.takesValue && parsed.Has(d.name) && d.name != kLibraryOption.name) {
            texts.emplace_back(d.name, *parsed.Value(d.name));
        }
    }
    Driver driver;
    if (const designio::Problem problem = designio::DriverFromTexts(texts, driver)) {
        Print(stderr, "dovrek-calc: driver refused: " + *problem + "\n");
        return kRejected;
    }
    DriverLibrary library = OpenLibrary(path);
    const bool replace = parsed.Has("replace") && library.Find(driver.name) != nullptr;
    const designio::Problem problem =
        replace ? library.Replace(driver.name, driver) : library.Add(driver);
    if (problem) {
        Print(stderr, "dovrek-calc: driver refused: " + *problem + " (--replace replaces it)\n");
        return kRejected;
    }
    if (const int status = Save(path, library); status != kCompleted) {
        return status;
    }
    Print(stdout, (replace ? "Replaced " : "Added ") + Name(driver.name) +
                      (replace ? " in " : " to ") + path + "\n");
    return kCompleted;
}

int Remove(const ParsedArgs& parsed, const std::string& path) {
    const std::string name = OneName(parsed, "remove");
    DriverLibrary library = OpenLibrary(path);
    if (!library.Remove(name)) {
        Print(stderr, "dovrek-calc: no driver named " + Quoted(name) + " in " + path + "\n");
        return kRejected;
    }
    if (const int status = Save(path, library); status != kCompleted) {
        return status;
    }
    Print(stdout, "Removed " + Name(name) + " from " + path + "\n");
    return kCompleted;
}

bool ReadWhole(const std::string& path, std::string& bytes, std::string& reason) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        reason = std::strerror(fd < 0 ? errno : EISDIR);
        if (fd >= 0 && !standardInput) {
            ::close(fd);
        }
        return false;
    }
    const bool read = fileio::ReadAll(fd, bytes, reason, designio::kMaxImportBytes);
    if (!read && reason.empty()) {
        reason = designio::kImportTooLarge;
    }
    if (!standardInput) {
        ::close(fd);
    }
    return read;
}

int Import(const ParsedArgs& parsed, const std::string& path) {
    if (parsed.Positionals().size() != 1) {
        throw UsageError("drivers import needs one file (or - for standard input)");
    }
    designio::DuplicateRule rule = designio::DuplicateRule::Keep;
    if (const std::optional<std::string> name = parsed.Value("duplicates")) {
        if (*name == "replace") {
            rule = designio::DuplicateRule::Replace;
        } else if (*name == "rename") {
            rule = designio::DuplicateRule::Rename;
        } else if (*name != "keep") {
            throw UsageError("unknown rule " + Quoted(*name) +
                             " for --duplicates (keep, replace or rename)");
        }
    }
    const std::string& file = parsed.Positionals().front();
    std::string bytes;
    std::string reason;
    if (!ReadWhole(file, bytes, reason)) {
        Print(stderr, "dovrek-calc: cannot read " + file + ": " + reason + "\n");
        return kIoError;
    }
    DriverLibrary library = OpenLibrary(path);
    const designio::ImportFile import = designio::ReadImport(bytes);
    if (!import.problem.empty()) {
        Print(stderr, "dovrek-calc: " + file + ": " + import.problem + "; nothing imported\n");
        return kRejected;
    }
    const designio::ImportReport report = designio::ApplyImport(library, import, rule);
    if (report.took > 0) {
        if (const int status = Save(path, library); status != kCompleted) {
            return status;
        }
    }
    std::string out;
    for (const std::string& line : report.lines) {
        out += line + "\n";
    }
    Print(stdout, out + report.Summary() + ": " + path + "\n");
    return report.refused > 0 ? kRejected : kCompleted;
}

int Export(const ParsedArgs& parsed, const std::string& path) {
    if (parsed.Positionals().size() > 1) {
        throw UsageError("unexpected argument " + Quoted(parsed.Positionals()[1]));
    }
    const std::string target = parsed.Positionals().empty() ? "-" : parsed.Positionals().front();
    // The export holds only what could be read: over the library it would lose the rest.
    if (target != "-" && fileio::SameFile(target, path)) {
        throw UsageError("the export is the library itself: " + target);
    }
    const DriverLibrary library = OpenLibrary(path);
    const std::string bytes = parsed.Has("csv") ? designio::DriversCsv(library.Drivers())
                                                : designio::DriversJsonLines(library.Drivers());
    if (target == "-") {
        Print(stdout, bytes);
        return kCompleted;
    }
    const fileio::WriteResult result = fileio::WriteFileOrDevice(target, bytes);
    if (!result.ok) {
        Print(stderr, "dovrek-calc: cannot write " + target + ": " + result.reason + "\n");
        return kIoError;
    }
    return kCompleted;
}

}  // namespace

int RunDriversCommand(std::span<const std::string_view> args) {
    if (args.empty()) {
        throw UsageError("drivers needs a command (" + std::string(kSubcommands) + ")");
    }
    const std::string_view command = args.front();
    const std::span<const std::string_view> rest = args.subspan(1);
    if (command == "--help" || command == "-h") {
        throw HelpRequested{};
    }
    if (command == "add") {
        const ParsedArgs parsed = ParseArgs(rest, AddOptionDefs());
        return Add(parsed, LibraryPathOf(parsed));
    }
    constexpr OptionDef kListDefs[] = {{"json", false}, kLibraryOption};
    constexpr OptionDef kPlainDefs[] = {kLibraryOption};
    constexpr OptionDef kImportDefs[] = {{"duplicates", true}, kLibraryOption};
    constexpr OptionDef kExportDefs[] = {{"csv", false}, kLibraryOption};
    struct Subcommand {
        std::string_view name;
        std::span<const OptionDef> defs;
        int (*run)(const ParsedArgs&, const std::string&);
    };
    const Subcommand subcommands[] = {
        {"list", kListDefs, List},       {"show", kListDefs, Show},
        {"remove", kPlainDefs, Remove},  {"import", kImportDefs, Import},
        {"export", kExportDefs, Export},
    };
    for (const Subcommand& s : subcommands) {
        if (s.name == command) {
            const ParsedArgs parsed = ParseArgs(rest, s.defs);
            return s.run(parsed, LibraryPathOf(parsed));
        }
    }
    throw UsageError("unknown drivers command " + Quoted(command) + " (" +
                     std::string(kSubcommands) + ")");
}

}  // namespace dovrek::cli
