#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <span>

#include "chart/chart.h"

namespace dovrek::chart {

namespace {

constexpr double kEps = 1e-9;

bool Finite(const Point& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The level of a series at f, straight between its points on the log-frequency scale as the
// curve is drawn; nullopt outside the series.
std::optional<double> LevelAt(const Series& series, double f) {
    const std::vector<Point>& p = series.points;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        if (p[i].x <= f && f <= p[i + 1].x && p[i].x > 0 && p[i + 1].x > p[i].x) {
            const double t = std::log(f / p[i].x) / std::log(p[i + 1].x / p[i].x);
            return p[i].y + t * (p[i + 1].y - p[i].y);
        }
    }
    if (p.size() == 1 && p[0].x == f) {
        return p[0].y;
    }
    return std::nullopt;
}

bool Inside(const Point& p, const Rect& r) {
    return p.x >= r.left - kEps && p.x <= r.Right() + kEps && p.y >= r.top - kEps &&
           p.y <= r.Bottom() + kEps;
}

// Liang-Barsky: the part of a-b inside r as parameters t0 <= t1 on the segment.
bool ClipSegment(const Point& a, const Point& b, const Rect& r, double& t0, double& t1) {
    t0 = 0;
    t1 = 1;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.left, r.Right() - a.x, a.y - r.top, r.Bottom() - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) {
                return false;
            }
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    return t0 <= t1;
}

struct Extent {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    void Add(double v) {
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    bool Empty() const { return lo > hi; }
};

constexpr double kMarginLeft = 64;
constexpr double kMarginRight = 24;
constexpr double kLegendRow = 24;
constexpr double kTitleRoom = 34;  // above a plot: the panel title
constexpr double kBelowPlot = 28;  // under a plot: the tick labels
constexpr double kMaxLevelSpan = 48;

bool IsLevel(Quantity q) {
    return q == Quantity::Response || q == Quantity::Spl || q == Quantity::MaxSpl;
}

double PlotHeight(Quantity q) {
    return IsLevel(q) ? 300 : 180;
}

std::string LegendText(const ChartContent& content, int design) {
    std::string text = content.designs[std::size_t(design)];
    std::vector<double> halfPower;
    std::vector<double> tuning;
    for (const Panel& panel : content.panels) {
        for (const Series& s : panel.series) {
            if (s.design != design) {
                continue;
            }
            for (const Marker& m : s.markers) {
                (m.kind == MarkerKind::HalfPower ? halfPower : tuning).push_back(m.frequency);
            }
        }
        if (!halfPower.empty() || !tuning.empty()) {
            break;  // every panel would say the same
        }
    }
    std::string notes;
    if (!halfPower.empty()) {
        notes += "-3 dB at ";
        for (std::size_t i = 0; i < halfPower.size(); ++i) {
            notes += (i == 0 ? "" : " and ") + FormatNumber(halfPower[i]);
        }
        notes += " Hz";
    }
    for (double f : tuning) {
        notes += (notes.empty() ? "" : ", ") + std::string("Fb ") + FormatNumber(f) + " Hz";
    }
    return notes.empty() ? text : text + ": " + notes;
}

// The frequency axis with its ends moved out to the nearest grid lines, so both ends are
// labelled (a grid of 12 points per octave from 10 Hz stops at 475.7 Hz, short of 500).
Axis WidenedFrequencyAxis(double fmin, double fmax) {
    const Axis exact = FrequencyAxis(fmin, fmax);
    const bool narrow = std::log10(exact.hi / exact.lo) < 1 - kEps;
    const double steps = narrow ? 9 : 3;
    auto gridLine = [&](double f, bool up) {
        const double decade = std::pow(10.0, std::floor(std::log10(f) + kEps));
        static constexpr double kTwoFive[] = {1, 2, 5, 10};
        double best = up ? 10 * decade : decade;
        for (int i = 0; i <= int(steps); ++i) {
            const double m = narrow ? i + 1 : kTwoFive[i];
            const double v = m * decade;
            if (up && v >= f * (1 - kEps)) {
                return v;
            }
            if (!up && v <= f * (1 + kEps)) {
                best = v;
            }
        }
        return best;
    };
    return FrequencyAxis(gridLine(exact.lo, false), gridLine(exact.hi, true));
}

}  // namespace

std::string FormatNumber(double value, int decimals) {
    if (std::isnan(value)) {
        return "Undefined";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinite" : "-Infinite";
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc()) {
        return "Infinite";
    }
    std::string text(buffer, result.ptr);
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    if (text == "-0") {
        text = "0";
    }
    return text;
}

Axis FrequencyAxis(double fmin, double fmax) {
    if (!(fmin > 0) || !std::isfinite(fmin)) {
        fmin = 1;
    }
    if (!(fmax > fmin) || !std::isfinite(fmax)) {
        fmax = fmin * 10;
        if (!std::isfinite(fmax)) {  // a decade above the largest double is no number
            fmax = fmin;
            fmin = fmax / 10;
        }
    }
    Axis axis{fmin, fmax, true, {}};
    const double decades = std::log10(fmax / fmin);
    static constexpr int kTwoFive[] = {1, 2, 5};
    static constexpr int kEvery[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const bool narrow = decades < 1 - kEps;
    const int first = int(std::floor(std::log10(fmin) + kEps));
    const int last = int(std::ceil(std::log10(fmax) - kEps));
    for (int d = first; d <= last; ++d) {
        const double decade = std::pow(10.0, d);
        for (const int m : narrow ? std::span<const int>(kEvery) : std::span<const int>(kTwoFive)) {
            const double v = m * decade;
            if (v < fmin * (1 - kEps) || v > fmax * (1 + kEps)) {
                continue;
            }
            // Beyond three decades the 2 and 5 labels would crowd; their lines stay.
            const bool labelled = m == 1 || decades <= 3 + kEps;
            axis.ticks.push_back({v, m == 1, labelled ? FormatNumber(v, 3) : std::string()});
        }
    }
    return axis;
}

Axis StepAxis(double lo, double hi, double step, int decimals) {
    Axis axis{lo, hi, false, {}};
    if (!(step > 0) || !(hi > lo) || (hi - lo) / step > 1000) {
        return axis;
    }
    const long count = std::lround((hi - lo) / step);
    for (long i = 0; i <= count; ++i) {
        const double v = lo + double(i) * step;
        axis.ticks.push_back({v, std::fabs(v) < step * kEps, FormatNumber(v, decimals)});
    }
    return axis;
}

Axis LevelAxis(double vmin, double vmax, double maxSpan) {
    if (!std::isfinite(vmin) || !std::isfinite(vmax) || vmin > vmax) {
        vmin = vmax = 0;
    }
    double step = 3;
    double lo = 0, hi = 0;
    for (int pass = 0; pass < 2; ++pass) {
        // A little room above the top, so a flat curve does not run along the frame.
        hi = std::ceil((vmax + step / 4) / step - kEps) * step;
        lo = std::floor(vmin / step + kEps) * step;
        const double span = std::max(2 * step, std::floor(maxSpan / step) * step);
        lo = std::max(lo, hi - span);
        lo = std::min(lo, hi - 2 * step);
        if (hi - lo <= 24 + kEps) {
            break;
        }
        step = 6;
    }
    return StepAxis(lo, hi, step, 0);
}

Axis MagnitudeAxis(double vmax) {
    if (!(vmax > 0) || !std::isfinite(vmax)) {
        vmax = 1;
    }
    // The smallest 1-2-5 step that needs no more than eight steps.
    double step = 0;
    for (int k = int(std::floor(std::log10(vmax))) - 2; step == 0; ++k) {
        for (const double m : {1.0, 2.0, 5.0}) {
            const double s = m * std::pow(10.0, k);
            if (step == 0 && std::ceil(vmax / s - kEps) <= 8) {
                step = s;
            }
        }
    }
    const double hi = std::ceil(vmax / step - kEps) * step;
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step) - kEps));
    return StepAxis(0, hi, step, decimals);
}

