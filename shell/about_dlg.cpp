#include "shell/about_dlg.h"

#include "platform/application.h"
#include "resources/ids.h"

namespace dovrek::shell {

CAboutDlg::CAboutDlg() : Dialog(res::IDD_ABOUTBOX) {}

bool CAboutDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    platform::CenterOnOwner(this);
    return true;
}

}  // namespace dovrek::shell
