#include "platform/application.h"

#include <QWidget>

namespace dovrek::platform {

namespace {
Application* g_current = nullptr;
}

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

void CenterOnOwner(QWidget* dialog) {
    if (Application* app = Application::Get()) {
        app->CenterOnOwner(dialog);
    }
}

}  // namespace dovrek::platform
