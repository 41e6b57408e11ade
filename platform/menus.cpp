#include "platform/menus.h"

#include <QAction>
#include <QMenu>

namespace dovrek::platform {

namespace {

constexpr const char* kCommandProperty = "dovrekCommand";

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void AddItems(QMenu* menu, std::span<const res::MenuItem> items) {
    for (const res::MenuItem& item : items) {
        if (item.flags & res::MF_SEPARATOR) {
            menu->addSeparator();
        } else if (item.flags & res::MF_POPUP) {
            AddItems(menu->addMenu(Text(item.text)), item.items);
        } else {
            QAction* action = MakeCommandAction(item.command, Text(item.text), menu);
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
        auto* popup = new QMenu(Text(item.text), owner);
        AddItems(popup, item.items);
        menus.append(popup);
    }
    return menus;
}

QAction* MakeCommandAction(int command, const QString& text, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setProperty(kCommandProperty, command);
    action->setStatusTip(Text(res::LoadString(command)));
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
    m_action->setCheckable(true);
    m_action->setChecked(on);
}

}  // namespace dovrek::platform
