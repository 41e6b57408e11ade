#include "analysis/chart_painter.h"

#include <QCoreApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStaticText>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

namespace dovrek::analysis {

namespace {

constexpr double kCurveWidth = 2.5;  // as the SVG's stroke-width

QPointF ToQt(const chart::Point& p) {
    return {p.x, p.y};
}

// Layout lengths are far from overflow, so the plain root (std::hypot guards against it at
// several times the cost).
double Length(const QPointF& v) {
    return std::sqrt(v.x() * v.x() + v.y() * v.y());
}

QColor ColourOf(int design) {
    return design < 0 ? QColor(Qt::black) : QColor(QLatin1String(chart::StyleOf(design).colour));
}

// The SVG's dash array of a design, in layout units; empty for a solid line.
std::vector<double> DashOf(int design) {
    std::vector<double> dash;
    const char* text = chart::StyleOf(design).dash;
    for (char* end = nullptr;; text = end) {
        const double length = std::strtod(text, &end);
        if (end == text) {
            break;
        }
        dash.push_back(length);
    }
    double period = 0;
    for (const double length : dash) {
        period += length;
    }
    return period > 0 ? dash : std::vector<double>();
}

// The SVG dash arrays are in user units; Qt's are in pen widths.
QPen CurvePen(int design, double width) {
    QPen pen(ColourOf(design), width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    const std::vector<double> dash = DashOf(design);
    if (!dash.empty()) {
        QList<qreal> pattern;
        for (const double length : dash) {
            pattern.push_back(length / width);
        }
        pen.setDashPattern(pattern);
    }
    return pen;
}

// Raster devices (the window, PNGs) get the fast ways below; vector devices (PDF, print)
// get the strokes just as the SVG has them.
bool OnRaster(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    return engine != nullptr && engine->type() == QPaintEngine::Raster;
}

int LabelPixels(const chart::Text& t) {
    return std::max(1, int(t.size + 0.5));
}

QFont LabelFont(const chart::Text& t) {
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(LabelPixels(t));
    font.setBold(t.bold);
    return font;
}

double StartOf(const chart::Text& t, double width) {
    switch (t.anchor) {
        case chart::Anchor::Middle:
            return t.at.x - width / 2;
        case chart::Anchor::End:
            return t.at.x - width;
        case chart::Anchor::Start:
            break;
    }
    return t.at.x;
}

struct PreparedText {
    QFont font;
    QStaticText text;
    double width = 0;
    double ascent = 0;
};

using PreparedTexts = std::unordered_map<std::string, PreparedText>;

PreparedTexts& Prepared() {
    static PreparedTexts* texts = [] {
        // Fonts must go before the application does.
        qAddPostRoutine([] { Prepared().clear(); });
        return new PreparedTexts;
    }();
    return *texts;
}

// Tick values and titles recur from panel to panel and from paint to paint: on a raster
// device each text is laid out once, then only its glyphs are drawn. Keyed by text and face,
// which is all its layout depends on.
const PreparedText& PreparedFor(const QPainter& painter, const chart::Text& t) {
    constexpr std::size_t kMaxPrepared = 2048;  // a few charts' worth
    std::string key = t.text;
    key += '\0';
    key += std::to_string(LabelPixels(t));
    key += t.bold ? 'b' : 'r';
    PreparedTexts& texts = Prepared();
    if (const auto found = texts.find(key); found != texts.end()) {
        return found->second;
    }
    if (texts.size() >= kMaxPrepared) {
        texts.clear();
    }
    const QFont font = LabelFont(t);
    const QString text = QString::fromStdString(t.text);
    PreparedText prepared{font, QStaticText(text), 0, 0};
    prepared.text.setTextFormat(Qt::PlainText);
    prepared.text.setPerformanceHint(QStaticText::AggressiveCaching);
    prepared.width = QFontMetrics(font, painter.device()).horizontalAdvance(text);
    prepared.ascent = QFontMetricsF(font, painter.device()).ascent();
    return texts.emplace(std::move(key), std::move(prepared)).first->second;
}

void DrawText(QPainter& painter, const chart::Text& t) {
    if (t.text.empty()) {
        return;
    }
    painter.setPen(Qt::black);
    if (OnRaster(painter)) {
        const PreparedText& prepared = PreparedFor(painter, t);
        painter.setFont(prepared.font);
        // A static text stands on its top left; the layout gives the baseline.
        painter.drawStaticText(QPointF(StartOf(t, prepared.width), t.at.y - prepared.ascent),
                               prepared.text);
        return;
    }
    painter.setFont(LabelFont(t));
    const QString text = QString::fromStdString(t.text);
    painter.drawText(QPointF(StartOf(t, painter.fontMetrics().horizontalAdvance(text)), t.at.y),
                     text);
}

void DrawMarker(QPainter& painter, chart::MarkerKind kind, const chart::Point& at, QColor colour) {
    if (kind == chart::MarkerKind::HalfPower) {
        painter.setPen(QPen(colour, 2));
        painter.setBrush(Qt::white);
        painter.drawEllipse(ToQt(at), 5, 5);
    } else {
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(colour);
        painter.drawPolygon(QPolygonF({QPointF(at.x, at.y - 7), QPointF(at.x + 7, at.y),
                                       QPointF(at.x, at.y + 7), QPointF(at.x - 7, at.y)}));
    }
    painter.setBrush(Qt::NoBrush);
}

const QColor kMinorGrid(0xd0, 0xd0, 0xd0);
const QColor kMajorGrid(0x8c, 0x8c, 0x8c);

// The grid and the frame on whole device pixels, unsmoothed: a smoothed one-unit line
// between pixels is a two-pixel grey smear, and stroking it costs more than all the curves.
// Each line moves by under half a pixel. False when the device's mapping is not a plain
// scale, which whole pixels cannot follow.
bool FillGridInPixels(QPainter& painter, const chart::PanelLayout& panel) {
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0) {
        return false;
    }
    // A one-unit line's thickness across x (vertical lines) and across y (horizontal ones).
    const int wx = std::max(1, int(std::lround(device.m11())));
    const int wy = std::max(1, int(std::lround(device.m22())));
    const auto column = [&](double x) {
        return int(std::lround(device.m11() * x + device.dx() - wx / 2.0));
    };
    const auto row = [&](double y) {
        return int(std::lround(device.m22() * y + device.dy() - wy / 2.0));
    };
    const auto pixelX = [&](double x) { return int(std::lround(device.m11() * x + device.dx())); };
    const auto pixelY = [&](double y) { return int(std::lround(device.m22() * y + device.dy())); };
    // Under a pixel's width a line keeps the ink that smoothing gave it: one pixel, fainter.
    const auto across = [](QColor colour, double width) {
        colour.setAlphaF(float(std::min(1.0, width)));
        return colour;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Device pixels from here on, whatever lies between: the pixel ratio, and the offset of a
    // widget painted into its window's backing store.
    painter.setWorldTransform(device.inverted() * painter.worldTransform());
    for (const bool major : {false, true}) {
        const QColor colour = major ? kMajorGrid : kMinorGrid;
        for (const chart::GridLine& g : panel.grid) {
            if (g.major != major) {
                continue;
            }
            if (g.from.x == g.to.x) {
                const int top = pixelY(std::min(g.from.y, g.to.y));
                painter.fillRect(
                    QRect(column(g.from.x), top, wx, pixelY(std::max(g.from.y, g.to.y)) - top),
                    across(colour, device.m11()));
            } else {
                const int left = pixelX(std::min(g.from.x, g.to.x));
                painter.fillRect(
                    QRect(left, row(g.from.y), pixelX(std::max(g.from.x, g.to.x)) - left, wy),
                    across(colour, device.m22()));
            }
        }
    }
    const chart::Rect& r = panel.plot;
    const int left = column(r.left), right = column(r.Right());
    const int top = row(r.top), bottom = row(r.Bottom());
    // The sides stop short of the top and bottom, so that no corner is inked twice.
    for (const int y : {top, bottom}) {
        painter.fillRect(QRect(left, y, right + wx - left, wy), across(Qt::black, device.m22()));
    }
    for (const int x : {left, right}) {
        painter.fillRect(QRect(x, top + wy, wx, bottom - top - wy),
                         across(Qt::black, device.m11()));
    }
    painter.restore();
    return true;
}

void StrokeGrid(QPainter& painter, const chart::PanelLayout& panel) {
    for (const bool major : {false, true}) {
        painter.setPen(QPen(major ? kMajorGrid : kMinorGrid, 1));
        for (const chart::GridLine& g : panel.grid) {
            if (g.major == major) {
                painter.drawLine(ToQt(g.from), ToQt(g.to));
            }
        }
    }
    painter.setPen(QPen(Qt::black, 1));
    const chart::Rect& r = panel.plot;
    painter.drawRect(QRectF(r.left, r.top, r.width, r.height));
}

// Calls draw with each stretch of a polyline that a dash array draws, the array starting
// afresh at the first point as SVG starts it on each polyline.
template <class Draw>
void ForEachDash(const std::vector<chart::Point>& piece, const std::vector<double>& dash,
                 Draw&& draw) {
    std::vector<QPointF> run{ToQt(piece.front())};
    std::size_t k = 0;
    double left = dash[0];  // of the dash or gap under way
    bool on = true;
    for (std::size_t i = 1; i < piece.size(); ++i) {
        const QPointF a = ToQt(piece[i - 1]);
        const QPointF b = ToQt(piece[i]);
        const double length = Length(b - a);
        double at = 0;
        while (length - at > left) {
            at += left;
            const QPointF end = a + (b - a) * (at / length);
            if (on) {
                run.push_back(end);
                draw(run);
            }
            run.assign(1, end);
            on = !on;
            k = (k + 1) % dash.size();
            left = dash[k];
        }
        left -= length - at;
        if (on) {
            run.push_back(b);
        }
    }
    if (on && run.size() >= 2) {
        draw(run);
    }
}

// A polyline as separate straight lines, which the raster engine fills directly where a
// joined stroke goes through its general stroker at several times the cost. Where the line
// bends, the flat ends of two lines leave a wedge open on the outside that a round join
// fills: a short line across the bend covers it, and a dot where it bends sharply.
void AddStroke(const std::vector<QPointF>& run, QList<QLineF>& lines, QList<QPointF>& dots) {
    constexpr double kHalf = kCurveWidth / 2;
    const double kStraight = std::sin(2 * std::numbers::pi / 180);  // a wedge too thin to show
    const double kSharp = std::cos(60 * std::numbers::pi / 180);    // past this a dot fits best
    QPointF before;  // unit direction of the last line
    bool started = false;
    for (std::size_t i = 1; i < run.size(); ++i) {
        const QPointF step = run[i] - run[i - 1];
        const double length = Length(step);
        if (length == 0) {
            continue;
        }
        const QPointF along = step / length;
        if (started) {
            const double cross = before.x() * along.y() - before.y() * along.x();
            const double dot = before.x() * along.x() + before.y() * along.y();
            if (dot < kSharp) {
                dots.push_back(run[i - 1]);
            } else if (std::fabs(cross) > kStraight) {
                // As wide as the pen, and long enough to span the wedge: 2 r sin(angle / 2).
                const QPointF mean = (before + along) / Length(before + along);
                const QPointF reach = mean * (kHalf * std::sqrt((1 - dot) / 2));
                lines.push_back(QLineF(run[i - 1] - reach, run[i - 1] + reach));
            }
        }
        lines.push_back(QLineF(run[i - 1], run[i]));
        before = along;
        started = true;
    }
}

void DrawCurveAsLines(QPainter& painter, const chart::Curve& c) {
    const QColor colour = ColourOf(c.design);
    const std::vector<double> dash = DashOf(c.design);
    QList<QLineF> lines;
    QList<QPointF> dots;
    const auto add = [&](const std::vector<QPointF>& run) { AddStroke(run, lines, dots); };
    for (const std::vector<chart::Point>& piece : c.pieces) {
        if (piece.size() < 2) {
            continue;
        }
        if (dash.empty()) {
            std::vector<QPointF> run;
            run.reserve(piece.size());
            for (const chart::Point& p : piece) {
                run.push_back(ToQt(p));
            }
            add(run);
        } else {
            ForEachDash(piece, dash, add);
        }
    }
    painter.setPen(QPen(colour, kCurveWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawLines(lines);
    if (!dots.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (const QPointF& at : dots) {
            painter.drawEllipse(at, kCurveWidth / 2, kCurveWidth / 2);
        }
        painter.setBrush(Qt::NoBrush);
    }
}

void DrawPanel(QPainter& painter, const chart::PanelLayout& panel) {
    const bool raster = OnRaster(painter);
    if (!raster || !FillGridInPixels(painter, panel)) {
        StrokeGrid(painter, panel);
    }
    for (const chart::Text& t : panel.labels) {
        DrawText(painter, t);
    }
    for (const chart::LimitLine& limit : panel.limits) {
        QPen pen(ColourOf(limit.design), 1.5, Qt::CustomDashLine, Qt::FlatCap);
        pen.setDashPattern({8 / 1.5, 3 / 1.5, 2 / 1.5, 3 / 1.5});
        painter.setPen(pen);
        painter.drawLine(ToQt(limit.from), ToQt(limit.to));
        DrawText(painter, limit.label);
    }
    for (const chart::Curve& c : panel.curves) {
        if (raster) {
            DrawCurveAsLines(painter, c);
            continue;
        }
        painter.setPen(CurvePen(c.design, kCurveWidth));
        for (const std::vector<chart::Point>& piece : c.pieces) {
            if (piece.empty()) {
                continue;
            }
            QPainterPath path(ToQt(piece.front()));
            for (std::size_t i = 1; i < piece.size(); ++i) {
                path.lineTo(ToQt(piece[i]));
            }
            painter.drawPath(path);
        }
    }
    for (const chart::PlacedMarker& m : panel.markers) {
        DrawMarker(painter, m.kind, m.at, ColourOf(m.design));
    }
}

}  // namespace

void ForgetLaidOutLabels() {
    Prepared().clear();
}

double ChartHeightFor(const chart::ChartLayout& layout, double width) {
    return layout.width > 0 ? layout.height * width / layout.width : 0;
}

void PaintChart(QPainter& painter, const chart::ChartLayout& layout, const QRectF& target,
                const QRectF& exposed) {
    if (layout.width <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(target.topLeft());
    const double scale = target.width() / layout.width;
    painter.scale(scale, scale);
    painter.fillRect(QRectF(0, 0, layout.width, layout.height), Qt::white);
    DrawText(painter, layout.heading);
    for (const chart::LegendEntry& e : layout.legend) {
        if (e.design >= 0) {
            painter.setPen(CurvePen(e.design, kCurveWidth));
            painter.drawLine(ToQt(e.swatchFrom), ToQt(e.swatchTo));
        } else {
            DrawMarker(painter, e.marker, e.swatchFrom, Qt::black);
        }
        DrawText(painter, e.text);
    }
    // In the layout's units: a panel's tick labels and title stand beside its plot.
    const QRectF shown = exposed.isNull()
                             ? QRectF()
                             : QRectF((exposed.left() - target.left()) / scale,
                                      (exposed.top() - target.top()) / scale,
                                      exposed.width() / scale, exposed.height() / scale);
    for (const chart::PanelLayout& panel : layout.panels) {
        const chart::Rect& r = panel.plot;
        constexpr double kBeside = 60;
        if (shown.isNull() ||
            shown.intersects(QRectF(r.left - kBeside, r.top - kBeside, r.width + 2 * kBeside,
                                    r.height + 2 * kBeside))) {
            DrawPanel(painter, panel);
        }
    }
    DrawText(painter, layout.frequencyTitle);
    painter.restore();
}

}  // namespace dovrek::analysis
