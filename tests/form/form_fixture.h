// A design form after its first display, with fake time, intercepted modal runs and
// recorded message boxes; helpers type into its fields as a user would.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>

#include "form/back_view.h"
#include "idle/idle_screen.h"
#include "platform/application.h"
#include "platform/test_support.h"
#include "resources/ids.h"

namespace formtest {

using namespace dovrek;
using namespace dovrek::platform;
using form::CBackView;

inline constexpr int kMinute = idle::IdleTimer::kPeriodMs;

class TestApp : public Application {
public:
    std::vector<int> commands;
    bool OnCommand(int id) override {
        commands.push_back(id);
        return false;
    }
};

inline bool IsAttractScreen(const Dialog& d) {
    return dynamic_cast<const idle::CIdleScreenDlg*>(&d) != nullptr;
}

struct Fixture {
    std::unique_ptr<TestApp> app = std::make_unique<TestApp>();
    std::unique_ptr<FakeClock> clock = std::make_unique<FakeClock>();
    std::unique_ptr<ModalInterceptor> modal = std::make_unique<ModalInterceptor>();
    std::unique_ptr<MessageRecorder> messages = std::make_unique<MessageRecorder>();
    std::unique_ptr<CBackView> view = std::make_unique<CBackView>();
    int screens = 0;

    Fixture() {
        view->Create(nullptr);
        view->resize(900, 700);
        view->show();
        app->SetMainWindow(view.get());
    }

    ~Fixture() {
        app->SetMainWindow(nullptr);
        view.reset();
        messages.reset();
        modal.reset();
        clock.reset();
        app.reset();
    }

    // Queues the dismissal of one attract screen by OK.
    void ExpectAttractScreen() {
        modal->Expect([this](Dialog& d) {
            QVERIFY(IsAttractScreen(d));
            ++screens;
            d.EndDialog(res::IDOK);
        });
    }

    void FirstDisplay() {
        ExpectAttractScreen();
        view->InitialUpdate();
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
    }

    QLineEdit* Edit(int id) const { return view->Item<QLineEdit>(id); }

    // Types as the user does, one key at a time, after emptying the field with the keyboard.
    void Type(int id, const QString& text) {
        QLineEdit* edit = Edit(id);
        edit->setFocus();
        edit->selectAll();
        if (!edit->text().isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        }
        QTest::keyClicks(edit, text);
    }

    void PressEnterIn(int id) { QTest::keyClick(Edit(id), Qt::Key_Return); }

    std::string Text(int id) const { return view->GetItemText(id); }
    bool Enabled(int id) const { return view->GetDlgItem(id)->isEnabled(); }
    void Command(int id) { view->OnCommand(id); }
};

}  // namespace formtest
