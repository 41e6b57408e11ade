// Menus built from menu resources over actions that the frame owns, one per command: the
// same action stands in both menu bars, on the toolbar and behind the keys, so its enabled
// and checked state is set in one place.
#pragma once

#include <QList>
#include <functional>

#include "platform/templates.h"

class QAction;
class QObject;
class QString;
class QMenu;
class QWidget;

namespace dovrek::platform {

// The action of one command for a menu item with that text; nullptr leaves the item out.
using ActionFor = std::function<QAction*(int command, const QString& text)>;

// The pop-up menus of a menu bar resource, parented to `owner`. An item loaded checked
// makes its action checkable and checked.
QList<QMenu*> BuildMenus(const res::Menu& menu, QWidget* owner, const ActionFor& actionFor);

// An action for one command, carrying its number and its prompt (the string with the
// command's number) as status tip.
QAction* MakeCommandAction(int command, const QString& text, QObject* parent);

// The command number an action carries; 0 for separators, pop-ups and other actions.
int CommandOf(const QAction* action);

// The program's look of menus, for the whole application: grey items still highlight, so
// their prompts show in the status bar, and a checkable item shows a check mark while it is
// checked and nothing otherwise (no empty box, no radio dot).
void InstallMenuStyle();

}  // namespace dovrek::platform
