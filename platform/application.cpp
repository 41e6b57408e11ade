#include "platform/application.h"

#include <QEvent>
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

constexpr const char* kFramedWatchName = "dovrekWhenFramed";

class FramedWatch : public QObject {
public:
    FramedWatch(QWidget* window, std::function<void()> then)
        : QObject(window), m_window(window), m_then(std::move(then)) {
        setObjectName(QLatin1String(kFramedWatchName));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window) {
            const QEvent::Type type = event->type();
            if (type == QEvent::Hide) {
                deleteLater();
            } else if ((type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show) &&
                       m_window->isVisible() &&
                       m_window->frameGeometry().size() != m_window->size()) {
                m_window->removeEventFilter(this);
                deleteLater();
                const std::function<void()> then = std::move(m_then);
                then();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    std::function<void()> m_then;
};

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
    if (!dialog->isVisible() && window.size() == dialog->size()) {
        WhenFramed(dialog, [dialog] { CenterOnOwner(dialog); });
    }
}

void WhenFramed(QWidget* window, std::function<void()> then) {
    if (!window) {
        return;
    }
    for (QObject* waiting : window->findChildren<QObject*>(QLatin1String(kFramedWatchName),
                                                           Qt::FindDirectChildrenOnly)) {
        window->removeEventFilter(waiting);
        delete waiting;
    }
    new FramedWatch(window, std::move(then));
}

}  // namespace dovrek::platform
