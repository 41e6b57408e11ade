// The frame's actions as the user meets them: which commands run and which stay grey, the
// check marks, the menus with and without a form window, the frame's keys in a form field
// and in a dialog, the View toggles, the message pane and the lock-key indicators.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/control_bars.h"
#include "platform/menus.h"
#include "resources/ids.h"
#include "started.h"

using namespace shelltest;

namespace {

QAction* MenuAction(QMainWindow* frame, int command, QMenu** owner = nullptr) {
    for (QAction* top : frame->menuBar()->actions()) {
        if (QMenu* menu = top->menu()) {
            for (QAction* a : menu->actions()) {
                if (platform::CommandOf(a) == command) {
                    if (owner) {
                        *owner = menu;
                    }
                    return a;
                }
            }
        }
    }
    return nullptr;
}

// Opens the menu holding `command` the way the user does, so its states are refreshed.
QAction* ShownMenuAction(QMainWindow* frame, int command) {
    QMenu* menu = nullptr;
    QAction* action = MenuAction(frame, command, &menu);
    if (menu) {
        emit menu->aboutToShow();
    }
    return action;
}

std::vector<int> CheckedTypes(CMainFrame* frame) {
    std::vector<int> checked;
    for (int id : {res::ID_ENCLOSURE_SEALED, res::ID_ENCLOSURE_VENTED, res::ID_ENCLOSURE_REFLEX}) {
        if (ShownMenuAction(frame, id)->isChecked()) {
            checked.push_back(id);
        }
    }
    return checked;
}

}  // namespace

class FrameTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QApplication::clipboard()->setText("before"); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void theFirstDisplayRunsOnceInItsOwnFrame();
    void commandsNothingHandlesAreGreyAndDoNothing_data();
    void commandsNothingHandlesAreGreyAndDoNothing();
    void theCheckMarkFollowsTheActiveForm();
    void commandsReachTheCurrentFormWhileAnotherWindowIsActive();
    void boxCalculationsIsEnabledAndDoesNothing();
    void menuFollowsFormWindowPresence();
    void copyInFormFieldCopiesNothing();
    void copyInDialogStillCopies();
    void viewCommandsToggleBarsAndCheckMarks_data();
    void viewCommandsToggleBarsAndCheckMarks();
    void messagePaneShowsPromptOrIdleText();
    void lockIndicatorsFollowTheSource();
};

void FrameTest::theFirstDisplayRunsOnceInItsOwnFrame() {
    Started s;
    QVERIFY(s.started);
    CBackFrame* child = s.frame()->ActiveChild();
    QVERIFY(child);
    QVERIFY(s.view()->HasInitialUpdate());
    QCOMPARE(CBackFrame::Of(s.field()), child);
    QCOMPARE(s.view()->GetParentFrame(), static_cast<QWidget*>(child));
    QCOMPARE(s.modals.Captions().size(), std::size_t(1));
}

void FrameTest::commandsNothingHandlesAreGreyAndDoNothing_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("Speaker Database") << res::ID_ENCLOSURE_SPEAKERDB;
    QTest::newRow("print") << res::ID_FILE_PRINT;
    QTest::newRow("undo") << res::ID_EDIT_UNDO;
    QTest::newRow("cut") << res::ID_EDIT_CUT;
    QTest::newRow("copy") << res::ID_EDIT_COPY;
    QTest::newRow("paste") << res::ID_EDIT_PASTE;
    QTest::newRow("next pane") << res::ID_NEXT_PANE;
    QTest::newRow("previous pane") << res::ID_PREV_PANE;
    QTest::newRow("Esc") << res::ID_CANCEL_KEY;
}

void FrameTest::commandsNothingHandlesAreGreyAndDoNothing() {
    QFETCH(int, command);
    Started s;
    QAction* action = s.frame()->Action(command);
    QVERIFY(action);
    s.frame()->UpdateActions();
    QVERIFY(!action->isEnabled());
    const std::size_t dialogs = s.modals.Captions().size();
    QVERIFY(!s.frame()->RunCommand(command));
    QCOMPARE(s.modals.Captions().size(), dialogs);
    QCOMPARE(s.frame()->Children().size(), 1);
    QVERIFY(s.Messages().empty());
    if (QAction* item = ShownMenuAction(s.frame(), command)) {
        QVERIFY(!item->isEnabled());
    }
    if (QAction* button = s.frame()->ToolBar()->ActionFor(command)) {
        QVERIFY(!button->isEnabled());
    }
}

void FrameTest::theCheckMarkFollowsTheActiveForm() {
    Started s;
    CBackFrame* first = s.frame()->ActiveChild();
    QCOMPARE(CheckedTypes(s.frame()), std::vector<int>{res::ID_ENCLOSURE_SEALED});
    MenuAction(s.frame(), res::ID_ENCLOSURE_REFLEX)->trigger();
    QCOMPARE(first->View()->GetEnclosureType(), EnclosureType::BandPass);
    QCOMPARE(CheckedTypes(s.frame()), std::vector<int>{res::ID_ENCLOSURE_REFLEX});

    // A further form starts sealed; each window brings its own mark back when it comes forward.
    s.Key(Qt::Key_N);
    CBackFrame* second = s.frame()->ActiveChild();
    QVERIFY(second != first);
    QCOMPARE(CheckedTypes(s.frame()), std::vector<int>{res::ID_ENCLOSURE_SEALED});
    s.frame()->MdiArea()->setActiveSubWindow(first);
    QCOMPARE(CheckedTypes(s.frame()), std::vector<int>{res::ID_ENCLOSURE_REFLEX});
    QCOMPARE(second->View()->GetEnclosureType(), EnclosureType::Sealed);
}

