// Command routing and command states, the key table, the View toggles and the status bar of
// the multiple-document frame.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <QtTest>

#include "fixture.h"
#include "platform/menus.h"

using namespace dovrek;
using fixture::Session;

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

std::vector<std::string> Entries(const Session& s) {
    return s.log.entries;
}

}  // namespace

class FrameTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QApplication::clipboard()->setText("before"); }
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void initialUpdateRunsOnce();
    void commandGoesToFirstLevelThatHandlesIt_data();
    void commandGoesToFirstLevelThatHandlesIt();
    void unhandledCommandIsDisabledAndDoesNothing();
    void stateFollowsHandlerOnToolbarAndMenu();
    void commandsReachCurrentChildWhileAnotherWindowIsActive();
    void menuFollowsChildPresence();
    void keysBecomeCommandsBeforeFormFieldsSeeThem_data();
    void keysBecomeCommandsBeforeFormFieldsSeeThem();
    void copyInFormFieldCopiesNothing();
    void copyInDialogStillCopies();
    void viewCommandsToggleBarsAndCheckMarks_data();
    void viewCommandsToggleBarsAndCheckMarks();
    void messagePaneShowsPromptOrIdleText();
    void lockIndicatorsFollowTheSource();
};

void FrameTest::initialUpdateRunsOnce() {
    Session s;
    QVERIFY(s.child);
    QCOMPARE(s.view()->initialUpdates, 1);
    QCOMPARE(platform::ChildFrame::Of(s.view()->edit), s.child);
    // Opening the same file again only brings its window forward.
    QCOMPARE(s.frame->Children().size(), 1);
}

void FrameTest::commandGoesToFirstLevelThatHandlesIt_data() {
    QTest::addColumn<QStringList>("handlers");
    QTest::addColumn<QString>("expected");
    QTest::newRow("view first") << QStringList{"view", "doc", "child", "frame", "app"} << "view";
    QTest::newRow("then document") << QStringList{"doc", "child", "frame", "app"} << "doc";
    QTest::newRow("then child frame") << QStringList{"child", "frame", "app"} << "child";
    QTest::newRow("then main frame") << QStringList{"frame", "app"} << "frame";
    QTest::newRow("then application") << QStringList{"app"} << "app";
}

void FrameTest::commandGoesToFirstLevelThatHandlesIt() {
    QFETCH(QStringList, handlers);
    QFETCH(QString, expected);
    Session s;
    constexpr int kCommand = res::ID_ENCLOSURE_BOXCALC;
    for (fixture::Level* level : {&fixture::g_view, &fixture::g_doc, &fixture::g_child,
                                  &fixture::g_frame, &fixture::g_app}) {
        if (handlers.contains(QString::fromStdString(level->name))) {
            level->handles.insert(kCommand);
        }
    }
    QVERIFY(s.frame->ExecuteCommand(kCommand));
    QCOMPARE(Entries(s), std::vector<std::string>{expected.toStdString() + ":32771"});
}

void FrameTest::unhandledCommandIsDisabledAndDoesNothing() {
    Session s;
    QAction* speakerDb = ShownMenuAction(s.frame, res::ID_ENCLOSURE_SPEAKERDB);
    QVERIFY(speakerDb);
    QVERIFY(!speakerDb->isEnabled());
    QAction* boxCalc = MenuAction(s.frame, res::ID_ENCLOSURE_BOXCALC);
    QVERIFY(!boxCalc->isEnabled());
    QVERIFY(!s.frame->ExecuteCommand(res::ID_ENCLOSURE_SPEAKERDB));
    QVERIFY(Entries(s).empty());
    // The toolbar's print button has no handler anywhere.
    QVERIFY(!s.frame->ToolBar()->ActionFor(res::ID_FILE_PRINT)->isEnabled());
}

void FrameTest::stateFollowsHandlerOnToolbarAndMenu() {
    Session s;
    QAction* tool = s.frame->ToolBar()->ActionFor(res::ID_ENCLOSURE_DIMENSIONS);
    QVERIFY(!tool->isEnabled());
    fixture::g_view.handles.insert(res::ID_ENCLOSURE_DIMENSIONS);
    fixture::g_view.handles.insert(res::ID_ENCLOSURE_VENTED);
    fixture::g_view.checked.insert(res::ID_ENCLOSURE_VENTED);
    s.frame->UpdateToolBarStates();
    QVERIFY(tool->isEnabled());
    tool->trigger();
    QCOMPARE(Entries(s), std::vector<std::string>{"view:32772"});

    QAction* vented = ShownMenuAction(s.frame, res::ID_ENCLOSURE_VENTED);
    QVERIFY(vented->isEnabled());
    QVERIFY(vented->isChecked());
    // A handler that says nothing of the check mark leaves it as loaded.
    fixture::g_view.handles.insert(res::ID_ENCLOSURE_SEALED);
    QAction* sealed = ShownMenuAction(s.frame, res::ID_ENCLOSURE_SEALED);
    QVERIFY(sealed->isChecked());
}

void FrameTest::commandsReachCurrentChildWhileAnotherWindowIsActive() {
    Session s;
    fixture::g_view.handles.insert(res::ID_ENCLOSURE_BOXCALC);
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(!s.frame->isActiveWindow());
    QVERIFY(s.frame->ExecuteCommand(res::ID_ENCLOSURE_BOXCALC));
    QCOMPARE(Entries(s), std::vector<std::string>{"view:32771"});
}

