// Response charts without a toolkit: axis ranges and ticks, the mapping of frequencies and
// values to positions, curves clipped to their plot, markers, the legend and stacked panels,
// all as plain geometry. Renderers only draw what this computes: svg.h writes it as SVG text,
// the design form paints one panel of it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dovrek::chart {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double Right() const { return left + width; }
    double Bottom() const { return top + height; }
};

// --- axes ------------------------------------------------------------------------------

// A grid line; a label is shown under or beside it when the text is not empty.
struct Tick {
    double value = 0;
    bool major = false;
    std::string label;
    friend bool operator==(const Tick&, const Tick&) = default;
};

struct Axis {
    double lo = 0;
    double hi = 0;
    bool logarithmic = false;
    std::vector<Tick> ticks;
};

// Logarithmic from fmin to fmax: major lines at the decades, minor ones at 2 and 5 times a
// decade, all labelled in Hz; a range narrower than a decade gets every whole multiple, so
// that it still shows a few lines.
Axis FrequencyAxis(double fmin, double fmax);

// A linear axis from lo to hi with a labelled line every step (0 is a major line).
Axis StepAxis(double lo, double hi, double step, int decimals = 0);

// A level axis in dB holding vmin..vmax on whole steps, with a quarter step of room above:
// 3 dB steps for spans up to 24 dB, 6 dB above. At least two steps tall; at most maxSpan tall,
// keeping the top, so that deep roll-offs are clipped rather than squeezing the band that matters.
Axis LevelAxis(double vmin, double vmax, double maxSpan = 60);

// A linear axis from 0 to at least vmax, in steps of 1, 2 or 5 times a power of ten, with
// four to eight steps.
Axis MagnitudeAxis(double vmax);

// Position of a value on an axis drawn from p0 (at lo) to p1 (at hi). Values outside the
// range map outside p0..p1; a frequency that is not positive maps to -infinity.
double Map(const Axis& axis, double value, double p0, double p1);

// The parts of a polyline that lie inside rect, in order, each a polyline of its own with its
// ends on the edges where the line leaves or enters. Points that are not finite break the
// line.
std::vector<std::vector<Point>> ClipPolyline(const std::vector<Point>& points, const Rect& rect);

// --- what is drawn ---------------------------------------------------------------------

enum class Quantity {
    Response,    // normalised response, dB
    Spl,         // dB re 20 uPa at 1 m
    Excursion,   // peak cone excursion, mm
    VentSpeed,   // peak vent air speed, m/s
    Impedance,   // magnitude of the amplifier's load, ohm
    GroupDelay,  // of the radiated pressure, ms
    MaxSpl,      // the highest SPL the cone and vent allow, dB re 20 uPa at 1 m
};

enum class MarkerKind {
    HalfPower,  // a -3 dB point
    BoxTuning,  // Fb
};

struct Marker {
    MarkerKind kind = MarkerKind::HalfPower;
    double frequency = 0;
};

// One design's curve in one panel; design indexes the chart's designs (colour, dash, legend).
struct Series {
    int design = 0;
    std::vector<Point> points;  // (frequency in Hz, value), frequencies ascending
    std::vector<Marker> markers;
};

struct Limit {
    double value = 0;
    std::string label;
    int design = -1;  // a design's own limit is drawn in its colour; -1 for black
};

struct Panel {
    Quantity quantity = Quantity::Response;
    std::vector<Series> series;
    // Horizontal limits: Xmax for excursion, the noise threshold for vent air speed.
    std::vector<Limit> limits;
};

struct ChartContent {
    std::string title;
    std::string description;
    std::vector<std::string> designs;  // legend texts, one per design
    std::vector<Panel> panels;         // stacked top to bottom
};

// Line look of design i: colours from a palette that colour-blind readers tell apart, and a
// dash pattern of its own so the curves stay apart in grey print too.
struct LineStyle {
    const char* colour;
    const char* dash;  // SVG dash array; empty for a solid line
};
LineStyle StyleOf(int design);

// --- layout ----------------------------------------------------------------------------

enum class Anchor { Start, Middle, End };

struct Text {
    Point at;  // baseline point
    std::string text;
    Anchor anchor = Anchor::Start;
    double size = 14;
    bool bold = false;
};

struct GridLine {
    Point from, to;
    bool major = false;
};

struct Curve {
    int design = 0;
    std::vector<std::vector<Point>> pieces;
};

struct PlacedMarker {
    int design = 0;
    MarkerKind kind = MarkerKind::HalfPower;
    Point at;
};

struct LimitLine {
    int design = -1;
    Point from, to;
    Text label;
};

struct PanelLayout {
    Quantity quantity = Quantity::Response;
    Rect plot;
    Axis x, y;
    std::vector<GridLine> grid;
    std::vector<Text> labels;  // tick labels and the panel title
    std::vector<Curve> curves;
    std::vector<PlacedMarker> markers;
    std::vector<LimitLine> limits;
};

struct LegendEntry {
    int design = -1;  // -1: a marker key, drawn with marker
    MarkerKind marker = MarkerKind::HalfPower;
    Point swatchFrom, swatchTo;
    Text text;
};

struct ChartLayout {
    double width = 0;
    double height = 0;
    std::string title;
    std::string description;
    Text heading;
    std::vector<LegendEntry> legend;
    std::vector<PanelLayout> panels;
    Text frequencyTitle;
};

// One panel on given axes, in plot: grid, curves clipped to the plot, markers on their
// curves (between grid points the curve's own straight pieces), the limit lines inside the plot.
// Tick labels and the title are laid out beside the plot.
PanelLayout LayoutPanel(const Panel& panel, const Axis& x, const Axis& y, const Rect& plot);

// The whole chart at the given width: heading, legend, then the panels sharing one
// frequency axis that spans every series, widened to the grid lines next to its ends; each
// panel's own value axis fits its data.
ChartLayout LayoutChart(const ChartContent& content, double width = 800);

// Axis caption of a quantity, with its unit, e.g. "Cone excursion (mm)".
const char* QuantityTitle(Quantity quantity);

// A number for a label: at most the given decimals, trailing zeros dropped, "-" for minus;
// the same bytes on every machine and locale.
std::string FormatNumber(double value, int decimals = 2);

}  // namespace dovrek::chart
