// The chart on any bytes: the bytes are the texts (title, description, legend) and, read as
// doubles, the curves' points and a limit, so not-a-numbers, infinities and huge or tiny
// levels reach the layout. Whatever comes in, the SVG holds only characters XML allows, and
// every point it draws is a finite number.
//
// One input asks for no more than a real chart would: a few designs, texts of a line or
// two, at most 64 points, and frequencies from 1 Hz to 10 kHz (a span of hundreds of decades
// draws thousands of grid lines and takes a hundred times as long, finding nothing new).
// Nearly all the time goes on writing the SVG, so an input fills one panel or two.
#include <algorithm>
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

// Every character is one XML 1.0 allows, in well-formed UTF-8: checked here on its own,
// byte by byte, rather than by the renderer's escaping again. Left out of the coverage that
// steers the fuzzer: a check of every byte of the SVG took a fifth of each run.
__attribute__((no_sanitize("coverage"))) bool OnlyXmlCharacters(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            if (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\r') {
                return false;
            }
            ++i;
            continue;
        }
        const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
        if (n == 0 || lead > 0xF4 || i + n > text.size()) {
            return false;
        }
        std::uint32_t code = lead & (0x7Fu >> n);
        for (std::size_t k = 1; k < n; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = code << 6 | (next & 0x3Fu);
        }
        const bool overlong = (n == 3 && code < 0x800) || (n == 4 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF ||
            code > 0x10FFFF) {
            return false;
        }
        i += n;
    }
    return true;
}

constexpr std::size_t kMaxText = 128;
constexpr std::size_t kMaxSeries = 8;
// 64 points are enough for every way a curve meets its plot; more only lengthen the SVG.
constexpr std::size_t kMaxNumbers = 128;
constexpr double kLowestFrequency = 1;
constexpr double kHighestFrequency = 1e4;

// Zero, negative and non-finite frequencies stay as they come: the layout must drop them.
double Frequency(double f) {
    return std::isfinite(f) && f > 0 ? std::clamp(f, kLowestFrequency, kHighestFrequency) : f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), std::min(size, kMaxText));
    std::vector<double> numbers(std::min(size / sizeof(double), kMaxNumbers));
    if (!numbers.empty()) {
        std::memcpy(numbers.data(), data, numbers.size() * sizeof(double));
    }

    ChartContent content;
    content.title = std::string(text);
    content.description = std::string(text);
    content.designs = {std::string(text), "second"};
    // The length picks the panels, so that the bytes keep their meaning: both stacked, or the
    // level panel or the magnitude panel alone, which is half the grid and labels to write.
    const std::size_t shape = size % 3;
    if (shape != 2) {
        content.panels.push_back({Quantity::Response, {}, {}});
    }
    if (shape != 1) {
        content.panels.push_back({Quantity::Excursion, {}, {}});
    }
    std::vector<Panel>& panels = content.panels;
    // The points are dealt out to the series in turn, so that each curve has several.
    const std::size_t seriesCount = std::min(kMaxSeries, numbers.size() / 2);
    for (std::size_t k = 0; k < seriesCount; ++k) {
        panels[k % panels.size()].series.emplace_back().design = int(k % 3);
    }
    for (std::size_t i = 0; i + 1 < numbers.size() && seriesCount > 0; i += 2) {
        const std::size_t k = (i / 2) % seriesCount;
        Series& s = panels[k % panels.size()].series[k / panels.size()];
        const double f = Frequency(numbers[i]);
        s.points.push_back({f, numbers[i + 1]});
        if (s.markers.size() < 2) {
            s.markers.push_back({MarkerKind::HalfPower, f});
        }
    }
    if (!numbers.empty()) {
        panels.back().limits.push_back({numbers.back(), std::string(text)});
    }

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
    Require(OnlyXmlCharacters(svg));
    return 0;
}