void FrameTest::menuFollowsChildPresence() {
    Session s;
    // With a form window: menu 105, which has the Enclosure menu.
    QVERIFY(MenuAction(s.frame, res::ID_ENCLOSURE_SEALED));
    s.child->close();
    QTRY_VERIFY(s.frame->Children().isEmpty());
    QTRY_VERIFY(!MenuAction(s.frame, res::ID_ENCLOSURE_SEALED));
    QVERIFY(MenuAction(s.frame, res::ID_APP_EXIT));
}

void FrameTest::keysBecomeCommandsBeforeFormFieldsSeeThem_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("command");
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << res::ID_EDIT_COPY;
    QTest::newRow("Ctrl+Insert") << int(Qt::Key_Insert) << int(Qt::ControlModifier)
                                 << res::ID_EDIT_COPY;
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert) << int(Qt::ShiftModifier)
                                  << res::ID_EDIT_PASTE;
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier)
                                  << res::ID_EDIT_CUT;
    QTest::newRow("Alt+Backspace")
        << int(Qt::Key_Backspace) << int(Qt::AltModifier) << res::ID_EDIT_UNDO;
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << res::ID_FILE_NEW;
    QTest::newRow("Shift+F6") << int(Qt::Key_F6) << int(Qt::ShiftModifier) << res::ID_PREV_PANE;
    QTest::newRow("Shift+F1") << int(Qt::Key_F1) << int(Qt::ShiftModifier) << res::ID_CONTEXT_HELP;
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << res::ID_HELP;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << res::ID_CANCEL_KEY;
    // Modifiers must match exactly: these keys reach the field.
    QTest::newRow("Ctrl+Shift+C") << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                  << 0;
    QTest::newRow("plain C") << int(Qt::Key_C) << int(Qt::NoModifier) << 0;
}

void FrameTest::keysBecomeCommandsBeforeFormFieldsSeeThem() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, command);
    Session s;
    for (int id : {res::ID_EDIT_COPY, res::ID_EDIT_PASTE, res::ID_EDIT_CUT, res::ID_EDIT_UNDO,
                   res::ID_FILE_NEW, res::ID_PREV_PANE, res::ID_CONTEXT_HELP, res::ID_HELP,
                   res::ID_CANCEL_KEY}) {
        fixture::g_view.handles.insert(id);
    }
    QLineEdit* field = s.view()->edit;
    field->setFocus();
    QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (command == 0) {
        QVERIFY(Entries(s).empty());
    } else {
        QCOMPARE(Entries(s), std::vector<std::string>{"view:" + std::to_string(command)});
    }
}

void FrameTest::copyInFormFieldCopiesNothing() {
    Session s;
    QLineEdit* field = s.view()->edit;
    field->setText("12.5");
    field->selectAll();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("before"));
    QCOMPARE(field->text(), QString("12.5"));
}

void FrameTest::copyInDialogStillCopies() {
    Session s;
    QDialog dialog(s.frame);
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
    Session s;
    QWidget* bar = s.frame->ControlBar(command);
    QVERIFY(bar);
    QAction* item = ShownMenuAction(s.frame, command);
    QVERIFY(item->isChecked());
    QVERIFY(bar->isVisible());

    item->trigger();
    QVERIFY(!bar->isVisible());
    QVERIFY(!ShownMenuAction(s.frame, command)->isChecked());

    item->trigger();
    QVERIFY(bar->isVisible());
    QVERIFY(ShownMenuAction(s.frame, command)->isChecked());
}

void FrameTest::messagePaneShowsPromptOrIdleText() {
    Session s;
    platform::FrameStatusBar* status = s.frame->StatusBar();
    QCOMPARE(status->Message(), QString("For Help, press F1"));
    QAction* about = MenuAction(s.frame, res::ID_APP_ABOUT);
    QStatusTipEvent tip(about->statusTip());
    QCoreApplication::sendEvent(s.frame, &tip);
    QCOMPARE(status->Message(),
             QString("Display program information, version number and copyright"));
    QStatusTipEvent none{QString()};
    QCoreApplication::sendEvent(s.frame, &none);
    QCOMPARE(status->Message(), QString("For Help, press F1"));

    s.frame->EnterHelpMode();
    QCOMPARE(status->Message(), QString("Select an object on which to get Help"));
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    QTest::keyClick(s.view()->edit, Qt::Key_Escape);
    QVERIFY(!s.frame->InHelpMode());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(status->Message(), QString("For Help, press F1"));
}

void FrameTest::lockIndicatorsFollowTheSource() {
    Session s;
    platform::FrameStatusBar* status = s.frame->StatusBar();
    platform::LockKeys keys;
    status->SetLockKeySource([&keys] { return keys; });
    QCOMPARE(status->PaneText(res::ID_INDICATOR_CAPS), QString());
    keys.caps = true;
    keys.scroll = true;
    QTest::keyClick(s.view()->edit, Qt::Key_CapsLock);
    QCOMPARE(status->PaneText(res::ID_INDICATOR_CAPS), QString("CAP"));
    QCOMPARE(status->PaneText(res::ID_INDICATOR_NUM), QString());
    QCOMPARE(status->PaneText(res::ID_INDICATOR_SCRL), QString("SCRL"));
    keys.caps = false;
    QTest::keyClick(s.view()->edit, Qt::Key_CapsLock);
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
