// A form window's file: written whole through a new file and a rename, or not at all, and
// the rules that decide when a save asks for a name.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/back_doc.h"
#include "tests/support/files.h"

using dovrek::shell::CBackDoc;
using testfiles::ReadAll;
using testfiles::WriteAll;

class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    void aSaveReplacesTheFileWhole();
    void aFailedSaveLeavesTheFileAsItWas();
    void aSaveAsksForANameUnlessTheFileIsEmpty();
    void onlyPlainFilesOpen();
};

void DocumentTest::aSaveReplacesTheFileWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath("design.box");
    WriteAll(path, "old contents");
    CBackDoc doc;
    QVERIFY(doc.SaveTo(path));
    QCOMPARE(ReadAll(path), QByteArray());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"design.box"});
}

void DocumentTest::aFailedSaveLeavesTheFileAsItWas() {
    QTemporaryDir dir;
    WriteAll(dir.filePath("old.txt"), "old");
    QVERIFY(QDir().mkdir(dir.filePath("folder")));
    CBackDoc doc;
    QVERIFY(!doc.SaveTo(dir.filePath("old.txt/design.box")));
    QVERIFY(!doc.SaveTo(dir.filePath("folder")));
    QCOMPARE(ReadAll(dir.filePath("old.txt")), QByteArray("old"));
    QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.txt"});
}

void DocumentTest::aSaveAsksForANameUnlessTheFileIsEmpty() {
    QTemporaryDir dir;
    CBackDoc doc;
    QCOMPARE(doc.Title(), QString("Untitled"));
    QVERIFY(doc.SaveNeedsName());
    const QString path = dir.filePath("a.box");
    doc.SetPathName(path);
    QCOMPARE(doc.Title(), QString("a.box"));
    // Gone from disk: written again without asking.
    QVERIFY(!doc.SaveNeedsName());
    WriteAll(path, {});
    QVERIFY(!doc.SaveNeedsName());
    WriteAll(path, "data");
    QVERIFY(doc.SaveNeedsName());
    QFile::remove(path);
    QVERIFY(QDir().mkdir(path));
    QVERIFY(doc.SaveNeedsName());
}

void DocumentTest::onlyPlainFilesOpen() {
    QTemporaryDir dir;
    WriteAll(dir.filePath("a.box"), "anything");
    CBackDoc doc;
    QVERIFY(doc.Open(dir.filePath("a.box")));
    QVERIFY(!doc.Open(dir.path()));
    QVERIFY(!doc.Open(dir.filePath("missing.box")));
    QVERIFY(!doc.Open(QStringLiteral("/dev/null")));
}

QTEST_MAIN(DocumentTest)
#include "document_test.moc"
