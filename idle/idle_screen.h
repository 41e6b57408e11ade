// The attract screen: the product name in imprinted lettering and the maker's logo, shown
// modally until OK or Esc. Build it without a parent and call DoModal; the result means
// nothing. "About...." is not handled here: it travels on to the owner and the application.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QRect>

#include "platform/dialog.h"

namespace dovrek::idle {

class CIdleScreenDlg : public platform::Dialog {
    Q_OBJECT

public:
    CIdleScreenDlg();

    bool OnInitDialog() override;
    std::optional<QColor> OnCtlColor(platform::CtlColor kind) override;
    void OnPaint(QPainter& painter) override;

    // Where the logo is drawn, in pixels of the client area; empty until the window exists.
    QRect LogoPlace() const { return m_rcLogo; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor m_crBackground{192, 192, 192};
    QPixmap m_bmLogo;
    QRect m_rcLogo;
};

}  // namespace dovrek::idle
