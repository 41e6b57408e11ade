// The template window, driven through a form view: controls by id, data exchange,
// notices, tab order, Enter, colours, custom controls and dialog units.
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "engine/design.h"
#include "platform/form_view.h"
#include "resources/ids.h"
#include "resources/resource_types.h"

using namespace dovrek;
using namespace dovrek::platform;
using res::ControlKind;

namespace {

enum : int { kName = 11, kNote = 12, kShown = 13, kFirst = 20, kSecond = 21, kThird = 22 };
enum : int { kRun = 30, kOther = 31, kLocked = 14, kPlain = 15, kCustom = 40 };
enum : int { kLeft = 25, kRight = 26 };  // a second group on the same ground, no tab stop

constexpr res::ControlTemplate kControls[] = {
    {-1, ControlKind::GroupBox, "Box", 0, 0, 100, 80, res::CS_NONE},
    {-1, ControlKind::Static, "&Name:", 4, 4, 40, 8, res::CS_GROUP},
    {kName, ControlKind::Edit, "", 50, 2, 40, 13, res::CS_TABSTOP | res::CS_AUTOHSCROLL},
    {kLocked, ControlKind::Edit, "", 50, 18, 40, 13, res::CS_TABSTOP | res::CS_DISABLED},
    {kPlain, ControlKind::Edit, "", 50, 34, 40, 13, res::CS_NONE},
    {kNote, ControlKind::Edit, "", 50, 50, 40, 13, res::CS_TABSTOP | res::CS_READONLY},
    {kShown, ControlKind::Static, "", 4, 66, 40, 8, res::CS_GROUP},
    {kFirst, ControlKind::RadioButton, "A", 104, 4, 40, 10, res::CS_GROUP | res::CS_TABSTOP},
    {kSecond, ControlKind::RadioButton, "B", 104, 14, 40, 10, res::CS_NONE},
    {kThird, ControlKind::RadioButton, "C", 104, 24, 40, 10, res::CS_DISABLED},
    {-1, ControlKind::Static, "", 104, 34, 40, 8, res::CS_GROUP},
    {kRun, ControlKind::DefPushButton, "Run", 150, 4, 50, 14, res::CS_TABSTOP},
    {kOther, ControlKind::PushButton, "Other", 150, 20, 50, 14, res::CS_TABSTOP},
    {kLeft, ControlKind::RadioButton, "L", 150, 40, 40, 10, res::CS_GROUP},
    {kRight, ControlKind::RadioButton, "R", 150, 50, 40, 10, res::CS_NONE},
    {kCustom, ControlKind::Custom, "LIB;Thing;Hello", 0, 100, 200, 20, res::CS_NONE, "Probe"},
};
constexpr res::DialogTemplate kForm{1,        {}, 0, 0, 200, 120, "MS Sans Serif", 8, res::DS_CHILD,
                                    kControls};

class ProbeView : public FormView {
public:
    ProbeView() : FormView(kForm) {}

    std::string m_strName, m_strNote, m_strShown;
    int m_nChoice = -1;
    std::vector<std::string> m_events;
    std::function<void()> m_duringExchange;
    std::optional<QColor> m_ground;
    std::function<void(QPainter&)> m_paint;

    void OnPaint(QPainter& painter) override {
        if (m_paint) {
            m_paint(painter);
        }
    }

