// Writing a document file: whole through a new file and a rename, or not at all.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/document.h"
#include "platform/document_app.h"
#include "platform/test_support.h"
#include "tests/framework/files.h"

using namespace dovrek;

using testfiles::ReadAll;

namespace {

class App : public platform::DocumentApp {
public:
    bool InitInstance() override { return true; }
};

// Writes its text, then reports whether the data could all be moved.
class TextDoc : public platform::Document {
public:
    QByteArray text;
    bool succeeds = true;
    bool Serialize(QIODevice& file, bool storing) override {
        if (storing) {
            file.write(text);
        }
        return succeeds;
    }
};

}  // namespace

class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    void writeIsWholeOrNothing_data();
    void writeIsWholeOrNothing();
};

void DocumentTest::writeIsWholeOrNothing_data() {
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("written") << true << QByteArray("new contents");
    QTest::newRow("failed half way") << false << QByteArray("old contents");
}

void DocumentTest::writeIsWholeOrNothing() {
    QFETCH(bool, succeeds);
    QFETCH(QByteArray, expected);
    App app;
    platform::MessageRecorder messages;
    QTemporaryDir dir;
    const QString path = dir.filePath("design.box");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    TextDoc doc;
    doc.text = "new contents";
    doc.succeeds = succeeds;
    QCOMPARE(doc.OnSaveDocument(path), succeeds);
    QCOMPARE(ReadAll(path), expected);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"design.box"});
    QCOMPARE(messages.Messages().size(), succeeds ? std::size_t(0) : std::size_t(1));
}

QTEST_MAIN(DocumentTest)
#include "document_test.moc"
