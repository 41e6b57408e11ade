// The window that hosts the controls of a dialog template, shared by modal dialogs
// (dialog.h) and the form view (form_view.h): controls found by id, data exchange with a
// record, notices of the user's typing and clicks, timers, control colours and a paint hook.
//
// Notices: OnEditChange for the user's edits of an edit's text, OnClicked for the user's
// clicks on radio buttons. A push button's click arrives as a command with the button's id
// (RouteCommand: OnCommand first, then what the subclass routes on). While a data exchange
// runs, the window's own notices are dropped; the layer never sends them for text or checks
// that code sets.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/dialog_units.h"
#include "platform/templates.h"

class QButtonGroup;
class QPainter;
class QPushButton;
class QTimer;

namespace dovrek::platform {

// What kind of control a colour request is about.
enum class CtlColor {
    Dialog,  // the window's own background
    Static,  // static texts and icons
    Button,  // push buttons, radio buttons and group boxes
    Edit,
};

// The program-wide dialog look: background behind texts and buttons, and the text colour.
// Edits keep the system's colours. Applies to windows built and message boxes shown after.
void SetDialogColors(QColor background, QColor text);
std::optional<QColor> DialogBackground();
std::optional<QColor> DialogText();
// Gives a window that is not built from a template (message and file dialogs, the help
// viewer) the dialog look: its ground and texts; edits and lists keep the system's colours.
void ApplyDialogColors(QWidget* window);

// Custom controls of a template (ControlKind::Custom) are made by the factory registered
// for their class name, e.g. "VBControl"; the factory reads the control's text itself.
// Without a factory, or when it answers nullptr, an empty inert control holds the place.
struct CustomControlContext {
    const res::DialogTemplate& dialog;
    const res::ControlTemplate& control;
    const DialogUnits& units;
    QWidget* parent;
};
using CustomControlFactory = std::function<QWidget*(const CustomControlContext&)>;
void RegisterCustomControl(std::string className, CustomControlFactory factory);
void UnregisterCustomControl(const std::string& className);

class TemplateWindow;

// Moves record fields to or from the controls; handed to DoDataExchange.
class DataExchange {
public:
    DataExchange(TemplateWindow& window, bool read) : m_window(window), m_read(read) {}

    // True when reading controls into the record.
    bool Reading() const { return m_read; }

    // An edit's or a static text's text. Showing writes only where the control differs.
    void Text(int id, std::string& value);

    // The index of the checked button of the radio group that starts at firstId; -1 for
    // none. Disabled buttons belong to the group; showing -1 unchecks every button.
    void Radio(int firstId, int& index);

    template <class T>
    requires(std::is_enum_v<T> ||
             (std::is_integral_v<T> && !std::is_same_v<T, int>)) void Radio(int firstId, T& index) {
        int value = static_cast<int>(index);
        Radio(firstId, value);
        if (m_read) {
            index = static_cast<T>(value);
        }
    }

private:
    TemplateWindow& m_window;
    bool m_read;
};

class TemplateWindow {
public:
    // The template must outlive the window.
    explicit TemplateWindow(const res::DialogTemplate* tpl);
    virtual ~TemplateWindow();
    TemplateWindow(const TemplateWindow&) = delete;
    TemplateWindow& operator=(const TemplateWindow&) = delete;

    const res::DialogTemplate* Template() const { return m_template; }

    // Controls exist while the window is built (a dialog: during DoModal; a form view:
    // from Create on). Each answers nullptr, false or empty when there is no such control.
    QWidget* GetDlgItem(int id) const;
    template <class T>
    T* Item(int id) const {
        return qobject_cast<T*>(GetDlgItem(id));
    }
    // Answers true when the control was disabled before.
    bool EnableWindow(int id, bool enable);
    void SetFocus(int id);
    void ShowWindow(int id, bool show);
    bool IsChecked(int id) const;
    std::string GetItemText(int id) const;
    // Writes a control's text; sends no notice.
    void SetItemText(int id, std::string_view text);

