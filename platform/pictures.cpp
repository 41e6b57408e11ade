#include "platform/pictures.h"

#include <cmath>

namespace dovrek::platform {

namespace {
constexpr int kDrawnScales[] = {1, 2, 3};
}

QString PicturePathAtScale(const QString& path, int scale) {
    if (scale == 1) {
        return path;
    }
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString suffix = QStringLiteral("@%1x").arg(scale);
    if (dot <= slash) {
        return path + suffix;
    }
    return path.left(dot) + suffix + path.mid(dot);
}

QList<QPixmap> LoadPictureScales(const QString& path) {
    QList<QPixmap> scales;
    QSize base;
    for (int scale : kDrawnScales) {
        QPixmap pixmap(PicturePathAtScale(path, scale));
        if (scale == 1) {
            if (pixmap.isNull()) {
                return {};
            }
            base = pixmap.size();
        } else if (pixmap.isNull() || pixmap.size() != base * scale) {
            // A picture not drawn at this scale, or drawn to another shape, is left to Qt.
            continue;
        }
        pixmap.setDevicePixelRatio(scale);
        scales.append(pixmap);
    }
    return scales;
}

QPixmap LoadPicture(const QString& path, qreal devicePixelRatio) {
    const QList<QPixmap> scales = LoadPictureScales(path);
    for (const QPixmap& pixmap : scales) {
        if (pixmap.devicePixelRatio() >= devicePixelRatio) {
            return pixmap;
        }
    }
    return scales.isEmpty() ? QPixmap() : scales.back();
}

}  // namespace dovrek::platform