double Map(const Axis& axis, double value, double p0, double p1) {
    double t = 0;
    if (axis.logarithmic) {
        if (!(value > 0)) {
            return -std::numeric_limits<double>::infinity();
        }
        const double span = axis.hi / axis.lo;
        const double ratio = value / axis.lo;
        // Over some 600 decades the ratios leave the doubles: a difference of logarithms
        // does not.
        t = std::isfinite(span) && std::isfinite(ratio) && ratio > 0
                ? std::log(ratio) / std::log(span)
                : (std::log(value) - std::log(axis.lo)) / (std::log(axis.hi) - std::log(axis.lo));
    } else {
        t = (value - axis.lo) / (axis.hi - axis.lo);
    }
    return p0 + t * (p1 - p0);
}

std::vector<std::vector<Point>> ClipPolyline(const std::vector<Point>& points, const Rect& rect) {
    std::vector<std::vector<Point>> pieces;
    std::vector<Point> current;
    auto flush = [&] {
        if (current.size() >= 2) {
            pieces.push_back(std::move(current));
        }
        current.clear();
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point& a = points[i - 1];
        const Point& b = points[i];
        double t0 = 0, t1 = 1;
        if (!Finite(a) || !Finite(b) || !ClipSegment(a, b, rect, t0, t1)) {
            flush();
            continue;
        }
        const Point enter{a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)};
        const Point leave{a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)};
        if (current.empty() || !(current.back() == enter)) {
            flush();
            current.push_back(enter);
        }
        if (!(leave == enter)) {
            current.push_back(leave);
        }
        if (t1 < 1) {
            flush();
        }
    }
    flush();
    return pieces;
}

