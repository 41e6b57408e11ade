// The charts of the analysis window: one widget that lays the content out at the plot
// command's width and paints it scaled to its own, with a cursor that the pointer or the
// arrow keys move over the analysed frequencies.
#pragma once

#include <QWidget>
#include <vector>

#include "chart/chart.h"

namespace dovrek::analysis {

class CChartView : public QWidget {
    Q_OBJECT
public:
    explicit CChartView(QWidget* parent = nullptr);

    // frequencies: where the cursor may stand, ascending.
    void SetContent(chart::ChartContent content, std::vector<double> frequencies);
    const chart::ChartLayout& Layout() const { return m_layout; }
    // -1 while no cursor is shown.
    int CursorIndex() const { return m_cursor; }
    void SetCursorIndex(int index);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void CursorMoved(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double Scale() const;

    chart::ChartLayout m_layout;
    std::vector<double> m_frequencies;
    int m_cursor = -1;
};

}  // namespace dovrek::analysis
