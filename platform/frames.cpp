#include "platform/frames.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusTipEvent>
#include <QToolButton>

#include "platform/control_bars.h"
#include "platform/document_app.h"
#include "platform/help.h"
#include "platform/key_table.h"
#include "platform/menus.h"
#include "platform/resource_text.h"
#include "resources/ids.h"
#include "resources/resource_types.h"

namespace dovrek::platform {

namespace {

QIcon Icon(int id) {
    const std::string_view path = res::IconPath(id);
    return path.empty() ? QIcon() : QIcon(QString::fromUtf8(path.data(), path.size()));
}

Qt::WindowFlags HintsFor(unsigned style) {
    Qt::WindowFlags flags = Qt::CustomizeWindowHint;
    if (style & FRS_CAPTION) {
        flags |= Qt::WindowTitleHint;
    }
    if (style & FRS_SYSMENU) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (style & FRS_MINIMIZEBOX) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (style & FRS_MAXIMIZEBOX) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

}  // namespace

// --- ChildFrame ----------------------------------------------------------------------------

ChildFrame::ChildFrame() {
    setAttribute(Qt::WA_DeleteOnClose);
}

ChildFrame::~ChildFrame() {
    // The view may route to the document while it goes, so it goes first.
    delete m_view.data();
}

ChildFrame* ChildFrame::Of(const QWidget* widget) {
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<ChildFrame*>(w)) {
            return frame;
        }
    }
    return nullptr;
}

bool ChildFrame::PreCreateWindow(unsigned& /*style*/) {
    return true;
}

bool ChildFrame::Create(MdiFrame& frame, int resourceId, std::unique_ptr<Document> document,
                        QWidget* view, const ViewClass& viewClass) {
    unsigned style = FRS_DEFAULT;
    if (!PreCreateWindow(style) || (view && viewClass.attach && !viewClass.attach(view, *this))) {
        delete view;
        return false;
    }
    m_frame = &frame;
    m_style = style;
    m_resourceId = resourceId;
    m_document = std::move(document);
    m_view = view;
    m_viewTarget = view && viewClass.commandTarget ? viewClass.commandTarget(view) : nullptr;
    setWindowIcon(Icon(resourceId));
    if (view) {
        setWidget(view);
    }
    frame.MdiClient()->addSubWindow(this, Qt::SubWindow | HintsFor(style));
    if (!(style & FRS_SYSMENU)) {
        setSystemMenu(nullptr);
    }
    UpdateFrameTitle();
    return true;
}

void ChildFrame::RunInitialUpdate(const std::function<void(QWidget*)>& initialUpdate) {
    QPointer<ChildFrame> self(this);
    if (!m_initialUpdateDone) {
        m_initialUpdateDone = true;
        UpdateFrameTitle();
        if (initialUpdate && m_view) {
            initialUpdate(m_view);
        }
        if (!self) {
            return;
        }
    }
    if (!isVisible()) {
        show();
    }
    if (QMdiArea* area = mdiArea()) {
        area->setActiveSubWindow(this);
    }
}

void ChildFrame::UpdateFrameTitle() {
    const bool withDoc = (m_style & FRS_DOCTITLE) && m_document;
    setWindowTitle(withDoc ? m_document->Title() : String(m_resourceId));
}

bool ChildFrame::RouteCommand(int id) {
    if (m_viewTarget && m_viewTarget->OnCommand(id)) {
        return true;
    }
    if (m_document && m_document->OnCommand(id)) {
        return true;
    }
    return OnCommand(id);
}

bool ChildFrame::RouteCommandState(CommandState& state) {
    if (m_viewTarget && m_viewTarget->OnUpdateCommandState(state)) {
        return true;
    }
    if (m_document && m_document->OnUpdateCommandState(state)) {
        return true;
    }
    return OnUpdateCommandState(state);
}

