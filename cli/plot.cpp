// dovrek-calc plot: designs, their responses, then one SVG chart of them all.
#include "cli/plot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "chart/svg.h"
#include "cli/analysis_json.h"
#include "cli/analysis_out.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/design_job.h"
#include "cli/driver_options.h"
#include "cli/stream_io.h"
#include "designio/design_file.h"
#include "designio/design_reader.h"
#include "fileio/write_file.h"

namespace dovrek::cli {

namespace {

// A path as given, on one line.
std::string ShownPath(std::string_view path) {
    std::string out;
    for (const char c : path) {
        out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    return out;
}

// The chart goes out whole or the command fails with exit 4, naming the file; a file that
// was there before is then left as it was.
int WriteChart(const std::string& svg, const std::string& path) {
    if (path == "-") {
        std::fwrite(svg.data(), 1, svg.size(), stdout);
        return kCompleted;  // main flushes and reports a failure
    }
    const fileio::WriteResult written = fileio::WriteFileOrDevice(path, svg);
    if (!written.ok) {
        std::fprintf(stderr, "dovrek-calc: cannot write %s: %s\n", ShownPath(path).c_str(),
                     written.reason.c_str());
        return kIoError;
    }
    return kCompleted;
}

// The chart written over the file its designs come from would lose them.
void RefuseOutputThatIsTheInput(const std::string& designs, const std::string& output) {
    struct stat in {};
    struct stat out {};
    const bool read =
        designs == "-" ? ::fstat(STDIN_FILENO, &in) == 0 : ::stat(designs.c_str(), &in) == 0;
    if (output != "-" && read && ::stat(output.c_str(), &out) == 0 && in.st_dev == out.st_dev &&
        in.st_ino == out.st_ino && S_ISREG(out.st_mode)) {
        throw UsageError("--output " + ShownPath(output) +
                         " is the --designs file: the chart would replace its designs");
    }
}

std::string Watts(double power) {
    return chart::FormatNumber(power) + " W";
}

chart::Series SeriesOf(int design, const Analysis& a, double ResponsePoint::*value) {
    chart::Series s;
    s.design = design;
    s.points.reserve(a.points.size());
    for (const ResponsePoint& p : a.points) {
        s.points.push_back({p.frequency, p.*value});
    }
    return s;
}

// Why the designs of a file make no chart: the exit status, and what to say.
struct LineFailure {
    int exitStatus;
    std::string message;
};

std::string Indented(std::string text) {
    // A two-line engine message keeps its second line under the first.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        text.insert(at + 1, "  ");
    }
    return text;
}

// Every design of the file, each with its response; or the first line that has none.
std::variant<std::vector<PlottedDesign>, LineFailure> ReadDesignFile(
    const std::string& path, const AnalysisSettings& defaults, Units units) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const std::string shown = standardInput ? "standard input" : ShownPath(path);
    if (fd < 0) {
        return LineFailure{kIoError, "cannot read " + shown + ": " + std::strerror(errno)};
    }
    std::vector<PlottedDesign> designs;
    std::optional<LineFailure> failure;
    {
        OutputBuffer nothingPending(STDOUT_FILENO);
        LineReader input(fd, nothingPending, designio::kMaxInputBytes, designio::kPadding);
        designio::DesignReader reader;
        // A design saved by the form is a line like any other.
        designio::AcceptDesignFileKeys(reader);
        std::optional<std::string> label;
        AnalysisSettings lineSettings;
        reader.Accept("label", [&](simdjson::dom::element value) -> designio::Problem {
            if (!value.is_string()) {
                return "\"label\" must be a text";
            }
            label = std::string(value.get_string().value_unsafe());
            return std::nullopt;
        });
        bool lineHasAnalysis = false;
        reader.Accept("analysis", [&](simdjson::dom::element value) {
            lineHasAnalysis = true;
            return AnalysisSettingsFromJson(value, lineSettings);
        });
        std::string_view line;
        std::size_t number = 0;
        for (LineReader::Got got; !failure && (got = input.Next(line)) != LineReader::Got::End;) {
            ++number;
            auto fail = [&](int status, const std::string& problem) {
                failure = LineFailure{
                    status, shown + " line " + std::to_string(number) + ": " + Indented(problem)};
            };
            if (got == LineReader::Got::TooLong) {
                fail(kUsage, std::string(designio::kTooLong));
                break;
            }
            if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
                continue;  // blank lines separate nothing and are no designs
            }
            label.reset();
            lineSettings = {};
            lineHasAnalysis = false;
            DesignRequest request;
            if (const designio::Problem problem = reader.Read(line, request, true)) {
                fail(kUsage, *problem);
                break;
            }
            // A line's own analysis stands whole: half of it beside half of the command
            // line's could ask for what neither meant.
            const AnalysisSettings& settings = lineHasAnalysis ? lineSettings : defaults;
            const EnclosureType type = request.form.m_nEnclosureType;
            DesignRun run;
            try {
                run = RunDesign(std::move(request), units);
            } catch (const CouplingRefused& e) {
                fail(kUsage, e.what());
                break;
            }
            if (run.outcome.status == CalcStatus::Rejected) {
                fail(kRejected, run.outcome.message);
                break;
            }
            if (run.outcome.status == CalcStatus::Incomplete) {
                fail(kIncomplete, std::string(kIncompleteLine));
                break;
            }
            std::variant<Analysis, std::string> analysis =
                Analyse(run.form, run.outcome.values, settings);
            if (const std::string* problem = std::get_if<std::string>(&analysis)) {
                fail(kRejected, *problem);
                break;
            }
            designs.push_back(
                {label ? *label
                       : DefaultLabel(type, run.form.m_strBoxVolume, VolumeUnitLabel(run.units)),
                 std::move(std::get<Analysis>(analysis)), settings});
        }
        if (!failure && input.Failed()) {
            failure = LineFailure{kIoError, "cannot read " + shown + ": " + std::strerror(errno)};
        }
    }
    if (!standardInput) {
        ::close(fd);
    }
    if (failure) {
        return *failure;
    }
    if (designs.empty()) {
        return LineFailure{kUsage, shown + " holds no designs"};
    }
    return designs;
}

}  // namespace

