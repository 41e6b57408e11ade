// The help viewer shows what its file holds and loads nothing from anywhere else: a topic
// that names a device, a file or another scheme gets nothing, and the viewer never waits.
#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "platform/help.h"
#include "tests/support/files.h"

using dovrek::platform::HelpTopic;
using dovrek::platform::HelpViewer;

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void onlyTheFilesOwnPicturesLoad_data();
    void onlyTheFilesOwnPicturesLoad();
};

namespace {

QByteArray Png() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

}  // namespace

void HelpTest::onlyTheFilesOwnPicturesLoad_data() {
    QTest::addColumn<QString>("source");  // %1: a folder holding picture.png
    QTest::addColumn<bool>("loads");
    QTest::newRow("written into the file")
        << "data:image/png;base64," + QString::fromLatin1(Png().toBase64()) << true;
    QTest::newRow("a device that never ends") << "/dev/zero" << false;
    QTest::newRow("an absolute path") << "%1/picture.png" << false;
    QTest::newRow("a file URL") << "file://%1/picture.png" << false;
    QTest::newRow("a relative path") << "picture.png" << false;
    QTest::newRow("the program's resources") << "qrc:/icons/dovrek.png" << false;
    QTest::newRow("the network") << "http://127.0.0.1:9/picture.png" << false;
}

void HelpTest::onlyTheFilesOwnPicturesLoad() {
    QFETCH(QString, source);
    QFETCH(bool, loads);
    QTemporaryDir dir;
    testfiles::WriteAll(dir.filePath("picture.png"), Png());
    const QString src = source.contains(QLatin1String("%1")) ? source.arg(dir.path()) : source;
    const QString html = "<p>Box</p><img src=\"" + src.toHtmlEscaped() +
                         "\"><link rel=\"stylesheet\" href=\"" + dir.filePath("picture.png") +
                         "\">";
    // A relative name would be looked for beside the current folder.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    HelpViewer viewer({HelpTopic{"index", "Contents", html}});
    viewer.ShowTopic("index");
    viewer.show();
    auto* browser = viewer.findChild<QTextBrowser*>();
    QVERIFY(browser);
    QCoreApplication::processEvents();
    const QVariant image = browser->document()->resource(QTextDocument::ImageResource, QUrl(src));
    const QVariant style = browser->document()->resource(
        QTextDocument::StyleSheetResource, QUrl::fromLocalFile(dir.filePath("picture.png")));
    QDir::setCurrent(cwd);
    // The picture is 3 by 2; whatever stands in for a refused one is not.
    QCOMPARE(image.value<QImage>().size() == QSize(3, 2), loads);
    QVERIFY(style.toByteArray().isEmpty());
}

QTEST_MAIN(HelpTest)
#include "help_test.moc"
