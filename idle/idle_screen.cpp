#include "idle/idle_screen.h"

#include <QEvent>
#include <QPainter>

#include "idle/imprint_text.h"
#include "platform/application.h"
#include "platform/pictures.h"
#include "platform/resource_text.h"
#include "resources/ids.h"
#include "resources/resource_types.h"

namespace dovrek::idle {

namespace {
constexpr QPoint kLogoOrigin{25, 215};
}

CIdleScreenDlg::CIdleScreenDlg() : platform::Dialog(res::IDD_IDLESCREEN) {
    // The captions are our own imprint controls; making sure they are registered here
    // keeps the screen whole even where start-up did not switch them on.
    RegisterImprintControl();
}

bool CIdleScreenDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    platform::CenterOnOwner(this);
    // No caption to read out: the screen is named by the product it shows.
    if (auto* name = qobject_cast<CImprintText*>(GetDlgItem(res::IDC_IMPRINT1))) {
        setAccessibleName(name->Caption());
    }
    // At start-up the frame is still being maximized by the window manager when this
    // screen opens; it keeps to the owner's middle until the owner has its final size.
    if (QWidget* owner = Owner()) {
        owner->installEventFilter(this);
    }
    const std::string_view path = res::BitmapPath(res::IDB_LOGO);
    // The drawing made for this screen's scale, so that it is never magnified.
    m_bmLogo = platform::LoadPicture(platform::ToQString(path), devicePixelRatioF());
    m_rcLogo = QRect(kLogoOrigin, m_bmLogo.deviceIndependentSize().toSize());
    return true;
}

bool CIdleScreenDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        if (!IsRunning() || watched != Owner()) {
            watched->removeEventFilter(this);
        } else {
            platform::CenterOnOwner(this);
        }
    }
    return platform::Dialog::eventFilter(watched, event);
}

std::optional<QColor> CIdleScreenDlg::OnCtlColor(platform::CtlColor kind) {
    if (kind == platform::CtlColor::Static || kind == platform::CtlColor::Dialog) {
        return m_crBackground;
    }
    return std::nullopt;
}

void CIdleScreenDlg::OnPaint(QPainter& painter) {
    if (!m_bmLogo.isNull()) {
        // Pixel for pixel: a scaled logo would blur its 16 colours.
        painter.drawPixmap(m_rcLogo.topLeft(), m_bmLogo);
    }
}

}  // namespace dovrek::idle