void FrameTest::commandsReachTheCurrentFormWhileAnotherWindowIsActive() {
    Started s;
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!s.frame()->isActiveWindow());
    QVERIFY(s.frame()->RunCommand(res::ID_ENCLOSURE_VENTED));
    QCOMPARE(s.view()->GetEnclosureType(), EnclosureType::Vented);
}

void FrameTest::boxCalculationsIsEnabledAndDoesNothing() {
    Started s;
    s.clock.Advance(5 * dovrek::idle::IdleTimer::kPeriodMs);
    const DesignForm before = s.view()->Record();
    // Neither it nor opening its menu counts as activity.
    QAction* boxCalc = ShownMenuAction(s.frame(), res::ID_ENCLOSURE_BOXCALC);
    QVERIFY(boxCalc->isEnabled());
    boxCalc->trigger();
    QCOMPARE(s.view()->Record(), before);
    QCOMPARE(s.view()->Idle().Count(), std::int16_t(5));
    QVERIFY(s.Messages().empty());
}

void FrameTest::menuFollowsFormWindowPresence() {
    Started s;
    // With a form window: menu 105, which has the Enclosure menu.
    QVERIFY(MenuAction(s.frame(), res::ID_ENCLOSURE_SEALED));
    s.frame()->ActiveChild()->close();
    QTRY_VERIFY(s.frame()->Children().isEmpty());
    QTRY_VERIFY(!MenuAction(s.frame(), res::ID_ENCLOSURE_SEALED));
    QVERIFY(MenuAction(s.frame(), res::ID_APP_EXIT));
    // The form's commands have nothing to act on.
    QVERIFY(!s.frame()->ToolBar()->ActionFor(res::ID_ENCLOSURE_DIMENSIONS)->isEnabled());
    QVERIFY(!s.frame()->RunCommand(res::ID_FILE_SAVE));
    QVERIFY(s.frame()->ToolBar()->ActionFor(res::ID_APP_ABOUT)->isEnabled());
}

void FrameTest::copyInFormFieldCopiesNothing() {
    Started s;
    QLineEdit* field = s.field();
    field->setText("12.5");
    field->selectAll();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("before"));
    QCOMPARE(field->text(), QString("12.5"));
}

void FrameTest::copyInDialogStillCopies() {
    Started s;
    QDialog dialog(s.frame());
    auto* field = new QLineEdit("36", &dialog);
    (new QVBoxLayout(&dialog))->addWidget(field);
    dialog.show();
    field->selectAll();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("36"));
}

void FrameTest::viewCommandsToggleBarsAndCheckMarks_data() {
    QTest::addColumn<int>("command");
    QTest::newRow("toolbar") << res::ID_VIEW_TOOLBAR;
    QTest::newRow("status bar") << res::ID_VIEW_STATUS_BAR;
}

void FrameTest::viewCommandsToggleBarsAndCheckMarks() {
    QFETCH(int, command);
    Started s;
    QWidget* bar = command == res::ID_VIEW_TOOLBAR ? static_cast<QWidget*>(s.frame()->ToolBar())
                                                   : static_cast<QWidget*>(s.frame()->StatusBar());
    QAction* item = ShownMenuAction(s.frame(), command);
    QVERIFY(item->isChecked());
    QVERIFY(bar->isVisible());

    item->trigger();
    QVERIFY(!bar->isVisible());
    QVERIFY(!ShownMenuAction(s.frame(), command)->isChecked());

    item->trigger();
    QVERIFY(bar->isVisible());
    QVERIFY(ShownMenuAction(s.frame(), command)->isChecked());
}

void FrameTest::messagePaneShowsPromptOrIdleText() {
    Started s;
    platform::FrameStatusBar* status = s.frame()->StatusBar();
    QCOMPARE(status->Message(), QString("For Help, press F1"));
    QAction* about = MenuAction(s.frame(), res::ID_APP_ABOUT);
    QStatusTipEvent tip(about->statusTip());
    QCoreApplication::sendEvent(s.frame(), &tip);
    QCOMPARE(status->Message(),
             QString("Display program information, version number and copyright"));
    QStatusTipEvent none{QString()};
    QCoreApplication::sendEvent(s.frame(), &none);
    QCOMPARE(status->Message(), QString("For Help, press F1"));

    s.frame()->EnterHelpMode();
    QCOMPARE(status->Message(), QString("Select an object on which to get Help"));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    QTest::keyClick(s.field(), Qt::Key_Escape);
    QVERIFY(!s.frame()->InHelpMode());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(status->Message(), QString("For Help, press F1"));
}

void FrameTest::lockIndicatorsFollowTheSource() {
    Started s;
    platform::FrameStatusBar* status = s.frame()->StatusBar();
    platform::LockKeys keys;
    status->SetLockKeySource([&keys] { return keys; });
    QCOMPARE(status->PaneText(res::ID_INDICATOR_CAPS), QString());
    keys.caps = true;
    keys.scroll = true;
    QTest::keyClick(s.field(), Qt::Key_CapsLock);
    QCOMPARE(status->PaneText(res::ID_INDICATOR_CAPS), QString("CAP"));
    QCOMPARE(status->PaneText(res::ID_INDICATOR_NUM), QString());
    QCOMPARE(status->PaneText(res::ID_INDICATOR_SCRL), QString("SCRL"));
    keys.num = true;
    QTest::keyClick(s.field(), Qt::Key_NumLock);
    QCOMPARE(status->PaneText(res::ID_INDICATOR_NUM), QString("NUM"));
    keys.caps = false;
    QTest::keyClick(s.field(), Qt::Key_CapsLock);
    QCOMPARE(status->PaneText(res::ID_INDICATOR_CAPS), QString());
}

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    FrameTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "frame_test.moc"