bool RouteFromView(ChildFrame& frame, int id) {
    if (Document* doc = frame.GetDocument(); doc && doc->OnCommand(id)) {
        return true;
    }
    if (frame.OnCommand(id)) {
        return true;
    }
    if (MdiFrame* main = frame.Frame(); main && main->OnCommand(id)) {
        return true;
    }
    Application* app = Application::Get();
    return app && app->OnCommand(id);
}

// --- MdiFrame ------------------------------------------------------------------------------

MdiFrame::MdiFrame() = default;

MdiFrame::~MdiFrame() {
    LeaveHelpMode();
    // Our parts notify us while the base class takes them down; by then we are gone.
    for (QObject* part : findChildren<QObject*>()) {
        disconnect(part, nullptr, this, nullptr);
    }
}

bool MdiFrame::PreCreateWindow(unsigned& /*style*/) {
    return true;
}

int MdiFrame::OnCreate() {
    m_client = new QMdiArea(this);
    setCentralWidget(m_client);
    connect(m_client, &QMdiArea::subWindowActivated, this, [this] { OnChildActivated(); });
    return 0;
}

bool MdiFrame::LoadFrame(int resourceId) {
    m_resourceId = resourceId;
    unsigned style = FRS_DEFAULT;
    if (!PreCreateWindow(style)) {
        return false;
    }
    m_style = style;
    setWindowFlags(Qt::Window | HintsFor(style) | Qt::WindowCloseButtonHint);
    setWindowTitle(String(resourceId));
    setWindowIcon(Icon(resourceId));
    // Our stand-in for the window system's default size; the position is the desktop's.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        resize(screen->availableSize() * 3 / 4);
    }
    ShowMenusFor(resourceId);
    if (const res::KeyTable* keys = res::FindKeyTable(resourceId)) {
        m_keys = new KeyTranslator(*keys, this, [this](int command) { ExecuteCommand(command); });
    }
    if (OnCreate() == -1) {
        return false;
    }
    if (CommandToolBar* bar = ToolBar()) {
        connect(bar, &CommandToolBar::CommandTriggered, this, &MdiFrame::ExecuteCommand);
    }
    SetMessageText({});
    UpdateToolBarStates();
    return true;
}

ChildFrame* MdiFrame::ActiveChild() const {
    if (!m_client) {
        return nullptr;
    }
    if (auto* current = qobject_cast<ChildFrame*>(m_client->currentSubWindow())) {
        return current;
    }
    // Before any child has been current (its first display may still run), the newest.
    const QList<QMdiSubWindow*> list = m_client->subWindowList(QMdiArea::ActivationHistoryOrder);
    return list.isEmpty() ? nullptr : qobject_cast<ChildFrame*>(list.last());
}

QList<ChildFrame*> MdiFrame::Children() const {
    QList<ChildFrame*> children;
    if (m_client) {
        for (QMdiSubWindow* w : m_client->subWindowList()) {
            if (auto* child = qobject_cast<ChildFrame*>(w)) {
                children.append(child);
            }
        }
    }
    return children;
}

void MdiFrame::ActivateChild(ChildFrame* child) {
    if (m_client && child) {
        if (child->isMinimized()) {
            child->showNormal();
        }
        m_client->setActiveSubWindow(child);
        child->raise();
    }
}

bool MdiFrame::ExecuteCommand(int id) {
    if (m_helpMode) {
        LeaveHelpMode();
        if (id != res::ID_CANCEL_KEY) {
            ShowHelpTopic(HelpTopicForCommand(id));
        }
        return true;
    }
    CommandState state(id);
    UpdateCommandState(state);
    if (!state.enabled()) {
        return false;
    }
    QPointer<MdiFrame> self(this);
    const bool handled = RouteCommand(id);
    if (self) {
        if (ChildFrame* child = ActiveChild()) {
            child->UpdateFrameTitle();
        }
        UpdateToolBarStates();
    }
    return handled;
}

bool MdiFrame::RouteCommand(int id) {
    if (ChildFrame* child = ActiveChild(); child && child->RouteCommand(id)) {
        return true;
    }
    if (OnCommand(id)) {
        return true;
    }
    Application* app = Application::Get();
    return app && app->OnCommand(id);
}

