// The application object: start-up in the order the program has always taken, the message
// loop, the profile (the recent-file list and "PreviewPages") and exit.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/profile.h"

namespace dovrek::shell {

class CMainFrame;

// The one id of the desktop entry, the theme icon and the AppStream metainfo.
inline constexpr const char* kDesktopId = "io.github.dovrek.Dovrek";

// The sizes of the program's icon in the hicolor theme, besides the scalable one.
inline constexpr int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The program's icon from the hicolor theme installed with it, in share/icons/ beside the
// `programFolder` (bin/) it runs from, in the sizes up to `largest` pixels; `builtIn` where
// none of those is installed.
QIcon InstalledIconOr(const QString& programFolder, const QIcon& builtIn, int largest);

class CEnclosureApp {
public:
    CEnclosureApp();
    ~CEnclosureApp();
    CEnclosureApp(const CEnclosureApp&) = delete;
    CEnclosureApp& operator=(const CEnclosureApp&) = delete;

    // Makes the toolkit's application object, runs start-up and the message loop, and
    // answers the process exit code. The command line is not looked at.
    int Run(int& argc, char** argv);

    // Start-up: dialog colours, profile, the main frame and the first form window. False
    // when the frame cannot be made; the program then ends at once, without a message.
    bool InitInstance();
    // After the message loop: writes the profile and answers the exit code.
    int ExitInstance();

    CMainFrame* Frame() const;

    // Names derived from the executable; tests point them elsewhere before start-up.
    QString ProfilePath() const { return m_profilePath; }
    void SetProfilePath(const QString& path) { m_profilePath = path; }
    QString HelpFilePath() const { return m_helpFilePath; }
    void SetHelpFilePath(const QString& path) { m_helpFilePath = path; }

    void LoadProfileSettings(const platform::Profile& profile);
    // Writes the recent-file list and "PreviewPages" into the profile; false when the file
    // could not be written, which never stops the program.
    bool SaveProfileSettings();
    platform::RecentFileList& RecentFiles() { return m_recentFiles; }
    int PreviewPages() const { return m_previewPages; }

private:
    QString m_profilePath;
    QString m_helpFilePath;
    platform::RecentFileList m_recentFiles;
    int m_previewPages = 0;
    QByteArray m_analysisWindow;
    QPointer<QWidget> m_frame;
};

}  // namespace dovrek::shell