std::string DefaultLabel(EnclosureType type, const std::string& boxVolume,
                         std::string_view volumeUnit) {
    return std::string(EnclosureTypeName(type)) + " " + boxVolume + " " + std::string(volumeUnit);
}

namespace {

struct PanelName {
    chart::Quantity quantity;
    std::string_view name;   // in --panels
    std::string_view needs;  // why a design may not fill it
};

constexpr PanelName kPanelNames[] = {
    {chart::Quantity::Response, "response", ""},
    {chart::Quantity::Spl, "spl", "--power"},
    {chart::Quantity::Excursion, "excursion", "--power and --sd"},
    {chart::Quantity::VentSpeed, "vent-speed", "--power and a vented or band-pass box"},
    {chart::Quantity::MaxSpl, "max-spl", "--power with --xmax or --vent-limit"},
    {chart::Quantity::Impedance, "impedance", "--re"},
    {chart::Quantity::GroupDelay, "group-delay",
     "one of --highpass, --lowpass, --re or --vent-limit"},
};

}  // namespace

std::vector<chart::Quantity> PanelsFromText(std::string_view list) {
    std::vector<chart::Quantity> out;
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        const std::string_view name = list.substr(at, comma - at);
        const PanelName* found = nullptr;
        for (const PanelName& p : kPanelNames) {
            found = p.name == name ? &p : found;
        }
        if (found == nullptr) {
            throw UsageError("--panels: unknown panel " + Quoted(name) +
                             " (response, spl, excursion, vent-speed, max-spl, impedance, "
                             "group-delay)");
        }
        if (std::find(out.begin(), out.end(), found->quantity) != out.end()) {
            throw UsageError("--panels: " + std::string(name) + " is named twice");
        }
        out.push_back(found->quantity);
        at = comma + 1;
    }
    return out;
}

