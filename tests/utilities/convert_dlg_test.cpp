// The unit converter: its start, the direction buttons, conversion at every change of any
// of the four edits and the messages. The arithmetic itself is covered by volume_math_test.
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "dialog_testing.h"
#include "resources/ids.h"
#include "tests/support/window_seams.h"
#include "utilities/convert_dlg.h"

using namespace dovrek;
using namespace dovrek::utilities;
using namespace dovrek::testing;
using platform::Dialog;
using platform::FakeClock;
using platform::MessageRecorder;
using platform::ModalInterceptor;

namespace {

const std::map<QString, int> kFields{
    {"FS", res::IDC_FEETINCHES_SOURCE},
    {"FR", res::IDC_FEETINCHES_RESULT},
    {"LS", res::IDC_LITERSFEET_SOURCE},
    {"LR", res::IDC_LITERSFEET_RESULT},
};

// The four value edits in the order source, result, source, result.
QStringList Edits(const Dialog& d) {
    QStringList texts;
    for (int id : {res::IDC_FEETINCHES_SOURCE, res::IDC_FEETINCHES_RESULT,
                   res::IDC_LITERSFEET_SOURCE, res::IDC_LITERSFEET_RESULT}) {
        texts << QString::fromStdString(d.GetItemText(id));
    }
    return texts;
}

// The four unit labels in the order of Edits.
QStringList Labels(const Dialog& d) {
    QStringList texts;
    for (int id : {res::IDC_FEETINCHES_SOURCE_UNIT, res::IDC_FEETINCHES_RESULT_UNIT,
                   res::IDC_LITERSFEET_SOURCE_UNIT, res::IDC_LITERSFEET_RESULT_UNIT}) {
        texts << QString::fromStdString(d.GetItemText(id));
    }
    return texts;
}

}  // namespace

class ConvertDlgTest : public UtilityDialogTest {
    Q_OBJECT

    // Runs the converter, acts in it, then ends it with OK.
    void Run(const std::function<void(Dialog&)>& act) {
        ModalInterceptor modal;
        modal.Expect([&act](Dialog& d) {
            act(d);
            if (!d.HasEnded()) {
                Click(d, res::IDOK);
            }
        });
        CConvertDlg dialog;
        QCOMPARE(dialog.DoModal(), res::IDOK);
        QCOMPARE(modal.Unfinished(), 0);
    }

private slots:
    void startsInTheFirstDirectionOfBothGroups() {
        Run([this](Dialog& d) {
            QCOMPARE(d.Caption(), std::string("Convert Units"));
            QCOMPARE(d.Owner(), Frame());
            QVERIFY(d.IsChecked(res::IDC_FEET_TO_INCHES));
            QVERIFY(!d.IsChecked(res::IDC_INCHES_TO_FEET));
            QVERIFY(d.IsChecked(res::IDC_LITERS_TO_FEET));
            QVERIFY(!d.IsChecked(res::IDC_FEET_TO_LITERS));
            QCOMPARE(Labels(d), (QStringList{"cu. ft.", "cu. in.", "liters", "cu. ft."}));
            QCOMPARE(Edits(d), (QStringList{"", "", "", ""}));
            QCOMPARE(d.focusWidget(), d.GetDlgItem(res::IDC_FEETINCHES_SOURCE));
            QVERIFY(!d.Item<QLineEdit>(res::IDC_FEETINCHES_RESULT)->isReadOnly());
            QVERIFY(!d.Item<QLineEdit>(res::IDC_LITERSFEET_RESULT)->isReadOnly());
        });
    }

    void escAndTheCloseBoxEndTheConverter() {
        ModalInterceptor modal;
        for (int how : {EscKey, CloseBox}) {
            modal.Expect([how](Dialog& d) { End(d, how, res::IDC_LITERSFEET_SOURCE); });
            CConvertDlg dialog;
            QCOMPARE(dialog.DoModal(), res::IDCANCEL);
        }
    }

    void directionButtons_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("edits");  // after the click
        QTest::addColumn<QString>("typed");      // then into the group's source
        QTest::addColumn<QString>("result");

