#include "analysis/chart_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QStringList>
#include <algorithm>

namespace dovrek::analysis {

namespace {

constexpr double kCurveWidth = 2.5;  // as the SVG's stroke-width
constexpr std::size_t kChunk = 8;    // segments stroked at once

QPointF ToQt(const chart::Point& p) {
    return {p.x, p.y};
}

QColor ColourOf(int design) {
    return design < 0 ? QColor(Qt::black) : QColor(QLatin1String(chart::StyleOf(design).colour));
}

// The SVG dash arrays are in user units; Qt's are in pen widths.
QPen CurvePen(int design, double width) {
    QPen pen(ColourOf(design), width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    const QString dash = QString::fromLatin1(chart::StyleOf(design).dash);
    if (!dash.isEmpty()) {
        QList<qreal> pattern;
        for (const QString& part : dash.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            pattern.push_back(part.toDouble() / width);
        }
        pen.setDashPattern(pattern);
    }
    return pen;
}

void DrawText(QPainter& painter, const chart::Text& t) {
    if (t.text.empty()) {
        return;
    }
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(std::max(1, int(t.size + 0.5)));
    font.setBold(t.bold);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString text = QString::fromStdString(t.text);
    const double width = painter.fontMetrics().horizontalAdvance(text);
    double x = t.at.x;
    if (t.anchor == chart::Anchor::Middle) {
        x -= width / 2;
    } else if (t.anchor == chart::Anchor::End) {
        x -= width;
    }
    painter.drawText(QPointF(x, t.at.y), text);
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

void DrawPanel(QPainter& painter, const chart::PanelLayout& panel) {
    for (const bool major : {false, true}) {
        painter.setPen(QPen(major ? QColor(0x8c, 0x8c, 0x8c) : QColor(0xd0, 0xd0, 0xd0), 1));
        for (const chart::GridLine& g : panel.grid) {
            if (g.major == major) {
                painter.drawLine(ToQt(g.from), ToQt(g.to));
            }
        }
    }
    painter.setPen(QPen(Qt::black, 1));
    const chart::Rect& r = panel.plot;
    painter.drawRect(QRectF(r.left, r.top, r.width, r.height));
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
        QPen pen = CurvePen(c.design, kCurveWidth);
        for (const std::vector<chart::Point>& piece : c.pieces) {
            // Stroked a few segments at a time: the rasteriser's cost grows with the area a
            // path spans, and a whole curve spans its panel. The dash runs on across chunks.
            double run = 0;
            for (std::size_t from = 0; from + 1 < piece.size(); from += kChunk) {
                const std::size_t to = std::min(piece.size() - 1, from + kChunk);
                QPainterPath path(ToQt(piece[from]));
                for (std::size_t i = from + 1; i <= to; ++i) {
                    path.lineTo(ToQt(piece[i]));
                }
                // Only a dashed pen takes an offset: a solid one would become an empty dash.
                if (pen.style() == Qt::CustomDashLine) {
                    pen.setDashOffset(run / kCurveWidth);
                }
                painter.setPen(pen);
                painter.drawPath(path);
                run += path.length();
            }
        }
    }
    for (const chart::PlacedMarker& m : panel.markers) {
        DrawMarker(painter, m.kind, m.at, ColourOf(m.design));
    }
}

}  // namespace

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
