#include "platform/application.h"

#include <QMainWindow>
#include <QPointer>
#include <QWidget>
#include <cstdint>

namespace dovrek::platform {

namespace {

QPointer<QWidget> g_mainWindow;
CommandSink g_sink;

std::int16_t Short(int value) {
    return static_cast<std::int16_t>(value);
}

}  // namespace

QWidget* MainWindow() {
    return g_mainWindow;
}

void SetMainWindow(QWidget* window) {
    g_mainWindow = window;
}

void SetCommandSink(CommandSink sink) {
    g_sink = std::move(sink);
}

bool SendToCommandSink(int id) {
    return g_sink && g_sink(id);
}

QPoint CenteredTopLeft(int windowWidth, int windowHeight, int clientWidth, int clientHeight,
                       QPoint clientOriginOnScreen) {
    const std::int16_t x = Short(Short(clientWidth) / 2 + Short(clientOriginOnScreen.x()));
    const std::int16_t y = Short(Short(clientHeight) / 2 + Short(clientOriginOnScreen.y()));
    return {Short(x - Short(windowWidth) / 2), Short(y - Short(windowHeight) / 2)};
}

void CenterOnOwner(QWidget* dialog) {
    QWidget* owner = dialog ? dialog->parentWidget() : nullptr;
    if (!owner) {
        return;
    }
    // The client area of a frame starts below its menu bar.
    int top = 0;
    if (auto* main = qobject_cast<QMainWindow*>(owner);
        main && main->menuWidget() && !main->menuWidget()->isHidden()) {
        top = main->menuWidget()->geometry().bottom() + 1;
    }
    const QRect window = dialog->frameGeometry();
    dialog->move(CenteredTopLeft(window.width(), window.height(), owner->width(),
                                 owner->height() - top, owner->mapToGlobal(QPoint(0, top))));
}

}  // namespace dovrek::platform
