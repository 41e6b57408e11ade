// The built-in pictures on a screen scaled by two: each scale drawn for it is handed to Qt
// with its device pixel ratio, so nothing is magnified from the 1x picture.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "platform/control_bars.h"
#include "platform/dialog.h"
#include "platform/menus.h"
#include "platform/pictures.h"
#include "resources/ids.h"
#include "resources/resource_types.h"
#include "tests/support/window_seams.h"

using namespace dovrek;
using namespace dovrek::platform;

namespace {

QString Path(std::string_view path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

// The 1x picture magnified pixel for pixel: what a screen scaled by `scale` would show
// without a drawing of its own.
QImage Magnified(const QImage& image, int scale) {
    return image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

QImage Opaque(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void pathAtScale_data();
    void pathAtScale();
    void drawnScaleForRatio_data();
    void drawnScaleForRatio();
    void scalesReadUpToTheRatio_data();
    void scalesReadUpToTheRatio();
    void toolbarImagesAtTheScreensScale();
    void aboutIconDrawnForTheScreen();
};

void PicturesTest::pathAtScale_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one") << ":/dovrek/icon_2.png" << 1 << ":/dovrek/icon_2.png";
    QTest::newRow("two") << ":/dovrek/icon_2.png" << 2 << ":/dovrek/icon_2@2x.png";
    QTest::newRow("three") << ":/dovrek/toolbar_2.bmp" << 3 << ":/dovrek/toolbar_2@3x.bmp";
    QTest::newRow("dot in a folder") << "/a.b/picture" << 2 << "/a.b/picture@2x";
}

void PicturesTest::pathAtScale() {
    QFETCH(QString, path);
    QFETCH(int, scale);
    QFETCH(QString, expected);
    QCOMPARE(PicturePathAtScale(path, scale), expected);
}

void PicturesTest::drawnScaleForRatio_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QSize>("logicalSize");
    const QString logo = Path(res::BitmapPath(res::IDB_LOGO));
    const QString page = Path(res::IconPath(res::IDR_BACKTYPE));
    QTest::newRow("logo 1") << logo << 1.0 << 1.0 << QSize(298, 79);
    QTest::newRow("logo 1.5") << logo << 1.5 << 1.5 << QSize(298, 79);
    QTest::newRow("logo 2") << logo << 2.0 << 2.0 << QSize(298, 79);
    QTest::newRow("logo 2.25") << logo << 2.25 << 2.25 << QSize(298, 79);
    QTest::newRow("logo 4") << logo << 4.0 << 3.0 << QSize(298, 79);
    // Drawn at 1x only: that one is given, for Qt to scale.
    QTest::newRow("page 2") << page << 2.0 << 1.0 << QSize(32, 32);
}

void PicturesTest::drawnScaleForRatio() {
    QFETCH(QString, path);
    QFETCH(qreal, ratio);
    QFETCH(qreal, scale);
    QFETCH(QSize, logicalSize);
    const QPixmap pixmap = LoadPicture(path, ratio);
    QCOMPARE(pixmap.devicePixelRatio(), scale);
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), logicalSize);
    QVERIFY(LoadPicture(QStringLiteral(":/dovrek/none.png"), ratio).isNull());
}

void PicturesTest::scalesReadUpToTheRatio_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QList<qreal>>("scales");
    const QString strip = Path(res::BitmapPath(res::IDR_MAINFRAME));
    const QString page = Path(res::IconPath(res::IDR_BACKTYPE));
    QTest::newRow("strip 1") << strip << 1.0 << QList<qreal>{1};
    QTest::newRow("strip 1.5") << strip << 1.5 << QList<qreal>{1, 2};
    QTest::newRow("strip 2") << strip << 2.0 << QList<qreal>{1, 2};
    QTest::newRow("strip 2.5") << strip << 2.5 << QList<qreal>{1, 2, 3};
    QTest::newRow("strip 4") << strip << 4.0 << QList<qreal>{1, 2, 3};
    QTest::newRow("page 3") << page << 3.0 << QList<qreal>{1};
    QTest::newRow("missing") << QString(":/dovrek/none.png") << 2.0 << QList<qreal>{};
}

