#include "form/response_curve.h"

#include <QPainter>
#include <QPainterPath>

namespace dovrek::form {

namespace {

QPointF ToQt(const chart::Point& p) {
    return {p.x, p.y};
}

}  // namespace

CResponseCurve::CResponseCurve(QWidget* parent, const QRectF& plot, QColor grid, QColor line)
    : QWidget(parent), m_plot(plot), m_grid(grid), m_line(line) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void CResponseCurve::SetResponse(std::vector<chart::Point> points) {
    m_points = std::move(points);
    update();
}

void CResponseCurve::Clear() {
    SetResponse({});
}

chart::Axis CResponseCurve::FrequencyAxis() {
    return chart::FrequencyAxis(1, 1000);
}

chart::Axis CResponseCurve::LevelAxis() {
    return chart::StepAxis(-30, 6, 6);
}

chart::PanelLayout CResponseCurve::Layout() const {
    chart::Panel panel;
    panel.series.push_back({0, m_points, {}});
    return chart::LayoutPanel(panel, FrequencyAxis(), LevelAxis(),
                              {m_plot.left(), m_plot.top(), m_plot.width(), m_plot.height()});
}

void CResponseCurve::paintEvent(QPaintEvent*) {
    const chart::PanelLayout layout = Layout();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The template's own labels name the lines; only the decades and 0 dB stand out.
    for (const chart::GridLine& g : layout.grid) {
        painter.setPen(QPen(g.major ? m_line : m_grid, 1));
        painter.drawLine(ToQt(g.from), ToQt(g.to));
    }
    painter.setPen(QPen(m_line, 1));
    painter.drawRect(m_plot);
    painter.setPen(QPen(m_line, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const chart::Curve& curve : layout.curves) {
        for (const std::vector<chart::Point>& piece : curve.pieces) {
            QPainterPath path(ToQt(piece.front()));
            for (std::size_t i = 1; i < piece.size(); ++i) {
                path.lineTo(ToQt(piece[i]));
            }
            painter.drawPath(path);
        }
    }
}

}  // namespace dovrek::form
