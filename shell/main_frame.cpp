#include "shell/main_frame.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusTipEvent>
#include <QToolButton>

#include "analysis/analysis_window.h"
#include "analysis/design_sheet.h"
#include "designio/driver_library.h"
#include "drivers/speaker_database_dlg.h"
#include "engine/volume_math.h"
#include "form/back_view.h"
#include "platform/application.h"
#include "platform/control_bars.h"
#include "platform/key_table.h"
#include "platform/menus.h"
#include "platform/message_box.h"
#include "platform/resource_text.h"
#include "platform/workbench.h"
#include "resources/ids.h"
#include "resources/resource_types.h"
#include "shell/about_dlg.h"
#include "shell/back_frame.h"
#include "shell/help_topics.h"

namespace dovrek::shell {

namespace {

using namespace dovrek::res;

constexpr int kButtons[] = {
    ID_ENCLOSURE_DIMENSIONS,
    ID_ENCLOSURE_CONVERSION,
    platform::kSeparator,
    ID_FILE_PRINT,
    ID_APP_ABOUT,
    ID_CONTEXT_HELP,
};

// A menu item of a numbered list, "&1 name", whose name's own ampersands stay text.
QString NumberedItem(int number, QString name) {
    return QStringLiteral("&%1 %2").arg(number).arg(
        name.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

constexpr int kIndicators[] = {
    platform::kSeparator,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

struct TypeCommand {
    int command;
    EnclosureType type;
};

constexpr TypeCommand kTypeCommands[] = {
    {ID_ENCLOSURE_SEALED, EnclosureType::Sealed},
    {ID_ENCLOSURE_VENTED, EnclosureType::Vented},
    {ID_ENCLOSURE_REFLEX, EnclosureType::BandPass},
};

// True when two names lead to the same file.
bool SameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    const QString ca = fa.canonicalFilePath();
    const QString cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) {
        return ca == cb;
    }
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// The name a form window's design goes by: its file's name without the extension, or
// "Design N" while it has no file.
QString DesignNameOf(const QString& path) {
    return QFileInfo(path).completeBaseName();
}

QString DesignNameOf(int number) {
    return QStringLiteral("Design %1").arg(number);
}

// The analysis window a form's frame holds, when it has been opened.
analysis::CAnalysisWindow* AnalysisOpenIn(CBackFrame& child) {
    return child.findChild<analysis::CAnalysisWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

const CMainFrame::Handler* CMainFrame::FindHandler(int command) {
    static const Handler kHandlers[] = {
        {ID_FILE_NEW, &CMainFrame::OnFileNew, false},
        {ID_FILE_OPEN, &CMainFrame::OnFileOpen, false},
        {ID_FILE_SAVE, &CMainFrame::OnFileSave, true},
        {ID_APP_EXIT, &CMainFrame::OnAppExit, false},
        {ID_APP_ABOUT, &CMainFrame::OnAppAbout, false},
        {ID_ENCLOSURE_SEALED, &CMainFrame::OnEnclosureSealed, true},
        {ID_ENCLOSURE_VENTED, &CMainFrame::OnEnclosureVented, true},
        {ID_ENCLOSURE_REFLEX, &CMainFrame::OnEnclosureReflex, true},
        {ID_ENCLOSURE_BOXCALC, &CMainFrame::OnBoxCalculations, true},
        {ID_FILE_PRINT, &CMainFrame::OnFilePrint, true, true},
        {ID_ENCLOSURE_DIMENSIONS, &CMainFrame::OnDimensions, true},
        {ID_ENCLOSURE_CONVERSION, &CMainFrame::OnConversion, true},
        {ID_ENCLOSURE_SPEAKERDB, &CMainFrame::OnSpeakerDatabase, false, true},
        {ID_VIEW_TOOLBAR, &CMainFrame::OnViewToolbar, false},
        {ID_VIEW_STATUS_BAR, &CMainFrame::OnViewStatusBar, false},
        {ID_HELP_INDEX, &CMainFrame::OnHelpIndex, false},
        {ID_DEFAULT_HELP, &CMainFrame::OnHelpIndex, false},
        {ID_HELP_USING, &CMainFrame::OnHelpUsing, false},
        {ID_CONTEXT_HELP, &CMainFrame::OnContextHelp, false},
        {ID_HELP, &CMainFrame::OnHelp, false},
        // Only the workbench's menus carry these.
        {ID_FILE_SAVE_AS, &CMainFrame::OnFileSaveAs, true},
        {ID_FILE_CLOSE, &CMainFrame::OnFileClose, true},
        {ID_WINDOW_CASCADE, &CMainFrame::OnWindowCascade, true},
        {ID_WINDOW_TILE_HORZ, &CMainFrame::OnWindowTile, true},
        {ID_UNITS_FORM, &CMainFrame::OnUnits, true},
        {ID_UNITS_METRIC, &CMainFrame::OnUnits, true},
    };
    static const Handler kRecentFile{0, &CMainFrame::OnRecentFile, false};
    static const Handler kWindowForm{0, &CMainFrame::OnWindowForm, true};
    for (const Handler& h : kHandlers) {
        if (h.command == command) {
            return &h;
        }
    }
    if (command >= ID_FILE_MRU_FILE1 &&
        command < ID_FILE_MRU_FILE1 + platform::RecentFileList::kSize) {
        return &kRecentFile;
    }
    if (command >= ID_WINDOW_FORM1 && command < ID_WINDOW_FORM1 + kWindowListSize) {
        return &kWindowForm;
    }
    return nullptr;
}

CMainFrame::CMainFrame(platform::RecentFileList& recentFiles) : m_recentFiles(recentFiles) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // The caption is the program's name alone, whatever form is active.
    setWindowTitle(platform::String(IDR_MAINFRAME));
    setWindowIcon(QIcon(platform::ToQString(IconPath(IDR_MAINFRAME))));
    // Our stand-in for the window system's default size; the position is the desktop's.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        resize(screen->availableSize() * 3 / 4);
    }
    CreateActions();
    ShowMenus(false);
    // Queued with the closing window's own signal: by then the MDI area no longer lists it.
    connect(this, &CMainFrame::formsChanged, this, &CMainFrame::OfferOpenForms);
    if (const KeyTable* keys =
            FindKeyTable(platform::WorkbenchEnabled() ? IDR_WORKBENCH : IDR_MAINFRAME)) {
        m_keys =
            new platform::KeyTranslator(*keys, this, [this](int command) { RunCommand(command); });
    }
    platform::SetCommandSink([self = QPointer<CMainFrame>(this)](int command) {
        return self && self->RunCommand(command);
    });
}

CMainFrame::~CMainFrame() {
    LeaveHelpMode();
    CloseHelp();
    // Our parts notify us while the base class takes them down; by then we are gone.
    for (QObject* part : findChildren<QObject*>()) {
        disconnect(part, nullptr, this, nullptr);
    }
}

QAction* CMainFrame::MakeAction(int command, const QString& text) {
    if (QAction* action = Action(command)) {
        if (action->text().isEmpty()) {
            action->setText(text);
        }
        return action;
    }
    QAction* action = platform::MakeCommandAction(command, text, this);
    if (FindHandler(command)) {
        connect(action, &QAction::triggered, this, [this, command] { Dispatch(command); });
    } else {
        action->setEnabled(false);
    }
    m_actions.emplace(command, action);
    return action;
}

QAction* CMainFrame::Action(int command) const {
    const auto it = m_actions.find(command);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::CreateActions() {
    const platform::ActionFor actionFor = [this](int command, const QString& text) {
        return MakeAction(command, text);
    };
    const bool workbench = platform::WorkbenchEnabled();
    const int frameMenu = workbench ? IDR_WORKBENCH_FRAME : IDR_MAINFRAME;
    const int formMenu = workbench ? IDR_WORKBENCH : IDR_BACKTYPE;
    const int keyTable = workbench ? IDR_WORKBENCH : IDR_MAINFRAME;
    for (auto [id, menus] :
         {std::pair{frameMenu, &m_frameMenus}, std::pair{formMenu, &m_formMenus}}) {
        if (const Menu* menu = FindMenu(id)) {
            *menus = platform::BuildMenus(*menu, this, actionFor);
        }
        for (QMenu* popup : *menus) {
            for (QMenu* m : QList<QMenu*>{popup} + popup->findChildren<QMenu*>()) {
                connect(m, &QMenu::aboutToShow, this, &CMainFrame::UpdateActions);
                connect(m, &QMenu::aboutToHide, this, [this] { SetMessageText({}); });
            }
        }
    }
    if (const KeyTable* keys = FindKeyTable(keyTable)) {
        for (const KeyBinding& b : keys->bindings) {
            MakeAction(b.command, {});
        }
    }
    if (workbench) {
        auto* units = new QActionGroup(this);
        for (const int command : {ID_UNITS_FORM, ID_UNITS_METRIC}) {
            QAction* action = MakeAction(command, {});
            action->setCheckable(true);
            units->addAction(action);
        }
        for (int i = 0; i < kWindowListSize; ++i) {
            MakeAction(ID_WINDOW_FORM1 + i, {})->setCheckable(true);
        }
    }
    m_enclosureType = new QActionGroup(this);
    for (const TypeCommand& t : kTypeCommands) {
        QAction* action = MakeAction(t.command, {});
        action->setCheckable(true);
        m_enclosureType->addAction(action);
    }
    for (int bar : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        MakeAction(bar, {})->setCheckable(true);
    }
}

bool CMainFrame::Create() {
    m_mdiArea = new QMdiArea(this);
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] {
        ShowMenus(ActiveChild() != nullptr);
        UpdateActions();
        UpdateCaption();
    });

    m_wndToolBar = new platform::CommandToolBar(IDW_TOOLBAR, this);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    if (!m_wndToolBar->LoadBitmap(platform::ToQString(BitmapPath(IDR_MAINFRAME)))) {
        return false;
    }
    // Buttons whose command no menu lists still get its words (Print, Help).
    if (!m_wndToolBar->SetButtons(kButtons, [this](int command) {
            return MakeAction(command, platform::ToQString(CommandText(command)));
        })) {
        return false;
    }
    // The button's word is the command's "Help"; a screen reader hears what it does.
    if (QWidget* button = m_wndToolBar->widgetForAction(Action(ID_CONTEXT_HELP))) {
        button->setAccessibleName(QStringLiteral("Help mode"));
    }
    m_wndStatusBar = new platform::FrameStatusBar(IDW_STATUS_BAR, this);
    setStatusBar(m_wndStatusBar);
    if (!m_wndStatusBar->SetIndicators(kIndicators)) {
        return false;
    }
    SetMessageText({});
    UpdateActions();
    showMaximized();
    return true;
}

CBackFrame* CMainFrame::ActiveChild() const {
    if (!m_mdiArea) {
        return nullptr;
    }
    if (auto* current = qobject_cast<CBackFrame*>(m_mdiArea->currentSubWindow())) {
        return current;
    }
    const QList<QMdiSubWindow*> list = m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
    return list.isEmpty() ? nullptr : qobject_cast<CBackFrame*>(list.last());
}

form::CBackView* CMainFrame::ActiveView() const {
    CBackFrame* child = ActiveChild();
    return child ? child->View() : nullptr;
}

QList<CBackFrame*> CMainFrame::Children() const {
    QList<CBackFrame*> children;
    if (m_mdiArea) {
        for (QMdiSubWindow* w : m_mdiArea->subWindowList()) {
            if (auto* child = qobject_cast<CBackFrame*>(w)) {
                children.append(child);
            }
        }
    }
    return children;
}

QList<form::CBackView*> CMainFrame::Views() const {
    QList<form::CBackView*> views;
    for (CBackFrame* child : Children()) {
        if (form::CBackView* view = child->View()) {
            views.append(view);
        }
    }
    return views;
}

void CMainFrame::UpdateActions() {
    const form::CBackView* view = ActiveView();
    for (const auto& [command, action] : m_actions) {
        const Handler* handler = FindHandler(command);
        action->setEnabled(handler && (!handler->needsForm || view) &&
                           (!handler->workbenchOnly || platform::WorkbenchEnabled()));
    }
    if (view) {
        for (const TypeCommand& t : kTypeCommands) {
            if (t.type == view->GetEnclosureType()) {
                Action(t.command)->setChecked(true);
            }
        }
    }
    if (platform::WorkbenchEnabled()) {
        const QStringList& recent = m_recentFiles.Files();
        for (int i = 0; i < platform::RecentFileList::kSize; ++i) {
            QAction* action = Action(ID_FILE_MRU_FILE1 + i);
            action->setVisible(i < recent.size());
            if (i < recent.size()) {
                action->setText(NumberedItem(i + 1, QDir::toNativeSeparators(recent[i])));
            }
        }
        const QList<CBackFrame*> children = Children();
        for (int i = 0; i < kWindowListSize; ++i) {
            QAction* action = Action(ID_WINDOW_FORM1 + i);
            const bool listed = i < children.size() && children[i]->View();
            action->setVisible(listed);
            if (listed) {
                action->setText(NumberedItem(i + 1, children[i]->View()->DesignName()));
                action->setChecked(children[i] == ActiveChild());
            }
        }
        if (view) {
            Action(view->ShownUnits() == DesignUnits::Metric ? ID_UNITS_METRIC : ID_UNITS_FORM)
                ->setChecked(true);
        }
    }
    Action(ID_VIEW_TOOLBAR)->setChecked(m_wndToolBar && !m_wndToolBar->isHidden());
    Action(ID_VIEW_STATUS_BAR)->setChecked(m_wndStatusBar && !m_wndStatusBar->isHidden());
}

void CMainFrame::Dispatch(int command) {
    QPointer<CMainFrame> self(this);
    if (m_helpMode) {
        LeaveHelpMode();
        if (command != ID_CANCEL_KEY) {
            ShowHelpTopic(HelpTopicForCommand(command));
        }
    } else if (const Handler* handler = FindHandler(command)) {
        m_command = command;
        (this->*handler->slot)();
    }
    if (self) {
        UpdateActions();
    }
}

bool CMainFrame::RunCommand(int command) {
    if (m_helpMode) {
        Dispatch(command);
        return true;
    }
    QAction* action = Action(command);
    UpdateActions();
    if (!action || !action->isEnabled()) {
        return false;
    }
    action->trigger();
    return true;
}

void CMainFrame::ShowMenus(bool forForm) {
    if (forForm == m_formMenusShown && !menuBar()->actions().isEmpty()) {
        return;
    }
    m_formMenusShown = forForm;
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QMenu* menu : forForm ? m_formMenus : m_frameMenus) {
        bar->addMenu(menu);
    }
}

void CMainFrame::SetMessageText(const QString& text) {
    if (m_wndStatusBar) {
        const int idle = m_helpMode ? IDS_HELP_MODE_MESSAGE : IDS_IDLE_MESSAGE;
        m_wndStatusBar->SetMessage(text.isEmpty() ? platform::String(idle) : text);
    }
}

// --- form windows and their files ------------------------------------------------------

CBackFrame* CMainFrame::OpenDocumentFile(const QString& path) {
    if (!m_mdiArea) {
        return nullptr;
    }
    for (CBackFrame* open : Children()) {
        if (SameFile(open->GetDocument().PathName(), path)) {
            ActivateChild(open);
            m_recentFiles.Add(open->GetDocument().PathName());
            return open;
        }
    }
    // The file is read before any window is made, so a file that is no design leaves none.
    OpenedFile file;
    if (!path.isEmpty()) {
        file = CBackDoc::Open(path);
        if (!file.opened) {
            ReportFileError(IDS_FAILED_TO_OPEN_DOC, path, file.why);
            return nullptr;
        }
    }
    auto* child = new CBackFrame;
    if (!child->View()) {
        delete child;
        return nullptr;
    }
    if (!path.isEmpty()) {
        child->GetDocument().SetPathName(path);
        m_recentFiles.Add(child->GetDocument().PathName());
    }
    child->View()->SetDesignName(path.isEmpty() ? DesignNameOf(++m_designCount)
                                                : DesignNameOf(path));
    child->SetCloseQuestion([this](CBackFrame& closing) { return MayCloseDesign(closing); });
    m_mdiArea->addSubWindow(child, child->windowFlags());
    child->setSystemMenu(nullptr);
    connect(child, &QMdiSubWindow::windowStateChanged, this, &CMainFrame::UpdateCaption);
    connect(child->View(), &form::CBackView::designNameChanged, this, &CMainFrame::UpdateCaption);
    connect(child->View(), &form::CBackView::modifiedChanged, this, &CMainFrame::UpdateCaption);
    // Queued: while the window goes, the MDI area may still list it.
    connect(child, &QObject::destroyed, this, &CMainFrame::formsChanged, Qt::QueuedConnection);
    // The analysis windows' compare lists and captions follow the forms and their names.
    connect(child->View(), &form::CBackView::designNameChanged, this, &CMainFrame::OfferOpenForms);
    emit formsChanged();
    // The workbench greets once, at start-up; later forms open straight away.
    child->View()->SetAttractAtFirstDisplay(!platform::WorkbenchEnabled() || !m_greeted);
    m_greeted = true;
    QPointer<CBackFrame> guard(child);
    child->View()->SetShownUnits(m_units);
    child->View()->InitialUpdate();
    if (!guard) {
        return nullptr;
    }
    if (file.design) {
        child->View()->ShowDesign(*file.design);
        child->View()->SetHeldDriver(file.driver);
    }
    child->View()->SetModified(false);
    if (!child->isVisible()) {
        child->show();
    }
    m_mdiArea->setActiveSubWindow(child);
    return child;
}

void CMainFrame::ActivateChild(CBackFrame* child) {
    if (child->isMinimized()) {
        child->showNormal();
    }
    m_mdiArea->setActiveSubWindow(child);
    child->raise();
}

QString CMainFrame::PromptForFileName(platform::FileDialogKind kind, const QString& suggested) {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) {
        owner = this;
    }
    if (m_prompt) {
        return m_prompt(owner, kind, suggested);
    }
    const std::unique_ptr<QFileDialog> dialog = platform::MakeFileDialog(owner, kind, suggested);
    if (platform::WorkbenchEnabled()) {
        dialog->setNameFilters(
            {platform::String(IDS_DESIGNS_FILTER), QStringLiteral("All files (*)")});
        if (kind == platform::FileDialogKind::SaveAs) {
            dialog->setDefaultSuffix(QStringLiteral("dovrek"));
        }
    }
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return {};
    }
    return dialog->selectedFiles().constFirst();
}

