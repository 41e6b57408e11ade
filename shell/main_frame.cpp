#include "shell/main_frame.h"

#include "resources/ids.h"
#include "resources/resource_types.h"

namespace dovrek::shell {

namespace {

using namespace dovrek::res;

constexpr int kButtons[] = {
    ID_ENCLOSURE_DIMENSIONS,
    ID_ENCLOSURE_CONVERSION,
    platform::kSeparator,
    ID_FILE_PRINT,
    ID_APP_ABOUT,
    ID_CONTEXT_HELP,
};

constexpr int kIndicators[] = {
    platform::kSeparator,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

}  // namespace

CMainFrame::CMainFrame() = default;

bool CMainFrame::PreCreateWindow(unsigned& style) {
    if (!MdiFrame::PreCreateWindow(style)) {
        return false;
    }
    // The caption is the program's name alone, whatever form is active.
    style &= ~platform::FRS_DOCTITLE;
    return true;
}

int CMainFrame::OnCreate() {
    if (MdiFrame::OnCreate() == -1) {
        return -1;
    }
    m_wndToolBar = new platform::CommandToolBar(IDW_TOOLBAR, this);
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    const std::string_view strip = BitmapPath(IDR_MAINFRAME);
    if (!m_wndToolBar->LoadBitmap(QString::fromUtf8(strip.data(), strip.size()))) {
        return -1;
    }
    if (!m_wndToolBar->SetButtons(kButtons)) {
        return -1;
    }
    m_wndStatusBar = new platform::FrameStatusBar(IDW_STATUS_BAR, this);
    setStatusBar(m_wndStatusBar);
    if (!m_wndStatusBar->SetIndicators(kIndicators)) {
        return -1;
    }
    showMaximized();
    return 0;
}

bool CMainFrame::OnCommand(int id) {
    switch (id) {
        case ID_HELP_INDEX:
        case ID_DEFAULT_HELP:
            OnHelpIndex();
            return true;
        case ID_HELP_USING:
            OnHelpUsing();
            return true;
        case ID_CONTEXT_HELP:
            OnContextHelp();
            return true;
        case ID_HELP:
            OnHelp();
            return true;
        default:
            return MdiFrame::OnCommand(id);
    }
}

bool CMainFrame::OnUpdateCommandState(platform::CommandState& state) {
    switch (state.id()) {
        case ID_HELP_INDEX:
        case ID_DEFAULT_HELP:
        case ID_HELP_USING:
        case ID_CONTEXT_HELP:
        case ID_HELP:
            return true;
        default:
            return MdiFrame::OnUpdateCommandState(state);
    }
}

}  // namespace dovrek::shell
