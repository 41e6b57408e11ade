// The main frame: the program's multiple-document window with its toolbar and status bar.
#pragma once

#include "platform/control_bars.h"
#include "platform/frames.h"

namespace dovrek::shell {

class CMainFrame : public platform::MdiFrame {
    Q_OBJECT
public:
    CMainFrame();

    platform::FrameStatusBar* m_wndStatusBar = nullptr;
    platform::CommandToolBar* m_wndToolBar = nullptr;

    bool OnCommand(int id) override;
    bool OnUpdateCommandState(platform::CommandState& state) override;

protected:
    bool PreCreateWindow(unsigned& style) override;
    int OnCreate() override;
};

}  // namespace dovrek::shell
