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
#include "resources/ids.h"
#include "tests/support/window_seams.h"

namespace formtest {

using namespace dovrek;
using namespace dovrek::platform;
using form::CBackView;

inline constexpr int kMinute = idle::IdleTimer::kPeriodMs;

inline bool IsAttractScreen(const Dialog& d) {
    return dynamic_cast<const idle::CIdleScreenDlg*>(&d) != nullptr;
}

struct Fixture {
    std::unique_ptr<FakeClock> clock = std::make_unique<FakeClock>();
    std::unique_ptr<ModalInterceptor> modal = std::make_unique<ModalInterceptor>();
    std::unique_ptr<MessageRecorder> messages = std::make_unique<MessageRecorder>();
    std::unique_ptr<CBackView> view = std::make_unique<CBackView>();
    int screens = 0;

    Fixture() {
        view->Create(nullptr);
        view->resize(900, 700);
        view->show();
        SetMainWindow(view.get());
    }

    ~Fixture() {
        SetMainWindow(nullptr);
        view.reset();
        messages.reset();
        modal.reset();
        clock.reset();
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
    // A command of the Enclosure menu as the frame hands it on, or a button of the form.
    void Command(int id) {
        switch (id) {
            case res::ID_ENCLOSURE_SEALED:
                view->OnEnclosureType(EnclosureType::Sealed);
                break;
            case res::ID_ENCLOSURE_VENTED:
                view->OnEnclosureType(EnclosureType::Vented);
                break;
            case res::ID_ENCLOSURE_REFLEX:
                view->OnEnclosureType(EnclosureType::BandPass);
                break;
            case res::ID_ENCLOSURE_DIMENSIONS:
                view->OnDimensions();
                break;
            case res::ID_ENCLOSURE_CONVERSION:
                view->OnConversion();
                break;
            default:
                view->OnCommand(id);
                break;
        }
    }
};

}  // namespace formtest
