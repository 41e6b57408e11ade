// The box dimensions dialogs: the chain of the two modal dialogs, what reaches the
// dimensions dialog, the Current Volume as the user types, the unit switch and the messages.
// The arithmetic itself is covered by volume_math_test.
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>

#include "dialog_testing.h"
#include "resources/ids.h"
#include "tests/support/window_seams.h"
#include "utilities/dimensions_dlg.h"

using namespace dovrek;
using namespace dovrek::utilities;
using namespace dovrek::testing;
using platform::Dialog;
using platform::FakeClock;
using platform::MessageRecorder;
using platform::ModalInterceptor;

namespace {

const std::map<QString, int> kFields{
    {"V", res::IDC_VOLUME},
    {"W", res::IDC_WIDTH},
    {"H", res::IDC_HEIGHT},
    {"L", res::IDC_LENGTH},
};

// Runs the volume dialog opened as the form opens it; OK leads to the dimensions dialog,
// where inDimensions acts and, unless it ended the dialog, OK ends it.
int RunChain(CVolumeDlg& volume, const std::function<void(Dialog&)>& inVolume,
             const std::function<void(Dialog&)>& inDimensions, ModalInterceptor& modal) {
    modal.Expect([&](Dialog& d) {
        inVolume(d);
        if (!d.HasEnded()) {
            Click(d, res::IDOK);
        }
    });
    modal.Expect([&](Dialog& d) {
        inDimensions(d);
        if (!d.HasEnded()) {
            Click(d, res::IDOK);
        }
    });
    return volume.DoModal();
}

void Nothing(Dialog&) {}

}  // namespace

class DimensionsDlgTest : public UtilityDialogTest {
    Q_OBJECT

private slots:
    void theVolumeReachesTheDimensionsCharacterForCharacter() {
        ModalInterceptor modal;
        CVolumeDlg volume;
        volume.m_strVolume = " 1,5abc";
        volume.m_nUnit = VolumeUnit::CubicInches;
        const int result = RunChain(
            volume,
            [this](Dialog& d) {
                QCOMPARE(d.Owner(), Frame());
                QCOMPARE(d.GetItemText(res::IDC_VOLUME), std::string(" 1,5abc"));
                // The dialog starts in cubic feet whatever its caller chose.
                QVERIFY(d.IsChecked(res::IDC_CUBICFEET));
                QVERIFY(!d.IsChecked(res::IDC_CUBICINCHES));
                QCOMPARE(d.focusWidget(), d.GetDlgItem(res::IDC_VOLUME));
            },
            [&volume](Dialog& d) {
                QCOMPARE(d.Owner(), static_cast<QWidget*>(&volume));
                QCOMPARE(d.GetItemText(res::IDC_TARGETVOLUME), std::string(" 1,5abc"));
                QCOMPARE(d.GetItemText(res::IDC_CURRENTVOLUME), std::string());
                QVERIFY(d.IsChecked(res::IDC_CUBICFEET));
                QCOMPARE(d.focusWidget(), d.GetDlgItem(res::IDC_WIDTH));
                QVERIFY(d.Item<QLineEdit>(res::IDC_TARGETVOLUME)->isReadOnly());
                QVERIFY(d.Item<QLineEdit>(res::IDC_CURRENTVOLUME)->isReadOnly());
            },
            modal);
        QCOMPARE(result, res::IDOK);
        QCOMPARE(modal.Captions(), (std::vector<std::string>{"Calculate Dimensions For Volume",
                                                             "Calculate Dimensions"}));
        QCOMPARE(volume.m_nUnit, VolumeUnit::CubicFeet);
    }