chart::ChartContent PlotContent(const std::vector<PlottedDesign>& designs,
                                const std::vector<chart::Quantity>& chosen) {
    chart::ChartContent content;
    std::vector<chart::Panel> panels;
    for (const PanelName& p : kPanelNames) {
        panels.push_back({p.quantity, {}, {}});
    }
    const auto panel = [&panels](chart::Quantity q) -> chart::Panel& {
        return panels[std::size_t(
            std::find_if(panels.begin(), panels.end(),
                         [q](const chart::Panel& p) { return p.quantity == q; }) -
            panels.begin())];
    };
    chart::Panel& response = panel(chart::Quantity::Response);
    chart::Panel& excursion = panel(chart::Quantity::Excursion);
    std::set<double> powers;
    std::set<double> xmaxes;
    bool amplifierSide = false;
    for (int i = 0; i < int(designs.size()); ++i) {
        const PlottedDesign& d = designs[std::size_t(i)];
        const ResponseModel& model = d.analysis.model;
        const ResponseSummary& summary = d.analysis.summary;
        amplifierSide = amplifierSide || model.AmplifierSide();
        std::string label = d.label;
        // With cabin gain the curve is what the car will sound like: response and cabin, and
        // its -3 dB points are that curve's own.
        chart::Series curve = SeriesOf(
            i, d.analysis, model.HasCabin() ? &ResponsePoint::totalDb : &ResponsePoint::responseDb);
        if (model.HasCabin()) {
            label += " (with cabin gain)";
        }
        const std::optional<double> low =
            model.HasCabin() ? summary.totalHalfPowerLow : summary.halfPowerLow;
        const std::optional<double> high =
            model.HasCabin() ? summary.totalHalfPowerHigh : summary.halfPowerHigh;
        for (const std::optional<double>& f : {low, high}) {
            if (f) {
                curve.markers.push_back({chart::MarkerKind::HalfPower, *f});
            }
        }
        if (summary.boxFrequency) {
            curve.markers.push_back({chart::MarkerKind::BoxTuning, *summary.boxFrequency});
        }
        response.series.push_back(std::move(curve));
        content.designs.push_back(label);
        if (model.HasPower()) {
            panel(chart::Quantity::Spl)
                .series.push_back(SeriesOf(i, d.analysis, &ResponsePoint::splDb));
            if (d.settings.power) {
                powers.insert(*d.settings.power);
            }
            if (model.HasVent()) {
                chart::Panel& speed = panel(chart::Quantity::VentSpeed);
                speed.series.push_back(SeriesOf(i, d.analysis, &ResponsePoint::ventAirSpeed));
                if (const std::optional<double>& limit = d.settings.ventLimit) {
                    speed.limits.push_back(
                        {*limit, "vent limit " + chart::FormatNumber(*limit) + " m/s", i});
                }
            }
        }
        if (model.HasExcursion()) {
            excursion.series.push_back(SeriesOf(i, d.analysis, &ResponsePoint::excursionMm));
            const std::optional<double>& xmax = d.settings.xmax;
            if (xmax && xmaxes.insert(*xmax).second) {
                excursion.limits.push_back({*xmax, "Xmax " + chart::FormatNumber(*xmax) + " mm"});
            }
        }
        if (model.HasMaxSpl()) {
            panel(chart::Quantity::MaxSpl)
                .series.push_back(SeriesOf(i, d.analysis, &ResponsePoint::maxSplDb));
        }
        if (model.HasImpedance()) {
            panel(chart::Quantity::Impedance)
                .series.push_back(SeriesOf(i, d.analysis, &ResponsePoint::impedanceOhm));
        }
        if (model.HasGroupDelay()) {
            panel(chart::Quantity::GroupDelay)
                .series.push_back(SeriesOf(i, d.analysis, &ResponsePoint::groupDelayMs));
        }
    }
    // Limits of several designs: each in its design's colour, so it is clear whose it is.
    if (excursion.limits.size() > 1) {
        for (chart::Limit& limit : excursion.limits) {
            for (int i = 0; i < int(designs.size()); ++i) {
                if (designs[std::size_t(i)].settings.xmax == limit.value) {
                    limit.design = i;
                    break;
                }
            }
        }
    }
    panel(chart::Quantity::VentSpeed).limits.push_back({kVentNoiseSpeed, "17 m/s: vent noise", -1});

    std::vector<chart::Quantity> shown = chosen;
    if (shown.empty()) {
        // Today's panels where they have curves, then those the amplifier's settings fill.
        for (const PanelName& p : kPanelNames) {
            const bool filled = !panel(p.quantity).series.empty();
            const bool added = p.quantity == chart::Quantity::MaxSpl ||
                               p.quantity == chart::Quantity::Impedance ||
                               p.quantity == chart::Quantity::GroupDelay;
            if (p.quantity == chart::Quantity::Response || (filled && (!added || amplifierSide))) {
                shown.push_back(p.quantity);
            }
        }
    }
    std::string curves;
    for (const chart::Quantity q : shown) {
        chart::Panel& p = panel(q);
        if (p.series.empty()) {
            const PanelName& name =
                *std::find_if(std::begin(kPanelNames), std::end(kPanelNames),
                              [q](const PanelName& n) { return n.quantity == q; });
            throw UsageError("--panels: no design fills the " + std::string(name.name) +
                             " panel (it needs " + std::string(name.needs) + ")");
        }
        curves += (curves.empty() ? "" : ", ") + std::string(q == chart::Quantity::Response
                                                                 ? "normalised response"
                                                                 : chart::QuantityTitle(q));
        content.panels.push_back(std::move(p));
    }
    content.title = designs.size() == 1 ? "Frequency response: " + content.designs.front()
                                        : "Frequency response: " + std::to_string(designs.size()) +
                                              " designs compared";
    if (powers.size() == 1) {
        content.title += " at " + Watts(*powers.begin());
    }
    content.description = "Designs: ";
    for (std::size_t i = 0; i < content.designs.size(); ++i) {
        content.description += (i == 0 ? "" : "; ") + content.designs[i];
    }
    const bool inductance = std::any_of(designs.begin(), designs.end(),
                                        [](const auto& d) { return d.settings.le.has_value(); });
    content.description +=
        "\nCurves: " + curves + "\nModel: small-signal lumped parameters (voltage drive, " +
        (inductance ? "voice-coil inductance where given" : "no voice-coil inductance") +
        ", no vent losses)";
    return content;
}