    void DoDataExchange(DataExchange& dx) override {
        dx.Text(kName, m_strName);
        dx.Text(kNote, m_strNote);
        dx.Text(kShown, m_strShown);
        dx.Radio(kFirst, m_nChoice);
        if (m_duringExchange) {
            m_duringExchange();
        }
    }
    void OnEditChange(int id) override { m_events.push_back("change " + std::to_string(id)); }
    void OnClicked(int id) override { m_events.push_back("click " + std::to_string(id)); }
    bool OnCommand(int id) override {
        m_events.push_back("command " + std::to_string(id));
        return true;
    }
    std::optional<QColor> OnCtlColor(CtlColor kind) override {
        return kind == CtlColor::Edit ? std::nullopt : m_ground;
    }
};

QColor WindowColor(QWidget* w) {
    return w->palette().color(QPalette::Window);
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ProbeView> m_view;

    QLineEdit* Edit(int id) { return m_view->Item<QLineEdit>(id); }
    QRadioButton* Radio(int id) { return m_view->Item<QRadioButton>(id); }

private slots:
    void initTestCase() {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QLocale::setDefault(QLocale::c());
    }

    void init() {
        m_view = std::make_unique<ProbeView>();
        QVERIFY(m_view->Create(nullptr));
        m_view->show();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    }

    void cleanup() {
        m_view.reset();
        UnregisterCustomControl("Probe");
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void controlsFoundByIdAndBuiltFromTheTemplate() {
        QVERIFY(Edit(kName));
        QVERIFY(Edit(kNote)->isReadOnly());
        QVERIFY(!Edit(kLocked)->isEnabled());
        QVERIFY(m_view->Item<QPushButton>(kRun)->isDefault());
        QVERIFY(!m_view->GetDlgItem(999));
        // A static text shows its mnemonic, not the ampersand.
        const auto labels = m_view->Surface()->findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [](QLabel* l) { return l->text() == "Name:"; }));
        // Without a registered factory a custom control still holds its place.
        QVERIFY(m_view->GetDlgItem(kCustom));
    }

    void showWritesOnlyTextsThatDiffer() {
        m_view->m_strName = "abc";
        m_view->m_strShown = "2.50";
        m_view->UpdateData(false);
        QCOMPARE(Edit(kName)->text(), QString("abc"));
        QCOMPARE(m_view->GetItemText(kShown), std::string("2.50"));

        // An unchanged text is left alone: the caret stays where the user put it.
        Edit(kName)->setCursorPosition(1);
        m_view->UpdateData(false);
        QCOMPARE(Edit(kName)->cursorPosition(), 1);

        m_view->m_strName = "abd";
        m_view->UpdateData(false);
        QCOMPARE(Edit(kName)->text(), QString("abd"));
        QCOMPARE(Edit(kName)->cursorPosition(), 3);
    }

    void readCopiesTheControls() {
        QTest::keyClicks(Edit(kName), "12.5");
        Radio(kSecond)->click();
        m_view->UpdateData(true);
        QCOMPARE(m_view->m_strName, std::string("12.5"));
        QCOMPARE(m_view->m_nChoice, 1);
    }

