#include "platform/file_dialog.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QSettings>

#include "platform/resource_text.h"
#include "platform/standard_ids.h"
#include "platform/window.h"

namespace dovrek::platform {

namespace {

// The filter reads "(*.*)", which as a pattern would hide names without a dot; every file is
// meant, so the dialog's model is told to match everything whenever the filter is applied.
void ListEveryFile(QFileDialog* dialog) {
    for (auto* model : dialog->findChildren<QFileSystemModel*>()) {
        model->setNameFilters({QStringLiteral("*")});
    }
}

// Qt's own provider sniffs a file's first bytes for its type, and a read of some files
// (/proc/kmsg, a FIFO) never returns: names and metadata are all that is used here.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot()) {
            return icon(Drive);
        }
        return icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isRoot()) {
            return QStringLiteral("Drive");
        }
        if (info.isDir()) {
            return QStringLiteral("Folder");
        }
        const QList<QMimeType> byName = m_mimeTypes.mimeTypesForFileName(info.fileName());
        return byName.isEmpty() || byName.constFirst().comment().isEmpty()
                   ? QStringLiteral("File")
                   : byName.constFirst().comment();
    }

private:
    QMimeDatabase m_mimeTypes;
};

// Qt's dialog keeps the folders it visited in a settings file of its own; the program keeps
// nothing but its profile, so that file is sent where it can be neither read nor written.
void KeepNoDialogState() {
    static const bool sent = [] {
        for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
        }
        return true;
    }();
    Q_UNUSED(sent);
}

}  // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, FileDialogKind kind,
                                            const QString& suggested) {
    static NameOnlyIconProvider icons;
    KeepNoDialogState();
    const bool save = kind == FileDialogKind::SaveAs;
    auto dialog = std::make_unique<QFileDialog>(
        owner, String(save ? res::IDS_FILE_SAVE_AS_TITLE : res::IDS_FILE_OPEN_TITLE));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setIconProvider(&icons);
    ApplyDialogColors(dialog.get());
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilter(String(res::IDS_ALL_FILES_FILTER));
    ListEveryFile(dialog.get());
    QFileDialog* raw = dialog.get();
    QObject::connect(raw, &QFileDialog::filterSelected, raw, [raw] { ListEveryFile(raw); });
    if (!suggested.isEmpty()) {
        dialog->selectFile(suggested);
    }
    return dialog;
}

}  // namespace dovrek::platform
