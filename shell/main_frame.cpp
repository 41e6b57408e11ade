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

// The order a form window was opened in, from 1.
constexpr const char* kFormNumber = "dovrekFormNumber";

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
        {ID_VIEW_TOOLBAR, &CMainFrame::OnViewToolbar, false},
        {ID_VIEW_STATUS_BAR, &CMainFrame::OnViewStatusBar, false},
        {ID_HELP_INDEX, &CMainFrame::OnHelpIndex, false},
        {ID_DEFAULT_HELP, &CMainFrame::OnHelpIndex, false},
        {ID_HELP_USING, &CMainFrame::OnHelpUsing, false},
        {ID_CONTEXT_HELP, &CMainFrame::OnContextHelp, false},
        {ID_HELP, &CMainFrame::OnHelp, false},
    };
    for (const Handler& h : kHandlers) {
        if (h.command == command) {
            return &h;
        }
    }
    return nullptr;
}

CMainFrame::CMainFrame(platform::RecentFileList& recentFiles) : m_recentFiles(recentFiles) {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // Until designs carry names of their own, a form is known by its file, and an untitled
    // one by the order it was opened in, so that compared designs can be told apart.
    analysis::SetDesignNamer([](const form::CBackView& view) {
        const CBackFrame* child = CBackFrame::Of(&view);
        if (!child) {
            return QString();
        }
        const CBackDoc& doc = child->GetDocument();
        return doc.PathName().isEmpty() ? doc.Title() + QLatin1Char(' ') +
                                              QString::number(child->property(kFormNumber).toInt())
                                        : doc.Title();
    });
    // The caption is the program's name alone, whatever form is active.
    setWindowTitle(platform::String(IDR_MAINFRAME));
    setWindowIcon(QIcon(platform::ToQString(IconPath(IDR_MAINFRAME))));
    // Our stand-in for the window system's default size; the position is the desktop's.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        resize(screen->availableSize() * 3 / 4);
    }
    CreateActions();
    ShowMenus(false);
    if (const KeyTable* keys = FindKeyTable(IDR_MAINFRAME)) {
        m_keys =
            new platform::KeyTranslator(*keys, this, [this](int command) { RunCommand(command); });
    }
    platform::SetCommandSink([self = QPointer<CMainFrame>(this)](int command) {
        return self && self->RunCommand(command);
    });
}

CMainFrame::~CMainFrame() {
    analysis::SetDesignNamer(nullptr);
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
    for (auto [id, menus] :
         {std::pair{IDR_MAINFRAME, &m_frameMenus}, std::pair{IDR_BACKTYPE, &m_formMenus}}) {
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
    if (const KeyTable* keys = FindKeyTable(IDR_MAINFRAME)) {
        for (const KeyBinding& b : keys->bindings) {
            MakeAction(b.command, {});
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
    child->setProperty(kFormNumber, ++m_formsOpened);
    if (!path.isEmpty()) {
        child->GetDocument().SetPathName(path);
        m_recentFiles.Add(child->GetDocument().PathName());
    }
    m_mdiArea->addSubWindow(child, child->windowFlags());
    child->setSystemMenu(nullptr);
    // The analysis windows' compare lists follow the forms that open and close.
    connect(child, &QObject::destroyed, this, [this] {
        QMetaObject::invokeMethod(this, &CMainFrame::OfferOpenForms, Qt::QueuedConnection);
    });
    QMetaObject::invokeMethod(this, &CMainFrame::OfferOpenForms, Qt::QueuedConnection);
    QPointer<CBackFrame> guard(child);
    child->View()->InitialUpdate();
    if (!guard) {
        return nullptr;
    }
    if (file.design) {
        child->View()->ShowDesign(*file.design);
    }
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
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return {};
    }
    return dialog->selectedFiles().constFirst();
}

void CMainFrame::ReportFileError(int formatId, const QString& path, const QString& why) {
    QString text = platform::String(formatId).arg(QDir::toNativeSeparators(path));
    if (!why.isEmpty()) {
        text += QLatin1Char('\n') + why;
    }
    platform::ShowMessage(text.toStdString());
}

bool CMainFrame::SaveAs(CBackFrame& child) {
    CBackDoc& doc = child.GetDocument();
    const QString suggested = doc.PathName().isEmpty() ? doc.Title() : doc.PathName();
    const QString path = PromptForFileName(platform::FileDialogKind::SaveAs, suggested);
    return !path.isEmpty() && SaveTo(child, path);
}

bool CMainFrame::SaveTo(CBackFrame& child, const QString& path) {
    if (!CBackDoc::SaveTo(path, child.View()->DesignOnScreen())) {
        ReportFileError(IDS_FAILED_TO_SAVE_DOC, path);
        return false;
    }
    CBackDoc& doc = child.GetDocument();
    doc.SetPathName(path);
    m_recentFiles.Add(doc.PathName());
    OfferOpenForms();  // the form is now known by its file's name
    return true;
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
        SaveTo(*child, child->GetDocument().PathName());
    }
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
    auto* window =
        child.findChild<analysis::CAnalysisWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window) {
        return window;
    }
    window = new analysis::CAnalysisWindow(*child.View(), &child);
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
    QList<form::CBackView*> views;
    const QList<CBackFrame*> children = Children();
    for (CBackFrame* child : children) {
        if (child->View()) {
            views.append(child->View());
        }
    }
    for (CBackFrame* child : children) {
        if (auto* window = child->findChild<analysis::CAnalysisWindow*>(
                QString(), Qt::FindDirectChildrenOnly)) {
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
    // Documents never change, so every form window closes without a question.
    for (CBackFrame* child : Children()) {
        child->close();
    }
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
