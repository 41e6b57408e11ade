// What the dialog tests share: a frame for the dialogs to open over, the user's typing as a
// list of steps, the messages of the volume utilities by short names, so that case tables
// stay readable, the ways to end a dialog and the idle check.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/volume_math.h"
#include "idle/idle_screen.h"
#include "idle/idle_timer.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "resources/ids.h"
#include "tests/support/window_seams.h"

namespace dovrek::testing {

// Each test runs with an application whose main window is a shown frame, the owner the
// dialogs find, and must leave no top-level window behind.
class UtilityDialogTest : public QObject {
    Q_OBJECT

protected:
    QWidget* Frame() const { return m_frame.get(); }

private slots:
    void init() {
        m_frame = std::make_unique<QWidget>();
        m_frame->resize(800, 600);
        m_frame->show();
        platform::SetMainWindow(m_frame.get());
    }
    void cleanup() {
        platform::SetMainWindow(nullptr);
        m_frame.reset();
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

private:
    std::unique_ptr<QWidget> m_frame;
};

// A step is "<field>=<text>" (the user selects the field's text, deletes it and types text
// key by key) or "<field>+<text>" (the user types text at the end). Field names map to ids.
inline void RunSteps(platform::Dialog& dialog, const std::map<QString, int>& fields,
                     const QStringList& steps) {
    for (const QString& step : steps) {
        qsizetype at = 0;
        while (at < step.size() && step[at] != '=' && step[at] != '+') {
            ++at;
        }
        QVERIFY2(at > 0 && at < step.size(), qPrintable("bad step " + step));
        auto* edit = dialog.Item<QLineEdit>(fields.at(step.left(at)));
        QVERIFY(edit);
        edit->setFocus();
        if (step[at] == '=') {
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            edit->end(false);
        }
        QTest::keyClicks(edit, step.mid(at + 1));
    }
}

inline std::vector<std::string> Messages(const QStringList& keys) {
    static const std::map<QString, std::string_view> kByKey{
        {"W", kWidthMessage},
        {"H", kHeightMessage},
        {"L", kLengthMessage},
        {"FI", kFeetInchesSourceMessage},
        {"LF", kLitersFeetSourceMessage},
    };
    std::vector<std::string> texts;
    for (const QString& key : keys) {
        texts.emplace_back(kByKey.at(key));
    }
    return texts;
}

inline void Click(platform::Dialog& dialog, int id) {
    QTest::mouseClick(dialog.GetDlgItem(id), Qt::LeftButton);
}

// The ways a user ends a dialog; keys go to the control keyId.
enum Ending { OkButton, CancelButton, EnterKey, EscKey, CloseBox };

inline void End(platform::Dialog& dialog, int how, int keyId) {
    switch (how) {
        case OkButton:
            Click(dialog, res::IDOK);
            break;
        case CancelButton:
            Click(dialog, res::IDCANCEL);
            break;
        case EnterKey:
            QTest::keyClick(dialog.GetDlgItem(keyId), Qt::Key_Return);
            break;
        case EscKey:
            QTest::keyClick(dialog.GetDlgItem(keyId), Qt::Key_Escape);
            break;
        default:
            dialog.close();
            break;
    }
}

inline constexpr int kMinute = idle::IdleTimer::kPeriodMs;

// Idles nine minutes in host, lets the user type the steps and then click the button click
// (0: none; with no steps either, the user only moves the focus), idles nine minutes more and
// then one: the attract screen comes over host at the tenth minute after the last handled
// event, so before the last minute only when the user's action is not handled.
inline void CheckIdleRestart(platform::FakeClock& clock, platform::ModalInterceptor& modal,
                             platform::Dialog& host, const std::map<QString, int>& fields,
                             const QStringList& steps, int click, bool restarts) {
    int screens = 0;
    modal.Expect([&](platform::Dialog& screen) {
        ++screens;
        QVERIFY(dynamic_cast<idle::CIdleScreenDlg*>(&screen));
        QCOMPARE(screen.Owner(), static_cast<QWidget*>(&host));
        screen.EndDialog(1);
    });
    clock.Advance(9 * kMinute);
    QCOMPARE(screens, 0);
    if (steps.isEmpty() && click == 0) {
        QTest::keyClick(host.focusWidget(), Qt::Key_Tab);
    }
    RunSteps(host, fields, steps);
    if (click != 0) {
        Click(host, click);
    }
    clock.Advance(9 * kMinute);
    QCOMPARE(screens, restarts ? 0 : 1);
    clock.Advance(kMinute);
    QCOMPARE(screens, 1);
}

}  // namespace dovrek::testing
