#include "platform/application.h"

#include <QEvent>
#include <QWidget>

namespace dovrek::platform {

namespace {

Application* g_current = nullptr;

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

Application::Application() {
    g_current = this;
}

Application::~Application() {
    if (g_current == this) {
        g_current = nullptr;
    }
}

Application* Application::Get() {
    return g_current;
}

void Application::CenterOnOwner(QWidget* dialog) {
    QWidget* owner = dialog ? dialog->parentWidget() : nullptr;
    if (!owner) {
        return;
    }
    const QPoint centre = owner->mapToGlobal(owner->rect().center());
    dialog->move(centre - QPoint(dialog->width() / 2, dialog->height() / 2));
}

bool Application::IsValidNumber(std::string_view text, NumberKind kind) const {
    return dovrek::IsValidNumber(text, kind);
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

void CenterOnOwner(QWidget* dialog) {
    if (Application* app = Application::Get()) {
        app->CenterOnOwner(dialog);
    }
}

}  // namespace dovrek::platform
