/*
 * Works out the panels of a loudspeaker box, lays them on stock sheets and prints the list, the
 * sheets and whatever does not fit. One CutListRequest is filled in steps: first the options
 * common to all boxes, then the chambers, either from a typed volume or from a design that is run
 * first. WorkOutCutList turns the request into panels, LayOutSheets places them, and PrintPlan
 * writes text, JSON or a drawing. Lengths in the request are in the unit shown, inches or
 * centimetres, and volumes in its cube, whereas design values arrive in inches and cubic feet and
 * are converted in ReadDesign. Bad options throw UsageError, while a design that fails is reported
 * with its own exit status.
 */
#include "cli/cutlist.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/commands.h"
#include "cli/cutlist_layout.h"
#include "cli/cutlist_out.h"
#include "cli/design_job.h"
#include "cli/driver_options.h"
#include "cli/units.h"
#include "designio/json_writer.h"
#include "engine/box_fit.h"
#include "engine/cutlist.h"
#include "engine/cutting_plan.h"
#include "engine/design.h"
#include "engine/volume_math.h"

namespace dovrek::cli {

namespace {

// DesignCutListText parses with this table alone, since its design is already worked out.
// RunCutListCommand adds the design options to it.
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
    {"depth", true},
    {"joint", true},
    kUnitsOption,
    {"vent-wall", true},
    {"cutout", true},
    {"frame", true},
    {"mounting-depth", true},
    {"baffle-thickness", true},
    {"vent-panel", true},
    {"slot-width", true},
    {"sheet", true},
    {"kerf", true},
    {"layout", true},
    {"json", false},
};

// A design's vents are given in inches; their tube walls are this thick unless told.
constexpr double kDefaultVentWallInches = 0.125;

// Decides only whether zero is accepted. A minus sign already fails the number rule, which knows
// digits and a full stop.
enum class Sign { Positive, NotNegative };

// A number option through the form's number rule: digits and at most one full stop.
std::optional<double> NumberOption(const ParsedArgs& parsed, std::string_view option, Sign sign) {
    const std::optional<std::string> text = parsed.Value(option);
    // Nothing returned means the option was not given, so callers can choose their default with
    // value_or. A value that is present but bad throws and is not replaced by a default.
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
    // A long enough run of digits passes the number rule and still overflows to infinity, so the
    // size is checked after the conversion.
    if (!std::isfinite(value)) {
        throw UsageError("option " + name + " is too large: " + Quoted(*text));
    }
    if (sign == Sign::Positive && value == 0) {
        throw UsageError("option " + name + " needs " + std::string(wanted) + ", not " +
                         Quoted(*text));
    }
    return value;
}

// One number of a W:H:D or WxH text: above zero and finite, else the option's refusal.
double PositivePart(std::string_view part, const std::string& refusal) {
    // All causes share one refusal, because the caller's message describes the whole W:H:D or WxH
    // text. The number rule is tested before any conversion.
    if (part.empty() || !IsValidNumber(part, NumberKind::Decimal) || ConvertDecimal(part) == 0 ||
        !std::isfinite(ConvertDecimal(part))) {
        throw UsageError(refusal);
    }
    return ConvertDecimal(part);
}

double RatioPart(std::string_view part, std::string_view whole) {
    return PositivePart(
        part,
        "option --shape needs golden or W:H:D with three numbers above zero, not " + Quoted(whole));
}

// The options only a box with a vent takes.
constexpr std::string_view kVentOptions[] = {"vent-wall", "vent-panel", "slot-width"};

// "3:4:5" has colons at 1 and 3 and splits into 3, 4 and 5. "3:4" has no second colon and
// "1:2:3:4" has a third, so both are refused. "golden" gives a default BoxRatio.
BoxRatio RatioNamed(const std::string& text) {
    if (text == "golden") {
        return {};
    }
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos) {
        // An empty part makes RatioPart throw, so this return is never completed; it serves to
        // raise the same message as a bad number.
        return {RatioPart("", text), 0, 0};
    }
    const std::string_view t = text;
    return {RatioPart(t.substr(0, first), text),
            RatioPart(t.substr(first + 1, second - first - 1), text),
            RatioPart(t.substr(second + 1), text)};
}

