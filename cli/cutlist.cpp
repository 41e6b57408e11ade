#include "cli/cutlist.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/design_job.h"
#include "cli/json_out.h"
#include "cli/units.h"
#include "engine/cutlist.h"
#include "engine/design.h"
#include "engine/volume_math.h"

namespace dovrek::cli {

namespace {

constexpr OptionDef kCutListOptionDefs[] = {
    {"volume", true},
    {"unit", true},
    {"wall", true},
    {"driver-displacement", true},
    {"vent-displacement", true},
    {"bracing", true},
    {"shape", true},
    {"width", true},
    {"height", true},
    {"joint", true},
    kUnitsOption,
    {"vent-wall", true},
    {"json", false},
};

// A design's vents are given in inches; their tube walls are this thick unless told.
constexpr double kDefaultVentWallInches = 0.125;

struct Labels {
    std::string_view length;
    std::string_view volume;
    std::string_view area;
    std::string_view cubicLength;
};

Labels LabelsFor(LengthUnit unit) {
    if (unit == LengthUnit::Inch) {
        return {"in.", "cu. ft.", "sq. ft.", "cu. in."};
    }
    return {"cm", "liters", "sq. m", "cu. cm"};
}

enum class Sign { Positive, NotNegative };

// A number option through the form's number rule: digits and at most one full stop.
std::optional<double> NumberOption(const ParsedArgs& parsed, std::string_view option, Sign sign) {
    const std::optional<std::string> text = parsed.Value(option);
    if (!text) {
        return std::nullopt;
    }
    const std::string name = "--" + std::string(option);
    const std::string_view wanted =
        sign == Sign::Positive ? "a number above zero" : "a number of zero or more";
    if (text->empty() || !IsValidNumber(*text, NumberKind::Decimal)) {
        throw UsageError("option " + name + " needs " + std::string(wanted) + ", not " +
                         Quoted(*text));
    }
    const double value = ConvertDecimal(*text);
    if (!std::isfinite(value)) {
        throw UsageError("option " + name + " is too large: " + Quoted(*text));
    }
    if (sign == Sign::Positive && value == 0) {
        throw UsageError("option " + name + " needs " + std::string(wanted) + ", not " +
                         Quoted(*text));
    }
    return value;
}

double RatioPart(std::string_view part, std::string_view whole) {
    if (part.empty() || !IsValidNumber(part, NumberKind::Decimal) || ConvertDecimal(part) == 0 ||
        !std::isfinite(ConvertDecimal(part))) {
        throw UsageError(
            "option --shape needs golden or W:H:D with three numbers above zero, not " +
            Quoted(whole));
    }
    return ConvertDecimal(part);
}

BoxRatio RatioNamed(const std::string& text) {
    if (text == "golden") {
        return {};
    }
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos) {
        return {RatioPart("", text), 0, 0};
    }
    const std::string_view t = text;
    return {RatioPart(t.substr(0, first), text),
            RatioPart(t.substr(first + 1, second - first - 1), text),
            RatioPart(t.substr(second + 1), text)};
}

// Litres and cubic feet by the volume converter's factors, as every command converts them.
double CubicUnitsPerCubicFoot(LengthUnit unit) {
    if (unit == LengthUnit::Inch) {
        return double{kCubicInchesPerCubicFoot};
    }
    return CubicUnitsPerShownVolume(unit) * LitresPerCubicFoot();
}

double CubicUnitsPerLitre(LengthUnit unit) {
    if (unit == LengthUnit::Centimetre) {
        return CubicUnitsPerShownVolume(unit);
    }
    return CubicUnitsPerShownVolume(unit) * CubicFeetPerLitre();
}

// Cubic length units per unit of the volume options.
double VolumeOptionFactor(const ParsedArgs& parsed, LengthUnit unit) {
    const bool inch = unit == LengthUnit::Inch;
    const std::string name = parsed.Value("unit").value_or(inch ? "cu.ft" : "liters");
    if (name == "liters" || name == "litres") {
        return CubicUnitsPerLitre(unit);
    }
    if (name == "cu.ft") {
        return CubicUnitsPerCubicFoot(unit);
    }
    throw UsageError("unknown unit " + Quoted(name) + " for --unit (cu.ft or liters)");
}

struct VentTubes {
    int count = 0;
    double inside = 0;  // diameter, length unit
    double outside = 0;
    double length = 0;
};

std::string Fixed(double value) {
    return FormatResult(value);
}

std::string Sides(double a, double b, std::optional<double> c = std::nullopt) {
    std::string out = Fixed(a) + " x " + Fixed(b);
    if (c) {
        out += " x " + Fixed(*c);
    }
    return out;
}

std::string Sixteenths(double a, double b, std::optional<double> c = std::nullopt) {
    std::string out = SixteenthsText(a) + " x " + SixteenthsText(b);
    if (c) {
        out += " x " + SixteenthsText(*c);
    }
    return out;
}

std::string SignedPercent(double percent) {
    const std::string text = Fixed(percent);
    return text.starts_with('-') ? text : "+" + text;
}

// The wall and the bracing are shown as typed.
std::string CutListText(const CutList& list, const CutListRequest& request,
                        const std::string& wallText, const std::string& bracingText,
                        const std::optional<VentTubes>& vents) {
    const bool inch = request.unit == LengthUnit::Inch;
    const Labels l = LabelsFor(request.unit);
    const double perVolume = CubicUnitsPerShownVolume(request.unit);
    const auto volume = [&](double v) {
        return Fixed(v / perVolume) + " " + std::string(l.volume);
    };
    const auto inSixteenths = [&](const std::string& text) {
        return inch ? " (" + text + ")" : std::string();
    };
    const std::string len = " " + std::string(l.length);

    std::string out;
    out += "Net volume: " + volume(list.net) + "\n";
    out += "Driver displacement: " + volume(list.driver) + "\n";
    out += "Vent displacement: " + volume(list.vent) + "\n";
    out += "Bracing (" + bracingText + " %): " + volume(list.bracing) + "\n";
    out += "Gross internal volume: " + volume(list.gross) + "\n";
    const auto sides = [&](std::string_view what, const BoxSides& s) {
        return std::string(what) + " (W x H x D): " + Sides(s.width, s.height, s.depth) + len +
               inSixteenths(Sixteenths(s.width, s.height, s.depth)) + "\n";
    };
    out += sides("Inside", list.inside);
    out += sides("Outside", list.outside);
    if (request.divided) {
        out += "Divider: rear chamber " + Fixed(list.rearWidth) + len +
               inSixteenths(SixteenthsText(list.rearWidth)) + " wide inside, front chamber " +
               Fixed(list.frontWidth) + len + inSixteenths(SixteenthsText(list.frontWidth)) + "\n";
    }
    if (vents) {
        out += "Vents: " + std::to_string(vents->count) + " x " + Fixed(vents->inside) + len +
               " inside, " + Fixed(vents->outside) + len + " outside, " + Fixed(vents->length) +
               len + inSixteenths(SixteenthsText(vents->length)) + " long\n";
    }
    out += "Panels (butt joints, " + wallText + len + " thick):\n";
    for (const Panel& p : list.panels) {
        out += "  " + std::to_string(p.count) + " x " + std::string(p.name) + ": " +
               Sides(p.length, p.width) + len + inSixteenths(Sixteenths(p.length, p.width)) + "\n";
    }
    out += "Total panel area: " + Fixed(list.panelArea / SquareUnitsPerShownArea(request.unit)) +
           " " + std::string(l.area) + "\n";
    out += "Volume check: the inside holds " + Fixed(list.checkVolume) + " " +
           std::string(l.cubicLength) + ", " + SignedPercent(list.checkDeviationPercent) +
           " % of the gross volume: " +
           (list.checkPassed ? "within 0.1 %" : "off by more than 0.1 %") + "\n";
    return out;
}

void AppendSidesJson(std::string& out, const BoxSides& s, bool sixteenths) {
    const auto text = [&](double v) { return sixteenths ? SixteenthsText(v) : Fixed(v); };
    out += "{\"width\":";
    AppendJsonString(out, text(s.width));
    out += ",\"height\":";
    AppendJsonString(out, text(s.height));
    out += ",\"depth\":";
    AppendJsonString(out, text(s.depth));
    out += "}";
}

void AppendMember(std::string& out, std::string_view key, const std::string& text) {
    out += ",\"";
    out += key;
    out += "\":";
    AppendJsonString(out, text);
}

std::string CutListJson(const CutList& list, const CutListRequest& request,
                        const std::optional<VentTubes>& vents, const DesignRun* run) {
    const bool inch = request.unit == LengthUnit::Inch;
    const double perVolume = CubicUnitsPerShownVolume(request.unit);
    std::string out = "{\"status\":\"completed\",\"message\":null,\"units\":";
    AppendJsonString(out, inch ? "form" : "metric");
    out += ",\"design\":";
    if (run != nullptr) {
        AppendDesignJson(out, *run);
    } else {
        out += "null";
    }
    AppendMember(out, "net_volume", Fixed(list.net / perVolume));
    AppendMember(out, "driver_displacement", Fixed(list.driver / perVolume));
    AppendMember(out, "vent_displacement", Fixed(list.vent / perVolume));
    AppendMember(out, "bracing", Fixed(list.bracing / perVolume));
    AppendMember(out, "gross_volume", Fixed(list.gross / perVolume));
    for (const auto& [key, sides] :
         {std::pair{"inside", &list.inside}, {"outside", &list.outside}}) {
        out += ",\"";
        out += key;
        out += "\":";
        AppendSidesJson(out, *sides, false);
        out += ",\"";
        out += key;
        out += "_sixteenths\":";
        if (inch) {
            AppendSidesJson(out, *sides, true);
        } else {
            out += "null";
        }
    }
    out += ",\"chambers\":";
    if (request.divided) {
        out += "{\"rear_width\":";
        AppendJsonString(out, Fixed(list.rearWidth));
        AppendMember(out, "front_width", Fixed(list.frontWidth));
        out += "}";
    } else {
        out += "null";
    }
    out += ",\"vents\":";
    if (vents) {
        out += "{\"count\":" + std::to_string(vents->count);
        AppendMember(out, "inside_diameter", Fixed(vents->inside));
        AppendMember(out, "outside_diameter", Fixed(vents->outside));
        AppendMember(out, "length", Fixed(vents->length));
        out += "}";
    } else {
        out += "null";
    }
    out += ",\"panels\":[";
    for (const Panel& p : list.panels) {
        if (&p != &list.panels.front()) {
            out += ',';
        }
        out += "{\"name\":";
        AppendJsonString(out, p.name);
        out += ",\"count\":" + std::to_string(p.count);
        AppendMember(out, "length", Fixed(p.length));
        AppendMember(out, "width", Fixed(p.width));
        out += ",\"sixteenths\":";
        if (inch) {
            AppendJsonString(out, Sixteenths(p.length, p.width));
        } else {
            out += "null";
        }
        out += "}";
    }
    out += "]";
    AppendMember(out, "panel_area", Fixed(list.panelArea / SquareUnitsPerShownArea(request.unit)));
    out += ",\"check\":{\"volume\":";
    AppendJsonString(out, Fixed(list.checkVolume));
    AppendMember(out, "deviation_percent", Fixed(list.checkDeviationPercent));
    out += list.checkPassed ? ",\"passed\":true}}\n" : ",\"passed\":false}}\n";
    return out;
}

// A design that did not complete ends the command as the design command would end.
int FinishFailedDesign(const DesignRun& run, const std::string& message, bool json) {
    const bool incomplete = run.outcome.status == CalcStatus::Incomplete;
    if (json) {
        std::string out = "{\"status\":";
        AppendJsonString(out, incomplete ? "incomplete" : "rejected");
        out += ",\"message\":";
        AppendJsonStringOrNull(out, incomplete ? nullptr : &message);
        out += ",\"design\":";
        AppendDesignJson(out, run);
        out += "}\n";
        Print(stdout, out);
    } else {
        Print(stderr, (incomplete ? IncompleteLine(run.form) : message) + "\n");
    }
    return incomplete ? kIncomplete : kRejected;
}

// The options every cut list reads: units, wall, joint, bracing and shape.
CutListRequest ReadBoxOptions(const ParsedArgs& parsed) {
    CutListRequest request;
    request.unit = UnitsOf(parsed) == Units::Metric ? LengthUnit::Centimetre : LengthUnit::Inch;
    const std::optional<double> wall = NumberOption(parsed, "wall", Sign::Positive);
    if (!wall) {
        throw UsageError("cutlist needs --wall");
    }
    request.wall = *wall;
    if (const auto joint = parsed.Value("joint"); joint && *joint != "butt") {
        throw UsageError("unknown joint " + Quoted(*joint) + " for --joint (butt)");
    }
    request.bracingPercent = NumberOption(parsed, "bracing", Sign::NotNegative).value_or(0);

    if (parsed.Has("shape") && parsed.Has("width")) {
        throw UsageError("option --shape cannot be combined with --width");
    }
    if (parsed.Has("height") && !parsed.Has("width")) {
        throw UsageError("option --height needs --width");
    }
    if (const std::optional<std::string> shape = parsed.Value("shape")) {
        request.shape.ratio = RatioNamed(*shape);
    }
    if (const std::optional<double> width = NumberOption(parsed, "width", Sign::Positive)) {
        request.shape.kind = ShapeKind::Width;
        request.shape.width = *width;
        if (const std::optional<double> height = NumberOption(parsed, "height", Sign::Positive)) {
            request.shape.kind = ShapeKind::WidthHeight;
            request.shape.height = *height;
        }
    }
    return request;
}

// The chambers of a box asked for by its volume.
void ReadVolumeOptions(const ParsedArgs& parsed, double volumeFactor, CutListRequest& request) {
    for (const OptionDef& d : DesignOptionDefs()) {
        if (d.name != "json" && d.name != kUnitsOption.name && parsed.Has(d.name)) {
            throw UsageError("option --" + std::string(d.name) +
                             " needs a design type (cutlist sealed|vented|bandpass)");
        }
    }
    if (parsed.Has("vent-wall")) {
        throw UsageError("option --vent-wall needs a vented or bandpass design");
    }
    const std::optional<double> volume = NumberOption(parsed, "volume", Sign::Positive);
    if (!volume) {
        throw UsageError("cutlist needs --volume, or a design type (sealed, vented or bandpass)");
    }
    request.main.net = *volume * volumeFactor;
    request.main.vent =
        NumberOption(parsed, "vent-displacement", Sign::NotNegative).value_or(0) * volumeFactor;
}

void CheckDesignOptions(const ParsedArgs& parsed, EnclosureType type) {
    for (const std::string_view option : {"volume", "vent-displacement"}) {
        if (parsed.Has(option)) {
            throw UsageError("option --" + std::string(option) +
                             " cannot be combined with a design, which gives it");
        }
    }
    if (type == EnclosureType::Sealed && parsed.Has("vent-wall")) {
        throw UsageError("option --vent-wall needs a vented or bandpass design");
    }
}

// The chambers and vents of a completed design, from the values behind its texts (cubic feet
// and inches, whatever units the texts are in); the message when its box cannot be built.
std::optional<std::string> ReadDesign(const DesignRun& run, double ventWallInches,
                                      CutListRequest& request, std::optional<VentTubes>& vents) {
    const DesignValues& values = run.outcome.values;
    const double length = request.unit == LengthUnit::Inch ? 1.0 : kCentimetresPerInch;
    const double perCubicFoot = CubicUnitsPerCubicFoot(request.unit);
    const auto notABox = [&](std::string_view what, const std::string& text) {
        return "The design's " + std::string(what) + ", " + text + " " +
               std::string(VolumeUnitLabel(run.units)) + ", is not a box that can be built.";
    };
    const auto buildable = [](double cubicFeet) {
        return std::isfinite(cubicFeet) && cubicFeet > 0;
    };
    if (!buildable(values.boxVolume)) {
        return notABox("box volume", run.form.m_strBoxVolume);
    }
    request.main.net = values.boxVolume * perCubicFoot;
    const EnclosureType type = run.form.m_nEnclosureType;
    if (type == EnclosureType::Sealed) {
        return std::nullopt;
    }

    VentTubes tubes;
    // A band-pass box has one vent; a vented box as many as asked, each as long.
    tubes.count = type == EnclosureType::Vented ? values.ventCount : 1;
    tubes.inside = values.ventDiameter * length;
    tubes.outside = (values.ventDiameter + 2 * ventWallInches) * length;
    tubes.length = values.ventLength * length;
    vents = tubes;
    const double displacement = VentTubeDisplacement(tubes.count, tubes.outside, tubes.length);
    if (type == EnclosureType::Vented) {
        request.main.vent = displacement;
        return std::nullopt;
    }
    if (!buildable(values.frontBoxVolume)) {
        return notABox("front box volume", run.form.m_strFrontBoxVolume);
    }
    request.divided = true;
    request.front.net = values.frontBoxVolume * perCubicFoot;
    request.front.vent = displacement;
    return std::nullopt;
}

void RefuseBoxWithoutRoom(const CutList& list, const CutListRequest& request,
                          const ParsedArgs& parsed, bool designed) {
    const std::string unit = " " + std::string(LabelsFor(request.unit).length);
    const std::string walls = "option --wall: walls of " + *parsed.Value("wall") + unit;
    switch (list.error) {
        case CutListError::NoRoomInWidth:
            throw UsageError(walls + (request.divided ? " and a divider" : "") +
                             " leave no room inside an outside width of " +
                             Fixed(request.shape.width) + unit);
        case CutListError::NoRoomInHeight:
            throw UsageError(walls + " leave no room inside an outside height of " +
                             Fixed(request.shape.height) + unit);
        case CutListError::TooLarge:
            throw UsageError(designed ? "the design's box is too large to work out"
                                      : "option --volume: the box is too large to work out");
        case CutListError::None:
            break;
    }
}

}  // namespace

