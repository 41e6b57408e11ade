#include "shell/about_dlg.h"

#include <QLabel>

#include "platform/application.h"
#include "platform/resource_text.h"
#include "platform/workbench.h"
#include "resources/ids.h"

namespace dovrek::shell {

CAboutDlg::CAboutDlg() : Dialog(res::IDD_ABOUTBOX) {}

bool CAboutDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    // The program's icon, named by the words it shows, so a screen reader hears what it is.
    if (Surface()) {
        for (QLabel* label : Surface()->findChildren<QLabel*>()) {
            if (!label->pixmap().isNull()) {
                label->setAccessibleName(QStringLiteral("DOVREK DESIGN"));
            }
        }
    }
    if (platform::WorkbenchEnabled() && Surface()) {
        // Under the copyright line, where the default box has nothing.
        auto* mode = new QLabel(platform::String(res::IDS_WORKBENCH_MODE), Surface());
        mode->setFont(Font());
        mode->setAlignment(Qt::AlignHCenter);
        mode->setGeometry(Units().ToPixels(11, 109, 195, 8));
        mode->show();
    }
    platform::CenterOnOwner(this);
    return true;
}

}  // namespace dovrek::shell