namespace {

std::vector<chart::Quantity> PanelsOf(const ParsedArgs& parsed) {
    const std::optional<std::string> list = parsed.Value("panels");
    return list ? PanelsFromText(*list) : std::vector<chart::Quantity>{};
}

int PlotDesignFile(const ParsedArgs& parsed, const std::string& file, const std::string& output) {
    if (file.empty()) {
        throw UsageError("--designs needs a file (or - for standard input)");
    }
    if (!parsed.Positionals().empty()) {
        throw UsageError("--designs takes no enclosure type: each line has its own");
    }
    for (const OptionDef& d : DesignOptionDefs()) {
        if (d.name != kUnitsOption.name && parsed.Has(d.name)) {
            throw UsageError("--designs takes no --" + std::string(d.name) +
                             ": each line holds its own design");
        }
    }
    RefuseOutputThatIsTheInput(file, output);
    const AnalysisSettings defaults = AnalysisSettingsFromArgs(parsed);
    std::variant<std::vector<PlottedDesign>, LineFailure> read =
        ReadDesignFile(file, defaults, UnitsOf(parsed));
    if (const LineFailure* failure = std::get_if<LineFailure>(&read)) {
        std::fprintf(stderr, "dovrek-calc: %s\n", failure->message.c_str());
        return failure->exitStatus;
    }
    return WriteChart(chart::RenderSvg(chart::LayoutChart(PlotContent(
                          std::get<std::vector<PlottedDesign>>(read), PanelsOf(parsed)))),
                      output);
}

}  // namespace

int RunPlotCommand(std::span<const std::string_view> args) {
    std::vector<OptionDef> defs;
    for (const OptionDef& d : DesignOptionDefs()) {
        if (d.name != "json") {
            defs.push_back(d);
        }
    }
    defs.insert(defs.end(), AnalysisOptionDefs().begin(), AnalysisOptionDefs().end());
    defs.push_back({"output", true});
    defs.push_back({"designs", true});
    defs.push_back({"panels", true});
    const ParsedArgs typed = ParseArgs(args, defs);
    const std::optional<std::string> output = typed.Value("output");
    if (!output || output->empty()) {
        throw UsageError("plot needs --output FILE (or --output - for standard output)");
    }
    // An SVG written into chart.png would open as a broken picture.
    if (*output != "-" && !(output->size() > 4 && output->ends_with(".svg"))) {
        throw UsageError("plot writes SVG: --output " + Quoted(*output) +
                         " must end in .svg (or be - for standard output)");
    }
    PanelsOf(typed);  // a bad list is refused before any design is read
    if (const std::optional<std::string> file = typed.Value("designs")) {
        return PlotDesignFile(typed, *file, *output);
    }
    const ParsedArgs parsed = WithDriver(typed);
    const EnclosureType type = EnclosureTypeArgument(parsed, "plot");
    const AnalysisSettings settings = AnalysisSettingsFromArgs(parsed);

    const DesignRun run = RunDesignFromArgs(type, parsed);
    if (run.outcome.status != CalcStatus::Completed) {
        return ReportDesign(run, false);
    }
    std::variant<Analysis, std::string> analysis = Analyse(run.form, run.outcome.values, settings);
    if (const std::string* problem = std::get_if<std::string>(&analysis)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return kRejected;
    }
    std::vector<PlottedDesign> designs;
    designs.push_back({DefaultLabel(type, run.form.m_strBoxVolume, VolumeUnitLabel(run.units)),
                       std::move(std::get<Analysis>(analysis)), settings});
    return WriteChart(chart::RenderSvg(chart::LayoutChart(PlotContent(designs, PanelsOf(parsed)))),
                      *output);
}

}  // namespace dovrek::cli
