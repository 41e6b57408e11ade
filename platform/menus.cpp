#include "platform/menus.h"

#include <QAction>
#include <QMenu>

#include "platform/resource_text.h"

namespace dovrek::platform {

namespace {

constexpr const char* kCommandProperty = "dovrekCommand";

void AddItems(QMenu* menu, std::span<const res::MenuItem> items) {
    for (const res::MenuItem& item : items) {
        if (item.flags & res::MF_SEPARATOR) {
            menu->addSeparator();
        } else if (item.flags & res::MF_POPUP) {
            AddItems(menu->addMenu(ToQString(item.text)), item.items);
        } else {
            QAction* action = MakeCommandAction(item.command, ToQString(item.text), menu);
            if (item.flags & res::MF_CHECKED) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            menu->addAction(action);
        }
    }
}

}  // namespace

QList<QMenu*> BuildMenus(const res::Menu& menu, QWidget* owner) {
    QList<QMenu*> menus;
    for (const res::MenuItem& item : menu.items) {
        auto* popup = new QMenu(ToQString(item.text), owner);
        AddItems(popup, item.items);
        menus.append(popup);
    }
    return menus;
}

QAction* MakeCommandAction(int command, const QString& text, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setProperty(kCommandProperty, command);
    action->setStatusTip(ToQString(res::LoadString(command)));
    return action;
}

int CommandOf(const QAction* action) {
    return action ? action->property(kCommandProperty).toInt() : 0;
}

ActionCommandState::ActionCommandState(QAction* action)
    : CommandState(CommandOf(action)), m_action(action) {}

void ActionCommandState::Enable(bool on) {
    CommandState::Enable(on);
    m_action->setEnabled(on);
}

void ActionCommandState::SetCheck(bool on) {
    CommandState::SetCheck(on);
    // Unchecked items show nothing, not an empty box: one mark among its neighbours.
    m_action->setCheckable(true);
    m_action->setChecked(on);
    m_action->setCheckable(on);
}

}  // namespace dovrek::platform
