// The one application object: the last stop of command routing, the owner of last resort
// for dialogs, and the operations that every window shares.
#pragma once

#include <functional>
#include <string_view>

#include "engine/design.h"
#include "platform/command.h"

class QWidget;

namespace dovrek::platform {

class Application : public CommandTarget {
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object alive now, or nullptr.
    static Application* Get();

    // Centres a dialog over its owner's client area; every dialog calls it as it starts.
    virtual void CenterOnOwner(QWidget* dialog);

    // The number rule of every calculator.
    virtual bool IsValidNumber(std::string_view text, NumberKind kind) const;

    // The frame, once there is one; dialogs built without a parent fall back to it.
    QWidget* MainWindow() const { return m_mainWindow; }
    void SetMainWindow(QWidget* window) { m_mainWindow = window; }

private:
    QWidget* m_mainWindow = nullptr;
};

// Runs then once the window manager has put its frame around window, which it learns only
// after mapping: at the first move or resize after showing that finds a frame larger than the
// window. Without a window manager that never happens and then never runs. A later call for
// the same window replaces the one waiting.
void WhenFramed(QWidget* window, std::function<void()> then);

// What every dialog calls as it starts: the application's centring, when there is an
// application object (dialogs built in tests may have none).
void CenterOnOwner(QWidget* dialog);

}  // namespace dovrek::platform