// Litres and cubic feet by the volume converter's factors, as every command converts them.
double CubicUnitsPerCubicFoot(LengthUnit unit) {
    // Inches take the exact whole-number factor. Centimetres go by way of the litre, their shown
    // volume, so that they agree with the converter's factors.
    if (unit == LengthUnit::Inch) {
        return double{kCubicInchesPerCubicFoot};
    }
    return CubicUnitsPerShownVolume(unit) * LitresPerCubicFoot();
}

// The mirror of the function above: for centimetres the shown volume is already the litre, and for
// inches it is the cubic foot, which the converter's factor brings to litres.
double CubicUnitsPerLitre(LengthUnit unit) {
    if (unit == LengthUnit::Centimetre) {
        return CubicUnitsPerShownVolume(unit);
    }
    return CubicUnitsPerShownVolume(unit) * CubicFeetPerLitre();
}

// Cubic length units per unit of the volume options.
double VolumeOptionFactor(const ParsedArgs& parsed, LengthUnit unit) {
    // The default volume unit follows the length unit, but --unit may cross them, such as litres
    // with inches. The factor applies to the volume and to both displacements.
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

// A design that did not complete ends the command as the design command would end.
int FinishFailedDesign(const DesignRun& run, const std::string& message, bool json) {
    // Only an incomplete run counts as incomplete. A design that completed but whose box cannot be
    // built also ends here, and is reported as rejected with the message passed in.
    const bool incomplete = run.outcome.status == CalcStatus::Incomplete;
    if (json) {
        std::string out;
        designio::JsonWriter json(out);
        json.BeginObject().Key("status").String(incomplete ? "incomplete" : "rejected");
        json.Key("message").StringOrNull(incomplete ? nullptr : &message);
        // The design is nested with its own status, which can say completed while the outer status
        // says rejected. Inside this block json is the writer and hides the flag.
        json.Key("design").Value([&](std::string& o) { AppendDesignJson(o, run); });
        json.EndObject();
        Print(stdout, out + "\n");
    } else {
        Print(stderr, (incomplete ? IncompleteLine(run.form) : message) + "\n");
    }
    return incomplete ? kIncomplete : kRejected;
}

// The options every cut list reads: units, wall, joint, bracing and shape.
CutListRequest ReadBoxOptions(const ParsedArgs& parsed) {
    CutListRequest request;
    // This unit governs every length typed later. Lengths are stored as typed and not converted,
    // so walls, sides and sheets must all be in it.
    request.unit = UnitsOf(parsed) == Units::Metric ? LengthUnit::Centimetre : LengthUnit::Inch;
    const std::optional<double> wall = NumberOption(parsed, "wall", Sign::Positive);
    // Later code reads the text of --wall without testing that it is there, in the refusals and in
    // TextsOf, and relies on this check.
    if (!wall) {
        throw UsageError("cutlist needs --wall");
    }
    request.wall = *wall;
    // Butt is the one joint accepted, so nothing is stored for it.
    if (const auto joint = parsed.Value("joint"); joint && *joint != "butt") {
        throw UsageError("unknown joint " + Quoted(*joint) + " for --joint (butt)");
    }
    request.bracingPercent = NumberOption(parsed, "bracing", Sign::NotNegative).value_or(0);

    // The conflict is looked for before any side is read, so it is reported even when the side's
    // number is bad as well.
    for (const std::string_view side : {"width", "height", "depth"}) {
        if (parsed.Has("shape") && parsed.Has(side)) {
            throw UsageError("option --shape cannot be combined with --" + std::string(side));
        }
    }
    if (const std::optional<std::string> shape = parsed.Value("shape")) {
        request.shape.ratio = RatioNamed(*shape);
    }
    // Zero stands for a side that was not given. It cannot be confused with a typed value, because
    // Sign::Positive refuses 0.
    request.shape.width = NumberOption(parsed, "width", Sign::Positive).value_or(0);
    request.shape.height = NumberOption(parsed, "height", Sign::Positive).value_or(0);
    request.shape.depth = NumberOption(parsed, "depth", Sign::Positive).value_or(0);
    request.baffleThickness =
        NumberOption(parsed, "baffle-thickness", Sign::NotNegative).value_or(0);
    DriverMount& driver = request.fit.driver;
    driver.cutout = NumberOption(parsed, "cutout", Sign::Positive).value_or(0);
    driver.frame = NumberOption(parsed, "frame", Sign::Positive).value_or(0);
    driver.mountingDepth = NumberOption(parsed, "mounting-depth", Sign::Positive).value_or(0);
    // The two are compared only when a frame was given, since an absent frame is 0 and would make
    // any cutout look too wide. A cutout equal to the frame passes.
    if (driver.frame > 0 && driver.cutout > driver.frame) {
        throw UsageError("option --cutout: a cutout of " + *parsed.Value("cutout") +
                         " is wider than the frame of " + *parsed.Value("frame"));
    }
    // Any one driver measure is enough to count a driver. The 1 holds for a box asked for by
    // volume; WorkOutDesign replaces it with the design's speaker count.
    const bool driverGiven = driver.cutout > 0 || driver.frame > 0 || driver.mountingDepth > 0;
    driver.count = driverGiven ? 1 : 0;
    return request;
}

// The chambers of a box asked for by its volume.
void ReadVolumeOptions(const ParsedArgs& parsed, double volumeFactor, CutListRequest& request) {
    // Without a design type the design options would have no effect, so they are refused by name.
    // JSON and units are spared because the cut list has them in its own table.
    for (const OptionDef& d : DesignOptionDefs()) {
        if (d.name != "json" && d.name != kUnitsOption.name && parsed.Has(d.name)) {
            throw UsageError("option --" + std::string(d.name) +
                             " needs a design type (cutlist sealed|vented|bandpass)");
        }
    }
    for (const std::string_view option : kVentOptions) {
        if (parsed.Has(option)) {
            throw UsageError("option --" + std::string(option) +
                             " needs a vented or bandpass design");
        }
    }
    const std::optional<double> volume = NumberOption(parsed, "volume", Sign::Positive);
    if (!volume) {
        throw UsageError("cutlist needs --volume, or a design type (sealed, vented or bandpass)");
    }
    // From here on the request holds cubic length units: 50 litres with metric units becomes 50000
    // cubic centimetres.
    request.main.net = *volume * volumeFactor;
    request.main.vent =
        NumberOption(parsed, "vent-displacement", Sign::NotNegative).value_or(0) * volumeFactor;
}

// The volume and the vents' displacement come from the design, so typing them too would give two
// answers. The driver's displacement stays allowed, as ReadDesign does not set it.
void CheckDesignOptions(const ParsedArgs& parsed, EnclosureType type) {
    for (const std::string_view option : {"volume", "vent-displacement"}) {
        if (parsed.Has(option)) {
            throw UsageError("option --" + std::string(option) +
                             " cannot be combined with a design, which gives it");
        }
    }
    for (const std::string_view option : kVentOptions) {
        if (type == EnclosureType::Sealed && parsed.Has(option)) {
            throw UsageError("option --" + std::string(option) +
                             " needs a vented or bandpass design");
        }
    }
}

// The panel is front unless told, which lets --slot-width be used without --vent-panel, since a
// slot is accepted in the front only.
VentPanel VentPanelNamed(const ParsedArgs& parsed) {
    const std::string name = parsed.Value("vent-panel").value_or("front");
    constexpr std::pair<std::string_view, VentPanel> kPanels[] = {
        {"front", VentPanel::Front},
        {"back", VentPanel::Back},
        {"side", VentPanel::Side},
        {"top", VentPanel::Top},
    };
    for (const auto& [text, panel] : kPanels) {
        if (name == text) {
            return panel;
        }
    }
    throw UsageError("unknown panel " + Quoted(name) +
                     " for --vent-panel (front, back, side or top)");
}

// Sizes and kerf are in the length unit shown. The kerf is also kept as text so that it is printed
// the way it was typed.
struct SheetOptions {
    double width = 0;
    double height = 0;
    double kerf = 0;
    std::string kerfText;
};

// A stock sheet of 4 x 8 feet, or its metric size, and a table saw's blade.
SheetOptions ReadSheetOptions(const ParsedArgs& parsed, LengthUnit unit) {
    const bool inch = unit == LengthUnit::Inch;
    SheetOptions out{inch ? 48.0 : 122.0, inch ? 96.0 : 244.0, 0, ""};
    if (const std::optional<std::string> text = parsed.Value("sheet")) {
        const std::size_t x = text->find('x');
        const std::string_view t = *text;
        const auto part = [&](std::string_view p) {
            return PositivePart(
                p, "option --sheet needs WxH with two numbers above zero, not " + Quoted(*text));
        };
        // Without an x the empty part throws, so the cuts below always have a position to work
        // from. "48x96" splits at index 2 into 48 and 96; in "48x96x2" the second part is "96x2",
        // which is no number.
        if (x == std::string::npos) {
            part("");
        }
        out.width = part(t.substr(0, x));
        out.height = part(t.substr(x + 1));
    }
    // The default kerf is written as text here and as a number on the next line. Change both
    // together, or the printed kerf will differ from the one used for the layout.
    out.kerfText = parsed.Value("kerf").value_or(inch ? "0.125" : "0.3");
    out.kerf = NumberOption(parsed, "kerf", Sign::NotNegative).value_or(inch ? 0.125 : 0.3);
    return out;
}

// Every option of a cut list but its chambers, in the order the command reads them.
struct BoxOptions {
    CutListRequest request;
    SheetOptions sheet;
    double volumeFactor = 0;  // cubic length units per unit of the volume options
};

// The order matters: the length unit read first sets the sheet's defaults and the volume factor,
// and the factor must be known before the driver's displacement is scaled. It also decides which
// of several bad options is reported.
BoxOptions ReadAllBoxOptions(const ParsedArgs& parsed) {
    BoxOptions box{ReadBoxOptions(parsed), {}, 0};
    CutListRequest& request = box.request;
    box.sheet = ReadSheetOptions(parsed, request.unit);
    request.fit.ventPanel = VentPanelNamed(parsed);
    request.fit.slot.width = NumberOption(parsed, "slot-width", Sign::Positive).value_or(0);
    if (request.fit.slot.width > 0 && request.fit.ventPanel != VentPanel::Front) {
        throw UsageError("option --vent-panel: a slot vent opens in the front panel");
    }
    box.volumeFactor = VolumeOptionFactor(parsed, request.unit);
    request.main.driver =
        NumberOption(parsed, "driver-displacement", Sign::NotNegative).value_or(0) *
        box.volumeFactor;
    return box;
}

// The vents' tube walls in inches, typed in the length unit shown like every length.
double VentWallInches(const ParsedArgs& parsed, LengthUnit unit) {
    // The default is multiplied into the shown unit so that one division serves both cases. In
    // centimetres 0.125 inch becomes 0.3175 and comes back as 0.125, while a typed 0.5 becomes
    // about 0.197 inch.
    const double lengthPerInch = unit == LengthUnit::Inch ? 1.0 : kCentimetresPerInch;
    return NumberOption(parsed, "vent-wall", Sign::NotNegative)
               .value_or(kDefaultVentWallInches * lengthPerInch) /
           lengthPerInch;
}

// The chambers and vents of a completed design, from the values behind its texts (cubic feet
// and inches, whatever units the texts are in); the message when its box cannot be built.
std::optional<std::string> ReadDesign(const DesignRun& run, double ventWallInches,
                                      CutListRequest& request, std::optional<VentTubes>& vents) {
    // Works from the numbers and not from the form's texts, which are used only in messages. An
    // empty return means success; vents is filled only for round vents and stays empty for a
    // sealed box or a slot.
    const DesignValues& values = run.outcome.values;
    const double length = request.unit == LengthUnit::Inch ? 1.0 : kCentimetresPerInch;
    const double perCubicFoot = CubicUnitsPerCubicFoot(request.unit);
    const auto notABox = [&](std::string_view what, const std::string& text) {
        return "The design's " + std::string(what) + ", " + text + " " +
               std::string(VolumeUnitLabel(run.units)) + ", is not a box that can be built.";
    };
    // Refuses zero, negative, infinite and not-a-number volumes, so that none of them reaches the
    // panel arithmetic.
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

    // The front volume matters to a band-pass box alone, so a vented design passes whatever stands
    // in that field.
    if (!buildable(values.frontBoxVolume) && type == EnclosureType::BandPass) {
        return notABox("front box volume", run.form.m_strFrontBoxVolume);
    }
    // The tuning models work in inches, so the tuned volume is taken by the inch, not the litre.
    const double tunedCubicInches =
        (type == EnclosureType::Vented ? values.boxVolume : values.frontBoxVolume) *
        kCubicInchesPerCubicFoot;
    // Stays zero for a slot, so no round-vent displacement is added to its chamber.
    double displacement = 0;
    if (request.fit.slot.width > 0) {
        // The slot stands in for the round vents, and its volume is the engine's to work out.
        request.fit.slot.tuning = values.boxFrequency;
        // Cubic inches become cubic length units by three factors of length: 1 for inches, and
        // 2.54 three times, about 16.387, for centimetres.
        request.fit.slot.volume = tunedCubicInches * length * length * length;
    } else {
        VentTubes tubes;
        // A band-pass box has one vent; a vented box as many as asked, each as long.
        tubes.count = type == EnclosureType::Vented ? values.ventCount : 1;
        tubes.inside = values.ventDiameter * length;
        // The wall counts on both sides of the bore: 4 inches inside with walls of 0.125 gives
        // 4.25 outside, or 10.795 centimetres.
        tubes.outside = (values.ventDiameter + 2 * ventWallInches) * length;
        tubes.length = values.ventLength * length;
        tubes.tuning = values.boxFrequency;
        // Only several vents get these two figures: the tuning that all of them together give at
        // the design's length, and the length that would reach the design's tuning. For one vent
        // both fields keep their defaults.
        if (tubes.count > 1) {
            tubes.trueTuning = RoundVentTuning(tubes.count, values.ventDiameter, values.ventLength,
                                               tunedCubicInches);
            tubes.lengthForTuning = RoundVentLength(tubes.count, values.ventDiameter,
                                                    values.boxFrequency, tunedCubicInches) *
                                    length;
        }
        vents = tubes;
        request.fit.vents = {tubes.count, tubes.inside, tubes.outside, tubes.length};
        displacement = VentTubeDisplacement(tubes.count, tubes.outside, tubes.length);
    }
    // The vents take up room in the chamber they tune: the main one of a vented box, the front one
    // of a band-pass box, which also gets a divider.
    if (type == EnclosureType::Vented) {
        request.main.vent = displacement;
        return std::nullopt;
    }
    request.divided = true;
    request.front.net = values.frontBoxVolume * perCubicFoot;
    request.front.vent = displacement;
    return std::nullopt;
}

// Turns the engine's error into a message naming the option to change, and returns quietly when
// there is none. It must run before the list is laid out or printed.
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
        case CutListError::NoRoomInDepth:
            throw UsageError(walls + (request.baffleThickness > 0 ? " and a double baffle" : "") +
                             " leave no room inside an outside depth of " +
                             Fixed(request.shape.depth) + unit);
        case CutListError::ZeroSide:
            // Blames whatever set the proportions or size: --shape if typed, otherwise the design,
            // otherwise --volume.
            throw UsageError(std::string(parsed.Has("shape") ? "option --shape"
                                         : designed          ? "the design's box"
                                                             : "option --volume") +
                             ": the box would have an inside side that is cut as 0" + unit);
        case CutListError::TooLarge:
            throw UsageError(designed ? "the design's box is too large to work out"
                                      : "option --volume: the box is too large to work out");
        case CutListError::SlotUnsettled:
            // Reads the text of --slot-width without a test, so this error may only arise when
            // that option was given.
            throw UsageError("option --slot-width: a slot vent of " + *parsed.Value("slot-width") +
                             unit + " needs more room than any box of these sides gives it");
        case CutListError::None:
            break;
    }
}