    void typingAndSwitchingUnits() {
        ModalInterceptor modal;
        MessageRecorder messages;
        CVolumeDlg volume;
        volume.m_strVolume = std::string("1");
        RunChain(
            volume,
            [](Dialog& d) {
                RunSteps(d, kFields, {"V=2.5"});
                End(d, EnterKey, res::IDC_VOLUME);  // Enter is OK here too
                QVERIFY(d.HasEnded());
            },
            [](Dialog& d) {
                auto current = [&d] { return d.GetItemText(res::IDC_CURRENTVOLUME); };
                auto target = [&d] { return d.GetItemText(res::IDC_TARGETVOLUME); };
                QCOMPARE(target(), std::string("2.5"));
                RunSteps(d, kFields, {"W=10", "H=10", "L=10"});
                QCOMPARE(current(), std::string("0.58"));

                Click(d, res::IDC_CUBICINCHES);
                QCOMPARE(target(), std::string("4320.00"));
                QCOMPARE(current(), std::string("1002.24"));
                // Clicking the selected unit again changes nothing.
                Click(d, res::IDC_CUBICINCHES);
                QCOMPARE(target(), std::string("4320.00"));
                QCOMPARE(current(), std::string("1002.24"));

                // A change of a dimension computes from the dimensions, not the shown text.
                RunSteps(d, kFields, {"L=10"});
                QCOMPARE(current(), std::string("1000.00"));

                Click(d, res::IDC_CUBICFEET);
                QCOMPARE(target(), std::string("2.50"));
                QCOMPARE(current(), std::string("0.58"));
            },
            modal);
        QVERIFY(messages.Messages().empty());
    }

    void aUnitChosenBeforeOkCarriesOver() {
        ModalInterceptor modal;
        CVolumeDlg volume;
        volume.m_strVolume = "1728";
        RunChain(
            volume, [](Dialog& d) { Click(d, res::IDC_CUBICINCHES); },
            [](Dialog& d) {
                QVERIFY(d.IsChecked(res::IDC_CUBICINCHES));
                RunSteps(d, kFields, {"W=12", "H=12", "L=12"});
                QCOMPARE(d.GetItemText(res::IDC_CURRENTVOLUME), std::string("1728.00"));
                Click(d, res::IDC_CUBICFEET);
                QCOMPARE(d.GetItemText(res::IDC_TARGETVOLUME), std::string("1.00"));
                QCOMPARE(d.GetItemText(res::IDC_CURRENTVOLUME), std::string("1.00"));
            },
            modal);
    }

