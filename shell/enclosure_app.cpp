#include "shell/enclosure_app.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <cstdint>

#include "form/back_view.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "shell/back_doc.h"
#include "shell/main_frame.h"

namespace dovrek::shell {

namespace {

// The view of every document window.
platform::ViewClass DesignFormClass() {
    return platform::ViewClassOf<form::CBackView>();
}

std::int16_t Short(int value) {
    return static_cast<std::int16_t>(value);
}

}  // namespace

QPoint CenteredTopLeft(int dialogWidth, int dialogHeight, int clientWidth, int clientHeight,
                       QPoint clientOriginOnScreen) {
    const std::int16_t x = Short(Short(clientWidth) / 2 + Short(clientOriginOnScreen.x()));
    const std::int16_t y = Short(Short(clientHeight) / 2 + Short(clientOriginOnScreen.y()));
    return {Short(x - Short(dialogWidth) / 2), Short(y - Short(dialogHeight) / 2)};
}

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

bool CEnclosureApp::InitInstance() {
    platform::SetDialogColors(QColor(192, 192, 192), QColor(0, 0, 0));
    LoadProfileSettings();
    // Custom controls need no switching on: the layer builds every registered kind as its
    // template names it (the attract screen's imprint control registers itself).
    AddDocTemplate(std::make_unique<platform::DocumentTemplate>(
        res::IDR_BACKTYPE, [] { return std::make_unique<CBackDoc>(); },
        [] { return new CBackFrame; }, DesignFormClass()));

    auto* frame = new CMainFrame;
    if (!frame->LoadFrame(res::IDR_MAINFRAME)) {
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
    SetMainWindow(frame);
    OnFileNew();
    // The launch asks for nothing else, so the frame comes back to its normal size.
    frame->showNormal();
    frame->repaint();
    return true;
}

void CEnclosureApp::CenterOnOwner(QWidget* dialog) {
    QWidget* owner = dialog ? dialog->parentWidget() : nullptr;
    if (!owner) {
        return;
    }
    // The client area of a frame starts below its menu bar.
    int top = 0;
    if (auto* main = qobject_cast<QMainWindow*>(owner);
        main && main->menuWidget() && !main->menuWidget()->isHidden()) {
        top = main->menuWidget()->geometry().bottom() + 1;
    }
    const QRect window = dialog->frameGeometry();
    dialog->move(CenteredTopLeft(window.width(), window.height(), owner->width(),
                                 owner->height() - top, owner->mapToGlobal(QPoint(0, top))));
}

void CEnclosureApp::OnAppAbout() {
    CAboutDlg about;
    about.DoModal();
}

bool CEnclosureApp::OnCommand(int id) {
    if (id == res::ID_APP_ABOUT) {
        OnAppAbout();
        return true;
    }
    return DocumentApp::OnCommand(id);
}

bool CEnclosureApp::OnUpdateCommandState(platform::CommandState& state) {
    return state.id() == res::ID_APP_ABOUT || DocumentApp::OnUpdateCommandState(state);
}

CAboutDlg::CAboutDlg() : Dialog(res::IDD_ABOUTBOX) {}

bool CAboutDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    platform::Application::Get()->CenterOnOwner(this);
    return true;
}

}  // namespace dovrek::shell
