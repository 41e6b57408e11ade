// Modal dialogs, the message box and timers, driven through the layer's test seams, and
// a few real modal loops.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/form_view.h"
#include "platform/message_box.h"
#include "resources/ids.h"
#include "resources/resource_types.h"
#include "tests/support/when_modal.h"
#include "tests/support/window_seams.h"

using namespace dovrek;
using namespace dovrek::platform;
using res::ControlKind;

namespace {

// A probe dialog with two edit fields and five buttons is run under the layer's test seams, and
// what happens is written to one shared log. Most tests queue a handler with ModalInterceptor,
// call DoModal, and let the handler click, type or advance a fake clock before it ends the dialog.
// Commands go from a dialog to its owner and last to ProbeSink, and the order of the log entries
// shows that path. The last three tests use no interceptor and run real modal loops, so what ends
// the loop must be arranged before the blocking call.
enum : int { kLocked = 10, kValue = 11, kMore = 40, kUp = 41, kNested = 42 };

// The first tab stop is disabled on purpose, so that the start-up test can show the focus moving
// on to the second field.
constexpr res::ControlTemplate kControls[] = {
    {kLocked, ControlKind::Edit, "", 4, 4, 40, 13, res::CS_TABSTOP | res::CS_DISABLED},
    {kValue, ControlKind::Edit, "", 4, 20, 40, 13, res::CS_TABSTOP},
    {res::IDOK, ControlKind::DefPushButton, "OK", 60, 4, 50, 14, res::CS_TABSTOP},
    {res::IDCANCEL, ControlKind::PushButton, "Cancel", 60, 20, 50, 14, res::CS_TABSTOP},
    {kMore, ControlKind::PushButton, "More", 60, 36, 50, 14, res::CS_TABSTOP},
    {kUp, ControlKind::PushButton, "Up", 60, 52, 50, 14, res::CS_TABSTOP},
    {kNested, ControlKind::PushButton, "Nested", 60, 68, 50, 14, res::CS_TABSTOP},
};
constexpr unsigned kPopup = res::DS_POPUP | res::DS_CAPTION | res::DS_SYSMENU | res::DS_MODALFRAME;
constexpr res::DialogTemplate kProbe{1,  "Probe",         0, 0,      120,
                                     90, "MS Sans Serif", 8, kPopup, kControls};
// Same controls as kProbe under another id and caption, so the two can be told apart in the
// interceptor's list of captions.
constexpr res::DialogTemplate kInner{2,  "Inner",         0, 0,      120,
                                     90, "MS Sans Serif", 8, kPopup, kControls};

// Shared by the dialogs and the sink, and cleared in init. Tests compare it whole or by size, so
// an extra entry from anywhere makes them fail.
std::vector<std::string> g_log;

class ProbeDialog : public Dialog {
public:
    explicit ProbeDialog(const res::DialogTemplate& tpl = kProbe) : Dialog(tpl) {}
    std::string m_strValue;
    std::string m_name = "probe";

    // One line serves both directions: it fills the edit field when the dialog starts and reads it
    // back on OK.
    void DoDataExchange(DataExchange& dx) override { dx.Text(kValue, m_strValue); }
    bool OnCommand(int id) override {
        // Only the dialog named "probe" takes this command. The inner one returns false for the
        // same id, which sends it on to its owner.
        if (id == kMore && m_name == "probe") {
            g_log.push_back(m_name + " more");
            return true;
        }
        if (id == kNested) {
            ProbeDialog inner(kInner);
            inner.m_name = "inner";
            // The argument is worked out first, and DoModal does not return until the inner dialog
            // has ended. This entry therefore comes after all those written during the inner run.
            g_log.push_back("inner ended " + std::to_string(inner.DoModal()));
            return true;
        }
        return false;
    }
    void OnTimer(int id) override { g_log.push_back(m_name + " tick " + std::to_string(id)); }
};

// The program's last stop for commands that no dialog handles.
bool ProbeSink(int id) {
    g_log.push_back("app " + std::to_string(id));
    return id == kUp;
}

void Click(Dialog& dialog, int id) {
    QTest::mouseClick(dialog.GetDlgItem(id), Qt::LeftButton);
}

}  // namespace

class DialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QLocale::setDefault(QLocale::c());
    }
    void init() {
        g_log.clear();
        SetCommandSink(ProbeSink);
    }
    void cleanup() {
        // The sink is taken away again, so a command sent between tests does not write to the log.
        SetCommandSink({});
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // Each of the program's dialogs as it comes up: its caption, a close box only with a
    // system menu, never a minimize or maximize box, and a size the user cannot change.
    void everyDialogShowsItsCaptionAndFrame_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("About") << res::IDD_ABOUTBOX << "About Vantrel" << true;
        QTest::newRow("dimensions") << res::IDD_DIMENSIONS << "Calculate Dimensions" << true;
        QTest::newRow("volume") << res::IDD_VOLUME << "Calculate Dimensions For Volume" << true;
        QTest::newRow("converter") << res::IDD_CONVERT << "Convert Units" << true;
        // The one dialog here with neither caption nor close box. The empty caption also makes the
        // test expect no title bar.
        QTest::newRow("attract screen") << res::IDD_IDLESCREEN << "" << false;
        QTest::newRow("suitability") << res::IDD_SUITABILITY << "Cabinet Suitability" << true;
    }
    void everyDialogShowsItsCaptionAndFrame() {
        QFETCH(int, id);
        QFETCH(QString, caption);
        QFETCH(bool, closeBox);
        ModalInterceptor modal;
        modal.Expect([&](Dialog& d) {
            QVERIFY(d.isVisible());
            QCOMPARE(d.windowTitle(), caption);
            const Qt::WindowFlags flags = d.windowFlags();
            QCOMPARE(bool(flags & Qt::WindowTitleHint), !caption.isEmpty());
            QCOMPARE(bool(flags & Qt::WindowCloseButtonHint), closeBox);
            QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            // Equal minimum and maximum sizes are what keep the user from resizing the window.
            QCOMPARE(d.minimumSize(), d.maximumSize());
            d.EndDialog(res::IDCANCEL);
        });
        Dialog dialog(id);
        // 2 is the value of IDCANCEL, which the handler passed to EndDialog.
        QCOMPARE(dialog.DoModal(), 2);
        // No template, no dialog.
        QTest::ignoreMessage(QtWarningMsg, "DoModal: no such dialog template");
        QCOMPARE(Dialog(0).DoModal(), -1);
        QCOMPARE(modal.Pending(), std::size_t(0));
    }

    void endingsAnswerTheirIds_data() {
        QTest::addColumn<int>("how");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("read");
        // The order matters: the test switches on the bare numbers 0 to 4, and End, which is 5,
        // lands in its default branch.
        enum { OkButton, Enter, Escape, CloseBox, CancelButton, End };
        QTest::newRow("OK button") << int(OkButton) << 1 << true;
        QTest::newRow("Enter runs the default button") << int(Enter) << 1 << true;
        QTest::newRow("Esc") << int(Escape) << 2 << false;
        QTest::newRow("close box") << int(CloseBox) << 2 << false;
        QTest::newRow("Cancel button") << int(CancelButton) << 2 << false;
        QTest::newRow("EndDialog") << int(End) << 57 << false;
    }
    void endingsAnswerTheirIds() {
        QFETCH(int, how);
        QFETCH(int, result);
        QFETCH(bool, read);
        ModalInterceptor modal;
        modal.Expect([how](Dialog& d) {
            // Typed before every ending, so the field always differs from the "1" in the object.
            // Whether the object changes then shows whether that ending read the fields back.
            QTest::keyClicks(d.GetDlgItem(kValue), "42");
            switch (how) {
                case 0:
                    Click(d, res::IDOK);
                    break;
                case 1:
                    // Both keys are sent to the edit field, not to the dialog, as they would be
                    // while the user is typing.
                    QTest::keyClick(d.GetDlgItem(kValue), Qt::Key_Return);
                    break;
                case 2:
                    QTest::keyClick(d.GetDlgItem(kValue), Qt::Key_Escape);
                    break;
                case 3:
                    d.close();
                    break;
                case 4:
                    Click(d, res::IDCANCEL);
                    break;
                default:
                    // A number that belongs to no button: DoModal returns it unchanged, and the
                    // fields are not read.
                    d.EndDialog(57);
                    break;
            }
        });
        ProbeDialog dialog;
        dialog.m_strValue = "1";
        QCOMPARE(dialog.DoModal(), result);
        // The focus came by tab, which selects the text, so typing replaces it.
        QCOMPARE(dialog.m_strValue, std::string(read ? "42" : "1"));
        QCOMPARE(modal.Pending(), std::size_t(0));
        // The controls go with the run; the object and its fields stay.
        QVERIFY(!dialog.GetDlgItem(kValue));
        QVERIFY(!dialog.isVisible());
    }

    void startUpShowsTheFieldsAndFocusesTheFirstTabStop() {
        FakeClock clock;
        ModalInterceptor modal;
        modal.Expect([](Dialog& d) {
            // The clock is never advanced, so this timer does not tick. It is set only to see
            // whether it is gone after the run.
            d.SetTimer(1, 10);
            QCOMPARE(d.Caption(), std::string("Probe"));
            QCOMPARE(d.GetItemText(kValue), std::string("2.50"));
            // The first tab stop is disabled, so the focus goes to the next one.
            QCOMPARE(d.focusWidget(), d.GetDlgItem(kValue));
            d.EndDialog(res::IDOK);
        });
        ProbeDialog dialog;
        dialog.m_strValue = "2.50";
        QCOMPARE(dialog.DoModal(), 1);
        // Its timer ended with the run.
        QVERIFY(!dialog.IsTimerSet(1));
        // The same object runs again with fresh controls.
        modal.Expect([](Dialog& d) {
            QCOMPARE(d.GetItemText(kValue), std::string("2.50"));
            QVERIFY(!d.GetDlgItem(kLocked)->isEnabled());
            d.EndDialog(res::IDCANCEL);
        });
        // The second run shows "2.50" again because the value lives in the object, not in the
        // controls.
        QCOMPARE(dialog.DoModal(), 2);
    }

    void unhandledCommandsGoToTheOwnerThenTheApplication() {
        ModalInterceptor modal;
        // Handlers are used in the order they were queued. The first gets the outer dialog, and
        // its click on Nested starts the run that the second one gets.
        modal.Expect([](Dialog& outer) {
            Click(outer, kNested);
            Click(outer, res::IDOK);
        });
        modal.Expect([](Dialog& inner) {
            QCOMPARE(inner.Owner()->windowTitle(), QString("Probe"));
            Click(inner, kMore);  // only the owner handles it
            Click(inner, kUp);    // neither dialog handles it
            inner.EndDialog(7);
        });
        ProbeDialog outer;
        QCOMPARE(outer.DoModal(), 1);
        // kMore is refused by the inner dialog and logged by the outer one. kUp, which is 41, is
        // refused by both and reaches the sink. The inner dialog then ends with 7.
        QCOMPARE(g_log, (std::vector<std::string>{"probe more", "app 41", "inner ended 7"}));
        QCOMPARE(modal.Captions(), (std::vector<std::string>{"Probe", "Inner"}));
    }

    void aDialogWithoutAnActiveWindowBelongsToTheMainWindow() {
        // Never shown, so there is no active window that could become the owner instead.
        QWidget main;
        SetMainWindow(&main);
        ModalInterceptor modal;
        modal.Expect([&main](Dialog& d) {
            QCOMPARE(d.Owner(), &main);
            d.EndDialog(1);
        });
        ProbeDialog dialog;
        QCOMPARE(dialog.DoModal(), 1);
        // Cleared while the widget still exists, because it is destroyed at the end of this
        // function.
        SetMainWindow(nullptr);
    }

    void missingHandlersAndTemplatesAnswerMinusOne() {
        ModalInterceptor modal;
        ProbeDialog dialog;
        QTest::ignoreMessage(QtWarningMsg, "ModalInterceptor: no handler for dialog \"Probe\"");
        QCOMPARE(dialog.DoModal(), -1);
        // A run without a handler does not block: it is counted, and DoModal answers -1 just as
        // for a missing template.
        QCOMPARE(modal.Unexpected(), 1);
        Dialog none(-12345);
        QTest::ignoreMessage(QtWarningMsg, "DoModal: no such dialog template");
        QCOMPARE(none.DoModal(), -1);
    }

    void messageBoxesAreRecordedInOrder() {
        MessageRecorder messages;
        // The recorder alone is enough to keep a message box from opening; no interceptor exists
        // yet at this point.
        ShowMessage("first");
        ModalInterceptor modal;
        modal.Expect([](Dialog& d) {
            ShowMessage("Width is not a valid number!");
            ShowMessage(&d, "line one\nline two");
            d.EndDialog(1);
        });
        ProbeDialog dialog;
        dialog.DoModal();
        QCOMPARE(messages.Texts(),
                 (std::vector<std::string>{"first", "Width is not a valid number!",
                                           "line one\nline two"}));
        // The title may be empty, and the expected caption then falls back to the layer's default
        // name.
        const std::string_view title = res::LoadString(res::IDS_APP_TITLE);
        QCOMPARE(messages.Messages()[0].caption,
                 title.empty() ? std::string("Dovrek Windows Application") : std::string(title));
        // Inside a dialog the box belongs to the dialog.
        QCOMPARE(messages.Messages()[1].owner.data(), static_cast<QWidget*>(&dialog));
    }

    void timersReplaceKillAndRepeat() {
        FakeClock clock;
        ProbeDialog window;
        window.SetTimer(1, 100);
        clock.Advance(60);
        window.SetTimer(1, 100);  // replaces: counts from now
        // The clock now reads 120. The first setting would have ticked at 100; the one that
        // replaced it at 60 is due at 160, which the next advance of 40 reaches.
        clock.Advance(60);
        QVERIFY(g_log.empty());
        clock.Advance(40);
        QCOMPARE(g_log, std::vector<std::string>{"probe tick 1"});
        // From 160 the clock runs to 410. A 100 ms timer is due twice in that span, at 260 and
        // 360, so the log grows from one entry to three.
        clock.Advance(250);  // due at 220 and 320
        QCOMPARE(g_log.size(), std::size_t(3));
        window.KillTimer(1);
        QVERIFY(!window.IsTimerSet(1));
        clock.Advance(1000);
        QCOMPARE(g_log.size(), std::size_t(3));
    }

    void ticksArriveDuringANestedModalRun() {
        // The owner keeps counting while a dialog opened from its tick runs its own timer.
        FakeClock clock;
        ModalInterceptor modal;
        struct Host : ProbeDialog {
            void OnTimer(int id) override {
                ProbeDialog::OnTimer(id);
                // Only the first tick opens the inner dialog. Later ticks find a longer log,
                // otherwise each would open another.
                if (g_log.size() == 1) {
                    ProbeDialog screen(kInner);
                    screen.m_name = "inner";
                    // Set before the run starts, and it still ticks during it.
                    screen.SetTimer(1, 30);
                    g_log.push_back("inner ended " + std::to_string(screen.DoModal()));
                }
            }
        } host;
        modal.Expect([&clock](Dialog& d) {
            clock.Advance(100);
            d.EndDialog(2);
        });
        host.SetTimer(1, 50);
        clock.Advance(50);
        // The host ticks at 50 and opens the inner dialog. The inner timer is then due at 80, 110
        // and 140, the host's at 100 and 150, which gives this mix. The end comes last, after the
        // nested Advance has reached 150.
        QCOMPARE(g_log, (std::vector<std::string>{"probe tick 1", "inner tick 1", "probe tick 1",
                                                  "inner tick 1", "inner tick 1", "probe tick 1",
                                                  "inner ended 2"}));
        // 50 from the outer Advance plus 100 from the nested one: the outer call does not set the
        // clock back when it finishes.
        QCOMPARE(clock.Now(), std::int64_t(150));
        host.KillTimer(1);
    }

    void theRealModalLoopEndsByItsButtons() {
        // With no interceptor in place, DoModal blocks in a real event loop. The callback must
        // therefore be registered first, and once for each run.
        testsupport::WhenModal([](QWidget* w) {
            auto* d = dynamic_cast<Dialog*>(w);
            QVERIFY(d);
            QTest::keyClicks(d->GetDlgItem(kValue), "5");
            QTest::mouseClick(d->GetDlgItem(res::IDOK), Qt::LeftButton);
        });
        ProbeDialog dialog;
        QCOMPARE(dialog.DoModal(), 1);
        QCOMPARE(dialog.m_strValue, std::string("5"));

        testsupport::WhenModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        QCOMPARE(dialog.DoModal(), 2);
    }

    // What the fake clock cannot show: a real timer of a shown window keeps ticking inside
    // the modal loop of a real message box (the idle count runs on while a warning is up).
    void aRealTimerTicksWhileARealMessageBoxIsUp() {
        class Host : public FormView {
        public:
            Host() : FormView(kProbe) {}
            int ticksWhileUp = 0;
            void OnTimer(int) override {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                // The count goes up only while the box is visible, because the conditions are
                // tested from left to right. The third such tick clicks OK, which ends the modal
                // loop.
                if (box && box->isVisible() && ++ticksWhileUp == 3) {
                    box->button(QMessageBox::Ok)->click();
                }
            }
        };
        Host host;
        QVERIFY(host.Create(nullptr));
        host.show();
        host.SetTimer(1, 1);
        // Only a safety net: the ticks end the box long before this would.
        QTimer guard;
        guard.setSingleShot(true);
        connect(&guard, &QTimer::timeout, [] {
            // If the ticks did not arrive, this would close the box after ten seconds, and the
            // check for 3 ticks would fail instead of the test hanging.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->reject();
            }
        });
        guard.start(10'000);
        QCOMPARE(ShowMessage(&host, "Still counting"), res::IDOK);
        QCOMPARE(host.ticksWhileUp, 3);
        // Closing the box does not touch the owner's timer, so the test has to stop it itself.
        QVERIFY(host.IsTimerSet(1));
        host.KillTimer(1);
    }

    void theRealMessageBoxHasOneOkButtonAndTheWarningIcon() {
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttons = 0;
        // The box is looked at while it is open and its values are copied out, then compared after
        // it has closed. A failure in those comparisons thus ends the test itself and not just the
        // callback.
        testsupport::WhenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            text = box->text();
            icon = box->icon();
            buttons = int(box->buttons().size());
            box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(ShowMessage("EBP Value cannot\nbe calculated"), res::IDOK);
        QCOMPARE(text, QString("EBP Value cannot\nbe calculated"));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(buttons, 1);
    }
};

QTEST_MAIN(DialogTest)
#include "dialog_test.moc"
