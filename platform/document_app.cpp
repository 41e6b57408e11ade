#include "platform/document_app.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QProxyStyle>

#include "platform/frames.h"
#include "platform/help.h"
#include "platform/message_box.h"
#include "platform/resource_text.h"
#include "resources/ids.h"
#include "resources/resource_types.h"

namespace dovrek::platform {

namespace {

DocumentApp* g_app = nullptr;

// The filter reads "(*.*)", which as a pattern would hide names without a dot; every file is
// meant, so the dialog's model is told to match everything whenever the filter is applied.
void ListEveryFile(QFileDialog* dialog) {
    for (auto* model : dialog->findChildren<QFileSystemModel*>()) {
        model->setNameFilters({QStringLiteral("*")});
    }
}

// Grey menu items still highlight, so their prompts show in the status bar as well.
class MenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* owner, FileDialogKind kind,
                                            const QString& suggested) {
    const bool save = kind == FileDialogKind::SaveAs;
    auto dialog = std::make_unique<QFileDialog>(
        owner, String(save ? res::IDS_FILE_SAVE_AS_TITLE : res::IDS_FILE_OPEN_TITLE));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilter(String(res::IDS_ALL_FILES_FILTER));
    ListEveryFile(dialog.get());
    QFileDialog* raw = dialog.get();
    QObject::connect(raw, &QFileDialog::filterSelected, raw, [raw] { ListEveryFile(raw); });
    if (!suggested.isEmpty()) {
        dialog->selectFile(suggested);
    }
    return dialog;
}

DocumentApp::DocumentApp() {
    g_app = this;
}

DocumentApp::~DocumentApp() {
    CloseHelp();
    if (g_app == this) {
        g_app = nullptr;
    }
}

DocumentApp* DocumentApp::Get() {
    return g_app;
}

int DocumentApp::Run(int& argc, char** argv) {
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new MenuStyle);
    const QString exe = QCoreApplication::applicationFilePath();
    if (m_profilePath.isEmpty()) {
        m_profilePath = ProfilePathFor(QFileInfo(exe).completeBaseName());
    }
    if (m_helpFilePath.isEmpty()) {
        m_helpFilePath = HelpFilePathFor(exe);
    }
    int code = 1;
    if (InitInstance()) {
        code = QApplication::exec();
    }
    const int exitCode = ExitInstance();
    delete MainWindow();
    SetMainWindow(nullptr);
    CloseHelp();
    return code != 0 ? code : exitCode;
}

int DocumentApp::ExitInstance() {
    SaveProfileSettings();
    return 0;
}

void DocumentApp::LoadProfileSettings() {
    const ProfileSettings settings = ProfileSettings::Load(m_profilePath);
    m_recentFiles = settings.recentFiles;
    m_previewPages = settings.previewPages;
}

bool DocumentApp::SaveProfileSettings() {
    return ProfileSettings{m_recentFiles, m_previewPages}.Save(m_profilePath);
}

void DocumentApp::AddDocTemplate(std::unique_ptr<DocumentTemplate> docTemplate) {
    m_templates.push_back(std::move(docTemplate));
}

DocumentTemplate* DocumentApp::FirstDocTemplate() const {
    return m_templates.empty() ? nullptr : m_templates.front().get();
}

MdiFrame* DocumentApp::Frame() const {
    return qobject_cast<MdiFrame*>(MainWindow());
}

void DocumentApp::OnFileNew() {
    if (DocumentTemplate* t = FirstDocTemplate(); t && Frame()) {
        t->OpenDocumentFile(*Frame(), {});
    }
}

void DocumentApp::OnFileOpen() {
    const QString path = PromptForFileName(FileDialogKind::Open, {});
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

ChildFrame* DocumentApp::OpenDocumentFile(const QString& path) {
    DocumentTemplate* t = FirstDocTemplate();
    MdiFrame* frame = Frame();
    if (!t || !frame) {
        return nullptr;
    }
    if (ChildFrame* open = t->FrameForFile(path)) {
        frame->ActivateChild(open);
        AddToRecentFileList(open->GetDocument()->PathName());
        return open;
    }
    return t->OpenDocumentFile(*frame, path);
}

void DocumentApp::OnAppExit() {
    if (QWidget* w = MainWindow()) {
        w->close();
    }
}

void DocumentApp::CloseAllDocuments() {
    if (MdiFrame* frame = Frame()) {
        frame->CloseAllChildren();
    }
}

QString DocumentApp::PromptForFileName(FileDialogKind kind, const QString& suggested) {
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) {
        owner = MainWindow();
    }
    if (m_prompt) {
        return m_prompt(owner, kind, suggested);
    }
    const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(owner, kind, suggested);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return {};
    }
    return dialog->selectedFiles().constFirst();
}

bool DocumentApp::ShowHelp(const QString& topic) {
    if (!m_help) {
        std::optional<std::vector<HelpTopic>> topics = LoadHelpFile(m_helpFilePath);
        if (!topics) {
            return false;
        }
        m_help = new HelpViewer(std::move(*topics));
    }
    m_help->ShowTopic(topic);
    m_help->show();
    m_help->raise();
    m_help->activateWindow();
    return true;
}

void DocumentApp::CloseHelp() {
    if (m_help) {
        m_help->close();
        delete m_help.data();
    }
}

void DocumentApp::ReportError(const QString& text) {
    ShowMessage(text.toStdString());
}

bool DocumentApp::OnCommand(int id) {
    switch (id) {
        case res::ID_FILE_NEW:
            OnFileNew();
            return true;
        case res::ID_FILE_OPEN:
            OnFileOpen();
            return true;
        case res::ID_APP_EXIT:
            OnAppExit();
            return true;
        default:
            return false;
    }
}

bool DocumentApp::OnUpdateCommandState(CommandState& state) {
    switch (state.id()) {
        case res::ID_FILE_NEW:
        case res::ID_FILE_OPEN:
        case res::ID_APP_EXIT:
            return true;
        default:
            return false;
    }
}

}  // namespace dovrek::platform
