// The chart on any bytes: the bytes are the texts (title, description, legend) and, read as
// doubles, the curves' points and a limit, so not-a-numbers, infinities and huge or tiny
// values reach the layout. Whatever comes in, the SVG holds only characters XML allows, and
// every point it draws is a finite number.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "chart/svg.h"

namespace {

using namespace dovrek::chart;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::size_t Replacements(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t at = text.find(kReplacement); at != std::string_view::npos;
         at = text.find(kReplacement, at + 1)) {
        ++n;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<double> numbers(size / sizeof(double));
    if (!numbers.empty()) {
        std::memcpy(numbers.data(), data, numbers.size() * sizeof(double));
    }

    ChartContent content;
    content.title = std::string(text);
    content.description = std::string(text);
    content.designs = {std::string(text), "second"};
    Panel response;
    Panel excursion{Quantity::Excursion, {}, {}};
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        Series& s = i % 4 == 0 ? response.series.emplace_back() : excursion.series.emplace_back();
        s.design = int(i % 3);
        s.points.push_back({numbers[i], numbers[i + 1]});
        s.markers.push_back({MarkerKind::HalfPower, numbers[i]});
    }
    if (!numbers.empty()) {
        excursion.limits.push_back({numbers.back(), std::string(text)});
    }
    content.panels = {response, excursion};

    const ChartLayout layout = LayoutChart(content);
    for (const PanelLayout& panel : layout.panels) {
        for (const Curve& c : panel.curves) {
            for (const auto& piece : c.pieces) {
                for (const Point& p : piece) {
                    Require(std::isfinite(p.x) && std::isfinite(p.y));
                }
            }
        }
    }
    const std::string svg = RenderSvg(layout);
    // Escaping the output again replaces nothing new: every character in it is allowed.
    Require(Replacements(EscapeXml(svg)) == Replacements(svg));
    return 0;
}