void CMainFrame::ReportFileError(int formatId, const QString& path, const QString& why) {
    const QString format = platform::String(formatId);
    const QString shown = QDir::toNativeSeparators(path);
    // A format with a place for the reason puts it there, the others end with it; both are
    // filled at once, so that a "%2" in a file's name stays as it is.
    const bool placed = format.contains(QLatin1String("%2"));
    QString text = placed ? format.arg(shown, why) : format.arg(shown);
    if (!placed && !why.isEmpty()) {
        text += QLatin1Char('\n') + why;
    }
    platform::ShowMessage(text.toStdString());
}

bool CMainFrame::SaveAs(CBackFrame& child) {
    CBackDoc& doc = child.GetDocument();
    QString suggested = doc.PathName().isEmpty() ? doc.Title() : doc.PathName();
    if (doc.PathName().isEmpty() && platform::WorkbenchEnabled() && child.View()) {
        suggested = child.View()->DesignName();
    }
    const QString path = PromptForFileName(platform::FileDialogKind::SaveAs, suggested);
    return !path.isEmpty() && SaveChildTo(child, path);
}

bool CMainFrame::SaveChildTo(CBackFrame& child, const QString& path) {
    QString why;
    const std::optional<designio::Driver>& driver = child.View()->HeldDriver();
    if (!CBackDoc::SaveTo(path, child.View()->DesignOnScreen(), &why,
                          driver ? &*driver : nullptr)) {
        ReportFileError(IDS_FAILED_TO_SAVE_DOC, path, why);
        return false;
    }
    CBackDoc& doc = child.GetDocument();
    doc.SetPathName(path);
    m_recentFiles.Add(doc.PathName());
    child.View()->SetDesignName(DesignNameOf(path));
    child.View()->SetModified(false);
    return true;
}

