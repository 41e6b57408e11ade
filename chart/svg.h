// A chart layout as one SVG document: the same layout gives the same bytes, every text is
// escaped (and anything that is not UTF-8, or not allowed in XML, becomes U+FFFD), and the
// text is set in sans-serif at sizes meant for a picture 800 pixels wide.
#pragma once

#include <string>
#include <string_view>

#include "chart/chart.h"

namespace dovrek::chart {

std::string RenderSvg(const ChartLayout& layout);

// Text for XML character data and attribute values.
std::string EscapeXml(std::string_view text);

}  // namespace dovrek::chart
