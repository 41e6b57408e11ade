#include "shell/enclosure_app.h"

#include <QMainWindow>
#include <QMenuBar>
#include <cstdint>

#include "form/back_view.h"
#include "platform/profile.h"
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

// Opt-in: the curve is shown only for "ResponseCurve=1" in the profile's [Settings]. The
// shell reads it and never writes it, so the entry stays as the user left it.
bool ResponseCurveSetting(const QString& profilePath) {
    return platform::Profile::Load(profilePath)
               .GetInt(QStringLiteral("Settings"), QStringLiteral("ResponseCurve"), 0) == 1;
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

CEnclosureApp::CEnclosureApp() = default;

bool CEnclosureApp::InitInstance() {
    platform::SetDialogColors(QColor(192, 192, 192), QColor(0, 0, 0));
    LoadProfileSettings();
    form::CBackView::SetResponseCurveEnabled(ResponseCurveSetting(ProfilePath()));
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