LineStyle StyleOf(int design) {
    // Okabe and Ito's palette, leaving out its yellow, which vanishes on white.
    static constexpr LineStyle kStyles[] = {
        {"#0072B2", ""},         {"#D55E00", "10 5"},        {"#009E73", "3 4"},
        {"#CC79A7", "12 4 3 4"}, {"#E69F00", "6 3 2 3 2 3"}, {"#56B4E9", "16 4"},
        {"#000000", "2 6"},
    };
    constexpr int n = int(std::size(kStyles));
    return kStyles[((design % n) + n) % n];
}

const char* QuantityTitle(Quantity quantity) {
    switch (quantity) {
        case Quantity::Response:
            return "Response (dB)";
        case Quantity::Spl:
            return "SPL at 1 m (dB)";
        case Quantity::Excursion:
            return "Cone excursion (mm)";
        case Quantity::VentSpeed:
            return "Vent air speed (m/s)";
        case Quantity::Impedance:
            return "Impedance (ohm)";
        case Quantity::GroupDelay:
            return "Group delay (ms)";
        case Quantity::MaxSpl:
            return "Maximum SPL at 1 m (dB)";
    }
    return "";
}

PanelLayout LayoutPanel(const Panel& panel, const Axis& x, const Axis& y, const Rect& plot) {
    PanelLayout out;
    out.quantity = panel.quantity;
    out.plot = plot;
    out.x = x;
    out.y = y;
    auto mapX = [&](double f) { return Map(x, f, plot.left, plot.Right()); };
    auto mapY = [&](double v) { return Map(y, v, plot.Bottom(), plot.top); };
    for (const Tick& t : x.ticks) {
        const double px = mapX(t.value);
        out.grid.push_back({{px, plot.top}, {px, plot.Bottom()}, t.major});
        if (!t.label.empty()) {
            out.labels.push_back({{px, plot.Bottom() + 22}, t.label, Anchor::Middle});
        }
    }
    for (const Tick& t : y.ticks) {
        const double py = mapY(t.value);
        out.grid.push_back({{plot.left, py}, {plot.Right(), py}, t.major});
        if (!t.label.empty()) {
            out.labels.push_back({{plot.left - 8, py + 5}, t.label, Anchor::End});
        }
    }
    out.labels.push_back(
        {{plot.left, plot.top - 12}, QuantityTitle(panel.quantity), Anchor::Start, 15, true});

    for (const Series& s : panel.series) {
        std::vector<Point> mapped;
        mapped.reserve(s.points.size());
        for (const Point& p : s.points) {
            mapped.push_back({mapX(p.x), mapY(p.y)});
        }
        out.curves.push_back({s.design, ClipPolyline(mapped, plot)});
        for (const Marker& m : s.markers) {
            const std::optional<double> level = LevelAt(s, m.frequency);
            const Point at{mapX(m.frequency), level ? mapY(*level) : 0};
            if (level && Finite(at) && Inside(at, plot)) {
                out.markers.push_back({s.design, m.kind, at});
            }
        }
    }
    for (const Limit& limit : panel.limits) {
        const double py = mapY(limit.value);
        if (std::isfinite(py) && py >= plot.top - kEps && py <= plot.Bottom() + kEps) {
            out.limits.push_back({limit.design,
                                  {plot.left, py},
                                  {plot.Right(), py},
                                  {{plot.Right() - 6, py - 6}, limit.label, Anchor::End, 13}});
        }
    }
    return out;
}