QString CMainFrame::Caption() const {
    const QString program = platform::String(IDR_MAINFRAME);
    const CBackFrame* child = ActiveChild();
    if (!child || !child->View()) {
        return program;
    }
    return QStringLiteral("%1 - [%2%3]")
        .arg(program, child->View()->DesignName(),
             child->View()->IsModified() ? QStringLiteral("*") : QString());
}

void CMainFrame::UpdateCaption() {
    if (platform::WorkbenchEnabled()) {
        setWindowTitle(Caption());
    }
}

void CMainFrame::OnFileNew() {
    OpenDocumentFile({});
}

void CMainFrame::OnFileOpen() {
    const QString path = PromptForFileName(platform::FileDialogKind::Open, {});
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

void CMainFrame::OnFileSave() {
    CBackFrame* child = ActiveChild();
    if (!child) {
        return;
    }
    if (child->GetDocument().SaveNeedsName()) {
        SaveAs(*child);
    } else {
        SaveChildTo(*child, child->GetDocument().PathName());
    }
}

void CMainFrame::OnFileSaveAs() {
    if (CBackFrame* child = ActiveChild()) {
        SaveAs(*child);
    }
}

void CMainFrame::OnFileClose() {
    if (CBackFrame* child = ActiveChild()) {
        child->close();
    }
}

void CMainFrame::OnRecentFile() {
    const int index = m_command - ID_FILE_MRU_FILE1;
    const QStringList& recent = m_recentFiles.Files();
    if (index < 0 || index >= recent.size()) {
        return;
    }
    const QString path = recent[index];
    if (!QFileInfo::exists(path)) {
        ReportFileError(IDS_FAILED_TO_OPEN_DOC, path, CBackDoc::Open(path).why);
        m_recentFiles.Remove(path);
        return;
    }
    OpenDocumentFile(path);
}

void CMainFrame::OnWindowCascade() {
    m_mdiArea->cascadeSubWindows();
}

void CMainFrame::OnWindowTile() {
    m_mdiArea->tileSubWindows();
}

void CMainFrame::OnWindowForm() {
    const QList<CBackFrame*> children = Children();
    const int index = m_command - ID_WINDOW_FORM1;
    if (index >= 0 && index < children.size()) {
        ActivateChild(children[index]);
    }
}

void CMainFrame::OnUnits() {
    const DesignUnits units =
        m_command == ID_UNITS_METRIC ? DesignUnits::Metric : DesignUnits::Form;
    if (form::CBackView* view = ActiveView()) {
        view->SetShownUnits(units);
    }
    m_units = units;
    m_unitsChosen = true;
}

bool CMainFrame::MayCloseDesign(CBackFrame& child) {
    form::CBackView* view = child.View();
    if (m_closingAll || !platform::WorkbenchEnabled() || !view || !view->IsModified()) {
        return true;
    }
    ActivateChild(&child);
    const QString text = platform::String(IDS_SAVE_CHANGES).arg(view->DesignName());
    switch (platform::AskToSave(this, text.toStdString())) {
        case platform::SaveChoice::Save:
            return child.GetDocument().SaveNeedsName()
                       ? SaveAs(child)
                       : SaveChildTo(child, child.GetDocument().PathName());
        case platform::SaveChoice::Discard:
            return true;
        case platform::SaveChoice::Cancel:
            break;
    }
    return false;
}

void CMainFrame::OnAppExit() {
    close();
}

void CMainFrame::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}

