#include "form/response_curve.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

namespace dovrek::form {

namespace {

// One picture to assistive technology: its name and description, and no parts.
class CurveAccessible : public QAccessibleWidget {
public:
    explicit CurveAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* CurveFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("dovrek::form::CResponseCurve") && object &&
        object->isWidgetType()) {
        return new CurveAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

QPointF ToQt(const chart::Point& p) {
    return {p.x, p.y};
}

}  // namespace

CResponseCurve::CResponseCurve(QWidget* parent, const QRectF& plot, QColor grid, QColor line)
    : QWidget(parent), m_plot(plot), m_grid(grid), m_line(line) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    static const bool installed = (QAccessible::installFactory(CurveFactory), true);
    (void)installed;
    setAccessibleName(QStringLiteral("Frequency Response Curve"));
    setAccessibleDescription(QStringLiteral("No curve yet"));
}

void CResponseCurve::SetResponse(std::vector<chart::Point> points, const QString& description) {
    m_points = std::move(points);
    setAccessibleDescription(
        m_points.empty() || description.isEmpty() ? QStringLiteral("No curve yet") : description);
    update();
}

void CResponseCurve::AdoptLabels(const QList<QWidget*>& labels) {
    QRect area = geometry();
    for (const QWidget* label : labels) {
        area = area.united(label->geometry());
    }
    const QPoint shift = geometry().topLeft() - area.topLeft();
    m_plot.translate(shift);
    setGeometry(area);
    for (QWidget* label : labels) {
        const QPoint at = label->pos() - area.topLeft();
        label->setParent(this);
        label->move(at);
        label->show();
    }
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
