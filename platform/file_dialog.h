// The file dialog of the open and save keys: our own (never the desktop's), titled
// "File Open" or "File Save As", with the single filter "All Files (*.*)" that lists every
// file, names without a dot too. The save dialog asks before it replaces a file.
#pragma once

#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

namespace dovrek::platform {

enum class FileDialogKind { Open, SaveAs };

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, FileDialogKind kind,
                                            const QString& suggested);

}  // namespace dovrek::platform