// --- the design form's commands --------------------------------------------------------

void CMainFrame::OnEnclosureSealed() {
    if (form::CBackView* view = ActiveView()) {
        view->OnEnclosureType(EnclosureType::Sealed);
    }
}

void CMainFrame::OnEnclosureVented() {
    if (form::CBackView* view = ActiveView()) {
        view->OnEnclosureType(EnclosureType::Vented);
    }
}

void CMainFrame::OnEnclosureReflex() {
    if (form::CBackView* view = ActiveView()) {
        view->OnEnclosureType(EnclosureType::BandPass);
    }
}

void CMainFrame::OnBoxCalculations() {
    // Without the workbench: enabled, and deliberately nothing, not even activity for the
    // form's idle timer.
    if (!platform::WorkbenchEnabled()) {
        return;
    }
    if (CBackFrame* child = ActiveChild()) {
        analysis::CAnalysisWindow* window = AnalysisOf(*child);
        window->show();
        window->raise();
        window->activateWindow();
    }
}

analysis::CAnalysisWindow* CMainFrame::AnalysisOf(CBackFrame& child) {
    if (analysis::CAnalysisWindow* open = AnalysisOpenIn(child)) {
        return open;
    }
    auto* window = new analysis::CAnalysisWindow(*child.View(), &child);
    if (!window->restoreGeometry(QByteArray::fromBase64(m_analysisGeometry))) {
        // At the screen's right edge rather than over the form, so both are seen together;
        // the window manager's title bar is as tall as the frame's own.
        const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
        const int title = geometry().top() - frameGeometry().top();
        if (screen.isValid()) {
            const QSize size = window->size().boundedTo(screen.size() - QSize(8, title + 8));
            window->setGeometry(
                QRect(QPoint(screen.right() - size.width() - 4, screen.top() + title), size));
        }
    }
    connect(window, &analysis::CAnalysisWindow::PrintRequested, this, [this, frame = &child] {
        ActivateChild(frame);  // the window is the frame's own, so the frame is still there
        Dispatch(ID_FILE_PRINT);
    });
    connect(window, &analysis::CAnalysisWindow::GeometryChanged, this,
            [this](const QByteArray& saved) { m_analysisGeometry = saved.toBase64(); });
    OfferOpenForms();
    return window;
}

