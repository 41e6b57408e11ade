// The About box, template 100, centred over whatever window it opens from.
#pragma once

#include "platform/dialog.h"

namespace dovrek::shell {

class CAboutDlg : public platform::Dialog {
    Q_OBJECT
public:
    CAboutDlg();
    bool OnInitDialog() override;
};

}  // namespace dovrek::shell
