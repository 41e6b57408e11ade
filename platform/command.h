// Command numbers from menus, toolbar buttons and keys travel along a chain of command
// targets until one handles them; the same chain answers each command's enabled and
// checked state, so a command that nobody handles is shown disabled.
#pragma once

namespace dovrek::platform {

// What a command-state update may set on a menu item or toolbar button.
class CommandState {
public:
    explicit CommandState(int id) : m_id(id) {}
    virtual ~CommandState() = default;

    int id() const { return m_id; }
    virtual void Enable(bool on) { m_enabled = on; }
    virtual void SetCheck(bool on) { m_checked = on; }
    bool enabled() const { return m_enabled; }
    bool checked() const { return m_checked; }

private:
    int m_id;
    bool m_enabled = true;
    bool m_checked = false;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // True when this target handled the command.
    virtual bool OnCommand(int /*id*/) { return false; }

    // True when this target handles the command; it may then set its state. A target that
    // handles a command without saying anything about its state leaves it enabled.
    virtual bool OnUpdateCommandState(CommandState& /*state*/) { return false; }
};

}  // namespace dovrek::platform
