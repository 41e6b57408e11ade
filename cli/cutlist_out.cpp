/*
 * Turns a computed cut list into what the command prints, either as lines of text or as one JSON
 * object. Both forms take the same CutList, request, vents and PlanTexts, and both pass their
 * measures through Fixed, so they show the same rounded figures. ProblemsOf gathers the lines of
 * what does not fit; its result is meant for PlanTexts::problems, which both forms read instead of
 * list.fit.problems. Volumes and areas arrive in cubic and square length units and are divided
 * down to the shown unit only while printing. Sixteenths accompany lengths for inches only.
 */
#include "cli/cutlist_out.h"

#include <utility>

#include "cli/json_out.h"
#include "engine/design.h"

namespace dovrek::cli {

namespace {

// Leaving out c gives the two sides of a panel or sheet; with c the text has the three sides of a
// box. The unit is left to the caller, as it follows the last number once.
std::string Sides(double a, double b, std::optional<double> c = std::nullopt) {
    std::string out = Fixed(a) + " x " + Fixed(b);
    if (c) {
        out += " x " + Fixed(*c);
    }
    return out;
}

// Follows the order of Sides, so that the bracketed sixteenths can be read against the decimals
// before them.
std::string Sixteenths(double a, double b, std::optional<double> c = std::nullopt) {
    std::string out = SixteenthsText(a) + " x " + SixteenthsText(b);
    if (c) {
        out += " x " + SixteenthsText(*c);
    }
    return out;
}

// Changes the first letter only, and only an ASCII capital, so a name can stand inside a sentence:
// "Top" becomes "top". An empty name is returned as it is.
std::string Lowered(std::string_view name) {
    std::string text(name);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

// The sign comes from the rounded text and not from the number: -0.001 is shown by Fixed as "0.00"
// and so becomes "+0.00", while -1.5 stays "-1.50".
std::string SignedPercent(double percent) {
    const std::string text = Fixed(percent);
    return text.starts_with('-') ? text : "+" + text;
}

// Any key not listed here comes out as "Divider", so a new panel key needs its own branch.
std::string_view PanelName(std::string_view panel) {
    return panel == "front"  ? "Front"
           : panel == "back" ? "Back"
           : panel == "side" ? "Right side"
           : panel == "top"  ? "Top"
                             : "Divider";
}

// The values are written as JSON strings, which keeps trailing zeros such as "12.50" and lets
// sixteenths use the same shape.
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

// Starts with a comma, so the object must already hold a member. The key is copied without
// escaping and has to be a plain name.
void AppendMember(std::string& out, std::string_view key, const std::string& text) {
    out += ",\"";
    out += key;
    out += "\":";
    AppendJsonString(out, text);
}

// Continues an object the caller has opened: it starts with a comma and leaves the closing brace
// to CutListJson. "fits" depends on texts.problems, so a piece too large for the sheets makes it
// false even if the box itself breaks no rule.
void AppendFitJson(std::string& out, const CutList& list, const PlanTexts& texts) {
    out +=
        texts.problems.empty() ? ",\"fits\":true,\"problems\":[" : ",\"fits\":false,\"problems\":[";
    for (const std::string& problem : texts.problems) {
        // Comparing addresses finds the first element without an index. It needs the loop variable
        // to be a reference, and front() is never reached for an empty vector because the loop
        // body does not run.
        if (&problem != &texts.problems.front()) {
            out += ',';
        }
        AppendJsonString(out, problem);
    }
    out += "],\"holes\":[";
    for (const Hole& h : list.fit.holes) {
        if (&h != &list.fit.holes.front()) {
            out += ',';
        }
        out += "{\"panel\":";
        AppendJsonString(out, h.panel);
        AppendMember(out, "kind", std::string(h.kind));
        AppendMember(out, "diameter", Fixed(h.diameter));
        AppendMember(out, "x", Fixed(h.x));
        AppendMember(out, "y", Fixed(h.y));
        out += "}";
    }
    out += "],\"slot\":";
    if (list.fit.slot) {
        out += "{\"width\":";
        AppendJsonString(out, Fixed(list.fit.slot->width));
        AppendMember(out, "height", Fixed(list.fit.slot->height));
        AppendMember(out, "length", Fixed(list.fit.slot->length));
        out += list.fit.slot->folded ? ",\"folded\":true}" : ",\"folded\":false}";
    } else {
        out += "null";
    }
    out += ",\"sheets\":[";
    const std::vector<Sheet> none;
    // Without a plan the reference binds to the empty vector, which writes "sheets":[]. With one
    // it binds to the plan's own vector, without a copy.
    const std::vector<Sheet>& sheets = texts.plan != nullptr ? texts.plan->sheets : none;
    for (const Sheet& sheet : sheets) {
        if (&sheet != &sheets.front()) {
            out += ',';
        }
        out += "{\"width\":";
        AppendJsonString(out, Fixed(sheet.width));
        AppendMember(out, "height", Fixed(sheet.height));
        AppendMember(out, "used", Fixed(sheet.usedPercent));
        out += ",\"panels\":[";
        for (const PlacedPanel& p : sheet.panels) {
            if (&p != &sheet.panels.front()) {
                out += ',';
            }
            out += "{\"name\":";
            AppendJsonString(out, p.name);
            AppendMember(out, "x", Fixed(p.x));
            AppendMember(out, "y", Fixed(p.y));
            AppendMember(out, "width", Fixed(p.width));
            AppendMember(out, "height", Fixed(p.height));
            out += "}";
        }
        out += "]}";
    }
    out += "]";
}

}  // namespace

// Every unit other than Inch gets the metric labels. The views point at string literals, so they
// stay valid after the call.
Labels LabelsFor(LengthUnit unit) {
    if (unit == LengthUnit::Inch) {
        return {"in.", "cu. ft.", "sq. ft.", "cu. in."};
    }
    return {"cm", "liters", "sq. m", "cu. cm"};
}

std::string Fixed(double value) {
    return HundredthsText(value);
}

// Starts from a copy of the box's own problems and adds a line for each oversized piece. The plan
// knows such a piece by name only, so its measures are looked up in the panel list.
std::vector<std::string> ProblemsOf(const CutList& list, const CuttingPlan& plan, LengthUnit unit,
                                    double sheetWidth, double sheetHeight) {
    std::vector<std::string> problems = list.fit.problems;
    const std::string len = " " + std::string(LabelsFor(unit).length);
    for (const std::string_view name : plan.tooLarge) {
        for (const Panel& p : list.panels) {
            // A panel carries up to two piece names. Testing both in one condition gives one line
            // per name, even if both entries hold the same one.
            if (p.pieces[0] == name || p.pieces[1] == name) {
                // For a piece "Top" this reads "The top of 50.00 x 30.00 in. is larger than a
                // sheet of 48.00 x 24.00 in. either way round; use larger sheets."
                problems.push_back("The " + Lowered(name) + " of " + Sides(p.length, p.width) +
                                   len + " is larger than a sheet of " +
                                   Sides(sheetWidth, sheetHeight) + len +
                                   " either way round; use larger sheets.");
            }
        }
    }
    return problems;
}

// Lines for a slot, double baffle, divider, vents, holes, plan or problems appear only if the box
// has them; the others are always printed.
std::string CutListText(const CutList& list, const CutListRequest& request, const PlanTexts& texts,
                        const std::optional<VentTubes>& vents) {
    const bool inch = request.unit == LengthUnit::Inch;
    const Labels l = LabelsFor(request.unit);
    const double perVolume = CubicUnitsPerShownVolume(request.unit);
    const auto volume = [&](double v) {
        return Fixed(v / perVolume) + " " + std::string(l.volume);
    };
    // Gives an empty string for centimetres, so each line can append it without asking for the
    // unit. The argument is still built in that case and then dropped.
    const auto inSixteenths = [&](const std::string& text) {
        return inch ? " (" + text + ")" : std::string();
    };
    const std::string len = " " + std::string(l.length);

    std::string out;
    out += "Net volume: " + volume(list.net) + "\n";
    out += "Driver displacement: " + volume(list.driver) + "\n";
    out += "Vent displacement: " + volume(list.vent) + "\n";
    out += "Bracing (" + texts.bracing + " %): " + volume(list.bracing) + "\n";
    if (list.fit.slot) {
        out += "Slot vent displacement: " + volume(list.slotVent) + "\n";
    }
    if (request.baffleThickness > 0) {
        out += "Double baffle (" + texts.baffle + len + "): " + volume(list.baffle) + "\n";
    }
    out += "Gross internal volume: " + volume(list.gross) + "\n";
    if (list.allSidesGiven) {
        // The percentage compares undivided volumes, since the unit cancels out: 2.1 held against
        // 2.0 asked for is 0.1 / 2.0 * 100, shown as "+5.00". It relies on a net volume above
        // zero.
        out += "The given sides hold a net volume of " + volume(list.heldNet) + ", " +
               SignedPercent((list.heldNet - list.net) / list.net * 100.0) + " % of the " +
               volume(list.net) + " asked for\n";
    }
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
        // A single vent has no separate tuning to report. CutListJson uses the same test, so text
        // and JSON should change together.
        if (vents->count > 1) {
            out += "Tuning: " + std::to_string(vents->count) + " vents of " + Fixed(vents->length) +
                   len + " tune to " + Fixed(vents->trueTuning) + " Hz, not the design's " +
                   Fixed(vents->tuning) + " Hz; " + Fixed(vents->lengthForTuning) + len +
                   inSixteenths(SixteenthsText(vents->lengthForTuning)) + " each would give " +
                   Fixed(vents->tuning) + " Hz\n";
        }
    }
    if (list.fit.slot) {
        const SlotVent& slot = *list.fit.slot;
        // A divided box has the slot on the right wall, any other on the left. For a folded slot
        // the length follows the bend along the centre line, so the wording says how to measure
        // it.
        out += "Slot vent: " + Fixed(slot.width) + " x " + Fixed(slot.height) + len +
               " along the " + (request.divided ? "right" : "left") + " side wall" +
               (slot.folded ? ", folded once along the back wall, " : ", ") + Fixed(slot.length) +
               len + inSixteenths(SixteenthsText(slot.length)) +
               (slot.folded ? " long along its centre line from the front panel's outer face\n"
                            : " long from the front panel's outer face\n");
    }
    out += "Panels (butt joints, " + texts.wall + len + " thick):\n";
    for (const Panel& p : list.panels) {
        out += "  " + std::to_string(p.count) + " x " + std::string(p.name) + ": " +
               Sides(p.length, p.width) + len + inSixteenths(Sixteenths(p.length, p.width)) + "\n";
    }
    out += "Total panel area: " + Fixed(list.panelArea / SquareUnitsPerShownArea(request.unit)) +
           " " + std::string(l.area) + "\n";
    // checkVolume is printed undivided, hence the cubic length label. The verdict follows
    // checkPassed and does not test the rounded percentage beside it.
    out += "Volume check: the inside holds " + Fixed(list.checkVolume) + " " +
           std::string(l.cubicLength) + ", " + SignedPercent(list.checkDeviationPercent) +
           " % of the gross volume: " +
           (list.checkPassed ? "within 0.1 %" : "off by more than 0.1 %") + "\n";
    if (!list.fit.holes.empty()) {
        out += "Holes (centres from the panel's lower left corner, seen from outside):\n";
        for (const Hole& h : list.fit.holes) {
            out += "  " + std::string(PanelName(h.panel)) + ": " + std::string(h.kind) + " " +
                   Fixed(h.diameter) + len + " across at " + Fixed(h.x) + ", " + Fixed(h.y) + len +
                   inSixteenths(SixteenthsText(h.x) + ", " + SixteenthsText(h.y)) + "\n";
        }
    }
    if (texts.plan != nullptr && !texts.plan->sheets.empty()) {
        // The heading takes the first sheet's size for all of them, while the share used is
        // printed for each sheet below.
        const Sheet& first = texts.plan->sheets.front();
        const std::size_t n = texts.plan->sheets.size();
        out += "Cutting plan (" + Sides(first.width, first.height) + len + " sheets, " +
               texts.kerf + len + " kerf): " + std::to_string(n) + (n == 1 ? " sheet" : " sheets") +
               "\n";
        for (std::size_t i = 0; i < n; ++i) {
            const Sheet& sheet = texts.plan->sheets[i];
            out +=
                "  Sheet " + std::to_string(i + 1) + ", " + Fixed(sheet.usedPercent) + " % used:";
            for (const PlacedPanel& p : sheet.panels) {
                // The first name follows the colon after a space, later ones after a comma, as in
                // "used: Top, Bottom".
                out += (&p == &sheet.panels.front() ? " " : ", ") + std::string(p.name);
            }
            out += "\n";
        }
    }
    if (!texts.problems.empty()) {
        out += "Does not fit:\n";
        for (const std::string& problem : texts.problems) {
            out += "  " + problem + "\n";
        }
    }
    return out;
}

// The status is "completed" even when the volume check fails or the box does not fit; readers have
// to look at "passed" and "fits" for that.
std::string CutListJson(const CutList& list, const CutListRequest& request,
                        const std::optional<VentTubes>& vents, const DesignRun* run,
                        const PlanTexts& texts) {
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
    // Each box is written twice, as decimals and under a key ending in _sixteenths. The pairs hold
    // pointers so that the sides are not copied.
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
    // A part the box lacks is written as null, so its key is always there. In contrast,
    // true_tuning, length_for_tuning and held_net_volume are left out when they do not apply.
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
        if (vents->count > 1) {
            AppendMember(out, "true_tuning", Fixed(vents->trueTuning));
            AppendMember(out, "length_for_tuning", Fixed(vents->lengthForTuning));
        }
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
    out += list.checkPassed ? ",\"passed\":true}" : ",\"passed\":false}";
    if (list.allSidesGiven) {
        AppendMember(out, "held_net_volume", Fixed(list.heldNet / perVolume));
    }
    // Has to come after a member and before the last brace, because its output begins with a comma
    // and closes nothing of this object.
    AppendFitJson(out, list, texts);
    out += "}\n";
    return out;
}

}  // namespace dovrek::cli
