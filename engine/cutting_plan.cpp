#include "engine/cutting_plan.h"

#include <algorithm>
#include <tuple>

namespace dovrek {

namespace {

struct Piece {
    std::string_view name;
    double width = 0;  // along the sheet's width once oriented
    double height = 0;
};

// A strip ripped across a sheet at `y`, as tall as its first piece, filled from the left.
struct Strip {
    std::size_t sheet = 0;
    double y = 0;
    double height = 0;
    double used = 0;  // width taken, kerfs included
};

}  // namespace

CuttingPlan LayOutSheets(const std::vector<Panel>& panels, double sheetWidth, double sheetHeight,
                         double kerf) {
    CuttingPlan plan;
    std::vector<Piece> pieces;
    for (const Panel& p : panels) {
        const double longer = std::max(p.length, p.width);
        const double shorter = std::min(p.length, p.width);
        for (int i = 0; i < p.count; ++i) {
            const std::string_view name = p.pieces[static_cast<std::size_t>(i)];
            // Lying along the width keeps strips low; standing only when it must.
            if (longer <= sheetWidth && shorter <= sheetHeight) {
                pieces.push_back({name, longer, shorter});
            } else if (shorter <= sheetWidth && longer <= sheetHeight) {
                pieces.push_back({name, shorter, longer});
            } else {
                plan.tooLarge.push_back(name);
            }
        }
    }
    // Tallest first (first fit decreasing height); ties by width, then the order given, keep it
    // repeatable.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return std::tie(b.height, b.width) < std::tie(a.height, a.width);
    });

    std::vector<Strip> strips;
    std::vector<double> sheetUsedHeight;
    for (const Piece& piece : pieces) {
        Strip* home = nullptr;
        for (Strip& s : strips) {
            if (piece.height <= s.height && s.used + kerf + piece.width <= sheetWidth) {
                home = &s;
                break;
            }
        }
        double x = 0;
        if (home != nullptr) {
            x = home->used + kerf;
        } else {
            std::size_t sheet = 0;
            while (sheet < sheetUsedHeight.size() &&
                   sheetUsedHeight[sheet] + kerf + piece.height > sheetHeight) {
                ++sheet;
            }
            if (sheet == sheetUsedHeight.size()) {
                sheetUsedHeight.push_back(-kerf);  // the first strip needs no kerf below it
                plan.sheets.push_back({sheetWidth, sheetHeight, 0, {}});
            }
            const double y = sheetUsedHeight[sheet] + kerf;
            sheetUsedHeight[sheet] = y + piece.height;
            strips.push_back({sheet, y, piece.height, -kerf});
            home = &strips.back();
        }
        home->used = x + piece.width;
        plan.sheets[home->sheet].panels.push_back(
            {piece.name, x, home->y, piece.width, piece.height});
    }
    for (Sheet& s : plan.sheets) {
        double area = 0;
        for (const PlacedPanel& p : s.panels) {
            area += p.width * p.height;
        }
        s.usedPercent = area / (s.width * s.height) * 100.0;
    }
    return plan;
}

}  // namespace dovrek
