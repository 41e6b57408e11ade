// Kept apart from the rest of the sheet: the cut list's header and the response model's both
// name the centimetre.
#include <cmath>
#include <string>
#include "analysis/design_sheet.h"

#include "cli/args.h"
#include "cli/cutlist.h"
#include "designio/driver_library.h"
#include "engine/cutlist.h"

namespace dovrek::analysis {

namespace {

constexpr double kVentWall = 0.125;  // in., the tube's wall, as the cut-list command assumes

std::string Sides(double a, double b) {
    return FormatResult(a) + " x " + FormatResult(b);
}

std::string Sixteenths(double a, double b) {
    return SixteenthsText(a) + " x " + SixteenthsText(b);
}

}  // namespace

std::string CutListText(const SheetContent& content, double wall) {
    if (!content.boxVolume || !(*content.boxVolume > 0)) {
        return "No cut list: the design has no box volume above zero.";
    }
    if (!(wall > 0) || !std::isfinite(wall)) {
        return "No cut list: the wall thickness must be a number above 0.";
    }
    if (content.units == DesignUnits::Metric && content.design) {
        // The cut-list command's own text, so that its metric path is the only one.
        const std::string wallText = designio::NumberText(wall);
        const std::string_view options[] = {"--units", "metric", "--wall", wallText};
        try {
            std::string text = cli::DesignCutListText(*content.design, options);
            if (text.ends_with('\n')) {
                text.pop_back();
            }
            return text;
        } catch (const cli::UsageError& e) {
            return std::string("No cut list: ") + e.what();
        }
    }
    const double cubicInches = CubicUnitsPerShownVolume(LengthUnit::Inch);
    CutListRequest request;
    request.unit = LengthUnit::Inch;
    request.wall = wall;
    request.main.net = *content.boxVolume * cubicInches;
    const double tubes = VentTubeDisplacement(
        content.ventCount, content.ventDiameter + 2 * kVentWall, content.ventLength);
    if (content.frontVolume) {
        request.divided = true;
        request.front.net = *content.frontVolume * cubicInches;
        request.front.vent = tubes;
    } else {
        request.main.vent = tubes;
    }
    const CutList list = WorkOutCutList(request);
    if (list.error != CutListError::None) {
        return "No cut list for this box.";
    }
    // The lines read as the cut-list command prints them, so a builder can check one by the other.
    const BoxSides& o = list.outside;
    std::string out =
        "Gross internal volume: " + FormatResult(list.gross / cubicInches) + " cu. ft.\n";
    out += "Outside (W x H x D): " + Sides(o.width, o.height) + " x " + FormatResult(o.depth) +
           " in. (" + Sixteenths(o.width, o.height) + " x " + SixteenthsText(o.depth) + ")\n";
    if (request.divided) {
        out += "Divider: rear chamber " + FormatResult(list.rearWidth) + " in. (" +
               SixteenthsText(list.rearWidth) + ") wide inside, front chamber " +
               FormatResult(list.frontWidth) + " in. (" + SixteenthsText(list.frontWidth) + ")\n";
    }
    if (content.ventCount > 0 && content.ventLength > 0) {
        out += "Vents: " + std::to_string(content.ventCount) + " x " +
               FormatResult(content.ventDiameter) + " in. inside, " +
               FormatResult(content.ventDiameter + 2 * kVentWall) + " in. outside, " +
               FormatResult(content.ventLength) + " in. (" + SixteenthsText(content.ventLength) +
               ") long\n";
    }
    out += "Panels (butt joints, " + FormatResult(wall) + " in. thick):\n";
    for (const Panel& p : list.panels) {
        out += "  " + std::to_string(p.count) + " x " + std::string(p.name) + ": " +
               Sides(p.length, p.width) + " in. (" + Sixteenths(p.length, p.width) + ")\n";
    }
    out += "Total panel area: " +
           FormatResult(list.panelArea / SquareUnitsPerShownArea(LengthUnit::Inch)) + " sq. ft.";
    return out;
}

}  // namespace dovrek::analysis