void MdiFrame::UpdateCommandState(CommandState& state) {
    // Targets see a stand-in, so we know whether the handler set the enabled state itself.
    class Tracking : public CommandState {
    public:
        explicit Tracking(CommandState& real) : CommandState(real.id()), m_real(real) {}
        void Enable(bool on) override {
            m_enableSet = true;
            m_real.Enable(on);
        }
        void SetCheck(bool on) override { m_real.SetCheck(on); }
        bool EnableSet() const { return m_enableSet; }

    private:
        CommandState& m_real;
        bool m_enableSet = false;
    };
    Tracking tracking(state);
    bool handled = false;
    if (ChildFrame* child = ActiveChild()) {
        handled = child->RouteCommandState(tracking);
    }
    handled = handled || OnUpdateCommandState(tracking);
    if (!handled) {
        Application* app = Application::Get();
        handled = app && app->OnUpdateCommandState(tracking);
    }
    if (!tracking.EnableSet()) {
        state.Enable(handled);
    }
}

void MdiFrame::UpdateMenuStates(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (CommandOf(action) != 0) {
            ActionCommandState state(action);
            UpdateCommandState(state);
        }
    }
}

void MdiFrame::UpdateToolBarStates() {
    if (CommandToolBar* bar = ToolBar()) {
        for (QAction* action : bar->CommandActions()) {
            ActionCommandState state(action);
            UpdateCommandState(state);
        }
    }
}

QWidget* MdiFrame::ControlBar(int barId) const {
    for (auto* bar : findChildren<CommandToolBar*>(Qt::FindDirectChildrenOnly)) {
        if (bar->BarId() == barId) {
            return bar;
        }
    }
    for (auto* bar : findChildren<FrameStatusBar*>(Qt::FindDirectChildrenOnly)) {
        if (bar->BarId() == barId) {
            return bar;
        }
    }
    return nullptr;
}

void MdiFrame::ShowControlBar(int barId, bool show) {
    if (QWidget* bar = ControlBar(barId)) {
        bar->setVisible(show);
    }
}

FrameStatusBar* MdiFrame::StatusBar() const {
    return findChild<FrameStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
}

CommandToolBar* MdiFrame::ToolBar() const {
    return findChild<CommandToolBar*>(QString(), Qt::FindDirectChildrenOnly);
}

void MdiFrame::SetMessageText(const QString& text) {
    if (FrameStatusBar* bar = StatusBar()) {
        const int idle = m_helpMode ? res::IDS_HELP_MODE_MESSAGE : res::IDS_IDLE_MESSAGE;
        bar->SetMessage(text.isEmpty() ? String(idle) : text);
    }
}

void MdiFrame::EnterHelpMode() {
    if (m_helpMode) {
        return;
    }
    m_helpMode = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    qApp->installEventFilter(this);
    SetMessageText({});
}

void MdiFrame::LeaveHelpMode() {
    if (!m_helpMode) {
        return;
    }
    m_helpMode = false;
    qApp->removeEventFilter(this);
    QApplication::restoreOverrideCursor();
    SetMessageText({});
}

