// The multiple-document frame and its child frames.
//
// Commands from menus, toolbar and keys go to MdiFrame::ExecuteCommand, which asks for the
// command's state first (a command nobody handles is disabled and does nothing) and then
// routes it: the view of the current child frame, that view's document, the child frame,
// the frame itself, the application. The same chain answers command-state updates, which
// run as a menu opens and, for the toolbar, whenever something may have changed.
//
// A view reaches its child frame with ChildFrame::Of(view) (e.g. to show it maximized at its
// first display) and its document with ChildFrame::Of(view)->GetDocument().
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>

#include "platform/command.h"
#include "platform/document.h"
#include "platform/form_view.h"

class QMdiArea;
class QMenu;

namespace dovrek::platform {

class CommandToolBar;
class FrameStatusBar;
class KeyTranslator;

// Window styles of frames, adjusted by each frame's PreCreateWindow step.
enum FrameStyle : unsigned {
    FRS_NONE = 0,
    FRS_CAPTION = 1u << 0,
    FRS_SYSMENU = 1u << 1,
    FRS_MINIMIZEBOX = 1u << 2,
    FRS_MAXIMIZEBOX = 1u << 3,
    FRS_SIZINGBORDER = 1u << 4,
    FRS_DOCTITLE = 1u << 5,  // the active document's title joins the caption
    FRS_DEFAULT = FRS_CAPTION | FRS_SYSMENU | FRS_MINIMIZEBOX | FRS_MAXIMIZEBOX | FRS_SIZINGBORDER |
                  FRS_DOCTITLE,
};

class ChildFrame : public QMdiSubWindow, public CommandTarget {
    Q_OBJECT
public:
    ChildFrame();
    ~ChildFrame() override;

    // The child frame that holds `widget`, or nullptr.
    static ChildFrame* Of(const QWidget* widget);

    Document* GetDocument() const { return m_document.get(); }
    QWidget* View() const { return m_view; }
    int ResourceId() const { return m_resourceId; }
    unsigned Style() const { return m_style; }

    // Routing inside one child frame: its view, its document, the frame itself.
    bool RouteCommand(int id);
    bool RouteCommandState(CommandState& state);
    // The main frame that holds this child frame.
    MdiFrame* Frame() const { return m_frame; }

    // The caption: the document's title when the style asks for it, else none.
    void UpdateFrameTitle();

protected:
    // Adjusts the styles before the window is made; true to go on.
    virtual bool PreCreateWindow(unsigned& style);

private:
    friend class DocumentTemplate;
    bool Create(MdiFrame& frame, int resourceId, std::unique_ptr<Document> document, QWidget* view,
                const ViewClass& viewClass);
    void RunInitialUpdate(const std::function<void(QWidget*)>& initialUpdate);

    std::unique_ptr<Document> m_document;
    QPointer<QWidget> m_view;
    CommandTarget* m_viewTarget = nullptr;
    QPointer<MdiFrame> m_frame;
    int m_resourceId = 0;
    unsigned m_style = FRS_DEFAULT;
    bool m_initialUpdateDone = false;
};

template <class View>
ViewClass ViewClassOf() {
    ViewClass c;
    c.create = [] { return static_cast<QWidget*>(new View); };
    c.attach = [](QWidget* w, ChildFrame& frame) {
        if constexpr (std::is_base_of_v<FormView, View>) {
            auto* view = static_cast<View*>(w);
            if (!view->Create(nullptr)) {
                return false;
            }
            view->SetParentFrame(&frame);
            view->SetCommandFallback([&frame](int id) { return RouteFromView(frame, id); });
            return true;
        } else {
            return true;
        }
    };
    c.initialUpdate = [](QWidget* w) {
        if constexpr (std::is_base_of_v<FormView, View>) {
            static_cast<View*>(w)->InitialUpdate();
        } else {
            static_cast<View*>(w)->OnInitialUpdate();
        }
    };
    c.commandTarget = [](QWidget* w) -> CommandTarget* {
        if constexpr (std::is_base_of_v<CommandTarget, View>) {
            return static_cast<View*>(w);
        } else {
            return nullptr;
        }
    };
    return c;
}

class MdiFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    MdiFrame();
    ~MdiFrame() override;

    // Takes caption, menu, key table and icon of `resourceId`, then runs PreCreateWindow and
    // OnCreate. False when either fails; the frame is then unusable.
    bool LoadFrame(int resourceId);

    QMdiArea* MdiClient() const { return m_client; }
    // The child frame that commands go to: the current one, also while a dialog is up.
    ChildFrame* ActiveChild() const;
    QList<ChildFrame*> Children() const;
    void ActivateChild(ChildFrame* child);

    // Runs a command if its state allows it; true when something handled it.
    bool ExecuteCommand(int id);
    bool RouteCommand(int id);
    // Lets the routing chain set the state; disabled when nobody handles the command.
    void UpdateCommandState(CommandState& state);
    void UpdateMenuStates(QMenu* menu);
    void UpdateToolBarStates();

    // Control bars by window id (the toolbar and status bar ids of the View commands).
    QWidget* ControlBar(int barId) const;
    void ShowControlBar(int barId, bool show);
    FrameStatusBar* StatusBar() const;
    CommandToolBar* ToolBar() const;

    // The message pane shows `text`, or the idle prompt when `text` is empty.
    void SetMessageText(const QString& text);

    // Help mode: the pointer shows a question mark and the next click (or command) asks
    // for help on what it hit; Esc leaves it.
    void EnterHelpMode();
    void LeaveHelpMode();
    bool InHelpMode() const { return m_helpMode; }

    // The framework's help handlers; the frame's command table binds the help commands.
    void OnHelpIndex();
    void OnHelpUsing();
    void OnContextHelp();
    void OnHelp();

    // Closes every child frame without questions.
    void CloseAllChildren();

    void UpdateFrameTitle();

    bool OnCommand(int id) override;
    bool OnUpdateCommandState(CommandState& state) override;

protected:
    virtual bool PreCreateWindow(unsigned& style);
    // Makes the frame's parts; 0 to go on, -1 to fail. The base makes the client area.
    virtual int OnCreate();

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void OnChildActivated();
    void ShowMenusFor(int resourceId);
    const QList<QMenu*>& MenusFor(int resourceId);
    void ShowHelpTopic(const QString& topic);

    QMdiArea* m_client = nullptr;
    int m_resourceId = 0;
    unsigned m_style = FRS_DEFAULT;
    std::map<int, QList<QMenu*>> m_menus;
    int m_shownMenu = -1;
    KeyTranslator* m_keys = nullptr;
    bool m_helpMode = false;
};

}  // namespace dovrek::platform
