// The response chart painted with QPainter from the layout that chart/ computes and that the
// SVG renderer writes: the same lines, colours, dashes and markers, as vectors, so that the
// window, its PNG and the printed sheet are sharp at any scale.
#pragma once

#include <QRectF>

#include "chart/chart.h"

class QPainter;

namespace dovrek::analysis {

// Paints the layout into target, scaled to its width (the layout's aspect kept, top-aligned).
// Panels wholly outside exposed (in the painter's coordinates, when not null) are skipped:
// a window shows a few of them at a time.
void PaintChart(QPainter& painter, const chart::ChartLayout& layout, const QRectF& target,
                const QRectF& exposed = {});

// On raster devices each label's text is laid out once and kept, by its text and face (a few
// thousand at most); this drops them all, as at start-up.
void ForgetLaidOutLabels();

// The layout's own size scaled to a width.
double ChartHeightFor(const chart::ChartLayout& layout, double width);

}  // namespace dovrek::analysis
