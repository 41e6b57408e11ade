// The panels of a cut list laid onto stock sheets for a table saw: strips ripped across the
// sheet, pieces cross-cut from each strip, a saw kerf between every two cuts, any piece
// turned (grain is not considered). Lengths in the cut list's unit.
#pragma once

#include <string_view>
#include <vector>

#include "engine/cutlist.h"

namespace dovrek {

struct PlacedPanel {
    std::string_view name;
    double x = 0;  // lower left corner on the sheet
    double y = 0;
    double width = 0;  // along the sheet's width
    double height = 0;
};

struct Sheet {
    double width = 0;
    double height = 0;
    double usedPercent = 0;  // of its area, by the pieces on it
    std::vector<PlacedPanel> panels;
};

struct CuttingPlan {
    std::vector<Sheet> sheets;
    std::vector<std::string_view> tooLarge;  // pieces no sheet can hold, either way round
};

CuttingPlan LayOutSheets(const std::vector<Panel>& panels, double sheetWidth, double sheetHeight,
                         double kerf);

}  // namespace dovrek