void PicturesTest::scalesReadUpToTheRatio() {
    QFETCH(QString, path);
    QFETCH(qreal, ratio);
    QFETCH(QList<qreal>, scales);
    QList<qreal> got;
    for (const QPixmap& pixmap : LoadPictureScales(path, ratio)) {
        got.append(pixmap.devicePixelRatio());
        QCOMPARE(pixmap.deviceIndependentSize(), LoadPictureScales(path, 1).front().size());
    }
    QCOMPARE(got, scales);
}

void PicturesTest::toolbarImagesAtTheScreensScale() {
    CommandToolBar bar(res::IDW_TOOLBAR, nullptr);
    const QString strip = Path(res::BitmapPath(res::IDR_MAINFRAME));
    QVERIFY(bar.LoadBitmap(strip));
    const int commands[] = {res::ID_ENCLOSURE_DIMENSIONS,
                            res::ID_ENCLOSURE_CONVERSION,
                            kSeparator,
                            res::ID_FILE_PRINT,
                            res::ID_APP_ABOUT,
                            res::ID_CONTEXT_HELP};
    QVERIFY(bar.SetButtons(
        commands, [&bar](int command) { return MakeCommandAction(command, QString(), &bar); }));
    QCOMPARE(bar.iconSize(), QSize(16, 15));
    const QImage one(strip);
    int place = 0;
    // Run on a screen scaled by two, each button shows its own 2x drawing; by 1.5, a picture
    // of the screen's own pixels (not the 1x one, which the painter would magnify).
    const qreal ratio = qApp->devicePixelRatio();
    const QSize screenPixels(qRound(16 * ratio), qRound(15 * ratio));
    constexpr int scale = 2;
    const QImage twice =
        QImage(PicturePathAtScale(strip, scale)).convertToFormat(QImage::Format_ARGB32);
    for (int command : commands) {
        if (command == kSeparator) {
            continue;
        }
        const QAction* action = bar.ActionFor(command);
        QVERIFY(action);
        const int index = place++;
        const QPixmap shown = action->icon().pixmap(QSize(16, 15), ratio);
        QCOMPARE(shown.devicePixelRatio(), ratio);
        QCOMPARE(shown.size(), screenPixels);
        if (ratio != scale) {
            continue;
        }
        const QImage tile1x = one.copy(index * 16, 0, 16, 15);
        const QImage drawn = twice.copy(index * 16 * scale, 0, 16 * scale, 15 * scale);
        // Its own drawing, with the grey ground left out, and not the 1x one magnified.
        const QImage image = Opaque(shown);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool ground = drawn.pixel(x, y) == qRgb(192, 192, 192);
                QCOMPARE(qAlpha(image.pixel(x, y)), ground ? 0 : 255);
                if (!ground) {
                    QCOMPARE(image.pixel(x, y), drawn.pixel(x, y));
                }
            }
        }
        QVERIFY(drawn != Magnified(tile1x, scale).convertToFormat(QImage::Format_ARGB32));
    }
}

void PicturesTest::aboutIconDrawnForTheScreen() {
    const qreal ratio = qApp->devicePixelRatio();
    ModalInterceptor modals;
    QSize pixels;
    QSize onScreen;
    QSize place;
    modals.Expect([&](Dialog& about) {
        for (const QLabel* label : about.findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) {
                pixels = label->pixmap().size();
                onScreen = label->pixmap().deviceIndependentSize().toSize();
                place = label->size();
            }
        }
        about.EndDialog(res::IDOK);
    });
    Dialog about(res::IDD_ABOUTBOX);
    about.DoModal();
    QCOMPARE(pixels, QSize(qRound(32 * ratio), qRound(32 * ratio)));
    QCOMPARE(onScreen, QSize(32, 32));
    QCOMPARE(place, QSize(32, 32));
}

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
