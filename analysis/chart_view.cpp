/*
 * Shows a response chart at whatever width the widget has, with a frequency cursor drawn across
 * its panels. SetContent lays the chart out at a fixed width; sizing, painting and mouse handling
 * then convert between that layout and pixels by the ratio of the two widths. Pointer and arrow
 * keys both end in SetCursorIndex, which clamps, repaints and signals. The cursor is an index into
 * the frequency list, and painting relies on it being -1 or inside that list.
 */
#include "analysis/chart_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "analysis/chart_painter.h"

namespace dovrek::analysis {

namespace {

// The layout's width: that of the plot command's SVG, so the screen shows its very geometry.
constexpr double kLayoutWidth = 800;

}  // namespace

CChartView::CChartView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CChartView::SetContent(chart::ChartContent content, std::vector<double> frequencies) {
    m_layout =
        content.panels.empty() ? chart::ChartLayout{} : chart::LayoutChart(content, kLayoutWidth);
    m_frequencies = std::move(frequencies);
    // An index still inside the new list is kept, though it may now stand at another frequency;
    // one past the end would make paintEvent read outside the list.
    if (m_cursor >= int(m_frequencies.size())) {
        m_cursor = -1;
    }
    updateGeometry();
    update();
}

double CChartView::Scale() const {
    return m_layout.width > 0 ? width() / m_layout.width : 1;
}

int CChartView::heightForWidth(int w) const {
    return int(std::ceil(ChartHeightFor(m_layout, w)));
}

QSize CChartView::sizeHint() const {
    return {int(kLayoutWidth), std::max(100, heightForWidth(int(kLayoutWidth)))};
}

void CChartView::resizeEvent(QResizeEvent*) {
    setMinimumHeight(heightForWidth(width()));
}

void CChartView::SetCursorIndex(int index) {
    // With 3 frequencies, 7 becomes 2 and -5 becomes 0, so the arrow steps may overshoot; -1
    // results only from an empty list.
    index = m_frequencies.empty() ? -1 : std::clamp(index, 0, int(m_frequencies.size()) - 1);
    if (index == m_cursor) {
        return;
    }
    m_cursor = index;
    update();
    emit CursorMoved(m_cursor);
}

void CChartView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    PaintChart(painter, m_layout, QRectF(0, 0, width(), ChartHeightFor(m_layout, width())),
               QRectF(event->rect()));
    if (m_cursor >= 0 && !m_layout.panels.empty()) {
        painter.save();
        painter.scale(Scale(), Scale());
        painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1, Qt::DashLine));
        for (const chart::PanelLayout& p : m_layout.panels) {
            const double x =
                chart::Map(p.x, m_frequencies[std::size_t(m_cursor)], p.plot.left, p.plot.Right());
            painter.drawLine(QPointF(x, p.plot.top), QPointF(x, p.plot.Bottom()));
        }
        painter.restore();
    }
    if (hasFocus()) {
        // A frame in the highlight colour: the style's own focus mark tints the whole chart.
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void CChartView::mouseMoveEvent(QMouseEvent* event) {
    if (m_layout.panels.empty() || m_frequencies.empty()) {
        return;
    }
    // Only the horizontal position counts, read on the first panel's axis, so the pointer may be
    // over any panel.
    const chart::PanelLayout& p = m_layout.panels.front();
    const double x = event->position().x() / Scale();
    if (x < p.plot.left || x > p.plot.Right()) {
        return;
    }
    // The frequency axis is logarithmic: the pointer's share of the plot is one of the decades.
    const double share = (x - p.plot.left) / p.plot.width;
    // With lo 10 and hi 1000, the middle of the plot (share 0.5) gives 10 * 100^0.5 = 100.
    const double f = p.x.lo * std::pow(p.x.hi / p.x.lo, share);
    const auto above = std::lower_bound(m_frequencies.begin(), m_frequencies.end(), f);
    int index = int(above - m_frequencies.begin());
    // Of the two neighbours the nearer by ratio wins: between 100 and 200, f = 145 takes 200,
    // since 200/145 = 1.38 is less than 145/100 = 1.45. Above the last frequency, the last is
    // taken.
    if (above == m_frequencies.end() ||
        (above != m_frequencies.begin() && std::log(*above / f) > std::log(f / *(above - 1)))) {
        --index;
    }
    SetCursorIndex(index);
}

void CChartView::keyPressEvent(QKeyEvent* event) {
    const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
        case Qt::Key_Left:
            SetCursorIndex(m_cursor < 0 ? 0 : m_cursor - step);
            return;
        case Qt::Key_Right:
            SetCursorIndex(m_cursor < 0 ? 0 : m_cursor + step);
            return;
        case Qt::Key_Home:
            SetCursorIndex(0);
            return;
        case Qt::Key_End:
            SetCursorIndex(int(m_frequencies.size()) - 1);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace dovrek::analysis
