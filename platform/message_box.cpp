#include "platform/message_box.h"

#include <QMessageBox>
#include <QPushButton>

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

SaveChoice AskToSave(QWidget* owner, std::string_view text) {
    if (!owner) {
        owner = Dialog::FindOwner();
    }
    const std::string caption = AppTitle();
    if (MessageHook* messages = CurrentHooks().messages) {
        return static_cast<SaveChoice>(messages->AskToSave(owner, text, caption));
    }
    QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), ToQString(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, owner);
    // Mnemonics, so that each answer is one key away.
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setTextFormat(Qt::PlainText);
    ApplyDialogColors(&box);
    switch (box.exec()) {
        case QMessageBox::Save:
            return SaveChoice::Save;
        case QMessageBox::Discard:
            return SaveChoice::Discard;
        default:
            return SaveChoice::Cancel;
    }
}

int ShowMessage(std::string_view text) {
    return ShowMessage(nullptr, text);
}

}  // namespace dovrek::platform
