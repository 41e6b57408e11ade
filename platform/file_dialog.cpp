#include "platform/file_dialog.h"

#include <QFileDialog>
#include <QFileSystemModel>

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

}  // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, FileDialogKind kind,
                                            const QString& suggested) {
    const bool save = kind == FileDialogKind::SaveAs;
    auto dialog = std::make_unique<QFileDialog>(
        owner, String(save ? res::IDS_FILE_SAVE_AS_TITLE : res::IDS_FILE_OPEN_TITLE));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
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
