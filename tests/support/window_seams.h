// Stand-ins for the window layer's hooks, so that no test waits in real time or hangs in a
// modal loop; only tests link them:
//   FakeClock        while one lives, window timers tick only from Advance(ms).
//   ModalInterceptor while one lives, DoModal builds, initialises and shows the dialog, then
//                    hands it to the next queued handler, which ends it (EndDialog, or QTest
//                    clicks and keys); nested DoModal calls take the next handler.
//   MessageRecorder  while one lives, message boxes are recorded and answered OK unseen.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hooks.h"
#include "platform/message_box.h"

namespace dovrek::platform {

class FakeClock final : public TimerHook {
public:
    FakeClock();
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Moves time on, delivering every tick that falls due in order of its time (ties in
    // the order the timers were armed). Handlers may set and kill timers, open dialogs
    // through a ModalInterceptor and call Advance again.
    void Advance(std::int64_t milliseconds);
    std::int64_t Now() const { return m_now; }

    void Arm(TemplateWindow* window, int id, int milliseconds) override;
    void Disarm(TemplateWindow* window, int id) override;
    void DisarmAll(TemplateWindow* window) override;
    bool IsArmed(const TemplateWindow* window, int id) const override;

private:
    struct Entry {
        TemplateWindow* window;
        int id;
        std::int64_t period;
        std::int64_t due;
        std::uint64_t order;
    };
    std::vector<Entry> m_entries;
    std::int64_t m_now = 0;
    std::uint64_t m_nextOrder = 0;
};

class ModalInterceptor final : public ModalHook {
public:
    using Handler = std::function<void(Dialog&)>;

    ModalInterceptor();
    ~ModalInterceptor();
    ModalInterceptor(const ModalInterceptor&) = delete;
    ModalInterceptor& operator=(const ModalInterceptor&) = delete;

    // Queues the handler for the next DoModal.
    void Expect(Handler handler);
    // Handlers not yet used.
    std::size_t Pending() const { return m_handlers.size(); }
    // DoModal calls that found no handler (they answer -1), and handlers that returned
    // without ending their dialog (DoModal answers -1 for those too).
    int Unexpected() const { return m_unexpected; }
    int Unfinished() const { return m_unfinished; }
    // Captions of the dialogs run so far, in order.
    const std::vector<std::string>& Captions() const { return m_captions; }

    int Run(Dialog& dialog) override;

private:
    std::deque<Handler> m_handlers;
    std::vector<std::string> m_captions;
    int m_unexpected = 0;
    int m_unfinished = 0;
};

class MessageRecorder final : public MessageHook {
public:
    struct Message {
        std::string text;
        std::string caption;
        QPointer<QWidget> owner;
    };

    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Runs while the recorded box would be up, e.g. to let a FakeClock advance.
    void OnMessage(std::function<void(const Message&)> action) { m_action = std::move(action); }

    const std::vector<Message>& Messages() const { return m_messages; }
    std::vector<std::string> Texts() const;
    void Clear() { m_messages.clear(); }

    // How the workbench's save question is answered, recorded as a message: Cancel unless
    // set.
    void SetSaveAnswer(SaveChoice answer) { m_saveAnswer = answer; }

    void Show(QWidget* owner, std::string_view text, std::string_view caption) override;
    int AskToSave(QWidget* owner, std::string_view text, std::string_view caption) override;

private:
    std::vector<Message> m_messages;
    std::function<void(const Message&)> m_action;
    SaveChoice m_saveAnswer = SaveChoice::Cancel;
};

}  // namespace dovrek::platform