// What the command prints beside the box: the options as typed, the sheets and what does not
// fit.
PlanTexts TextsOf(const ParsedArgs& parsed, const CutListRequest& request, const CutList& list,
                  const SheetOptions& sheet, const CuttingPlan& plan) {
    // The result holds a pointer to the plan, so the plan must outlive it. The "0" texts match the
    // zero defaults that ReadBoxOptions puts in the request.
    return {*parsed.Value("wall"),
            parsed.Value("bracing").value_or("0"),
            parsed.Value("baffle-thickness").value_or("0"),
            sheet.kerfText,
            &plan,
            ProblemsOf(list, plan, request.unit, sheet.width, sheet.height)};
}

// A completed design's box: its chambers and vents, then its panels; the message when it
// cannot be built. Throws UsageError when its walls leave no room.
std::optional<std::string> WorkOutDesign(const DesignRun& run, const ParsedArgs& parsed,
                                         double ventWallInches, CutListRequest& request,
                                         std::optional<VentTubes>& vents, CutList& list) {
    // The chambers must be in the request before the panels are worked out, so a design that
    // cannot be built returns here with the list untouched.
    if (std::optional<std::string> problem = ReadDesign(run, ventWallInches, request, vents)) {
        return problem;
    }
    // A count above zero says that driver measures were typed. Without them it stays 0, even when
    // the design has speakers.
    if (request.fit.driver.count > 0) {
        request.fit.driver.count = run.outcome.values.speakerCount;
    }
    list = WorkOutCutList(request);
    RefuseBoxWithoutRoom(list, request, parsed, true);
    return std::nullopt;
}