    // Runs DoDataExchange: read = controls to record, otherwise record to controls.
    bool UpdateData(bool read);
    virtual void DoDataExchange(DataExchange& /*dx*/) {}
    bool InDataExchange() const { return m_exchangeDepth > 0; }

    // Timer id of this window: setting it again replaces the running one. Ticks arrive in
    // nested modal loops too. A timer hook (hooks.h) may
    // stand in for the clock.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool IsTimerSet(int id) const;
    virtual void OnTimer(int /*id*/) {}

    virtual void OnEditChange(int /*id*/) {}
    virtual void OnClicked(int /*id*/) {}

    // Asked once per kind whenever colours are applied; nullopt keeps the default (the
    // program's dialog colours for everything but edits).
    virtual std::optional<QColor> OnCtlColor(CtlColor /*kind*/) { return std::nullopt; }
    // Asks OnCtlColor again and repaints.
    void RefreshColors();

    // Names and describes every edit again from its label and unit, after code changed a
    // text directly (not through SetItemText).
    void RefreshSpokenTexts();

    // What a screen reader calls edit `id` whose label reads `label` (mnemonic and colon
    // gone); the label itself unless a window needs its edits told apart further.
    virtual QString SpokenName(int /*id*/, const QString& label) const { return label; }

    // Paints over the background, in pixels of the client area; controls paint on top.
    virtual void OnPaint(QPainter& /*painter*/) {}

    // A push button's command (its id), from its click or Enter; true when handled.
    virtual bool OnCommand(int /*id*/) { return false; }
    // Where the window's push buttons send their commands: OnCommand, then what the
    // subclass passes them on to.
    virtual bool RouteCommand(int id) { return OnCommand(id); }

    // The widget that holds the controls, sized to the template; nullptr until built.
    QWidget* Surface() const { return m_surface; }
    const DialogUnits& Units() const { return m_units; }
    QFont Font() const { return m_font; }

protected:
    // Builds every control of the template on a new surface inside parent. Virtual calls
    // (colours) are made here, so subclasses call it once they are fully constructed.
    QWidget* BuildSurface(QWidget* parent);
    void DestroySurface();
    void FocusFirstTabStop();
    void KillAllTimers();
    virtual void ApplyColors();
    // Enter with no push button focused and no default button.
    virtual void OnReturnWithoutDefault() {}

private:
    friend class DataExchange;
    class SurfaceWidget;
    struct Control {
        const res::ControlTemplate* tpl;
        QPointer<QWidget> widget;
        int group;  // radio group index, -1 for others
    };

    // A static text that names an edit (a label before it) or describes it (a unit after it).
    struct SpokenText {
        QPointer<QWidget> text;
        QPointer<QWidget> edit;
        int editId;
        bool names;
    };

    const Control* Find(int id) const;
    void NameEditsFromTheirTexts();
    void Speak(const SpokenText& spoken);
    std::vector<QWidget*> RadioGroupOf(int firstId) const;
    void MakeControl(const res::ControlTemplate& ctl, int radioGroup);
    QWidget* NewControlWidget(const res::ControlTemplate& ctl, int radioGroup);
    QWidget* NewEdit(const res::ControlTemplate& ctl);
    QWidget* NewRadioButton(const res::ControlTemplate& ctl, QButtonGroup* buttons);
    QWidget* NewPushButton(const res::ControlTemplate& ctl);
    QWidget* NewCustomControl(const res::ControlTemplate& ctl);
    void OnReturnKey();
    void StartRealTimer(int id, int milliseconds);

    const res::DialogTemplate* m_template;
    QFont m_font;
    DialogUnits m_units;
    QPointer<QWidget> m_surface;
    std::vector<Control> m_controls;
    std::vector<QButtonGroup*> m_radioGroups;
    std::vector<SpokenText> m_spokenTexts;
    int m_exchangeDepth = 0;
    std::map<int, std::unique_ptr<QTimer>> m_realTimers;
};

}  // namespace dovrek::platform
