// The idle timer on its own hosts and the attract screen it raises, with fake time and
// intercepted modal runs.
#include <QApplication>
#include <QFontInfo>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "idle/idle_screen.h"
#include "idle/idle_timer.h"
#include "idle/imprint_text.h"
#include "platform/application.h"
#include "platform/form_view.h"
#include "resources/ids.h"
#include "tests/support/window_seams.h"

using namespace dovrek;
using namespace dovrek::platform;
using idle::CIdleScreenDlg;
using idle::IdleBracket;
using idle::IdleTimer;

namespace {

// These tests drive the idle timer through two small host windows, and run the attract screen
// itself, with time moved by Advance calls. A host's OnTimer passes its ticks to its IdleTimer,
// whose tenth tick starts a modal screen. The interceptor gives that run to a handler the test has
// queued, so the handler must be queued before the clock reaches the tick that needs it. init
// builds a new clock, interceptor and host view for each test. cleanup takes them down and then
// checks that no modal run was unexpected and no handler was left over.
constexpr int kMinute = IdleTimer::kPeriodMs;
constexpr int kTouch = 20;

constexpr res::ControlTemplate kHostControls[] = {
    {kTouch, res::ControlKind::PushButton, "Touch", 4, 4, 50, 14, res::CS_TABSTOP},
};
constexpr res::ControlTemplate kDialogControls[] = {
    {res::IDOK, res::ControlKind::DefPushButton, "OK", 4, 4, 50, 14, res::CS_TABSTOP},
};
constexpr res::DialogTemplate kHostTemplate{
    7, {}, 0, 0, 100, 40, "MS Sans Serif", 8, res::DS_CHILD, kHostControls};
constexpr res::DialogTemplate kDialogTemplate{
    8, "Host", 0, 0, 100, 40, "MS Sans Serif", 8, res::DS_POPUP | res::DS_CAPTION, kDialogControls};

// A window that hosts an idle timer the way the design form does.
class HostView : public FormView {
public:
    HostView() : FormView(kHostTemplate) {}
    // The timer holds on to its host. As a member of the derived class it is built after the
    // FormView base and destroyed before it.
    IdleTimer m_idle{*this};
    // The id is ignored, so a tick from whatever timer this window sets would count as an idle
    // tick.
    void OnTimer(int) override { m_idle.OnTick(); }
    bool OnCommand(int id) override {
        if (id != kTouch) {
            return false;
        }
        // The bracket needs a name: an unnamed temporary would end at the semicolon, whereas this
        // one lives until the handler returns. Its effect is a count of 0 and a full new wait,
        // which aHandlerRestartsTheTenMinutes checks.
        const IdleBracket bracket(m_idle);
        return true;
    }
};

class HostDialog : public Dialog {
public:
    HostDialog() : Dialog(kDialogTemplate) {}
    IdleTimer m_idle{*this};
    void OnTimer(int) override { m_idle.OnTick(); }
    // Counting starts with the run rather than with the object, after the base class has done its
    // own set-up.
    bool OnInitDialog() override {
        Dialog::OnInitDialog();
        m_idle.Rearm();
        return true;
    }
    // The bracket outlives the call to Dialog::OnOK, so its destructor runs when the dialog has
    // already been told to end. That must not leave a timer running, which
    // aDialogHostLeavesNoTimerBehindItsOkButton checks.
    void OnOK() override {
        const IdleBracket bracket(m_idle);
        Dialog::OnOK();
    }
};

bool IsAttractScreen(const Dialog& d) {
    return dynamic_cast<const CIdleScreenDlg*>(&d) != nullptr;
}

}  // namespace

class IdleTest : public QObject {
    Q_OBJECT

    // Commands that reached the program's last stop.
    std::vector<int> m_commands;
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ModalInterceptor> m_modal;
    std::unique_ptr<HostView> m_view;
    // Counts the screens that reached a queued handler. A screen nobody expected does not show up
    // here but in Unexpected(), which cleanup compares with 0.
    int m_screens = 0;

    // Queues one handler for one screen; a test that expects two screens queues two. The optional
    // callback runs while the screen is up and may end it itself, hence the HasEnded check before
    // EndDialog.
    void ExpectScreen(std::function<void(Dialog&)> also = {}) {
        m_modal->Expect([this, also](Dialog& d) {
            // A failing QVERIFY returns from this lambda only, so the screen is then neither
            // counted nor ended here.
            QVERIFY(IsAttractScreen(d));
            ++m_screens;
            if (also) {
                also(d);
            }
            if (!d.HasEnded()) {
                d.EndDialog(res::IDOK);
            }
        });
    }

private slots:
    void initTestCase() {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QLocale::setDefault(QLocale::c());
    }

    void init() {
        m_commands.clear();
        // Records the id and reports the command as handled, so a test can see exactly what
        // travelled past the dialogs.
        SetCommandSink([this](int id) {
            m_commands.push_back(id);
            return true;
        });
        m_clock = std::make_unique<FakeClock>();
        m_modal = std::make_unique<ModalInterceptor>();
        m_view = std::make_unique<HostView>();
        QVERIFY(m_view->Create(nullptr));
        m_view->show();
        // The attract screen takes its owner from here: the centring test expects Owner() to be
        // this view.
        SetMainWindow(m_view.get());
        m_screens = 0;
    }

