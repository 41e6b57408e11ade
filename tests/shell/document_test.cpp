// A form window's file: the design written whole through a new file and a rename, or not at
// all; what opening any file gives; and the rules that decide when a save asks for a name.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "designio/design_file.h"
#include "shell/back_doc.h"
#include "tests/support/commit_failure.h"
#include "tests/support/files.h"

using dovrek::DesignForm;
using dovrek::EnclosureType;
using dovrek::shell::CBackDoc;
using dovrek::shell::OpenedFile;
using testfiles::ReadAll;
using testfiles::WriteAll;

Q_DECLARE_METATYPE(testfiles::CommitFailureKind)

namespace {

DesignForm Sealed() {
    DesignForm d;
    d.m_strVas = "2.0";
    d.m_strQtc = "0.707";
    return d;
}

QByteArray Saved(const DesignForm& d) {
    return QByteArray::fromStdString(dovrek::designio::DesignFileText(d));
}

// True when this process may create files in a folder without write permission (root).
bool WritesIgnorePermissions(const QString& folder) {
    QFile probe(folder + "/probe");
    const bool wrote = probe.open(QIODevice::WriteOnly);
    probe.remove();
    return wrote;
}

}  // namespace

class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    void aSaveReplacesTheFileWhole();
    void aFailedSaveLeavesTheFileAsItWas_data();
    void aFailedSaveLeavesTheFileAsItWas();
    void aFailedCommitKeepsTheOldDesignAndSaysWhy_data();
    void aFailedCommitKeepsTheOldDesignAndSaysWhy();
    void aSaveAsksForANameUnlessTheFileIsADesignOrEmpty();
    void openingSaysWhatTheFileGives_data();
    void openingSaysWhatTheFileGives();
};

void DocumentTest::aSaveReplacesTheFileWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath("design.box");
    WriteAll(path,
             "old contents, longer than the design that replaces them" + QByteArray(4096, 'x'));
    QVERIFY(CBackDoc::SaveTo(path, Sealed()));
    QCOMPARE(ReadAll(path), Saved(Sealed()));
    QVERIFY(ReadAll(path).endsWith("}\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"design.box"});
}

void DocumentTest::aFailedSaveLeavesTheFileAsItWas_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("folder is a file") << QString("old.txt/design.box") << false;
    QTest::newRow("name is a folder") << QString("folder") << false;
    QTest::newRow("read-only folder") << QString("locked/old.box") << true;
}

void DocumentTest::aFailedSaveLeavesTheFileAsItWas() {
    QFETCH(QString, target);
    QFETCH(bool, readOnlyFolder);
    QTemporaryDir dir;
    WriteAll(dir.filePath("old.txt"), "old");
    QVERIFY(QDir().mkdir(dir.filePath("folder")));
    QVERIFY(QDir().mkdir(dir.filePath("locked")));
    WriteAll(dir.filePath("locked/old.box"), Saved(DesignForm{}));
    const QString locked = dir.filePath("locked");
    QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    const auto unlock = qScopeGuard([&] {
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (readOnlyFolder && WritesIgnorePermissions(locked)) {
        QSKIP("this process writes into read-only folders");
    }

    QVERIFY(!CBackDoc::SaveTo(dir.filePath(target), Sealed()));
    QCOMPARE(ReadAll(dir.filePath("old.txt")), QByteArray("old"));
    QCOMPARE(ReadAll(dir.filePath("locked/old.box")), Saved(DesignForm{}));
    QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"old.txt"});
    QCOMPARE(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList{"old.box"});
}

void DocumentTest::aFailedCommitKeepsTheOldDesignAndSaysWhy_data() {
    QTest::addColumn<testfiles::CommitFailureKind>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full") << testfiles::CommitFailureKind::DiskFull
                               << QString("No space left on device.");
    QTest::newRow("sync fails") << testfiles::CommitFailureKind::Fsync
                                << QString("Input/output error.");
    QTest::newRow("rename fails") << testfiles::CommitFailureKind::Rename
                                  << QString("Input/output error.");
}

void DocumentTest::aFailedCommitKeepsTheOldDesignAndSaysWhy() {
    QFETCH(testfiles::CommitFailureKind, kind);
    QFETCH(QString, reason);
    QTemporaryDir scratch;
    testfiles::CommitFailure failure(kind, scratch.path().toStdString());
    const QString folder = QString::fromStdString(failure.Folder());
    const QString path = folder + "/design.box";
    QVERIFY(CBackDoc::SaveTo(path, Sealed()));
    DesignForm vented = Sealed();
    vented.m_nEnclosureType = EnclosureType::Vented;
    QVERIFY(failure.Arm());
    QString why;
    QVERIFY(!CBackDoc::SaveTo(path, vented, &why));
    QCOMPARE(why, reason);
    QCOMPARE(ReadAll(path), Saved(Sealed()));
    const QStringList left = QDir(folder).entryList({"*.dovrek-*"}, QDir::Files | QDir::Hidden);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
}

void DocumentTest::aSaveAsksForANameUnlessTheFileIsADesignOrEmpty() {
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
    WriteAll(path, Saved(Sealed()));
    QVERIFY(!doc.SaveNeedsName());
    // Replaced by something else, or a design cut short: the user is asked.
    WriteAll(path, "data");
    QVERIFY(doc.SaveNeedsName());
    WriteAll(path, Saved(Sealed()).left(40));
    QVERIFY(doc.SaveNeedsName());
    QFile::remove(path);
    QVERIFY(QDir().mkdir(path));
    QVERIFY(doc.SaveNeedsName());
}

void DocumentTest::openingSaysWhatTheFileGives_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");  // null: the name is made by the test itself
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("design");
    QTest::addColumn<QString>("why");
    const QString notADesign = "It is not a Dovrek design.";
    QTest::newRow("a design") << "a.box" << Saved(Sealed()) << true << true << QString();
    QTest::newRow("empty, as saved before")
        << "a.box" << QByteArray("") << true << false << QString();
    QTest::newRow("other JSON") << "a.json" << QByteArray(R"({"door": "left"})") << false << false
                                << notADesign;
    QTest::newRow("text") << "notes.txt" << QByteArray("measurements\n") << false << false
                          << notADesign;
    QTest::newRow("binary") << "logo.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << false
                            << false << notADesign;
    QTest::newRow("too large") << "big.box" << QByteArray((1 << 20) + 1, '{') << false << false
                               << QString::fromUtf8(dovrek::designio::kTooLargeForADesign);
    QTest::newRow("a folder") << "folder" << QByteArray() << false << false
                              << "It is not a plain file.";
    QTest::newRow("a device") << "/dev/null" << QByteArray() << false << false
                              << "It is not a plain file.";
    QTest::newRow("missing") << "missing.box" << QByteArray() << false << false
                             << "It does not exist.";
}

void DocumentTest::openingSaysWhatTheFileGives() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opened);
    QFETCH(bool, design);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = name.startsWith('/') ? name : dir.filePath(name);
    if (!bytes.isNull()) {
        WriteAll(path, bytes);
    } else if (name == "folder") {
        QVERIFY(QDir().mkdir(path));
    }
    const OpenedFile file = CBackDoc::Open(path);
    QCOMPARE(file.opened, opened);
    QCOMPARE(file.design.has_value(), design);
    if (design) {
        QVERIFY(*file.design == Sealed());
    }
    QCOMPARE(file.why, why);
}

QTEST_MAIN(DocumentTest)
#include "document_test.moc"
