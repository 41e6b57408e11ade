#include "platform/message_box.h"

#include <QMessageBox>

#include "platform/dialog.h"
#include "platform/hooks.h"
#include "platform/resource_text.h"
#include "platform/standard_ids.h"
#include "platform/window.h"

namespace dovrek::platform {

std::string AppTitle() {
    const std::string_view title = LoadString(res::IDS_APP_TITLE);
    return title.empty() ? std::string("Dovrek Windows Application") : std::string(title);
}

int ShowMessage(QWidget* owner, std::string_view text) {
    if (!owner) {
        owner = Dialog::FindOwner();
    }
    const std::string caption = AppTitle();
    if (MessageHook* messages = CurrentHooks().messages) {
        messages->Show(owner, text, caption);
        return res::IDOK;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption), ToQString(text),
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    ApplyDialogColors(&box);
    box.exec();
    return res::IDOK;
}

int ShowMessage(std::string_view text) {
    return ShowMessage(nullptr, text);
}

}  // namespace dovrek::platform
