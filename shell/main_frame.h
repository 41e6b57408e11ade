// The main frame: the program's multiple-document window with its menus, toolbar, status bar
// and key table, the design forms' child frames in its MDI area, the file and help commands
// and help mode.
//
// Every command is one QAction, made from the menu and toolbar data in resources/ and shared
// by both menu bars, the toolbar and the key table. Each action a slot handles is connected
// to it; the others stay disabled. UpdateActions sets every enabled and checked state, and
// runs whenever the active form, its enclosure type or a bar's visibility may have changed.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>

#include "engine/tuning.h"
#include "platform/file_dialog.h"
#include "platform/help.h"
#include "platform/profile.h"

class QActionGroup;
class QMdiArea;
class QMenu;

namespace dovrek::platform {
class CommandToolBar;
class FrameStatusBar;
class KeyTranslator;
}  // namespace dovrek::platform

namespace dovrek::form {
class CBackView;
}
namespace dovrek::drivers {
class CSpeakerDatabaseDlg;
}
namespace dovrek::designio {
struct Driver;
}

namespace dovrek::analysis {
class CAnalysisWindow;
class CSheetPreview;
}  // namespace dovrek::analysis

namespace dovrek::shell {

class CBackFrame;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // `recentFiles` takes every file opened or saved and must outlive the frame.
    explicit CMainFrame(platform::RecentFileList& recentFiles);
    ~CMainFrame() override;

    // The frame layout: MDI area, toolbar with bitmap 2 and its buttons, status bar with
    // its panes, shown maximized. False when a part cannot be made; the frame is then
    // unusable and nothing has been said to the user.
    bool Create();

    // The child frame that commands go to: the current one, also while a dialog is up, or
    // the newest while none has been current yet (its first display may still run).
    CBackFrame* ActiveChild() const;
    form::CBackView* ActiveView() const;
    QList<CBackFrame*> Children() const;
    // The design forms of the open form windows, in the order the windows were opened;
    // formsChanged follows every window opened or closed.
    QList<form::CBackView*> Views() const;
    QMdiArea* MdiArea() const { return m_mdiArea; }

    // The action of a command, or nullptr when no menu, button or key has it.
    QAction* Action(int command) const;
    // A command from a key, or from a dialog's button that its dialogs left unhandled: runs
    // when its action is enabled (help mode takes every command). True when it ran.
    bool RunCommand(int command);

    platform::CommandToolBar* ToolBar() const { return m_wndToolBar; }
    platform::FrameStatusBar* StatusBar() const { return m_wndStatusBar; }

    // Help mode: the pointer shows a question mark and the next click (or command) asks for
    // help on what it hit; Esc leaves it.
    void EnterHelpMode();
    void LeaveHelpMode();
    bool InHelpMode() const { return m_helpMode; }

    void SetHelpFilePath(const QString& path) { m_helpFilePath = path; }
    platform::HelpViewer* Help() const { return m_help; }
    void CloseHelp();

    // The name the user picks; empty when the dialog was cancelled. Tests answer it.
    using FileNamePrompt = std::function<QString(QWidget* owner, platform::FileDialogKind kind,
                                                 const QString& suggested)>;
    void SetFileNamePrompt(FileNamePrompt prompt) { m_prompt = std::move(prompt); }

    // A further form window: a new document (empty path) or the file at `path`. When a form
    // window already holds that file, it comes to the front instead. nullptr when no window
    // was made.
    CBackFrame* OpenDocumentFile(const QString& path);

    void UpdateActions();

    // The workbench's analysis window of a form: made on first use, then brought forward.
    analysis::CAnalysisWindow* AnalysisOf(CBackFrame& child);
    // The profile's PreviewPages: one page of the sheet in the preview, or two side by side.
    void SetPreviewPages(int pages) { m_previewPages = pages; }
    // Where the user last left an analysis window, as the profile keeps it; empty for none.
    void SetAnalysisGeometry(const QByteArray& saved) { m_analysisGeometry = saved; }
    QByteArray AnalysisGeometry() const { return m_analysisGeometry; }
    // The print preview of the active form's sheet; tests take it before it runs.
    using PreviewHook = std::function<void(analysis::CSheetPreview&)>;
    void SetPreviewHook(PreviewHook hook) { m_previewHook = std::move(hook); }

