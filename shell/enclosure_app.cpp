#include "shell/enclosure_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include "form/back_view.h"
#include "platform/application.h"
#include "platform/help.h"
#include "platform/menus.h"
#include "platform/profile.h"
#include "platform/window.h"
#include "platform/workbench.h"
#include "shell/main_frame.h"

namespace dovrek::shell {

namespace {

// Opt-in: the curve is shown only for "ResponseCurve=1" in the profile's [Settings]. The
// shell reads it and never writes it, so the entry stays as the user left it.
bool ResponseCurveSetting(const platform::Profile& profile) {
    return profile.GetInt(QLatin1String(platform::ProfileSettings::kSettingsSection),
                          QStringLiteral("ResponseCurve"), 0) == 1;
}

}  // namespace

QIcon InstalledIconOr(const QString& programFolder, const QIcon& builtIn, int largest) {
    // The files are named directly rather than looked up through Qt's icon themes, whose
    // first lookup reads every theme index there is and costs start-up several milliseconds.
    const QString file = QDir::cleanPath(programFolder + QLatin1String("/../share/icons/hicolor")) +
                         QLatin1String("/%1x%1/apps/") + QLatin1String(kDesktopId) +
                         QLatin1String(".png");
    QIcon icon;
    for (int size : kThemeIconSizes) {
        const QString sized = file.arg(size);
        if (size <= largest && QFile::exists(sized)) {
            icon.addFile(sized, QSize(size, size));
        }
    }
    return icon.isNull() ? builtIn : icon;
}

CEnclosureApp::CEnclosureApp() = default;

CMainFrame* CEnclosureApp::Frame() const {
    return static_cast<CMainFrame*>(m_frame.data());
}

CEnclosureApp::~CEnclosureApp() {
    delete m_frame.data();
}

int CEnclosureApp::Run(int& argc, char** argv) {
    // The command line is ignored, Qt's own options included: Qt is handed only the name.
    int qtArgc = argc > 0 ? 1 : 0;
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication qt(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::InstallMenuStyle();
    const QString exe = QCoreApplication::applicationFilePath();
    if (m_profilePath.isEmpty()) {
        m_profilePath = platform::ProfilePathFor(QFileInfo(exe).completeBaseName());
    }
    if (m_helpFilePath.isEmpty()) {
        m_helpFilePath = platform::HelpFilePathFor(exe);
    }
    int code = 1;
    if (InitInstance()) {
        code = QApplication::exec();
    }
    const int exitCode = ExitInstance();
    delete m_frame.data();
    return code != 0 ? code : exitCode;
}

bool CEnclosureApp::InitInstance() {
    // 1. The grey dialog look of every dialog and message box.
    platform::SetDialogColors(QColor(192, 192, 192), QColor(0, 0, 0));
    // 2. The profile.
    // Read once: the settings, the curve's switch and the workbench's all come from it.
    const platform::Profile profile = platform::Profile::Load(m_profilePath);
    LoadProfileSettings(profile);
    form::CBackView::SetResponseCurveEnabled(ResponseCurveSetting(profile));
    platform::SetWorkbenchEnabled(platform::WorkbenchRequested(profile));
    // 3 and 4. Custom controls need no switching on (the attract screen's imprint control
    // registers itself), and the one kind of document window is CBackFrame.
    // 5. The main frame and its layout.
    auto* frame = new CMainFrame(m_recentFiles);
    frame->SetHelpFilePath(m_helpFilePath);
    frame->SetPreviewPages(m_previewPages);
    frame->SetAnalysisGeometry(m_analysisWindow);
    if (platform::WorkbenchEnabled()) {
        frame->SetDefaultUnits(
            profile.GetInt(QLatin1String(platform::ProfileSettings::kSettingsSection),
                           QLatin1String(platform::ProfileSettings::kUnitsEntry), 0) == 1
                ? DesignUnits::Metric
                : DesignUnits::Form);
    }
    if (!frame->Create()) {
        delete frame;
        return false;
    }
    // Docks and task bars match the frame to the desktop entry and show the theme's icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
    // Every size given goes to the window manager with the window, so only those up to
    // twice the usual title and task bar sizes on this screen.
    frame->setWindowIcon(InstalledIconOr(QCoreApplication::applicationDirPath(),
                                         frame->windowIcon(),
                                         qRound(64 * qApp->devicePixelRatio())));
    m_frame = frame;
    // 6. The main window, which dialogs without an owner fall back to.
    platform::SetMainWindow(frame);
    // 7. The first form window; its attract screen is modal, so this waits for the user.
    frame->OpenDocumentFile({});
    // 8. The launch asks for nothing else, so the frame comes back to its normal size; the
    // workbench keeps the size the frame has.
    if (!platform::WorkbenchEnabled()) {
        frame->showNormal();
    }
    frame->repaint();
    return true;
}

int CEnclosureApp::ExitInstance() {
    SaveProfileSettings();
    return 0;
}

void CEnclosureApp::LoadProfileSettings(const platform::Profile& profile) {
    const platform::ProfileSettings settings = platform::ProfileSettings::From(profile);
    m_recentFiles = settings.recentFiles;
    m_previewPages = settings.previewPages;
    m_analysisWindow = settings.analysisWindow;
}

bool CEnclosureApp::SaveProfileSettings() {
    if (Frame()) {
        m_analysisWindow = Frame()->AnalysisGeometry();
    }
    platform::ProfileSettings settings{m_recentFiles, m_previewPages, std::nullopt,
                                       m_analysisWindow};
    // Only a choice made from the Units menu is kept, so a run that chose none writes nothing.
    if (platform::WorkbenchEnabled() && Frame() && Frame()->UnitsChosen()) {
        settings.units = static_cast<int>(Frame()->DefaultUnits());
    }
    return settings.Save(m_profilePath);
}

}  // namespace dovrek::shell
