// The built-in pictures at every scale they are drawn at, so that screens scaled by two or
// three show them sharp instead of magnified. A picture "name.ext" may have "name@2x.ext"
// and "name@3x.ext" beside it, the same drawing with two and three times the pixels.
#pragma once

#include <QList>
#include <QPixmap>
#include <QString>

namespace dovrek::platform {

// "name@<scale>x.ext" for "name.ext"; the path itself for scale 1.
QString PicturePathAtScale(const QString& path, int scale);

// The 1x picture and its drawn scales up to the first that covers `upToRatio`, smallest
// first, each with its device pixel ratio set; empty when the 1x picture cannot be read.
QList<QPixmap> LoadPictureScales(const QString& path, qreal upToRatio);

// The drawn scale that suits `devicePixelRatio` (the smallest at least as large, else the
// largest), so it keeps its 1x size on screen; for a ratio between drawn scales (1.5) that
// drawing reduced to the screen's pixels. Null when the picture cannot be read.
QPixmap LoadPicture(const QString& path, qreal devicePixelRatio);

// A drawing reduced smoothly to `devicePixelRatio`, for a screen scaled by a fraction no
// drawing is made for: far sharper there than the 1x picture magnified. The drawing itself
// when it already has that ratio or a smaller one.
QPixmap ReducedToRatio(const QPixmap& drawing, qreal devicePixelRatio);

}  // namespace dovrek::platform