void CMainFrame::OfferOpenForms() {
    const QList<form::CBackView*> views = Views();
    for (CBackFrame* child : Children()) {
        if (analysis::CAnalysisWindow* window = AnalysisOpenIn(*child)) {
            window->SetOpenForms(views);
        }
    }
}

void CMainFrame::OnFilePrint() {
    CBackFrame* child = ActiveChild();
    if (!child || !platform::WorkbenchEnabled()) {
        return;
    }
    analysis::CSheetPreview preview(analysis::SheetOf(*AnalysisOf(*child)), m_previewPages, this);
    if (m_previewHook) {
        m_previewHook(preview);
    }
    preview.exec();
}

void CMainFrame::OnDimensions() {
    if (form::CBackView* view = ActiveView()) {
        view->OnDimensions();
    }
}

void CMainFrame::OnSpeakerDatabase() {
    if (!platform::WorkbenchEnabled()) {
        return;
    }
    drivers::CSpeakerDatabaseDlg dialog(designio::DefaultLibraryPath(), this);
    const QPointer<form::CBackView> view = ActiveView();
    dialog.formTexts = [view]() -> drivers::FieldTexts {
        if (!view) {
            return {};
        }
        const DesignForm shown = view->DesignOnScreen();
        // The design comes in the form's cubic feet whatever the form shows; the library
        // keeps litres, by the converter's factor.
        std::string vas = shown.m_strVas;
        if (!vas.empty() && IsValidNumber(vas, NumberKind::Decimal)) {
            vas = designio::RoundedText(ConvertDecimal(vas) * LitresPerCubicFoot(), 4);
        }
        return {
            {"vas", vas}, {"fs", shown.m_strFs}, {"qes", shown.m_strQes}, {"qts", shown.m_strQts}};
    };
    dialog.SetFormAvailable(view != nullptr);
    connect(&dialog, &drivers::CSpeakerDatabaseDlg::useInForm, this,
            [this, view](const designio::Driver& driver) {
                if (view) {
                    view->HoldDriver(driver);
                    // A window opened later takes the driver from its form.
                    if (CBackFrame* frame = CBackFrame::Of(view)) {
                        if (analysis::CAnalysisWindow* window = AnalysisOpenIn(*frame)) {
                            window->TakeDriver(driver);
                        }
                    }
                }
                emit driverUsedInForm(driver);
            });
    platform::CenterOnOwner(&dialog);
    const auto run = [&] {
        if (m_speakerDatabaseHook) {
            m_speakerDatabaseHook(dialog);
        } else {
            dialog.exec();
        }
    };
    if (view) {
        view->RunForForm(run);
    } else {
        run();
    }
}