    void cleanup() {
        // Both numbers are read while the interceptor still exists but compared only at the end,
        // because a failing QCOMPARE returns at once and would skip the rest of the teardown.
        const int unexpected = m_modal->Unexpected();
        const int unfinished = m_modal->Unfinished();
        m_view.reset();
        m_modal.reset();
        m_clock.reset();
        SetMainWindow(nullptr);
        SetCommandSink({});
        QCOMPARE(unexpected, 0);
        QCOMPARE(unfinished, 0);
        // QTRY_VERIFY lets events run between tries, so windows whose deletion is deferred get
        // time to go.
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void theTenthTickRaisesTheScreenAndCountingStartsAgain() {
        m_view->m_idle.Rearm();
        m_clock->Advance(9 * kMinute);
        QCOMPARE(m_view->m_idle.Count(), std::int16_t(9));
        // One millisecond short of the tenth tick, so the Advance(1) further down is exactly what
        // raises the screen.
        m_clock->Advance(kMinute - 1);
        QCOMPARE(m_screens, 0);

        ExpectScreen([this](Dialog&) {
            // Up: the host's timer is stopped and its count is back at zero.
            QVERIFY(!m_view->m_idle.IsCounting());
            QCOMPARE(m_view->m_idle.Count(), std::int16_t(0));
        });
        m_clock->Advance(1);
        QCOMPARE(m_screens, 1);
        QVERIFY(m_view->m_idle.IsCounting());
        QCOMPARE(m_view->m_idle.Count(), std::int16_t(0));

        // Ten more minutes after the dismissal, not fewer.
        m_clock->Advance(10 * kMinute - 1);
        QCOMPARE(m_screens, 1);
        ExpectScreen();
        m_clock->Advance(1);
        QCOMPARE(m_screens, 2);
    }

    void aHandlerRestartsTheTenMinutes() {
        m_view->m_idle.Rearm();
        m_clock->Advance(9 * kMinute);
        // The click comes at count 9, one tick before the screen. Without the restart the screen
        // would appear after one more period; with it, ten full periods pass first.
        QTest::mouseClick(m_view->GetDlgItem(kTouch), Qt::LeftButton);
        QCOMPARE(m_view->m_idle.Count(), std::int16_t(0));
        m_clock->Advance(10 * kMinute - 1);
        QCOMPARE(m_screens, 0);
        ExpectScreen();
        m_clock->Advance(1);
        QCOMPARE(m_screens, 1);
    }

    void stopKeepsTheCountAndNothingTicks() {
        m_view->m_idle.Rearm();
        m_clock->Advance(3 * kMinute);
        m_view->m_idle.Stop();
        // Sixty periods are enough for six screens if the timer still ran. The count stays at the
        // 3 ticks seen before Stop.
        m_clock->Advance(60 * kMinute);
        QCOMPARE(m_view->m_idle.Count(), std::int16_t(3));
        QCOMPARE(m_screens, 0);
    }

    void severalHostsCountOnTheirOwnAndScreensStack() {
        HostView other;
        QVERIFY(other.Create(nullptr));
        other.show();
        m_view->m_idle.Rearm();
        m_clock->Advance(5 * kMinute);
        // The second host starts five periods late: the first is due at period 10, this one at
        // period 15.
        other.m_idle.Rearm();

        // The first host's screen stays up for five minutes: the other host keeps counting
        // and puts its own screen over it.
        m_modal->Expect([this](Dialog& first) {
            ++m_screens;
            // Queued from inside the first screen's handler, for the screen that the nested
            // Advance raises at period 15. That run starts and ends within the Advance call, so
            // m_screens is already 2 on the next line.
            ExpectScreen();
            m_clock->Advance(5 * kMinute);
            QCOMPARE(m_screens, 2);
            first.EndDialog(res::IDCANCEL);
        });
        m_clock->Advance(5 * kMinute);
        QCOMPARE(m_screens, 2);
        QCOMPARE(m_view->m_idle.Count(), std::int16_t(0));
        QCOMPARE(other.m_idle.Count(), std::int16_t(0));
    }

    void aDialogHostLeavesNoTimerBehindItsOkButton() {
        HostDialog dialog;
        m_modal->Expect([this](Dialog& d) {
            // The cast holds because this dialog is the one modal run the test starts.
            auto& host = static_cast<HostDialog&>(d);
            QVERIFY(host.m_idle.IsCounting());
            m_clock->Advance(9 * kMinute);
            QCOMPARE(host.m_idle.Count(), std::int16_t(9));
            QTest::mouseClick(d.GetDlgItem(res::IDOK), Qt::LeftButton);
        });
        QCOMPARE(dialog.DoModal(), res::IDOK);
        QVERIFY(!dialog.m_idle.IsCounting());
        // With 9 ticks already counted, a timer left behind would raise a screen after one more
        // period. No handler is queued, so cleanup would report it as unexpected.
        m_clock->Advance(20 * kMinute);
        QCOMPARE(m_screens, 0);
    }

    void theScreenEndsByOkOrEscAndPassesAboutOn_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        // Key 0 is no key at all: it tells the test to click the OK button instead.
        QTest::newRow("OK button") << 0 << res::IDOK;
        QTest::newRow("Enter") << int(Qt::Key_Return) << res::IDOK;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << res::IDCANCEL;
    }
    void theScreenEndsByOkOrEscAndPassesAboutOn() {
        QFETCH(int, key);
        QFETCH(int, expected);
        CIdleScreenDlg screen;
        m_modal->Expect([&](Dialog& d) {
            // About.... goes on to the application; the screen stays up.
            QTest::mouseClick(d.GetDlgItem(res::ID_APP_ABOUT), Qt::LeftButton);
            QCOMPARE(m_commands, std::vector<int>{res::ID_APP_ABOUT});
            QVERIFY(!d.HasEnded());
            // Clicking a caption does nothing.
            QTest::mouseClick(d.GetDlgItem(res::IDC_IMPRINT1), Qt::LeftButton);
            QVERIFY(!d.HasEnded());
            if (key == 0) {
                QTest::mouseClick(d.GetDlgItem(res::IDOK), Qt::LeftButton);
            } else {
                QTest::keyClick(&d, Qt::Key(key));
            }
        });
        QCOMPARE(screen.DoModal(), expected);
        // Still just the About command: the ids that end the screen do not travel on to the
        // application.
        QCOMPARE(m_commands.size(), std::size_t(1));
    }

