#include "analysis/export_file.h"

#include <QFileDialog>
#include <memory>

#include "fileio/write_file.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"

namespace dovrek::analysis {

QString AskExportPath(QWidget* owner, const QString& suggested, const QString& suffix) {
    std::unique_ptr<QFileDialog> dialog =
        platform::MakeFileDialog(owner, platform::FileDialogKind::SaveAs, suggested);
    dialog->setDefaultSuffix(suffix);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return {};
    }
    return dialog->selectedFiles().front();
}

bool WriteExport(QWidget* owner, const QString& path, std::string_view bytes) {
    const fileio::WriteResult written = fileio::WriteFileAtomically(path.toStdString(), bytes);
    if (!written.ok) {
        platform::ShowMessage(
            owner, "Cannot save the file\n" + path.toStdString() + "\n" + written.reason);
    }
    return written.ok;
}

}  // namespace dovrek::analysis