        QTest::newRow("cu. in. --> cu. ft.")
            << res::IDC_INCHES_TO_FEET << QStringList{"cu. in.", "cu. ft.", "liters", "cu. ft."}
            << QStringList{"", "", "28.32", "1.00"} << "FS=1728"
            << "1.00";
        QTest::newRow("cu. ft. --> cu. in. while selected")
            << res::IDC_FEET_TO_INCHES << QStringList{"cu. ft.", "cu. in.", "liters", "cu. ft."}
            << QStringList{"", "", "28.32", "1.00"} << "FS=1"
            << "1728.00";
        QTest::newRow("cu. ft. --> liters")
            << res::IDC_FEET_TO_LITERS << QStringList{"cu. ft.", "cu. in.", "cu. ft.", "liters"}
            << QStringList{"1", "1728.00", "", ""} << "LS=1"
            << "28.32";
        QTest::newRow("liters --> cu. ft. while selected")
            << res::IDC_LITERS_TO_FEET << QStringList{"cu. ft.", "cu. in.", "liters", "cu. ft."}
            << QStringList{"1", "1728.00", "", ""} << "LS=28.32"
            << "1.00";
    }
    void directionButtons() {
        QFETCH(int, button);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, edits);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        MessageRecorder recorder;
        Run([&](Dialog& d) {
            RunSteps(d, kFields, {"FS=1", "LS=28.32"});
            QCOMPARE(Edits(d), (QStringList{"1", "1728.00", "28.32", "1.00"}));
            Click(d, button);
            QVERIFY(d.IsChecked(button));
            QCOMPARE(Labels(d), labels);
            QCOMPARE(Edits(d), edits);
            RunSteps(d, kFields, {typed});
            const int resultId =
                typed.startsWith("FS") ? res::IDC_FEETINCHES_RESULT : res::IDC_LITERSFEET_RESULT;
            QCOMPARE(d.GetItemText(resultId), result.toStdString());
        });
        QVERIFY(recorder.Messages().empty());
    }

    void aDirectionClickConvertsBothGroups() {
        MessageRecorder recorder;
        Run([&](Dialog& d) {
            RunSteps(d, kFields, {"LS=x"});
            Click(d, res::IDC_INCHES_TO_FEET);
            // The other group's invalid source is checked again.
            QCOMPARE(recorder.Texts(), Messages({"LF", "LF"}));
            QCOMPARE(Edits(d), (QStringList{"", "", "x", ""}));
        });
    }

    void conversionAtEveryChange_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QStringList>("edits");

        QTest::newRow("28.32 liters")
            << QStringList{"LS=28.32"} << QStringList{} << QStringList{"", "", "28.32", "1.00"};
        QTest::newRow("zero keeps the result")
            << QStringList{"FS=1", "FS=0"} << QStringList{} << QStringList{"0", "1728.00", "", ""};
        QTest::newRow("0.00 keeps the result") << QStringList{"LS=1", "LS=0.00"} << QStringList{}
                                               << QStringList{"", "", "0.00", "0.04"};
        QTest::newRow("lone point keeps the result")
            << QStringList{"FS=1", "FS=."} << QStringList{} << QStringList{".", "1728.00", "", ""};
        QTest::newRow("emptied keeps the result")
            << QStringList{"FS=1", "FS="} << QStringList{} << QStringList{"", "1728.00", "", ""};
        QTest::newRow("typing in a result replaces it while the source converts")
            << QStringList{"FS=1", "FR=5"} << QStringList{} << QStringList{"1", "1728.00", "", ""};
        QTest::newRow("typing in a result stays while the source is empty")
            << QStringList{"FR=5"} << QStringList{} << QStringList{"", "5", "", ""};
        QTest::newRow("typing in a result stays while the source is zero")
            << QStringList{"LS=0", "LR=5"} << QStringList{} << QStringList{"", "", "0", "5"};
        // Emptying the result is a change too.
        QTest::newRow("typing in a result brings an invalid source's message back")
            << QStringList{"FS=1x", "FR=5"} << QStringList{"FI", "FI", "FI"}
            << QStringList{"1x", "5", "", ""};
        QTest::newRow("an invalid source does not stop the other group")
            << QStringList{"FS=x", "LS=1"} << QStringList{"FI", "FI"}
            << QStringList{"x", "", "1", "0.04"};
        QTest::newRow("both invalid: both messages at each keystroke, feet-inches first")
            << QStringList{"FS=x", "LS=y", "LR+5"} << QStringList{"FI", "FI", "LF", "FI", "LF"}
            << QStringList{"x", "", "y", "5"};
        const QString forty = "1" + QString(39, '0');
        QTest::newRow("beyond single precision") << QStringList{"FS=" + forty} << QStringList{}
                                                 << QStringList{forty, "Infinite", "", ""};
    }
    void conversionAtEveryChange() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, edits);
        MessageRecorder recorder;
        Run([&](Dialog& d) {
            RunSteps(d, kFields, steps);
            QCOMPARE(recorder.Texts(), Messages(messages));
            for (const MessageRecorder::Message& m : recorder.Messages()) {
                QCOMPARE(m.owner.data(), static_cast<QWidget*>(&d));
            }
            QCOMPARE(Edits(d), edits);
        });
    }

    void idleInTheConverter_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("click");  // a button clicked after the steps, or 0
        QTest::addColumn<bool>("restarts");
        QTest::newRow("typing in a source") << QStringList{"FS+1"} << 0 << true;
        QTest::newRow("typing in a result") << QStringList{"LR+1"} << 0 << true;
        // The message box is up for twenty minutes without the attract screen.
        QTest::newRow("a keystroke with a message") << QStringList{"LS+x"} << 0 << true;
        QTest::newRow("clicking the selected direction")
            << QStringList{} << res::IDC_LITERS_TO_FEET << true;
        QTest::newRow("moving the focus") << QStringList{} << 0 << false;
    }
    void idleInTheConverter() {
        QFETCH(QStringList, steps);
        QFETCH(int, click);
        QFETCH(bool, restarts);
        FakeClock clock;
        ModalInterceptor modal;
        MessageRecorder recorder;
        recorder.OnMessage(
            [&clock](const MessageRecorder::Message&) { clock.Advance(20 * kMinute); });
        modal.Expect([&](Dialog& d) {
            CheckIdleRestart(clock, modal, d, kFields, steps, click, restarts);
            Click(d, res::IDOK);
        });
        {
            CConvertDlg dialog;
            QCOMPARE(dialog.DoModal(), res::IDOK);
        }
        QCOMPARE(recorder.Messages().size(), std::size_t(steps == QStringList{"LS+x"} ? 1 : 0));
        clock.Advance(60 * kMinute);
        QCOMPARE(modal.Unexpected(), 0);
        QCOMPARE(modal.Pending(), std::size_t(0));
    }
};

QObject* NewConvertDlgTest() {
    return new ConvertDlgTest;
}

#include "convert_dlg_test.moc"