void CMainFrame::OnConversion() {
    if (form::CBackView* view = ActiveView()) {
        view->OnConversion();
    }
}

// --- bars ------------------------------------------------------------------------------

void CMainFrame::OnViewToolbar() {
    m_wndToolBar->setVisible(m_wndToolBar->isHidden());
}

void CMainFrame::OnViewStatusBar() {
    m_wndStatusBar->setVisible(m_wndStatusBar->isHidden());
}

bool CMainFrame::event(QEvent* event) {
    // The MDI area writes its own caption for a maximized form window, naming it twice or
    // without its mark; the workbench's caption is always ours.
    if (event->type() == QEvent::WindowTitleChange && platform::WorkbenchEnabled() &&
        windowTitle() != Caption()) {
        QMainWindow::event(event);
        setWindowTitle(Caption());
        return true;
    }
    if (event->type() == QEvent::StatusTip) {
        SetMessageText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

QMenu* CMainFrame::createPopupMenu() {
    return nullptr;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    LeaveHelpMode();
    // Outside the workbench documents never change, so every form window closes without a
    // question; the workbench asks for each changed one first, and Cancel keeps them all.
    for (CBackFrame* child : Children()) {
        if (!MayCloseDesign(*child)) {
            event->ignore();
            return;
        }
    }
    m_closingAll = true;
    for (CBackFrame* child : Children()) {
        child->close();
    }
    m_closingAll = false;
    CloseHelp();
    event->accept();
    if (platform::MainWindow() == this) {
        QCoreApplication::exit(0);
    }
}

// --- help ------------------------------------------------------------------------------

void CMainFrame::EnterHelpMode() {
    if (m_helpMode) {
        return;
    }
    m_helpMode = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    qApp->installEventFilter(this);
    SetMessageText({});
}

void CMainFrame::LeaveHelpMode() {
    if (!m_helpMode) {
        return;
    }
    m_helpMode = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    SetMessageText({});
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (!m_helpMode || !watched->isWidgetType()) {
        return QMainWindow::eventFilter(watched, event);
    }
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                LeaveHelpMode();
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // Menus and enabled toolbar buttons run their command, which answers with its
            // topic; anything else answers with the topic of the window it belongs to.
            if (qobject_cast<QMenuBar*>(widget) || qobject_cast<QMenu*>(widget)) {
                break;
            }
            QString topic;
            if (auto* button = qobject_cast<QToolButton*>(widget)) {
                if (button->isEnabled()) {
                    break;
                }
                topic = HelpTopicForCommand(platform::CommandOf(button->defaultAction()));
            } else {
                topic = HelpTopicForWidget(widget);
            }
            LeaveHelpMode();
            ShowHelpTopic(topic);
            return true;
        }
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::ShowHelpTopic(const QString& topic) {
    if (!m_help) {
        std::optional<std::vector<platform::HelpTopic>> topics =
            platform::LoadHelpFile(m_helpFilePath);
        if (!topics) {
            platform::ShowMessage(platform::String(IDS_HELP_LAUNCH_FAILED).toStdString());
            return;
        }
        m_help = new platform::HelpViewer(std::move(*topics));
    }
    m_help->ShowTopic(topic);
    if (!m_help->isVisible()) {
        m_help->PlaceOver(this);
    }
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
}

void CMainFrame::CloseHelp() {
    if (m_help) {
        m_help->close();
        delete m_help.data();
    }
}

void CMainFrame::OnHelpIndex() {
    ShowHelpTopic(QLatin1String(platform::kHelpIndexTopic));
}

void CMainFrame::OnHelpUsing() {
    ShowHelpTopic(QLatin1String(platform::kHelpUsingTopic));
}

void CMainFrame::OnContextHelp() {
    EnterHelpMode();
}

void CMainFrame::OnHelp() {
    // The control that had the focus in this frame, even while help has the desktop's.
    QWidget* context = focusWidget();
    if (!context) {
        context = ActiveView();
    }
    ShowHelpTopic(context ? HelpTopicForWidget(context) : QLatin1String(platform::kHelpIndexTopic));
}

}  // namespace dovrek::shell
