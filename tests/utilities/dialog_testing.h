// What the dialog tests share: the user's typing as a list of steps, the messages of the
// volume utilities by short names, so that case tables stay readable, and the idle check.
#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "form/idle_screen.h"
#include "form/idle_timer.h"
#include "platform/dialog.h"
#include "platform/test_support.h"
#include "utilities/volume_math.h"

namespace dovrek::testing {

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

inline constexpr int kMinute = form::IdleTimer::kPeriodMs;

// Idles nine minutes in host, acts, idles nine minutes more and then one: the attract screen
// comes over host at the tenth minute after the last handled event, so before the last
// minute only when act is not handled.
inline void CheckIdleRestart(platform::FakeClock& clock, platform::ModalInterceptor& modal,
                             platform::Dialog& host, const std::function<void()>& act,
                             bool restarts) {
    int screens = 0;
    modal.Expect([&](platform::Dialog& screen) {
        ++screens;
        QVERIFY(dynamic_cast<form::CIdleScreenDlg*>(&screen));
        QCOMPARE(screen.Owner(), static_cast<QWidget*>(&host));
        screen.EndDialog(1);
    });
    clock.Advance(9 * kMinute);
    QCOMPARE(screens, 0);
    act();
    clock.Advance(9 * kMinute);
    QCOMPARE(screens, restarts ? 0 : 1);
    clock.Advance(kMinute);
    QCOMPARE(screens, 1);
}

}  // namespace dovrek::testing
