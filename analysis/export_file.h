// Where an export goes and how it is written: the program's own save dialog, then the careful
// writer, with "Cannot save the file" and the reason when the write fails.
#pragma once

#include <QString>
#include <string_view>

class QWidget;

namespace dovrek::analysis {

// The name the user picks, with the suffix added when none is typed; empty when cancelled.
QString AskExportPath(QWidget* owner, const QString& suggested, const QString& suffix);

// False, after telling the user why, when the file could not be written; the old file is
// then left as it was.
bool WriteExport(QWidget* owner, const QString& path, std::string_view bytes);

}  // namespace dovrek::analysis
