// Menus built from menu resources. Every action carries its command number and the status
// bar prompt of that number; a command-state update reaches the action through
// ActionCommandState, which touches only what the update sets.
#pragma once

#include <QList>

#include "platform/command.h"
#include "resources/resource_types.h"

class QAction;
class QObject;
class QString;
class QMenu;
class QWidget;

namespace dovrek::platform {

// The pop-up menus of a menu bar resource, parented to `owner`.
QList<QMenu*> BuildMenus(const res::Menu& menu, QWidget* owner);

// An action for one command, with its prompt (the string with the command's number).
QAction* MakeCommandAction(int command, const QString& text, QObject* parent);

// The command number an action carries; 0 for separators and pop-ups.
int CommandOf(const QAction* action);

class ActionCommandState : public CommandState {
public:
    explicit ActionCommandState(QAction* action);
    void Enable(bool on) override;
    void SetCheck(bool on) override;

private:
    QAction* m_action;
};

}  // namespace dovrek::platform
