#include "cli/cutlist_out.h"

#include <utility>

#include "designio/json_writer.h"
#include "engine/design.h"

namespace dovrek::cli {

namespace {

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

std::string Lowered(std::string_view name) {
    std::string text(name);
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') {
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
    return text;
}

std::string SignedPercent(double percent) {
    const std::string text = Fixed(percent);
    return text.starts_with('-') ? text : "+" + text;
}

std::string_view PanelName(std::string_view panel) {
    return panel == "front"  ? "Front"
           : panel == "back" ? "Back"
           : panel == "side" ? "Right side"
           : panel == "top"  ? "Top"
                             : "Divider";
}

void WriteSides(designio::JsonWriter& json, const BoxSides& s, bool sixteenths) {
    const auto text = [&](double v) { return sixteenths ? SixteenthsText(v) : Fixed(v); };
    json.BeginObject().Key("width").String(text(s.width));
    json.Key("height").String(text(s.height)).Key("depth").String(text(s.depth)).EndObject();
}

void WriteFit(designio::JsonWriter& json, const CutList& list, const PlanTexts& texts) {
    json.Key("fits").Bool(texts.problems.empty()).Key("problems").BeginArray();
    for (const std::string& problem : texts.problems) {
        json.String(problem);
    }
    json.EndArray().Key("holes").BeginArray();
    for (const Hole& h : list.fit.holes) {
        json.BeginObject().Key("panel").String(h.panel).Key("kind").String(h.kind);
        json.Key("diameter").String(Fixed(h.diameter));
        json.Key("x").String(Fixed(h.x)).Key("y").String(Fixed(h.y)).EndObject();
    }
    json.EndArray().Key("slot");
    if (const auto& slot = list.fit.slot) {
        json.BeginObject().Key("width").String(Fixed(slot->width));
        json.Key("height").String(Fixed(slot->height)).Key("length").String(Fixed(slot->length));
        json.Key("folded").Bool(slot->folded).EndObject();
    } else {
        json.Null();
    }
    json.Key("sheets").BeginArray();
    if (texts.plan != nullptr) {
        for (const Sheet& sheet : texts.plan->sheets) {
            json.BeginObject().Key("width").String(Fixed(sheet.width));
            json.Key("height").String(Fixed(sheet.height));
            json.Key("used").String(Fixed(sheet.usedPercent)).Key("panels").BeginArray();
            for (const PlacedPanel& p : sheet.panels) {
                json.BeginObject().Key("name").String(p.name);
                json.Key("x").String(Fixed(p.x)).Key("y").String(Fixed(p.y));
                json.Key("width").String(Fixed(p.width)).Key("height").String(Fixed(p.height));
                json.EndObject();
            }
            json.EndArray().EndObject();
        }
    }
    json.EndArray();
}

}  // namespace

Labels LabelsFor(LengthUnit unit) {
    if (unit == LengthUnit::Inch) {
        return {"in.", "cu. ft.", "sq. ft.", "cu. in."};
    }
    return {"cm", "liters", "sq. m", "cu. cm"};
}

std::string Fixed(double value) {
    return HundredthsText(value);
}

std::vector<std::string> ProblemsOf(const CutList& list, const CuttingPlan& plan, LengthUnit unit,
                                    double sheetWidth, double sheetHeight) {
    std::vector<std::string> problems = list.fit.problems;
    const std::string len = " " + std::string(LabelsFor(unit).length);
    for (const std::string_view name : plan.tooLarge) {
        for (const Panel& p : list.panels) {
            if (p.pieces[0] == name || p.pieces[1] == name) {
                problems.push_back("The " + Lowered(name) + " of " + Sides(p.length, p.width) +
                                   len + " is larger than a sheet of " +
                                   Sides(sheetWidth, sheetHeight) + len +
                                   " either way round; use larger sheets.");
            }
        }
    }
    return problems;
}

std::string CutListText(const CutList& list, const CutListRequest& request, const PlanTexts& texts,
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
    out += "Bracing (" + texts.bracing + " %): " + volume(list.bracing) + "\n";
    if (list.fit.slot) {
        out += "Slot vent displacement: " + volume(list.slotVent) + "\n";
    }
    if (request.baffleThickness > 0) {
        out += "Double baffle (" + texts.baffle + len + "): " + volume(list.baffle) + "\n";
    }
    out += "Gross internal volume: " + volume(list.gross) + "\n";
    if (list.allSidesGiven) {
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

std::string CutListJson(const CutList& list, const CutListRequest& request,
                        const std::optional<VentTubes>& vents, const DesignRun* run,
                        const PlanTexts& texts) {
    const bool inch = request.unit == LengthUnit::Inch;
    const double perVolume = CubicUnitsPerShownVolume(request.unit);
    const auto volume = [&](double v) { return Fixed(v / perVolume); };
    std::string out;
    designio::JsonWriter json(out);
    json.BeginObject().Key("status").String("completed").Key("message").Null();
    json.Key("units").String(inch ? "form" : "metric").Key("design");
    if (run != nullptr) {
        json.Value([&](std::string& o) { AppendDesignJson(o, *run); });
    } else {
        json.Null();
    }
    json.Key("net_volume").String(volume(list.net));
    json.Key("driver_displacement").String(volume(list.driver));
    json.Key("vent_displacement").String(volume(list.vent));
    json.Key("bracing").String(volume(list.bracing));
    json.Key("gross_volume").String(volume(list.gross));
    for (const auto& [key, sides] :
         {std::pair{"inside", &list.inside}, {"outside", &list.outside}}) {
        json.Key(key);
        WriteSides(json, *sides, false);
        json.Key(std::string(key) + "_sixteenths");
        inch ? WriteSides(json, *sides, true) : void(json.Null());
    }
    json.Key("chambers");
    if (request.divided) {
        json.BeginObject().Key("rear_width").String(Fixed(list.rearWidth));
        json.Key("front_width").String(Fixed(list.frontWidth)).EndObject();
    } else {
        json.Null();
    }
    json.Key("vents");
    if (vents) {
        json.BeginObject().Key("count").Int(vents->count);
        json.Key("inside_diameter").String(Fixed(vents->inside));
        json.Key("outside_diameter").String(Fixed(vents->outside));
        json.Key("length").String(Fixed(vents->length));
        if (vents->count > 1) {
            json.Key("true_tuning").String(Fixed(vents->trueTuning));
            json.Key("length_for_tuning").String(Fixed(vents->lengthForTuning));
        }
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("panels").BeginArray();
    for (const Panel& p : list.panels) {
        json.BeginObject().Key("name").String(p.name).Key("count").Int(p.count);
        json.Key("length").String(Fixed(p.length)).Key("width").String(Fixed(p.width));
        json.Key("sixteenths");
        inch ? json.String(Sixteenths(p.length, p.width)) : json.Null();
        json.EndObject();
    }
    json.EndArray();
    json.Key("panel_area").String(Fixed(list.panelArea / SquareUnitsPerShownArea(request.unit)));
    json.Key("check").BeginObject().Key("volume").String(Fixed(list.checkVolume));
    json.Key("deviation_percent").String(Fixed(list.checkDeviationPercent));
    json.Key("passed").Bool(list.checkPassed).EndObject();
    if (list.allSidesGiven) {
        json.Key("held_net_volume").String(volume(list.heldNet));
    }
    WriteFit(json, list, texts);
    json.EndObject();
    return out + "\n";
}

}  // namespace dovrek::cli
