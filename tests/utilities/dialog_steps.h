// What the dialog tests share: the user's typing as a list of steps, and the messages of
// the volume utilities by short names, so that case tables stay readable.
#pragma once

#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "platform/dialog.h"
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

}  // namespace dovrek::testing
