#include "idle/idle_timer.h"

#include "idle/idle_screen.h"
#include "platform/dialog.h"

namespace dovrek::idle {

IdleTimer::~IdleTimer() {
    Stop();
}

bool IdleTimer::HostHasWindow() const {
    if (!m_host.Surface()) {
        return false;
    }
    if (const auto* dialog = dynamic_cast<const platform::Dialog*>(&m_host)) {
        return dialog->IsRunning() && !dialog->HasEnded();
    }
    return true;
}

bool IdleTimer::IsCounting() const {
    return m_host.IsTimerSet(kTimerId);
}

void IdleTimer::Stop() {
    m_host.KillTimer(kTimerId);
}

void IdleTimer::Rearm() {
    m_nCount = 0;
    if (!HostHasWindow()) {
        Stop();
        return;
    }
    m_host.SetTimer(kTimerId, kPeriodMs);
}

void IdleTimer::OnTick() {
    Stop();
    if (!HostHasWindow()) {
        return;
    }
    ++m_nCount;
    if (m_nCount >= kAttractTick) {
        m_nCount = 0;
        CIdleScreenDlg screen;
        screen.DoModal();
        // The host may have ended while the screen was up.
        if (!HostHasWindow()) {
            return;
        }
    }
    m_host.SetTimer(kTimerId, kPeriodMs);
}

}  // namespace dovrek::idle