int RunCutListCommand(std::span<const std::string_view> args) {
    std::vector<OptionDef> defs(std::begin(kCutListOptionDefs), std::end(kCutListOptionDefs));
    // The design options bring --json and --units a second time; the first of a name counts.
    const std::span<const OptionDef> designDefs = DesignOptionDefs();
    defs.insert(defs.end(), designDefs.begin(), designDefs.end());
    const ParsedArgs parsed = ParseArgs(args, defs);
    if (parsed.Positionals().size() > 1) {
        throw UsageError("unexpected argument " + Quoted(parsed.Positionals()[1]));
    }
    std::optional<EnclosureType> type;
    if (!parsed.Positionals().empty()) {
        type = EnclosureTypeNamed(parsed.Positionals()[0]);
        if (!type) {
            throw UsageError("unknown design type " + Quoted(parsed.Positionals()[0]) +
                             " for cutlist (sealed, vented or bandpass)");
        }
    }

    CutListRequest request = ReadBoxOptions(parsed);
    const double volumeFactor = VolumeOptionFactor(parsed, request.unit);
    request.main.driver =
        NumberOption(parsed, "driver-displacement", Sign::NotNegative).value_or(0) * volumeFactor;
    const bool json = parsed.Has("json");
    std::optional<VentTubes> vents;
    DesignRun run;
    if (!type) {
        ReadVolumeOptions(parsed, volumeFactor, request);
    } else {
        CheckDesignOptions(parsed, *type);
        // Typed in the length unit shown, like every length of the cut list.
        const double lengthPerInch = request.unit == LengthUnit::Inch ? 1.0 : kCentimetresPerInch;
        const double ventWallInches = NumberOption(parsed, "vent-wall", Sign::NotNegative)
                                          .value_or(kDefaultVentWallInches * lengthPerInch) /
                                      lengthPerInch;
        run = RunDesignFromArgs(*type, parsed);
        if (run.outcome.status != CalcStatus::Completed) {
            return FinishFailedDesign(run, run.outcome.message, json);
        }
        if (const std::optional<std::string> problem =
                ReadDesign(run, ventWallInches, request, vents)) {
            return FinishFailedDesign(run, *problem, json);
        }
    }

    const CutList list = WorkOutCutList(request);
    RefuseBoxWithoutRoom(list, request, parsed, type.has_value());
    const DesignRun* design = type ? &run : nullptr;
    if (json) {
        Print(stdout, CutListJson(list, request, vents, design));
        return kCompleted;
    }
    std::string out = design ? CompletedText(run) + "\n" : std::string();
    out += CutListText(list, request, *parsed.Value("wall"), parsed.Value("bracing").value_or("0"),
                       vents);
    Print(stdout, out);
    return kCompleted;
}

}  // namespace dovrek::cli