bool MdiFrame::eventFilter(QObject* watched, QEvent* event) {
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
                topic = HelpTopicForCommand(CommandOf(button->defaultAction()));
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

void MdiFrame::ShowHelpTopic(const QString& topic) {
    DocumentApp* app = DocumentApp::Get();
    if (app && !app->ShowHelp(topic)) {
        app->ReportError(String(res::IDS_HELP_LAUNCH_FAILED));
    }
}

void MdiFrame::OnHelpIndex() {
    ShowHelpTopic(QLatin1String(kHelpIndexTopic));
}

void MdiFrame::OnHelpUsing() {
    ShowHelpTopic(QLatin1String(kHelpUsingTopic));
}

void MdiFrame::OnContextHelp() {
    EnterHelpMode();
}

void MdiFrame::OnHelp() {
    // The control that had the focus in this frame, even while help has the desktop's.
    QWidget* context = focusWidget();
    if (!context && ActiveChild()) {
        context = ActiveChild()->View();
    }
    ShowHelpTopic(context ? HelpTopicForWidget(context) : QLatin1String(kHelpIndexTopic));
}

void MdiFrame::CloseAllChildren() {
    for (ChildFrame* child : Children()) {
        child->close();
    }
}

void MdiFrame::UpdateFrameTitle() {
    QString title = String(m_resourceId);
    ChildFrame* child = ActiveChild();
    if ((m_style & FRS_DOCTITLE) && child && child->GetDocument()) {
        title += QLatin1String(" - ") + child->GetDocument()->Title();
    }
    setWindowTitle(title);
}

bool MdiFrame::OnCommand(int id) {
    if (id == res::ID_VIEW_TOOLBAR || id == res::ID_VIEW_STATUS_BAR) {
        QWidget* bar = ControlBar(id);
        if (!bar) {
            return false;
        }
        ShowControlBar(id, bar->isHidden());
        return true;
    }
    return false;
}

bool MdiFrame::OnUpdateCommandState(CommandState& state) {
    if (state.id() == res::ID_VIEW_TOOLBAR || state.id() == res::ID_VIEW_STATUS_BAR) {
        QWidget* bar = ControlBar(state.id());
        if (!bar) {
            return false;
        }
        state.SetCheck(!bar->isHidden());
        return true;
    }
    return false;
}

void MdiFrame::OnChildActivated() {
    ChildFrame* child = ActiveChild();
    ShowMenusFor(child ? child->ResourceId() : m_resourceId);
    UpdateFrameTitle();
    UpdateToolBarStates();
}

const QList<QMenu*>& MdiFrame::MenusFor(int resourceId) {
    auto it = m_menus.find(resourceId);
    if (it != m_menus.end()) {
        return it->second;
    }
    QList<QMenu*> menus;
    if (const res::Menu* menu = res::FindMenu(resourceId)) {
        menus = BuildMenus(*menu, this);
        for (QMenu* popup : menus) {
            const QList<QMenu*> all = QList<QMenu*>{popup} + popup->findChildren<QMenu*>();
            for (QMenu* m : all) {
                connect(m, &QMenu::aboutToShow, this, [this, m] { UpdateMenuStates(m); });
                connect(m, &QMenu::aboutToHide, this, [this] { SetMessageText({}); });
                connect(m, &QMenu::triggered, this, [this, m](QAction* action) {
                    // Sub-menus pass their triggers up as well; only the owner runs it.
                    if (action->parent() == m && CommandOf(action) != 0) {
                        ExecuteCommand(CommandOf(action));
                    }
                });
            }
        }
    }
    return m_menus.emplace(resourceId, menus).first->second;
}

void MdiFrame::ShowMenusFor(int resourceId) {
    if (m_shownMenu == resourceId) {
        return;
    }
    const QList<QMenu*>& menus = MenusFor(resourceId);
    // A document type without a menu of its own keeps the frame's.
    if (menus.isEmpty() && resourceId != m_resourceId) {
        ShowMenusFor(m_resourceId);
        return;
    }
    m_shownMenu = resourceId;
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QMenu* menu : menus) {
        bar->addMenu(menu);
    }
}

bool MdiFrame::event(QEvent* event) {
    if (event->type() == QEvent::StatusTip) {
        SetMessageText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void MdiFrame::closeEvent(QCloseEvent* event) {
    LeaveHelpMode();
    if (DocumentApp* app = DocumentApp::Get(); app && app->MainWindow() == this) {
        app->CloseAllDocuments();
        app->CloseHelp();
        event->accept();
        QCoreApplication::exit(0);
        return;
    }
    CloseAllChildren();
    event->accept();
}

QMenu* MdiFrame::createPopupMenu() {
    return nullptr;
}

}  // namespace dovrek::platform
