/*
 * Routes a line edit's pastes through a number check, so that clipboard text enters as a number or
 * is refused with a message. The event filter catches the paste key, the middle button and the
 * context menu, and all three end in Paste(). Typed keys pass through untouched.
 */
#include "form/field_paste.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include "platform/message_box.h"

namespace dovrek::form {

// The edit is the QObject parent, so this filter is destroyed along with the field it serves.
FieldPaste::FieldPaste(QLineEdit* edit, PasteRule rule, std::function<DesignUnits()> units,
                       std::function<void()> edited)
    : QObject(edit),
      m_edit(edit),
      m_rule(rule),
      m_units(std::move(units)),
      m_edited(std::move(edited)) {
    edit->setContextMenuPolicy(Qt::DefaultContextMenu);
    edit->installEventFilter(this);
}

void FieldPaste::Paste(const QString& text) {
    if (!m_edit || m_edit->isReadOnly()) {
        return;
    }
    // The units are asked for at each paste, so a switch made after construction counts.
    const std::optional<std::string> number =
        PastedNumber(text.toStdString(), m_rule.kind, m_rule.measure, m_units());
    if (!number) {
        platform::ShowMessage(m_rule.refusal);
        m_edit->setFocus();
        return;
    }
    // insert() keeps undo working; whether it reports the edit itself differs between Qt
    // versions, so the edit is reported here only when it did not.
    const QString before = m_edit->text();
    bool reported = false;
    const QMetaObject::Connection seen =
        connect(m_edit, &QLineEdit::textEdited, this, [&reported] { reported = true; });
    // Replaces the selection if there is one, otherwise inserts at the cursor: pasting 12 over a
    // selected 5 leaves 12.
    m_edit->insert(QString::fromStdString(*number));
    // The lambda holds a reference to a local, so the connection must end before this call
    // returns.
    disconnect(seen);
    // Pasting 12 over a selected 12 changes nothing and is not reported here.
    if (!reported && m_edit->text() != before && m_edited) {
        m_edited();
    }
}

QMenu* FieldPaste::ContextMenu() {
    QMenu* menu = m_edit->createStandardContextMenu();
    // Qt names the action in some versions only; its words are the same in all.
    const QString pasteText = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste") ||
            action->text().startsWith(pasteText)) {
            // Without this the built-in paste would also run and insert the raw text.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this,
                    [this] { Paste(QGuiApplication::clipboard()->text()); });
        }
    }
    return menu;
}

bool FieldPaste::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_edit) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
                Paste(QGuiApplication::clipboard()->text());
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            // The X selection's middle-button paste takes the same rule.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
                Paste(QGuiApplication::clipboard()->text(QClipboard::Selection));
                return true;
            }
            break;
        case QEvent::ContextMenu: {
            // exec() runs its own event loop, in which the edit may be destroyed and take its
            // child menu along; the QPointer then turns null and the delete does nothing.
            QPointer<QMenu> menu = ContextMenu();
            menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            delete menu.data();
            return true;
        }
        default:
            break;
    }
    return false;
}

}  // namespace dovrek::form