    // The workbench's units for form windows opened from now on (the profile's choice), and
    // whether the user chose them from the Units menu since.
    void SetDefaultUnits(DesignUnits units) { m_units = units; }
    DesignUnits DefaultUnits() const { return m_units; }
    bool UnitsChosen() const { return m_unitsChosen; }

    // Tests run the Speaker Database dialog through this instead of its modal loop.
    using DialogHook = std::function<void(drivers::CSpeakerDatabaseDlg& dialog)>;
    void SetSpeakerDatabaseHook(DialogHook hook) { m_speakerDatabaseHook = std::move(hook); }

signals:
    void formsChanged();
    // "Use in form" chose this driver for the active form: the hook for windows that take
    // more of it than the form's four fields (Sd, Xmax, Re, Le, coils, power).
    void driverUsedInForm(const designio::Driver& driver);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void CreateActions();
    QAction* MakeAction(int command, const QString& text);
    void Dispatch(int command);
    void ShowMenus(bool forForm);
    void SetMessageText(const QString& text);
    void ShowHelpTopic(const QString& topic);
    QString PromptForFileName(platform::FileDialogKind kind, const QString& suggested);
    // The message of formatId for path, and a line that says why when there is one.
    void ReportFileError(int formatId, const QString& path, const QString& why = {});
    void ActivateChild(CBackFrame* child);
    // The workbench's frame caption names the active design and marks it while changed.
    QString Caption() const;
    void UpdateCaption();
    bool SaveAs(CBackFrame& child);
    // Writes the child's design to path, which it then belongs to; reports a failure.
    bool SaveChildTo(CBackFrame& child, const QString& path);

    // The workbench's question before a changed design goes: true when it may go (saved, or
    // its changes discarded), false when the user cancelled or the save failed.
    bool MayCloseDesign(CBackFrame& child);

    // The slots of the commands.
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileClose();
    void OnRecentFile();
    void OnWindowCascade();
    void OnWindowTile();
    void OnWindowForm();
    void OnUnits();
    void OnAppExit();
    void OnAppAbout();
    void OnEnclosureSealed();
    void OnEnclosureVented();
    void OnEnclosureReflex();
    void OnBoxCalculations();
    void OnFilePrint();
    // Every analysis window offers the forms open now.
    void OfferOpenForms();
    void OnDimensions();
    void OnConversion();
    void OnSpeakerDatabase();
    void OnViewToolbar();
    void OnViewStatusBar();
    void OnHelpIndex();
    void OnHelpUsing();
    void OnContextHelp();
    void OnHelp();

    struct Handler {
        int command;
        void (CMainFrame::*slot)();
        bool needsForm;              // enabled only while a form window exists
        bool workbenchOnly = false;  // otherwise disabled, as the program always had it
    };
    static const Handler* FindHandler(int command);

    platform::RecentFileList& m_recentFiles;
    QMdiArea* m_mdiArea = nullptr;
    platform::CommandToolBar* m_wndToolBar = nullptr;
    platform::FrameStatusBar* m_wndStatusBar = nullptr;
    platform::KeyTranslator* m_keys = nullptr;
    std::map<int, QAction*> m_actions;
    QActionGroup* m_enclosureType = nullptr;
    QList<QMenu*> m_frameMenus;  // menu 2, while no form window exists
    QList<QMenu*> m_formMenus;   // menu 105
    bool m_formMenusShown = false;
    bool m_helpMode = false;
    QString m_helpFilePath;
    QPointer<platform::HelpViewer> m_help;
    FileNamePrompt m_prompt;
    int m_previewPages = 0;
    QByteArray m_analysisGeometry;
    PreviewHook m_previewHook;
    int m_designCount = 0;  // the N of "Design N" for the next new form window
    int m_command = 0;      // the command being dispatched, for slots that serve several
    bool m_closingAll = false;
    bool m_greeted = false;  // the first form window's attract screen has been shown
    DesignUnits m_units = DesignUnits::Form;  // what new form windows start with
    bool m_unitsChosen = false;
    DialogHook m_speakerDatabaseHook;
};

}  // namespace dovrek::shell
