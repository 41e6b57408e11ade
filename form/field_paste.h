// The workbench's edit fields: cut, copy, paste and undo by key and by context menu, where a
// paste goes through the paste rule (engine/paste.h) instead of inserting the clipboard as it
// is. A refused paste leaves the field as it was and shows the field's own message.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <string>

#include "engine/paste.h"

class QLineEdit;
class QMenu;

namespace dovrek::form {

struct PasteRule {
    NumberKind kind;
    FieldMeasure measure;
    std::string_view refusal;  // the field's message
};

class FieldPaste : public QObject {
    Q_OBJECT
public:
    // `units` says what the field shows now; `edited` runs after a paste changed the text,
    // as the user's typing would.
    FieldPaste(QLineEdit* edit, PasteRule rule, std::function<DesignUnits()> units,
               std::function<void()> edited);

    // Pastes `text` by the rule, as Ctrl+V would with it on the clipboard.
    void Paste(const QString& text);
    // The field's context menu, its Paste taken by the rule; the caller owns it.
    QMenu* ContextMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> m_edit;
    PasteRule m_rule;
    std::function<DesignUnits()> m_units;
    std::function<void()> m_edited;
};

}  // namespace dovrek::form