// The cut list, its sheets and what does not fit, as text or JSON, and the layout drawn; a
// box that does not fit is exit 1 with everything printed.
int PrintPlan(const ParsedArgs& parsed, const CutListRequest& request, const CutList& list,
              const SheetOptions& sheet, const std::optional<VentTubes>& vents,
              const DesignRun* design) {
    const CuttingPlan plan = LayOutSheets(list.panels, sheet.width, sheet.height, sheet.kerf);
    const PlanTexts texts = TextsOf(parsed, request, list, sheet, plan);
    // Fixed before anything is printed, so that text, JSON and drawing end with the same status.
    const int status = texts.problems.empty() ? kCompleted : kRejected;
    if (const std::optional<std::string> layout = parsed.Value("layout")) {
        const int written = WriteLayout(*layout, CuttingPlanSvg(plan, request.unit), parsed);
        // With "-" the command ends after the drawing, so neither text nor JSON follows it, and
        // problems still show in the exit status. A failed write also ends it, with the status of
        // that failure.
        if (written != kCompleted || *layout == "-") {
            return written != kCompleted ? written : status;
        }
    }
    if (parsed.Has("json")) {
        Print(stdout, CutListJson(list, request, vents, design, texts));
        return status;
    }
    // A box asked for by volume has no design, and its text starts with the cut list itself.
    std::string out = design ? CompletedText(*design) + "\n" : std::string();
    out += CutListText(list, request, texts, vents);
    Print(stdout, out);
    return status;
}

}  // namespace

