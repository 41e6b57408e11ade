#include "platform/menus.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "platform/resource_text.h"

namespace dovrek::platform {

namespace {

constexpr const char* kCommandProperty = "dovrekCommand";

void AddItems(QMenu* menu, std::span<const res::MenuItem> items, const ActionFor& actionFor) {
    for (const res::MenuItem& item : items) {
        if (item.flags & res::MF_SEPARATOR) {
            menu->addSeparator();
        } else if (item.flags & res::MF_POPUP) {
            AddItems(menu->addMenu(ToQString(item.text)), item.items, actionFor);
        } else if (QAction* action = actionFor(item.command, ToQString(item.text))) {
            if (item.flags & res::MF_CHECKED) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            menu->addAction(action);
        }
    }
}

class MenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            element == CE_MenuItem && item) {
            const QStyleOptionMenuItem plain = Plain(*item);
            QProxyStyle::drawControl(element, &plain, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            type == CT_MenuItem && item) {
            const QStyleOptionMenuItem plain = Plain(*item);
            return QProxyStyle::sizeFromContents(type, &plain, size, widget);
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

private:
    // Menus show no pictures (the toolbar's actions carry theirs), and a check mark only
    // on a checked item.
    static QStyleOptionMenuItem Plain(const QStyleOptionMenuItem& item) {
        QStyleOptionMenuItem plain(item);
        plain.icon = QIcon();
        plain.maxIconWidth = 0;
        if (plain.checkType != QStyleOptionMenuItem::NotCheckable) {
            plain.checkType = plain.checked ? QStyleOptionMenuItem::NonExclusive
                                            : QStyleOptionMenuItem::NotCheckable;
        }
        return plain;
    }
};

}  // namespace

QList<QMenu*> BuildMenus(const res::Menu& menu, QWidget* owner, const ActionFor& actionFor) {
    QList<QMenu*> menus;
    for (const res::MenuItem& item : menu.items) {
        auto* popup = new QMenu(ToQString(item.text), owner);
        AddItems(popup, item.items, actionFor);
        menus.append(popup);
    }
    return menus;
}

QAction* MakeCommandAction(int command, const QString& text, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setProperty(kCommandProperty, command);
    action->setStatusTip(String(command));
    return action;
}

int CommandOf(const QAction* action) {
    return action ? action->property(kCommandProperty).toInt() : 0;
}

void InstallMenuStyle() {
    QApplication::setStyle(new MenuStyle);
}

}  // namespace dovrek::platform