    void theScreenIsCentredGreyWithItsLogoAndImprintedCaptions() {
        CIdleScreenDlg screen;
        m_view->resize(900, 700);
        m_modal->Expect([this](Dialog& d) {
            auto& s = static_cast<CIdleScreenDlg&>(d);
            QCOMPARE(s.Owner(), m_view.get());
            const auto centred = [&] {
                const QPoint centre = m_view->mapToGlobal(m_view->rect().center());
                const QPoint own = s.mapToGlobal(QPoint(s.width() / 2, s.height() / 2));
                // Halving truncates, and the window system adds the dialog's border after it
                // was placed, so the centres may differ by a few pixels.
                return std::abs(centre.x() - own.x()) <= 4 && std::abs(centre.y() - own.y()) <= 4;
            };
            QVERIFY(centred());
            // An owner that is still being laid out (the frame maximizing at start-up) keeps
            // the screen in its middle.
            m_view->setGeometry(m_view->x() + 40, m_view->y() + 30, 1100, 800);
            // Polled, because the screen need not have followed its owner by the time setGeometry
            // returns.
            QTRY_VERIFY(centred());

            QCOMPARE(s.LogoPlace(), QRect(25, 215, 298, 79));
            QCOMPARE(s.OnCtlColor(CtlColor::Dialog), std::optional<QColor>(QColor(192, 192, 192)));
            QCOMPARE(s.OnCtlColor(CtlColor::Static), std::optional<QColor>(QColor(192, 192, 192)));
            // An empty optional: the screen sets no colour of its own for buttons.
            QVERIFY(!s.OnCtlColor(CtlColor::Button));

            struct Expect {
                int id;
                const char* caption;
            };
            const Expect captions[] = {{res::IDC_IMPRINT1, "DOVREK DESIGN 1"},
                                       {res::IDC_IMPRINT7, "Kestovar"},
                                       {res::IDC_IMPRINT5, "Halvorn"}};
            // Larger than any real font size, so the first caption passes. From then on each font
            // must be strictly smaller than the one before, which makes the order of the array
            // part of the test.
            int previousSize = 1 << 20;
            for (const Expect& e : captions) {
                auto* text = s.Item<idle::CImprintText>(e.id);
                QVERIFY2(text, e.caption);
                QCOMPARE(text->Caption(), QString::fromLatin1(e.caption));
                QCOMPARE(text->accessibleName(), QString::fromLatin1(e.caption));
                QCOMPARE(text->Background(), QColor(192, 192, 192));
                QCOMPARE(text->Light(), QColor(255, 255, 255));
                QCOMPARE(text->Shadow(), QColor(128, 128, 128));
                const QFont font = text->DrawingFont();
                QVERIFY(font.bold());
                QVERIFY(!font.italic());
                // QFontInfo describes the font that was really matched, which depends on what the
                // machine has installed, so one of three signs of a serif face is enough.
                QVERIFY(QFontInfo(font).styleHint() == QFont::Serif ||
                        QFontInfo(font).family().contains(QLatin1String("Serif")) ||
                        QFontInfo(font).family().contains(QLatin1String("Times")));
                QVERIFY2(font.pixelSize() < previousSize, e.caption);
                previousSize = font.pixelSize();
                // The tight rectangle covers just the drawn pixels. Its size, not its position, is
                // compared with the control.
                const QRect ink = QFontMetrics(font).tightBoundingRect(text->Caption());
                QVERIFY2(ink.width() <= text->width() && ink.height() <= text->height(), e.caption);
            }
            d.EndDialog(res::IDOK);
        });
        screen.DoModal();
    }
};

QTEST_MAIN(IdleTest)
#include "idle_test.moc"
