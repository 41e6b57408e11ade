#include "tests/support/window_seams.h"

#include <QApplication>
#include <QSet>
#include <QTimer>
#include <algorithm>

#include "platform/dialog.h"

namespace dovrek::platform {

// --- FakeClock -------------------------------------------------------------------------

FakeClock::FakeClock() {
    Q_ASSERT(!CurrentHooks().timers);
    CurrentHooks().timers = this;
}

FakeClock::~FakeClock() {
    if (CurrentHooks().timers == this) {
        CurrentHooks().timers = nullptr;
    }
}

void FakeClock::Arm(TemplateWindow* window, int id, int milliseconds) {
    Disarm(window, id);
    const std::int64_t period = std::max(milliseconds, 1);
    m_entries.push_back({window, id, period, m_now + period, m_nextOrder++});
}

void FakeClock::Disarm(TemplateWindow* window, int id) {
    std::erase_if(m_entries, [&](const Entry& e) { return e.window == window && e.id == id; });
}

void FakeClock::DisarmAll(TemplateWindow* window) {
    std::erase_if(m_entries, [&](const Entry& e) { return e.window == window; });
}

bool FakeClock::IsArmed(const TemplateWindow* window, int id) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.window == window && e.id == id; });
}

void FakeClock::Advance(std::int64_t milliseconds) {
    const std::int64_t target = m_now + std::max<std::int64_t>(milliseconds, 0);
    for (;;) {
        // Entries change under the handlers, so the next one is looked up afresh each time.
        auto next = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->due <= target && (next == m_entries.end() || it->due < next->due ||
                                      (it->due == next->due && it->order < next->order))) {
                next = it;
            }
        }
        if (next == m_entries.end()) {
            break;
        }
        m_now = std::max(m_now, next->due);
        next->due += next->period;
        next->order = m_nextOrder++;
        TemplateWindow* window = next->window;
        const int id = next->id;
        window->OnTimer(id);
    }
    m_now = std::max(m_now, target);
}

// --- ModalInterceptor ------------------------------------------------------------------

ModalInterceptor::ModalInterceptor() {
    Q_ASSERT(!CurrentHooks().modal);
    CurrentHooks().modal = this;
}

ModalInterceptor::~ModalInterceptor() {
    if (CurrentHooks().modal == this) {
        CurrentHooks().modal = nullptr;
    }
}

void ModalInterceptor::Expect(Handler handler) {
    m_handlers.push_back(std::move(handler));
}

int ModalInterceptor::Run(Dialog& dialog) {
    m_captions.push_back(dialog.Caption());
    if (m_handlers.empty()) {
        ++m_unexpected;
        qWarning("ModalInterceptor: no handler for dialog \"%s\"", dialog.Caption().c_str());
        return -1;
    }
    Handler handler = std::move(m_handlers.front());
    m_handlers.pop_front();
    dialog.show();
    dialog.activateWindow();
    QCoreApplication::processEvents();
    handler(dialog);
    if (!dialog.HasEnded()) {
        ++m_unfinished;
        qWarning("ModalInterceptor: handler left dialog \"%s\" open", dialog.Caption().c_str());
        return -1;
    }
    return dialog.result();
}

// --- MessageRecorder -------------------------------------------------------------------

MessageRecorder::MessageRecorder() {
    Q_ASSERT(!CurrentHooks().messages);
    CurrentHooks().messages = this;
}

MessageRecorder::~MessageRecorder() {
    if (CurrentHooks().messages == this) {
        CurrentHooks().messages = nullptr;
    }
}

std::vector<std::string> MessageRecorder::Texts() const {
    std::vector<std::string> texts;
    for (const Message& m : m_messages) {
        texts.push_back(m.text);
    }
    return texts;
}

void MessageRecorder::Show(QWidget* owner, std::string_view text, std::string_view caption) {
    m_messages.push_back({std::string(text), std::string(caption), owner});
    if (m_action) {
        m_action(m_messages.back());
    }
}

int MessageRecorder::AskToSave(QWidget* owner, std::string_view text, std::string_view caption) {
    Show(owner, text, caption);
    return static_cast<int>(m_saveAnswer);
}

}  // namespace dovrek::platform
