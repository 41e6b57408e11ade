// "dovrek-calc plot": response charts as SVG, of one design given by options or of several
// designs, one per line of a design file, on one chart.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart.h"
#include "engine/response.h"

namespace dovrek::cli {

int RunPlotCommand(std::span<const std::string_view> args);

struct PlottedDesign {
    std::string label;  // shown in the legend
    Analysis analysis;
    AnalysisSettings settings;  // its power and Xmax are shown
};

// The chart of analysed designs: the normalised response (with cabin gain when asked for)
// with its -3 dB points and Fb, then SPL, cone excursion and vent air speed for the designs
// that have them, and with the amplifier's settings maximum SPL, impedance and group delay.
// With panels, exactly those in that order; a panel that no design fills is a UsageError.
chart::ChartContent PlotContent(const std::vector<PlottedDesign>& designs,
                                const std::vector<chart::Quantity>& panels = {});

// The --panels list ("response,impedance"); empty when not given. Throws UsageError.
std::vector<chart::Quantity> PanelsFromText(std::string_view list);

// "vented 1.62 cu. ft.": a design's legend text when its line gives none.
std::string DefaultLabel(EnclosureType type, const std::string& boxVolume,
                         std::string_view volumeUnit);

}  // namespace dovrek::cli