    void radioGroupIndex_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("checked");  // the id expected checked, 0 for none
        QTest::newRow("none") << -1 << 0;
        QTest::newRow("first") << 0 << int(kFirst);
        QTest::newRow("second") << 1 << int(kSecond);
        QTest::newRow("disabled third") << 2 << int(kThird);
    }
    void radioGroupIndex() {
        QFETCH(int, index);
        QFETCH(int, checked);
        Radio(kFirst)->click();  // something to uncheck first
        m_view->m_nChoice = index;
        m_view->UpdateData(false);
        for (int id : {int(kFirst), int(kSecond), int(kThird)}) {
            QCOMPARE(Radio(id)->isChecked(), id == checked);
        }
        m_view->m_nChoice = 7;
        m_view->UpdateData(true);
        QCOMPARE(m_view->m_nChoice, index);
    }

    void radioGroupIndexIntoAnEnum() {
        struct Record : ProbeView {
            DriverCoupling m_nCoupling = DriverCoupling::None;
            void DoDataExchange(DataExchange& dx) override { dx.Radio(kFirst, m_nCoupling); }
        };
        Record record;
        QVERIFY(record.Create(nullptr));
        record.m_nCoupling = DriverCoupling::Isobaric;
        record.UpdateData(false);
        QVERIFY(record.IsChecked(kSecond));
        record.Item<QRadioButton>(kFirst)->click();
        record.UpdateData(true);
        QCOMPARE(record.m_nCoupling, DriverCoupling::AcousticCoupled);
    }

    void noticesComeFromTheUserOnly() {
        // Writing during an exchange sends nothing, nor does typing while one runs.
        // Built apart: GCC 12 warns falsely (-Wrestrict) on assigning a literal here.
        m_view->m_strName = std::string("7");
        m_view->m_nChoice = 1;
        m_view->m_duringExchange = [this] {
            QTest::keyClicks(Edit(kName), "8");
            Radio(kFirst)->click();
        };
        m_view->UpdateData(false);
        QVERIFY(m_view->m_events.empty());

        m_view->m_duringExchange = nullptr;
        QTest::keyClicks(Edit(kName), "9");
        QTest::mouseClick(Radio(kSecond), Qt::LeftButton);
        m_view->SetItemText(kName, "written");
        QCOMPARE(m_view->m_events, (std::vector<std::string>{"change 11", "click 21"}));
    }

    void enableWindowAnswersWhetherItWasDisabled() {
        const std::pair<bool, bool> steps[] = {// enable, answer
                                               {false, false},
                                               {false, true},
                                               {true, true},
                                               {true, false}};
        for (auto [enable, answer] : steps) {
            QCOMPARE(m_view->EnableWindow(kName, enable), answer);
            QCOMPARE(Edit(kName)->isEnabled(), enable);
        }
        QCOMPARE(m_view->EnableWindow(kLocked, true), true);
        QCOMPARE(m_view->EnableWindow(999, true), false);
    }

    void tabFollowsTemplateOrderAndSkipsDisabledControls() {
        m_view->EnableWindow(kLocked, false);
        m_view->EnableWindow(kOther, false);
        m_view->SetFocus(kName);
        QCOMPARE(QApplication::focusWidget(), Edit(kName));
        // Skipped: kLocked and kOther (disabled), kPlain and kSecond (no tab stops).
        for (int id : {int(kNote), int(kFirst), int(kRun), int(kName)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::number(id));
        }
    }

    void radioButtonsAreAnnouncedAsRadioButtonsWithTheirCheck() {
        Radio(kSecond)->click();
        for (int id : {int(kFirst), int(kSecond), int(kLeft)}) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Radio(id));
            QVERIFY(a);
            QCOMPARE(a->role(), QAccessible::RadioButton);
            QCOMPARE(bool(a->state().checked), id == kSecond);
        }
        // Two groups on one ground are independent.
        Radio(kLeft)->click();
        QVERIFY(Radio(kSecond)->isChecked());
        QVERIFY(Radio(kLeft)->isChecked());
    }

    void aRadioGroupIsOneTabStopOnItsCheckedButton() {
        auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        auto focused = [] { return QApplication::focusWidget()->objectName().toInt(); };
        auto checked = [this] {
            for (int id : {int(kFirst), int(kSecond), int(kThird)}) {
                if (Radio(id)->isChecked()) {
                    return id;
                }
            }
            return 0;
        };
        m_view->SetFocus(kNote);
        key(Qt::Key_Tab);  // none checked: the first usable button
        QCOMPARE(std::pair(focused(), checked()), std::pair(int(kFirst), 0));
        key(Qt::Key_Down);  // moves and checks
        QCOMPARE(std::pair(focused(), checked()), std::pair(int(kSecond), int(kSecond)));
        key(Qt::Key_Down);  // skips the disabled one, round the end
        QCOMPARE(std::pair(focused(), checked()), std::pair(int(kFirst), int(kFirst)));
        key(Qt::Key_Up);
        QCOMPARE(std::pair(focused(), checked()), std::pair(int(kSecond), int(kSecond)));
        key(Qt::Key_Tab);
        QCOMPARE(focused(), int(kRun));
        key(Qt::Key_Backtab);  // back to the checked one, from behind
        QCOMPARE(focused(), int(kSecond));
        key(Qt::Key_Backtab);
        QCOMPARE(focused(), int(kNote));

        // A check written by code moves the stop; a disabled checked button hands it to the
        // first usable one.
        m_view->m_nChoice = 0;
        m_view->UpdateData(false);
        key(Qt::Key_Tab);
        QCOMPARE(focused(), int(kFirst));
        m_view->EnableWindow(kThird, true);
        m_view->m_nChoice = 2;
        m_view->UpdateData(false);
        m_view->EnableWindow(kFirst, false);
        m_view->EnableWindow(kThird, false);
        m_view->SetFocus(kNote);
        key(Qt::Key_Tab);
        QCOMPARE(focused(), int(kSecond));

        // The group without a tab stop is never reached by Tab, but arrows work in it.
        Radio(kLeft)->setFocus();
        key(Qt::Key_Down);
        QCOMPARE(focused(), int(kRight));
        QVERIFY(Radio(kRight)->isChecked());
        QCOMPARE(m_view->m_events.back(), std::string("click 26"));
        for (int i = 0; i < 6; ++i) {
            key(Qt::Key_Tab);
            QVERIFY(focused() != kLeft && focused() != kRight);
        }
    }

    void aFocusedButtonShowsItsFocus() {
        auto* run = m_view->Item<QPushButton>(kRun);
        m_view->SetFocus(kName);
        const QImage without = run->grab().toImage();
        m_view->SetFocus(kOther);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(run->hasFocus());
        QVERIFY(run->grab().toImage() != without);
    }

    void enterRunsTheFocusedOrTheDefaultButton() {
        QTest::keyClick(Edit(kName), Qt::Key_Return);
        m_view->SetFocus(kOther);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::mouseClick(m_view->GetDlgItem(kOther), Qt::LeftButton);
        // A disabled default button is not run.
        m_view->EnableWindow(kRun, false);
        m_view->SetFocus(kName);
        QTest::keyClick(Edit(kName), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(m_view->m_events,
                 (std::vector<std::string>{"command 30", "command 31", "command 31"}));
    }

    void coloursFollowTheWindowsAnswers() {
        const QColor grey(128, 128, 128);
        const QColor editBase = Edit(kName)->palette().color(QPalette::Base);
        m_view->m_ground = grey;
        m_view->RefreshColors();
        QCOMPARE(WindowColor(m_view->Surface()), grey);
        QCOMPARE(WindowColor(m_view->GetDlgItem(kShown)), grey);
        QCOMPARE(WindowColor(m_view->GetDlgItem(kFirst)), grey);
        QVERIFY(m_view->GetDlgItem(kShown)->autoFillBackground());
        QCOMPARE(WindowColor(m_view->viewport()), grey);
        QCOMPARE(Edit(kName)->palette().color(QPalette::Base), editBase);
    }

    void thePaintHookDrawsInClientPixels() {
        // Below the group box, where no control covers the ground.
        m_view->m_paint = [](QPainter& p) { p.fillRect(25, 125, 3, 3, Qt::red); };
        const QImage image = m_view->Surface()->grab().toImage();
        QCOMPARE(image.pixelColor(26, 126), QColor(Qt::red));
        QVERIFY(image.pixelColor(40, 126) != QColor(Qt::red));
    }

    void customControlsComeFromTheirFactory() {
        const res::ControlTemplate* seen = nullptr;
        RegisterCustomControl("Probe", [&](const CustomControlContext& c) -> QWidget* {
            seen = &c.control;
            return new QLabel("made", c.parent);
        });
        ProbeView view;
        QVERIFY(view.Create(nullptr));
        QVERIFY(seen);
        QCOMPARE(seen->text, std::string_view("LIB;Thing;Hello"));
        auto* made = view.Item<QLabel>(kCustom);
        QVERIFY(made);
        QCOMPARE(made->text(), QString("made"));
        QCOMPARE(made->geometry(), view.Units().ToPixels(0, 100, 200, 20));
    }

    void theProgramsTemplatesBuildWithTheirRadioGroups_data() {
        QTest::addColumn<int>("templateId");
        QTest::addColumn<int>("firstRadio");  // 0 for none
        QTest::addColumn<int>("groupSize");
        QTest::newRow("about") << res::IDD_ABOUTBOX << 0 << 0;
        QTest::newRow("form coupling") << res::IDD_BACKVIEW << res::IDC_ACOUSTIC_COUPLED << 3;
        QTest::newRow("dimensions") << res::IDD_DIMENSIONS << res::IDC_CUBICFEET << 2;
        QTest::newRow("volume") << res::IDD_VOLUME << res::IDC_CUBICFEET << 2;
        QTest::newRow("convert feet") << res::IDD_CONVERT << res::IDC_FEET_TO_INCHES << 2;
        QTest::newRow("convert liters") << res::IDD_CONVERT << res::IDC_LITERS_TO_FEET << 2;
        QTest::newRow("attract screen") << res::IDD_IDLESCREEN << 0 << 0;
        QTest::newRow("suitability") << res::IDD_SUITABILITY << 0 << 0;
    }
    void theProgramsTemplatesBuildWithTheirRadioGroups() {
        QFETCH(int, templateId);
        QFETCH(int, firstRadio);
        QFETCH(int, groupSize);
        const res::DialogTemplate* tpl = res::FindDialogTemplate(templateId);
        QVERIFY(tpl);
        struct Any : FormView {
            using FormView::FormView;
            int first = 0;
            int index = -1;
            void DoDataExchange(DataExchange& dx) override {
                if (first) {
                    dx.Radio(first, index);
                }
            }
        } view(*tpl);
        QVERIFY(view.Create(nullptr));
        for (const res::ControlTemplate& c : tpl->controls) {
            QVERIFY2(c.id == res::IDC_STATIC || view.GetDlgItem(c.id),
                     qPrintable(QString::number(c.id)));
        }
        if (!firstRadio) {
            return;
        }
        view.first = firstRadio;
        // The last button of the group is the group's, one past it is not.
        for (int shown : {groupSize - 1, groupSize}) {
            view.index = shown;
            view.UpdateData(false);
            view.UpdateData(true);
            QCOMPARE(view.index, shown < groupSize ? shown : -1);
        }
    }

    void dialogUnitsKeepProportions_data() {
        QTest::addColumn<double>("baseX");
        QTest::addColumn<double>("baseY");
        QTest::newRow("6x13") << 6.0 << 13.0;
        QTest::newRow("6.41x12") << 6.41 << 12.0;
        QTest::newRow("5.83x11") << 5.83 << 11.0;
    }
    void dialogUnitsKeepProportions() {
        QFETCH(double, baseX);
        QFETCH(double, baseY);
        const DialogUnits units(baseX, baseY);
        // Neighbours that touch in units touch in pixels.
        const QRect left = units.ToPixels(9, 15, 61, 8);
        const QRect right = units.ToPixels(70, 12, 40, 13);
        QCOMPARE(left.right() + 1, right.left());
        // Four horizontal units are one average character, eight vertical ones a line.
        QCOMPARE(units.ToPixelsX(400), qRound(100 * baseX));
        QCOMPARE(units.ToPixelsY(800), qRound(100 * baseY));
    }

    void aBuiltWindowHasTheTemplatesProportions() {
        // The run button sits at three quarters of the width, the custom control spans it.
        const QWidget* surface = m_view->Surface();
        const double atX = double(m_view->GetDlgItem(kRun)->x()) / surface->width();
        const double spanX = double(m_view->GetDlgItem(kCustom)->width()) / surface->width();
        const double atY = double(m_view->GetDlgItem(kCustom)->y()) / surface->height();
        QVERIFY(qAbs(atX - 150.0 / 200) < 0.01);
        QVERIFY(qAbs(spanX - 1.0) < 0.01);
        QVERIFY(qAbs(atY - 100.0 / 120) < 0.01);
        QVERIFY(m_view->Units().baseX() > 0 && m_view->Units().baseY() > m_view->Units().baseX());
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
