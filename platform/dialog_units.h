// Dialog units: templates give places and sizes in quarters of the dialog font's average
// character width and eighths of its height, so a template keeps its proportions with any
// font. The old 8-point dialog face is mapped to a sans-serif face that Debian installs.
#pragma once

#include <QFont>
#include <QRect>

#include "platform/templates.h"

namespace dovrek::platform {

// The font a template asks for, as this machine can show it.
QFont DialogFont(const res::DialogTemplate& tpl);

class DialogUnits {
public:
    // Bases taken from the font's metrics: the average width of the Latin letters and the
    // font's height, in pixels. The width is kept unrounded: rounding it down would make
    // texts overflow boxes sized for the old face.
    explicit DialogUnits(const QFont& font);
    DialogUnits(double baseX, double baseY) : m_baseX(baseX), m_baseY(baseY) {}

    double baseX() const { return m_baseX; }
    double baseY() const { return m_baseY; }

    int ToPixelsX(int dlu) const;
    int ToPixelsY(int dlu) const;
    // Edges are converted one by one, so controls that touch in units touch in pixels.
    QRect ToPixels(int x, int y, int cx, int cy) const;

private:
    double m_baseX;
    double m_baseY;
};

}  // namespace dovrek::platform
