// Where a harness may stand in for the window timers, the modal loop and the message box, so
// that tests neither wait in real time nor block in a modal loop. The program installs none;
// each costs one null check. The stand-ins themselves live with the tests.
#pragma once

#include <string_view>

class QWidget;

namespace dovrek::platform {

class Dialog;
class TemplateWindow;

class TimerHook {
public:
    virtual void Arm(TemplateWindow* window, int id, int milliseconds) = 0;
    virtual void Disarm(TemplateWindow* window, int id) = 0;
    virtual void DisarmAll(TemplateWindow* window) = 0;
    virtual bool IsArmed(const TemplateWindow* window, int id) const = 0;

protected:
    ~TimerHook() = default;
};

class ModalHook {
public:
    // Runs the initialised dialog instead of its modal loop; answers its result.
    virtual int Run(Dialog& dialog) = 0;

protected:
    ~ModalHook() = default;
};

class MessageHook {
public:
    // Takes the message box instead of showing it; the box answers IDOK.
    virtual void Show(QWidget* owner, std::string_view text, std::string_view caption) = 0;
    // Takes the workbench's save question instead of showing it; answers the SaveChoice
    // (message_box.h) as its number.
    virtual int AskToSave(QWidget* owner, std::string_view text, std::string_view caption) = 0;

protected:
    ~MessageHook() = default;
};

struct Hooks {
    TimerHook* timers = nullptr;
    ModalHook* modal = nullptr;
    MessageHook* messages = nullptr;
};

// The hooks in force.
Hooks& CurrentHooks();

}  // namespace dovrek::platform
