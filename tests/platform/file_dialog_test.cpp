// The file dialog lists a folder by names and metadata alone, and keeps nothing on disk.
#include <unistd.h>

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/file_dialog.h"
#include "tests/support/files.h"

using dovrek::platform::FileDialogKind;
using dovrek::platform::MakeFileDialog;

class FileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void typesGoByNameAlone();
    void aFolderThatBlocksReadersIsListed();
    void keepsNoStateOnDisk();
};

void FileDialogTest::typesGoByNameAlone() {
    QTemporaryDir dir;
    // A PDF by its first bytes but not by its name: only a reader of contents would say PDF.
    testfiles::WriteAll(dir.filePath("notes"), "%PDF-1.4\n");
    testfiles::WriteAll(dir.filePath("manual.pdf"), "plain words");
    QVERIFY(QDir().mkdir(dir.filePath("designs")));
    auto dialog = MakeFileDialog(nullptr, FileDialogKind::Open, {});
    QAbstractFileIconProvider* icons = dialog->iconProvider();
    QVERIFY(icons);
    const QString pdf = icons->type(QFileInfo(dir.filePath("manual.pdf")));
    QVERIFY2(pdf.contains("PDF"), qPrintable(pdf));
    QCOMPARE(icons->type(QFileInfo(dir.filePath("notes"))), QString("File"));
    QCOMPARE(icons->type(QFileInfo(dir.filePath("designs"))), QString("Folder"));
    QVERIFY(!icons->icon(QFileInfo(dir.filePath("notes"))).isNull());
}

// Reading /proc/kmsg as root takes the kernel's messages and then waits for more, for ever.
// Should the dialog read it again, the test's time limit ends it.
void FileDialogTest::aFolderThatBlocksReadersIsListed() {
    const QString kmsg = QStringLiteral("/proc/kmsg");
    if (::geteuid() != 0 || !QFileInfo::exists(kmsg)) {
        QSKIP("only root may open /proc/kmsg");
    }
    auto dialog = MakeFileDialog(nullptr, FileDialogKind::Open, {});
    dialog->setDirectory(QStringLiteral("/proc"));
    dialog->show();
    auto* model = dialog->findChild<QFileSystemModel*>();
    QVERIFY(model);
    QTRY_VERIFY(model->index(kmsg).isValid());
    const QModelIndex entry = model->index(kmsg);
    QTRY_COMPARE(model->data(entry.siblingAtColumn(2)).toString(), QString("File"));
    QVERIFY(!model->data(entry, Qt::DecorationRole).isNull());
    // Sorting by type asks every entry for its type.
    model->sort(2);
    QVERIFY(model->index(kmsg).isValid());
    dialog->close();
}

void FileDialogTest::keepsNoStateOnDisk() {
    QTemporaryDir config;
    QTemporaryDir browsed;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    for (const FileDialogKind kind : {FileDialogKind::Open, FileDialogKind::SaveAs}) {
        auto dialog = MakeFileDialog(nullptr, kind, {});
        dialog->setDirectory(browsed.path());
        dialog->show();
        dialog->close();
    }
    qputenv("XDG_CONFIG_HOME", saved);
    const QStringList left =
        QDir(config.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
}

QTEST_MAIN(FileDialogTest)
#include "file_dialog_test.moc"
