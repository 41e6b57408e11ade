/*
 * Turns command-line arguments into design, batch, dimension and conversion runs, prints the
 * answers and picks the exit status. The commands parse against an option table, refuse surplus
 * positionals and then calculate. ReportDesign finishes a design and FinishUtility a dimension or
 * conversion, while the batch command streams through file descriptors and reports failures alone.
 * In text mode results go to standard output and other outcomes to standard error; JSON goes to
 * standard output whatever the outcome. The design table and RunDesignFromArgs also serve other
 * commands, so a change to a design option reaches those too.
 */
#include "cli/commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "cli/args.h"
#include "cli/batch.h"
#include "cli/design_job.h"
#include "cli/driver_options.h"
#include "cli/json_out.h"
#include "cli/units.h"
#include "engine/volume_math.h"

namespace dovrek::cli {

namespace {

// Positionals count from zero, so the first surplus one sits at index allowed: with allowed 1 and
// the arguments "sealed extra", the message quotes "extra".
void RejectUnexpected(const ParsedArgs& parsed, std::size_t allowed) {
    if (parsed.Positionals().size() > allowed) {
        throw UsageError("unexpected argument " + Quoted(parsed.Positionals()[allowed]));
    }
}

// Pairs an option with the form field it fills, by pointer to member, so that RunDesignFromArgs
// copies them in one loop.
struct DesignOption {
    std::string_view option;
    std::string DesignForm::*text;
};

// A name here must also stand in kDesignOptionDefs, which is what the parser is given. Coupling is
// left out because it becomes a value of the request and not a text of the form.
constexpr DesignOption kDesignOptions[] = {
    {"vas", &DesignForm::m_strVas},
    {"fs", &DesignForm::m_strFs},
    {"qes", &DesignForm::m_strQes},
    {"qts", &DesignForm::m_strQts},
    {"qtc", &DesignForm::m_strQtc},
    {"vent-diameter", &DesignForm::m_strVentDiameter},
    {"vents", &DesignForm::m_strVentCount},
    {"s", &DesignForm::m_strSValue},
    {"f3l", &DesignForm::m_strF3L},
    {"speakers", &DesignForm::m_strSpeakerCount},
    {"box-volume", &DesignForm::m_strBoxVolume},
};

// The flag is true for an option that takes a value. The cut list command appends this table to
// its own, so a name added here is accepted there with a design type and refused without one.
constexpr OptionDef kDesignOptionDefs[] = {
    {"vas", true},           {"fs", true},       {"qes", true},   {"qts", true}, {"qtc", true},
    {"vent-diameter", true}, {"vents", true},    {"s", true},     {"f3l", true}, {"speakers", true},
    {"box-volume", true},    {"coupling", true}, {"json", false}, kUnitsOption,  kDriverOption,
    kLibraryOption,
};

struct UtilityOutcome {
    std::string_view status;
    int exitStatus;
};

// The status word and the exit status are chosen together, so text and JSON output cannot
// disagree. Silent leaves the switch for the last return.
UtilityOutcome OutcomeOf(UtilityAction action) {
    switch (action) {
        case UtilityAction::Result:
            return {"completed", kCompleted};
        case UtilityAction::Message:
            return {"rejected", kRejected};
        case UtilityAction::Silent:
            break;
    }
    return {"incomplete", kIncomplete};
}

// A silent stop of a utility is reported as incomplete, its message as a rejection. A unit
// is named after the result, and in JSON as "unit".
int FinishUtility(const UtilityAnswer& answer, bool json, std::string_view unit = {}) {
    const UtilityOutcome outcome = OutcomeOf(answer.action);
    const bool message = answer.action == UtilityAction::Message;
    const bool result = answer.action == UtilityAction::Result;
    if (json) {
        std::string out = "{\"status\":\"";
        out.append(outcome.status).append("\",\"message\":");
        // Both keys are written each time, with null for the one that does not apply: a result of
        // 60 litres gives "message":null,"result":"60","unit":"liters".
        AppendJsonStringOrNull(out, message ? &answer.text : nullptr);
        out += ",\"result\":";
        AppendJsonStringOrNull(out, result ? &answer.text : nullptr);
        if (!unit.empty()) {
            out += ",\"unit\":";
            AppendJsonString(out, unit);
        }
        out += "}\n";
        Print(stdout, out);
    } else if (result) {
        Print(stdout, answer.text + (unit.empty() ? "" : " " + std::string(unit)) + "\n");
    } else if (message) {
        Print(stderr, answer.text + "\n");
    } else {
        Print(stderr, std::string(kIncompleteLine) + "\n");
    }
    return outcome.exitStatus;
}

struct UnitName {
    std::string_view name;   // on the command line
    std::string_view label;  // the converter's unit label
};

constexpr UnitName kConvertUnits[] = {
    {"cu.ft", "cu. ft."},
    {"cu.in", "cu. in."},
    {"liters", "liters"},
    {"litres", "liters"},
};

// Centimetres times centimetres times centimetres is the dimension calculator's arithmetic
// in cubic inches on the same numbers; a thousand cubic centimetres make a litre.
UtilityAnswer MetricVolume(const ParsedArgs& parsed) {
    // Without --unit the answer is in litres anyway; the option is checked only so that cu.ft or
    // cu.in is refused instead of ignored.
    if (const std::optional<std::string> name = parsed.Value("unit");
        name && *name != "liters" && *name != "litres") {
        throw UsageError("unknown unit " + Quoted(*name) +
                         " for --unit with --units metric (liters)");
    }
    UtilityAnswer answer =
        CurrentVolumeCalculation(parsed.ValueOrEmpty("width"), parsed.ValueOrEmpty("height"),
                                 parsed.ValueOrEmpty("length"), VolumeUnit::CubicInches);
    // A volume that overflowed carries the text of infinity, which is no decimal to read back and
    // divide, so it is passed on as it is.
    const bool endless = answer.text == FormatResult(std::numeric_limits<double>::infinity());
    if (answer.action == UtilityAction::Result && !endless) {
        // The division starts from the formatted text, so any rounding done there carries over
        // into the litres. 30 x 40 x 50 gives 60000, which becomes 60.
        answer.text = FormatResult(ConvertLeadingDecimal(answer.text) / 1000.0);
    }
    return answer;
}

// The view returned points into the constant table, so it stays valid after the parsed arguments
// are gone. Names must match exactly, and both spellings of litre lead to one label.
std::string_view ConvertUnitLabel(const ParsedArgs& parsed, std::string_view option) {
    const std::optional<std::string> name = parsed.Value(option);
    if (!name) {
        throw UsageError("convert needs --" + std::string(option));
    }
    for (const UnitName& u : kConvertUnits) {
        if (u.name == *name) {
            return u.label;
        }
    }
    throw UsageError("unknown unit " + Quoted(*name) + " for --" + std::string(option) +
                     " (cu.ft, cu.in, liters or litres)");
}

}  // namespace

void Print(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

std::span<const OptionDef> DesignOptionDefs() {
    return kDesignOptionDefs;
}

// The checks run in this order because index 0 may be read only once an argument is known to be
// there.
EnclosureType EnclosureTypeArgument(const ParsedArgs& parsed, std::string_view command) {
    if (parsed.Positionals().empty()) {
        throw UsageError(std::string(command) +
                         " needs an enclosure type (sealed, vented or bandpass)");
    }
    RejectUnexpected(parsed, 1);
    const std::optional<EnclosureType> type = EnclosureTypeNamed(parsed.Positionals()[0]);
    if (!type) {
        throw UsageError("unknown enclosure type " + Quoted(parsed.Positionals()[0]) +
                         " (sealed, vented or bandpass)");
    }
    return *type;
}

// An option that was not given becomes an empty text in its form field, so a missing value is
// judged by the calculation and not refused here. Only the units and the coupling name are
// interpreted before the run.
DesignRun RunDesignFromArgs(EnclosureType type, const ParsedArgs& parsed) {
    DesignRequest request;
    const Units units = UnitsOf(parsed);
    request.form.m_nEnclosureType = type;
    for (const DesignOption& o : kDesignOptions) {
        request.form.*o.text = parsed.ValueOrEmpty(o.option);
    }
    // Giving the option is what marks the volume as edited, whatever its text; an empty text in
    // the field alone would not tell the two cases apart.
    request.form.m_bBoxVolumeEdited = parsed.Has("box-volume");
    if (const std::optional<std::string> name = parsed.Value("coupling")) {
        request.coupling = CouplingNamed(*name);
        if (!request.coupling) {
            throw UsageError("unknown coupling " + Quoted(*name) + " (" +
                             std::string(kCouplingChoices) + ")");
        }
    }

    // A coupling can have a known name and still be refused for this design. That is turned into a
    // UsageError, the one exception callers expect.
    try {
        return RunDesign(std::move(request), units);
    } catch (const CouplingRefused& e) {
        throw UsageError(e.what());
    }
}

// The exit status comes from the outcome alone, so it is the same with and without JSON. Only the
// text form splits its output between the two streams.
int ReportDesign(const DesignRun& run, bool json) {
    if (json) {
        std::string out;
        AppendDesignJson(out, run);
        Print(stdout, out + "\n");
    } else if (run.outcome.status == CalcStatus::Completed) {
        Print(stdout, CompletedText(run));
    } else if (run.outcome.status == CalcStatus::Rejected) {
        Print(stderr, run.outcome.message + "\n");
    } else {
        Print(stderr, IncompleteLine(run.form) + "\n");
    }
    switch (run.outcome.status) {
        case CalcStatus::Completed:
            return kCompleted;
        case CalcStatus::Rejected:
            return kRejected;
        case CalcStatus::Incomplete:
            break;
    }
    return kIncomplete;
}

int RunDesignCommand(EnclosureType type, std::span<const std::string_view> args) {
    const ParsedArgs parsed = WithDriver(ParseArgs(args, kDesignOptionDefs));
    RejectUnexpected(parsed, 0);
    return ReportDesign(RunDesignFromArgs(type, parsed), parsed.Has("json"));
}

int RunBatchCommand(std::span<const std::string_view> args) {
    // --echo only parses and re-emits each line: the baseline of the batch benchmark.
    constexpr OptionDef kOptionDefs[] = {{"echo", false}, kUnitsOption, kLibraryOption};
    const ParsedArgs parsed = ParseArgs(args, kOptionDefs);
    RejectUnexpected(parsed, 1);
    const std::string path = parsed.Positionals().empty() ? "-" : parsed.Positionals().front();
    // No argument and "-" both mean standard input. Only a descriptor opened here is closed here.
    const bool fromFile = path != "-";
    int in = STDIN_FILENO;
    if (fromFile) {
        in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info {};
        // A directory can be opened read-only without an error, so it is caught by its mode before
        // the batch starts to read from it.
        if (in < 0 || ::fstat(in, &info) != 0 || S_ISDIR(info.st_mode)) {
            const int error = in < 0 ? errno : EISDIR;
            if (in >= 0) {
                ::close(in);
            }
            Print(stderr, "dovrek-calc: cannot read " + path + ": " + std::strerror(error) + "\n");
            return kIoError;
        }
    }
    const int status = RunBatch(parsed.Has("echo") ? BatchMode::Echo : BatchMode::Calculate, in,
                                STDOUT_FILENO, UnitsOf(parsed), LibraryPathOf(parsed));
    if (fromFile) {
        ::close(in);
    }
    // A zero status means the input was read to its end, not that each design completed. A failure
    // does not tell reading from writing, so the message names both.
    if (status != 0) {
        Print(stderr, fromFile ? "dovrek-calc: reading " + path + " or writing the batch failed\n"
                               : std::string("dovrek-calc: reading or writing the batch failed\n"));
        return kIoError;
    }
    return kCompleted;
}

int RunDimensionsCommand(std::span<const std::string_view> args) {
    constexpr OptionDef kOptionDefs[] = {{"width", true}, {"height", true}, {"length", true},
                                         {"unit", true},  {"json", false},  kUnitsOption};
    const ParsedArgs parsed = ParseArgs(args, kOptionDefs);
    RejectUnexpected(parsed, 0);
    // Metric input leaves here, before the unit names below are compared, because it accepts
    // litres and they accept cubic feet or inches.
    if (UnitsOf(parsed) == Units::Metric) {
        return FinishUtility(MetricVolume(parsed), parsed.Has("json"), "liters");
    }

    VolumeUnit unit = VolumeUnit::CubicFeet;
    if (const std::optional<std::string> name = parsed.Value("unit")) {
        if (*name == "cu.in") {
            unit = VolumeUnit::CubicInches;
        } else if (*name != "cu.ft") {
            throw UsageError("unknown unit " + Quoted(*name) + " for --unit (cu.ft or cu.in)");
        }
    }
    const UtilityAnswer answer =
        CurrentVolumeCalculation(parsed.ValueOrEmpty("width"), parsed.ValueOrEmpty("height"),
                                 parsed.ValueOrEmpty("length"), unit);
    // The unit is passed even when there is no result: JSON then still names it beside a null
    // result, while text prints it only after a result.
    return FinishUtility(answer, parsed.Has("json"),
                         unit == VolumeUnit::CubicFeet ? "cu. ft." : "cu. in.");
}

int RunConvertCommand(std::span<const std::string_view> args) {
    // The converter names its units itself: --units is taken and changes nothing.
    constexpr OptionDef kOptionDefs[] = {
        {"from", true}, {"to", true}, {"json", false}, kUnitsOption};
    const ParsedArgs parsed = ParseArgs(args, kOptionDefs);
    if (parsed.Positionals().empty()) {
        throw UsageError("convert needs a value");
    }
    RejectUnexpected(parsed, 1);
    const std::string_view from = ConvertUnitLabel(parsed, "from");
    const std::string_view to = ConvertUnitLabel(parsed, "to");

    // An empty optional means there is no conversion for this pair of units, which is a usage
    // error. A bad value comes back as an answer and is reported by FinishUtility.
    if (const std::optional<UtilityAnswer> answer =
            ConvertBetween(from, to, parsed.Positionals()[0])) {
        return FinishUtility(*answer, parsed.Has("json"));
    }
    // The message repeats the names as typed, not the labels. Both options are known to be
    // present, since ConvertUnitLabel throws without them.
    throw UsageError("no conversion from " + *parsed.Value("from") + " to " + *parsed.Value("to"));
}

}  // namespace dovrek::cli
