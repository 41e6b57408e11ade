// The application object: start-up, the About command, and the operations that every
// window of the program shares (the number rule and centring a dialog over its owner).
#pragma once

#include <QIcon>
#include <QPoint>

#include "platform/dialog.h"
#include "platform/document_app.h"

namespace dovrek::shell {

// Where CenterOnOwner puts a dialog's top-left corner, in screen pixels: the centre of the
// owner's client area less half the dialog, all in 16-bit signed integers with halving
// toward zero, and nothing clamped, so a large dialog may reach off screen.
QPoint CenteredTopLeft(int dialogWidth, int dialogHeight, int clientWidth, int clientHeight,
                       QPoint clientOriginOnScreen);

// The one id of the desktop entry, the theme icon and the AppStream metainfo.
inline constexpr const char* kDesktopId = "io.github.dovrek.Dovrek";

// The sizes of the program's icon in the hicolor theme, besides the scalable one.
inline constexpr int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The program's icon from the hicolor theme installed with it, in share/icons/ beside the
// `programFolder` (bin/) it runs from, in the sizes up to `largest` pixels; `builtIn` where
// none of those is installed.
QIcon InstalledIconOr(const QString& programFolder, const QIcon& builtIn, int largest);

class CEnclosureApp : public platform::DocumentApp {
public:
    CEnclosureApp();

    bool InitInstance() override;

    // Every dialog calls this right after its own initialisation.
    void CenterOnOwner(QWidget* dialog) override;

    void OnAppAbout();
    bool OnCommand(int id) override;
    bool OnUpdateCommandState(platform::CommandState& state) override;
};

class CAboutDlg : public platform::Dialog {
    Q_OBJECT
public:
    CAboutDlg();
    bool OnInitDialog() override;
};

}  // namespace dovrek::shell