// Runs the command along one of two paths, chosen by whether a design type was named. Both read
// the common box options first, so a missing --wall is reported before a design is run, and both
// end in PrintPlan.
int RunCutListCommand(std::span<const std::string_view> args) {
    std::vector<OptionDef> defs(std::begin(kCutListOptionDefs), std::end(kCutListOptionDefs));
    // The design options bring --json and --units a second time; the first of a name counts.
    const std::span<const OptionDef> designDefs = DesignOptionDefs();
    defs.insert(defs.end(), designDefs.begin(), designDefs.end());
    ParsedArgs parsed = ParseArgs(args, defs);
    // Without a design type --driver is refused below, naming itself.
    if (!parsed.Positionals().empty()) {
        parsed = WithDriver(std::move(parsed));
    }
    if (parsed.Positionals().size() > 1) {
        throw UsageError("unexpected argument " + Quoted(parsed.Positionals()[1]));
    }
    std::optional<EnclosureType> type;
    if (!parsed.Positionals().empty()) {
        type = designio::EnclosureTypeNamed(parsed.Positionals()[0]);
        if (!type) {
            throw UsageError("unknown design type " + Quoted(parsed.Positionals()[0]) +
                             " for cutlist (sealed, vented or bandpass)");
        }
    }

    BoxOptions box = ReadAllBoxOptions(parsed);
    CutListRequest& request = box.request;
    const bool json = parsed.Has("json");
    std::optional<VentTubes> vents;
    if (!type) {
        ReadVolumeOptions(parsed, box.volumeFactor, request);
        const CutList list = WorkOutCutList(request);
        RefuseBoxWithoutRoom(list, request, parsed, false);
        return PrintPlan(parsed, request, list, box.sheet, vents, nullptr);
    }
    CheckDesignOptions(parsed, *type);
    // Read before the design runs, so a bad --vent-wall is a usage error even if the design would
    // have been rejected.
    const double ventWallInches = VentWallInches(parsed, request.unit);
    const DesignRun run = RunDesignFromArgs(*type, parsed);
    // No box is worked out from a design that stopped early, as its values need not be filled.
    if (run.outcome.status != CalcStatus::Completed) {
        return FinishFailedDesign(run, run.outcome.message, json);
    }
    CutList list;
    // A returned problem means that the design completed but its box cannot be built, so the
    // design is still printed along with the message when JSON is asked for.
    if (const std::optional<std::string> problem =
            WorkOutDesign(run, parsed, ventWallInches, request, vents, list)) {
        return FinishFailedDesign(run, *problem, json);
    }
    return PrintPlan(parsed, request, list, box.sheet, vents, &run);
}

// Gives the cut list text for a design that has already run. With no exit status to return, it
// throws a box that cannot be built as a UsageError, where the command would report a rejection.
std::string DesignCutListText(const DesignRun& run, std::span<const std::string_view> options) {
    const ParsedArgs parsed = ParseArgs(options, kCutListOptionDefs);
    BoxOptions box = ReadAllBoxOptions(parsed);
    CheckDesignOptions(parsed, run.form.m_nEnclosureType);
    std::optional<VentTubes> vents;
    CutList list;
    if (const std::optional<std::string> problem = WorkOutDesign(
            run, parsed, VentWallInches(parsed, box.request.unit), box.request, vents, list)) {
        throw UsageError(*problem);
    }
    // Kept in a local variable because the texts passed below point to it and it must last until
    // CutListText returns.
    const CuttingPlan plan =
        LayOutSheets(list.panels, box.sheet.width, box.sheet.height, box.sheet.kerf);
    return CutListText(list, box.request, TextsOf(parsed, box.request, list, box.sheet, plan),
                       vents);
}

}  // namespace dovrek::cli
