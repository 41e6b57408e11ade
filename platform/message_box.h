// The program's one message box: modal, an OK button, the exclamation icon and the
// application title as caption; "\n" in the text breaks the line. Without an owner it
// belongs to the window a dialog opened now would belong to. A message hook
// (hooks.h) may take it instead.
#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace dovrek::platform {

// Answers IDOK.
int ShowMessage(QWidget* owner, std::string_view text);
int ShowMessage(std::string_view text);

// The workbench's question before a changed design is closed: Save, Discard and Cancel
// buttons, the question icon, the application title as caption. A message hook (hooks.h) may
// take and answer it instead.
enum class SaveChoice : int { Save, Discard, Cancel };
SaveChoice AskToSave(QWidget* owner, std::string_view text);

// The application title: string 57344, or the program's name while there is none.
std::string AppTitle();

}  // namespace dovrek::platform