ChartLayout LayoutChart(const ChartContent& content, double width) {
    ChartLayout out;
    out.width = width;
    out.title = content.title;
    out.description = content.description;
    out.heading = {{kMarginLeft, 32}, content.title, Anchor::Start, 20, true};

    double y = 64;
    bool kinds[2] = {false, false};
    for (const Panel& panel : content.panels) {
        for (const Series& s : panel.series) {
            for (const Marker& m : s.markers) {
                kinds[int(m.kind)] = true;
            }
        }
    }
    for (int i = 0; i < int(content.designs.size()); ++i) {
        out.legend.push_back({i,
                              MarkerKind::HalfPower,
                              {kMarginLeft, y - 5},
                              {kMarginLeft + 44, y - 5},
                              {{kMarginLeft + 54, y}, LegendText(content, i), Anchor::Start, 15}});
        y += kLegendRow;
    }
    if (kinds[0] || kinds[1]) {
        double x = kMarginLeft + 22;
        static constexpr const char* kKeys[] = {"-3 dB point", "Fb (box tuning)"};
        for (int k = 0; k < 2; ++k) {
            if (kinds[k]) {
                out.legend.push_back({-1,
                                      MarkerKind(k),
                                      {x, y - 5},
                                      {x, y - 5},
                                      {{x + 14, y}, kKeys[k], Anchor::Start, 14}});
                x += 180;
            }
        }
        y += kLegendRow;
    }

    Extent frequencies;
    for (const Panel& panel : content.panels) {
        for (const Series& s : panel.series) {
            for (const Point& p : s.points) {
                if (p.x > 0) {
                    frequencies.Add(p.x);
                }
            }
        }
    }
    const Axis x = frequencies.Empty() ? FrequencyAxis(10, 500)
                                       : WidenedFrequencyAxis(frequencies.lo, frequencies.hi);

    y += kTitleRoom;
    const double plotWidth = width - kMarginLeft - kMarginRight;
    for (const Panel& panel : content.panels) {
        Extent values;
        for (const Series& s : panel.series) {
            for (const Point& p : s.points) {
                values.Add(p.y);
            }
        }
        Axis axis;
        if (IsLevel(panel.quantity)) {
            axis =
                values.Empty() ? LevelAxis(-30, 6) : LevelAxis(values.lo, values.hi, kMaxLevelSpan);
        } else {
            double top = values.Empty() ? 0 : values.hi;
            for (const Limit& limit : panel.limits) {
                if (std::isfinite(limit.value)) {
                    top = std::max(top, limit.value * 1.1);
                }
            }
            axis = MagnitudeAxis(top);
        }
        const Rect plot{kMarginLeft, y, plotWidth, PlotHeight(panel.quantity)};
        out.panels.push_back(LayoutPanel(panel, x, axis, plot));
        y = plot.Bottom() + kBelowPlot + kTitleRoom;
    }
    const double bottom = out.panels.empty() ? y : out.panels.back().plot.Bottom() + kBelowPlot;
    out.frequencyTitle = {
        {kMarginLeft + plotWidth / 2, bottom + 18}, "Frequency (Hz)", Anchor::Middle, 15};
    out.height = bottom + 40;
    return out;
}

}  // namespace dovrek::chart
