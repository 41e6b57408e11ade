#include "platform/pictures.h"

#include <QFile>
#include <QImageReader>
#include <iterator>

namespace dovrek::platform {

namespace {

constexpr int kDrawnScales[] = {2, 3};

// The drawing at `scale` when there is one of the right size for a 1x picture of `base`.
QPixmap DrawnAt(const QString& path, QSize base, int scale) {
    const QString scaled = PicturePathAtScale(path, scale);
    if (!QFile::exists(scaled) || QImageReader(scaled).size() != base * scale) {
        return {};
    }
    QPixmap pixmap(scaled);
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

}  // namespace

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

QList<QPixmap> LoadPictureScales(const QString& path, qreal upToRatio) {
    QPixmap one(path);
    if (one.isNull()) {
        return {};
    }
    QList<QPixmap> scales{one};
    // Larger drawings cost memory and start-up time; only those a screen can use are read.
    for (int scale : kDrawnScales) {
        if (scales.back().devicePixelRatio() >= upToRatio) {
            break;
        }
        if (QPixmap drawn = DrawnAt(path, one.size(), scale); !drawn.isNull()) {
            scales.append(drawn);
        }
    }
    return scales;
}

QPixmap LoadPicture(const QString& path, qreal devicePixelRatio) {
    if (devicePixelRatio > 1) {
        const QSize base = QImageReader(path).size();
        for (int scale : kDrawnScales) {
            const bool largest = scale == kDrawnScales[std::size(kDrawnScales) - 1];
            if (scale < devicePixelRatio && !largest) {
                continue;
            }
            if (QPixmap drawn = DrawnAt(path, base, scale); !drawn.isNull()) {
                return ReducedToRatio(drawn, devicePixelRatio);
            }
        }
    }
    return QPixmap(path);
}

QPixmap ReducedToRatio(const QPixmap& drawing, qreal devicePixelRatio) {
    if (drawing.devicePixelRatio() <= devicePixelRatio) {
        return drawing;
    }
    const QSizeF logical = drawing.deviceIndependentSize();
    const QSize pixels(qRound(logical.width() * devicePixelRatio),
                       qRound(logical.height() * devicePixelRatio));
    QPixmap reduced = drawing.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    reduced.setDevicePixelRatio(devicePixelRatio);
    return reduced;
}

}  // namespace dovrek::platform