    void everyEndOfTheDimensionsEndsBoth_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("OK button") << int(OkButton);
        QTest::newRow("Enter") << int(EnterKey);
        QTest::newRow("Esc") << int(EscKey);
        QTest::newRow("close box") << int(CloseBox);
    }
    void everyEndOfTheDimensionsEndsBoth() {
        QFETCH(int, how);
        ModalInterceptor modal;
        CVolumeDlg volume;
        QPointer<QWidget> dimensions;
        const int result = RunChain(
            volume, Nothing,
            [how, &dimensions](Dialog& d) {
                dimensions = &d;
                End(d, how, res::IDC_WIDTH);
                QVERIFY(d.HasEnded());
            },
            modal);
        QCOMPARE(result, res::IDOK);
        QCOMPARE(modal.Unfinished(), 0);
        QCOMPARE(modal.Pending(), std::size_t(0));
        QVERIFY(!volume.isVisible());
        QVERIFY(!dimensions);  // discarded as soon as it closed
    }

    void cancellingTheVolumeEntryEndsOnlyIt_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel button") << int(CancelButton);
        QTest::newRow("Esc") << int(EscKey);
        QTest::newRow("close box") << int(CloseBox);
    }
    void cancellingTheVolumeEntryEndsOnlyIt() {
        QFETCH(int, how);
        ModalInterceptor modal;
        modal.Expect([how](Dialog& d) { End(d, how, res::IDC_VOLUME); });
        CVolumeDlg volume;
        QCOMPARE(volume.DoModal(), res::IDCANCEL);
        QCOMPARE(modal.Captions(), std::vector<std::string>{"Calculate Dimensions For Volume"});
        QCOMPARE(modal.Unexpected(), 0);
    }

    void messagesAndWhatStays_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("dimensions");  // width, height, length as left

        const QStringList cube{"W=10", "H=10", "L=10"};
        QTest::newRow("invalid width at every further keystroke")
            << QStringList{"W=3.5.1"} << QStringList{"W", "W"} << ""
            << QStringList{"3.5.1", "", ""};
        QTest::newRow("invalid height again at a change of another field")
            << cube + QStringList{"H+x", "L+y"} << QStringList{"H", "H"} << "0.58"
            << QStringList{"10", "10x", "10y"};
        QTest::newRow("width reported before height")
            << QStringList{"H=2y", "W=1x"} << QStringList{"H", "W"} << ""
            << QStringList{"1x", "2y", ""};
        QTest::newRow("zero stops silently")
            << cube + QStringList{"W=0"} << QStringList{} << "0.58" << QStringList{"0", "10", "10"};
        QTest::newRow("0.00 stops silently") << cube + QStringList{"H=0.00"} << QStringList{}
                                             << "0.58" << QStringList{"10", "0.00", "10"};
        QTest::newRow("lone point stops silently")
            << cube + QStringList{"L=."} << QStringList{} << "0.58" << QStringList{"10", "10", "."};
        QTest::newRow("emptied stops silently")
            << cube + QStringList{"W="} << QStringList{} << "0.58" << QStringList{"", "10", "10"};
        QTest::newRow("no width: height and length change nothing")
            << QStringList{"H=12", "L=12"} << QStringList{} << "" << QStringList{"", "12", "12"};
        const QString forty = "1" + QString(39, '0');
        QTest::newRow("beyond single precision")
            << QStringList{"H=1", "L=1", "W=" + forty} << QStringList{} << "Infinite"
            << QStringList{forty, "1", "1"};
    }
    void messagesAndWhatStays() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, messages);
        QFETCH(QString, current);
        QFETCH(QStringList, dimensions);
        ModalInterceptor modal;
        MessageRecorder recorder;
        CVolumeDlg volume;
        RunChain(
            volume, Nothing,
            [&](Dialog& d) {
                RunSteps(d, kFields, steps);
                QCOMPARE(recorder.Texts(), Messages(messages));
                for (const MessageRecorder::Message& m : recorder.Messages()) {
                    QCOMPARE(m.owner.data(), static_cast<QWidget*>(&d));
                }
                QCOMPARE(d.GetItemText(res::IDC_CURRENTVOLUME), current.toStdString());
                const QStringList left{QString::fromStdString(d.GetItemText(res::IDC_WIDTH)),
                                       QString::fromStdString(d.GetItemText(res::IDC_HEIGHT)),
                                       QString::fromStdString(d.GetItemText(res::IDC_LENGTH))};
                QCOMPARE(left, dimensions);
            },
            modal);
    }

    void theVolumeEntryNeverRaisesTheAttractScreen() {
        FakeClock clock;
        ModalInterceptor modal;
        modal.Expect([&clock](Dialog& d) {
            QVERIFY(!d.IsTimerSet(idle::IdleTimer::kTimerId));
            clock.Advance(60 * kMinute);
            Click(d, res::IDCANCEL);
        });
        CVolumeDlg volume;
        volume.DoModal();
        QCOMPARE(modal.Captions().size(), std::size_t(1));
    }

    void idleInTheDimensions_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("click");  // a button clicked after the steps, or 0
        QTest::addColumn<bool>("restarts");
        QTest::newRow("typing a dimension") << QStringList{"W+1"} << 0 << true;
        // The message box is up for twenty minutes without the attract screen.
        QTest::newRow("a keystroke with a message") << QStringList{"W+x"} << 0 << true;
        QTest::newRow("clicking the selected unit") << QStringList{} << res::IDC_CUBICFEET << true;
        QTest::newRow("moving the focus") << QStringList{} << 0 << false;
    }
    void idleInTheDimensions() {
        QFETCH(QStringList, steps);
        QFETCH(int, click);
        QFETCH(bool, restarts);
        FakeClock clock;
        ModalInterceptor modal;
        MessageRecorder recorder;
        recorder.OnMessage(
            [&clock](const MessageRecorder::Message&) { clock.Advance(20 * kMinute); });
        CVolumeDlg volume;
        RunChain(
            volume, Nothing,
            [&](Dialog& d) { CheckIdleRestart(clock, modal, d, kFields, steps, click, restarts); },
            modal);
        QCOMPARE(recorder.Messages().size(), std::size_t(steps == QStringList{"W+x"} ? 1 : 0));
        // The dimensions took their timer with them.
        clock.Advance(60 * kMinute);
        QCOMPARE(modal.Unexpected(), 0);
        QCOMPARE(modal.Pending(), std::size_t(0));
    }
};

QObject* NewDimensionsDlgTest() {
    return new DimensionsDlgTest;
}

#include "dimensions_dlg_test.moc"
