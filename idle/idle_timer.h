// The idle timer of a host window (a design form or a utility dialog): after ten minutes
// in which none of the host's handlers ran, it shows the attract screen.
//
//   class CMyDlg : public platform::Dialog {
//       idle::IdleTimer m_idle{*this};
//       void OnTimer(int) override { m_idle.OnTick(); }    // every tick of the host
//       bool OnInitDialog() override { ...; m_idle.Rearm(); return true; }
//       bool OnCommand(int id) override {
//           const idle::IdleBracket bracket(m_idle);        // Stop now, Rearm on every way out
//           ...                                             // message boxes, modal dialogs
//       }
//   };
//
// The bracket goes around every handler of the host (commands, clicks, text changes);
// command-state updates get none. Rearm does nothing once the host has no window any more
// (a dialog that has ended or is not running), so a bracket around OK cannot leave a timer
// behind; the timer also stops with the IdleTimer and with the host.
#pragma once

#include <cstdint>

namespace dovrek::platform {
class TemplateWindow;
}

namespace dovrek::idle {

class IdleTimer {
public:
    static constexpr int kTimerId = 1;
    static constexpr int kPeriodMs = 60'000;
    static constexpr std::int16_t kAttractTick = 10;

    // The host must outlive the IdleTimer (make it a member of the host).
    explicit IdleTimer(platform::TemplateWindow& host) : m_host(host) {}
    ~IdleTimer();
    IdleTimer(const IdleTimer&) = delete;
    IdleTimer& operator=(const IdleTimer&) = delete;

    // Stops timer 1 of the host; the count keeps its value.
    void Stop();
    // Starts timer 1 of the host afresh and sets the count to 0.
    void Rearm();
    // The host's timer handler: counts the tick and shows the attract screen at the tenth.
    void OnTick();

    std::int16_t Count() const { return m_nCount; }
    bool IsCounting() const;

private:
    bool HostHasWindow() const;

    platform::TemplateWindow& m_host;
    std::int16_t m_nCount = 0;
};

// Stops the timer when made and re-arms it when it goes out of scope.
class IdleBracket {
public:
    explicit IdleBracket(IdleTimer& timer) : m_timer(timer) { m_timer.Stop(); }
    ~IdleBracket() { m_timer.Rearm(); }
    IdleBracket(const IdleBracket&) = delete;
    IdleBracket& operator=(const IdleBracket&) = delete;

private:
    IdleTimer& m_timer;
};

}  // namespace dovrek::idle
