// The help viewer as a window: where it opens, the keys that close it, its colours.
#include <QApplication>
#include <QScreen>
#include <QTest>

#include "platform/help.h"
#include "platform/window.h"

using namespace dovrek::platform;

namespace {

std::vector<HelpTopic> Topics() {
    return {{"index", "Contents", "<p>Start here.</p>"}};
}

}  // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    // Owners across the screen, a small one and one larger than the screen: the viewer is
    // on the screen with room for a frame, over the owner's middle wherever that leaves it.
    void opensOnTheScreenOverItsOwner_data() {
        QTest::addColumn<QRect>("owner");
        QTest::newRow("middle") << QRect(150, 20, 500, 560);
        QTest::newRow("left edge") << QRect(0, 0, 200, 150);
        QTest::newRow("bottom right") << QRect(600, 450, 200, 150);
        QTest::newRow("larger than the screen") << QRect(-50, -50, 2000, 1500);
    }
    void opensOnTheScreenOverItsOwner() {
        QFETCH(QRect, owner);
        QWidget frame;
        frame.setGeometry(owner);
        HelpViewer help(Topics());
        help.PlaceOver(&frame);
        const QRect screen = frame.screen()->availableGeometry();
        // Unmapped, the window's position is its frame's, which it leaves room for.
        const QRect framed(help.pos(), help.size() + QSize(16, 40));
        QVERIFY2(screen.contains(framed), qPrintable(QString("%1,%2 %3x%4")
                                                         .arg(framed.x())
                                                         .arg(framed.y())
                                                         .arg(framed.width())
                                                         .arg(framed.height())));
        if (owner == QRect(150, 20, 500, 560)) {
            QCOMPARE(framed.center().x(), frame.frameGeometry().center().x());
        }
    }

    void escClosesIt() {
        auto* help = new HelpViewer(Topics());
        QPointer<HelpViewer> alive(help);
        help->show();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : help,
                        Qt::Key_Escape);
        QTRY_VERIFY(!alive);  // it deletes itself on close
    }

    void itWearsTheDialogGrey() {
        SetDialogColors(QColor(192, 192, 192), Qt::black);
        HelpViewer help(Topics());
        QCOMPARE(help.palette().color(QPalette::Window), QColor(192, 192, 192));
    }
};

QTEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
