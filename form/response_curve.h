// The design form's frequency-response curve, shown only when the profile asks for it: the
// normalised response of the form's last completed calculation on the axes that template 102
// labels (1 to 1000 Hz, 6 to -30 dB), painted from the chart layout in the form's colours.
#pragma once

#include <QColor>
#include <QRectF>
#include <QWidget>
#include <vector>

#include "chart/chart.h"

namespace dovrek::form {

class CResponseCurve : public QWidget {
    Q_OBJECT

public:
    // plot: where the axes run, in the widget's own pixels.
    CResponseCurve(QWidget* parent, const QRectF& plot, QColor grid, QColor line);

    // (frequency in Hz, level in dB) points; repaints. `description` is what a screen reader
    // hears for the picture (its half-power point and peak); empty when there is no curve.
    void SetResponse(std::vector<chart::Point> points, const QString& description = {});
    void Clear();

    // The axis labels of the template, taken inside so that screen readers hear one graphic
    // instead of loose numbers; they stay where they were drawn. The widget grows to hold them.
    void AdoptLabels(const QList<QWidget*>& labels);
    const std::vector<chart::Point>& Response() const { return m_points; }

    // The reserved axes.
    static chart::Axis FrequencyAxis();
    static chart::Axis LevelAxis();
    chart::PanelLayout Layout() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF m_plot;
    QColor m_grid;
    QColor m_line;
    std::vector<chart::Point> m_points;
};

}  // namespace dovrek::form
