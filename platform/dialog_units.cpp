#include "platform/dialog_units.h"
#include "platform/resource_text.h"

#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace dovrek::platform {

namespace {

// Rounds to nearest, halves away from zero.
int Scale(int value, double base, int denominator) {
    return static_cast<int>(std::lround(value * base / denominator));
}

}  // namespace

QFont DialogFont(const res::DialogTemplate& tpl) {
    QFont font;
    const QString name = ToQString(tpl.fontName);
    if (name.isEmpty() || name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
        // Liberation Sans at the same point size comes closest in width and height.
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        font.setStyleHint(QFont::SansSerif);
    } else {
        font.setFamilies({name});
    }
    font.setPointSize(tpl.pointSize > 0 ? tpl.pointSize : 8);
    return font;
}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetricsF metrics(font);
    const qreal letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    m_baseX = std::max<qreal>(1.0, letters / 52);
    m_baseY = std::max<qreal>(1.0, std::ceil(metrics.height()));
}

int DialogUnits::ToPixelsX(int dlu) const {
    return Scale(dlu, m_baseX, 4);
}

int DialogUnits::ToPixelsY(int dlu) const {
    return Scale(dlu, m_baseY, 8);
}

QRect DialogUnits::ToPixels(int x, int y, int cx, int cy) const {
    const int left = ToPixelsX(x);
    const int top = ToPixelsY(y);
    return QRect(left, top, ToPixelsX(x + cx) - left, ToPixelsY(y + cy) - top);
}

}  // namespace dovrek::platform
