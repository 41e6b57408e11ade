// The application shell: start-up and exit with the profile, dialogs centred on their
// owners, the file commands and the save fault, and the help commands.
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

#include "designio/design_file.h"
#include "form/back_view.h"
#include "platform/control_bars.h"
#include "platform/help.h"
#include "platform/menus.h"
#include "platform/window.h"
#include "resources/ids.h"
#include "shell/help_topics.h"
#include "started.h"
#include "tests/support/failing_commit.h"

using namespace shelltest;

using testfiles::ReadAll;
using testfiles::WriteAll;

// Drives the shell through its own commands and keys and reads back its windows, messages and
// files. Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot it is named after. Most tests build a Started, queue paths in
// answers before the key that asks for a file, then check what was asked, what was said and what
// reached the disk. The rest call the platform and shell helpers directly, without a frame.
class ShellTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and each data row. The check polls while events
    // run, so windows deleted later by the event loop have time to go. A window still left, even a
    // hidden one, fails the test that leaked it instead of disturbing the next.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void centredTopLeft_data();
    void centredTopLeft();
    void centerOnOwnerUsesClientArea();

    void startsWithOneMaximizedFormWindow();
    void framePartsAsLaidOut();
    void exitClosesEveryFormWindowAndWritesProfile();
    void unusableProfileNeverStopsTheProgram_data();
    void unusableProfileNeverStopsTheProgram();
    void recentFilesSurviveARestart();
    void responseCurveSettingIsReadAndKept_data();
    void responseCurveSettingIsReadAndKept();
    void aboutBoxIsCentredOnItsOwner();

    void saveAsksFirstThenRewritesTheDesign();
    void saveNeverSilentlyReplacesOtherData();
    void saveFailureLeavesOldFileAndSaysSo_data();
    void saveFailureLeavesOldFileAndSaysSo();
    void openingAnOpenFileBringsItsWindowForward();
    void openFailureIsReported();
    void fileDialogsListEveryFile();

    void helpCommandsShowTopics();
    void helpModeClickPicksTopicOfWindow();
    void missingHelpFileIsReported();
    void helpFileHasEveryTopic();
    void helpFileFoundInstalledFirstThenBeside();
    void windowIconFromTheThemeWhereInstalled();
};

// Each row gives the dialog size, the owner's client size, the client's screen origin and the
// expected corner, which is origin + client / 2 - dialog / 2 in whole numbers.
void ShellTest::centredTopLeft_data() {
    QTest::addColumn<QSize>("dialog");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QPoint>("expected");
    // Across: 101 / 2 = 50, less 41 / 2 = 20, gives 30. Down: 81 / 2 = 40, less 21 / 2 = 10, gives
    // 30 as well.
    QTest::newRow("101 wide, 41 wide")
        << QSize(41, 21) << QSize(101, 81) << QPoint(0, 0) << QPoint(30, 30);
    QTest::newRow("moved with the owner")
        << QSize(41, 21) << QSize(101, 81) << QPoint(200, 100) << QPoint(230, 130);
    // Down: 60 / 2 = 30, less 121 / 2 = 60, gives -30, and the origin's 5 makes it -25. A corner
    // above the screen edge is kept. Rounding the negative half downwards would give -26, so the
    // row also fixes the rounding.
    QTest::newRow("taller than the owner, near the top")
        << QSize(40, 121) << QSize(100, 60) << QPoint(10, 5) << QPoint(40, -25);
    QTest::newRow("wider than the owner, not clamped")
        << QSize(301, 20) << QSize(100, 20) << QPoint(0, 0) << QPoint(-100, 0);
    // 32700 + 100 - 20 = 32780, which is past the 16-bit maximum of 32767 and comes back as 32780
    // - 65536 = -32756. Coordinates computed as plain ints would fail this row.
    QTest::newRow("16-bit wrap") << QSize(40, 20) << QSize(200, 20) << QPoint(32700, 0)
                                 << QPoint(-32756, 0);
}

void ShellTest::centredTopLeft() {
    QFETCH(QSize, dialog);
    QFETCH(QSize, client);
    QFETCH(QPoint, origin);
    QFETCH(QPoint, expected);
    QCOMPARE(platform::CenteredTopLeft(dialog.width(), dialog.height(), client.width(),
                                       client.height(), origin),
             expected);
}

// Checks the same arithmetic on real widgets. The menu bar takes the top of the owner, so the
// dialog must be centred in the space below it, not in the whole window.
void ShellTest::centerOnOwnerUsesClientArea() {
    QMainWindow owner;
    owner.menuBar()->addMenu("&File");
    owner.setGeometry(100, 100, 101, 200);
    owner.show();
    QDialog dialog(&owner);
    dialog.setFixedSize(41, 21);
    platform::CenterOnOwner(&dialog);
    // QRect::bottom() is the last row inside the rectangle, so one is added to reach the first row
    // below the menu.
    const int menuBottom = owner.menuWidget()->geometry().bottom() + 1;
    const QPoint client = owner.mapToGlobal(QPoint(0, menuBottom));
    const int clientHeight = 200 - menuBottom;
    // The two heights are halved separately, which matters when the client height is even: 178
    // gives 89 - 10 = 79, while (178 - 21) / 2 would give 78.
    QCOMPARE(dialog.frameGeometry().topLeft() - client, QPoint(30, clientHeight / 2 - 10));
}

void ShellTest::startsWithOneMaximizedFormWindow() {
    Started s;
    QVERIFY(s.started);
    CMainFrame* frame = s.frame();
    QCOMPARE(frame->windowTitle(), QString("Dovrek Windows Application"));
    QCOMPARE(frame->Children().size(), 1);
    QVERIFY(frame->ActiveChild()->isMaximized());
    QCOMPARE(frame->ActiveChild()->windowTitle(), QString());
    // One greyed and one enabled button are checked together, so a toolbar that is wholly grey or
    // wholly enabled cannot pass.
    QVERIFY(!frame->ToolBar()->ActionFor(res::ID_FILE_PRINT)->isEnabled());
    QVERIFY(frame->ToolBar()->ActionFor(res::ID_APP_ABOUT)->isEnabled());
    QCOMPARE(frame->StatusBar()->Message(), QString("For Help, press F1"));

    // A further form window changes no caption.
    s.Key(Qt::Key_N);
    QCOMPARE(frame->Children().size(), 2);
    QCOMPARE(frame->windowTitle(), QString("Dovrek Windows Application"));
}

void ShellTest::framePartsAsLaidOut() {
    Started s;
    CMainFrame* frame = s.frame();
    // Toolbar: the five buttons with one gap; only print, which nothing handles, is grey.
    std::vector<std::pair<int, bool>> buttons;
    // Walks the actions in the order they stand on the bar, so the comparison below fixes the
    // order and the place of the gap as well as the enabled state. A separator is recorded as 0
    // and CommandOf is not asked about it.
    for (QAction* a : frame->ToolBar()->actions()) {
        buttons.emplace_back(a->isSeparator() ? 0 : platform::CommandOf(a), a->isEnabled());
    }
    const std::vector<std::pair<int, bool>> expected = {
        {res::ID_ENCLOSURE_DIMENSIONS, true},
        {res::ID_ENCLOSURE_CONVERSION, true},
        {0, true},
        {res::ID_FILE_PRINT, false},
        {res::ID_APP_ABOUT, true},
        {res::ID_CONTEXT_HELP, true},
    };
    QCOMPARE(buttons, expected);
    QCOMPARE(frame->ToolBar()->BarId(), res::IDW_TOOLBAR);
    QCOMPARE(frame->toolBarArea(frame->ToolBar()), Qt::TopToolBarArea);
    QCOMPARE(frame->StatusBar()->BarId(), res::IDW_STATUS_BAR);
    // QMainWindow::statusBar() creates an empty bar when none has been installed. Comparing the
    // pointers shows that the frame's own bar is the one in place.
    QCOMPARE(frame->statusBar(), static_cast<QStatusBar*>(frame->StatusBar()));

    // The form window's menu while it is active.
    QStringList titles;
    for (QAction* a : frame->menuBar()->actions()) {
        titles << a->text();
    }
    QCOMPARE(titles, (QStringList{"&File", "&Enclosure", "&View", "&Help"}));

    // Caption and sizing border are all a child frame keeps.
    CBackFrame* child = frame->ActiveChild();
    const Qt::WindowFlags flags = child->windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    // The three hints are tested as one mask, so any one of them being set fails the check.
    QVERIFY(!(flags & (Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowMaximizeButtonHint)));
    QVERIFY(!child->systemMenu());
}

// Two further forms are opened first, so that exit has three windows to close and not just the one
// from start-up.
void ShellTest::exitClosesEveryFormWindowAndWritesProfile() {
    Started s;
    s.Key(Qt::Key_N);
    s.Key(Qt::Key_N);
    QCOMPARE(s.frame()->Children().size(), 3);
    s.frame()->RunCommand(res::ID_APP_EXIT);
    QVERIFY(!s.frame()->isVisible());
    // The frame is hidden as soon as the command returns, but its children may go only when the
    // event loop runs, so this check polls.
    QTRY_VERIFY(s.frame()->Children().isEmpty());
    QVERIFY(s.Messages().empty());
    // ExitInstance is called by hand here, so the profile can only be judged after this line.
    QCOMPARE(s.app.ExitInstance(), 0);
    // Nothing to keep: no file is created.
    QVERIFY(!QFileInfo::exists(s.ProfilePath()));
}

void ShellTest::unusableProfileNeverStopsTheProgram_data() {
    QTest::addColumn<QByteArray>("profile");
    QTest::newRow("garbled") << QByteArray("[Recent File List\nFile1\n=\n[[[\n");
    // The length is passed because the data holds zero bytes; without it the array would end after
    // the first four bytes. The literal is split after \x7f because E is a hex digit and would
    // otherwise be read as part of the escape.
    QTest::newRow("binary") << QByteArray(
        "\x7f"
        "ELF\0\0\x01\x02",
        8);
}

void ShellTest::unusableProfileNeverStopsTheProgram() {
    QFETCH(QByteArray, profile);
    Started s(profile);
    QVERIFY(s.started);
    // A profile that yields nothing usable must act like one with no entries: an empty list and a
    // page count of 0.
    QVERIFY(s.app.RecentFiles().Files().isEmpty());
    QCOMPARE(s.app.PreviewPages(), 0);
    s.frame()->close();
    QCOMPARE(s.app.ExitInstance(), 0);
    // The bytes must come back exactly as written. With nothing new to store, the exit must not
    // tidy up or empty a file it could not read.
    QCOMPARE(ReadAll(s.ProfilePath()), profile);

    // A folder that cannot hold the profile: the program still ends normally.
    s.app.SetProfilePath(s.dir.filePath("dovrek.ini/inside/dovrek.ini"));
    // A profile that cannot be written must not change the exit code, which is still 0 on this
    // second call.
    QCOMPARE(s.app.ExitInstance(), 0);
}

// The saved file lives in a folder of its own outside both runs, so its path stays good after the
// first Started is gone.
void ShellTest::recentFilesSurviveARestart() {
    QTemporaryDir dir;
    const QString path = dir.filePath("box.txt");
    QByteArray profile;
    {
        Started s;
        s.answers << path;
        s.Key(Qt::Key_S);
        s.app.ExitInstance();
        // The profile is copied out before the first run ends at the closing brace, and its text
        // then seeds the second run.
        profile = ReadAll(s.ProfilePath());
    }
    // Compares the whole file, so an extra section or a second entry would fail here.
    QCOMPARE(profile, "[Recent File List]\nFile1=" + path.toUtf8() + "\n");
    // Entries the shell does not change come back as they were.
    Started again(profile + "\n[Settings]\nPreviewPages=2\n");
    QCOMPARE(again.app.RecentFiles().Files(), QStringList{path});
    QCOMPARE(again.app.PreviewPages(), 2);
    // The second exit writes the profile again, and the check below shows that the Settings
    // section is still at its end.
    again.app.ExitInstance();
    QVERIFY(ReadAll(again.ProfilePath()).endsWith("[Settings]\nPreviewPages=2\n"));
}

// Only the row with the value 1 expects the curve. A missing entry, a 0 and a text that is no
// number all leave it out.
void ShellTest::responseCurveSettingIsReadAndKept_data() {
    QTest::addColumn<QByteArray>("profile");
    QTest::addColumn<bool>("shown");
    QTest::newRow("absent") << QByteArray() << false;
    QTest::newRow("on") << QByteArray("[Settings]\nResponseCurve=1\n") << true;
    QTest::newRow("off") << QByteArray("[Settings]\nResponseCurve=0\n") << false;
    QTest::newRow("not a number") << QByteArray("[Settings]\nResponseCurve=yes\n") << false;
}

void ShellTest::responseCurveSettingIsReadAndKept() {
    QFETCH(QByteArray, profile);
    QFETCH(bool, shown);
    Started s(profile);
    const auto* view = s.frame()->findChild<form::CBackView*>();
    QVERIFY(view != nullptr);
    // ResponseCurve() returns null when the setting is off, so the pointer alone tells whether the
    // curve was made.
    QCOMPARE(view->ResponseCurve() != nullptr, shown);
    s.frame()->close();
    QCOMPARE(s.app.ExitInstance(), 0);
    // Written back as found, and nothing added when it was absent.
    QCOMPARE(ReadAll(s.ProfilePath()), profile);
}

void ShellTest::aboutBoxIsCentredOnItsOwner() {
    Started s;
    CMainFrame* frame = s.frame();
    frame->setGeometry(50, 40, 700, 500);
    // The checks sit in a callback. Without this flag the test would pass even if the dialog never
    // opened and none of them ran.
    bool ran = false;
    // The handler has to be registered before the button is triggered further down, because the
    // dialog runs within that trigger.
    s.modals.Expect([&](platform::Dialog& about) {
        ran = true;
        QCOMPARE(about.Caption(), std::string("About Vantrel"));
        QCOMPARE(about.Owner(), static_cast<QWidget*>(frame));
        // The expected centre leaves out the menu bar. With a menu 22 high, the client is 478 high
        // and its middle lies at 22 + 239 = 261 from the top of the window's contents.
        const int menuBottom = frame->menuWidget()->geometry().bottom() + 1;
        const QPoint clientCentre =
            frame->mapToGlobal(QPoint(700 / 2, menuBottom + (500 - menuBottom) / 2));
        // The whole window, border included, once the window system has framed it.
        const QRect whole = about.frameGeometry();
        // Makes sure there is a border to count. If both sizes were equal, the next check could
        // not tell centring the whole window from centring its contents.
        QVERIFY(whole.size() != about.size());
        QCOMPARE(whole.topLeft(), clientCentre - QPoint(whole.width() / 2, whole.height() / 2));
        about.EndDialog(res::IDOK);
    });
    frame->ToolBar()->ActionFor(res::ID_APP_ABOUT)->trigger();
    QVERIFY(ran);
}

void ShellTest::saveAsksFirstThenRewritesTheDesign() {
    Started s;
    const QString path = s.dir.filePath("design.box");
    s.answers << path;
    s.Key(Qt::Key_S);
    // The first save of an unnamed form must ask for a name, once, and suggest "Untitled". The
    // bytes written must be the file text of a default DesignForm, as nothing has been typed.
    QCOMPARE(s.asked, std::vector<FileDialogKind>{FileDialogKind::SaveAs});
    QCOMPARE(s.suggested, QStringList{"Untitled"});
    QCOMPARE(ReadAll(path), QByteArray::fromStdString(designio::DesignFileText(DesignForm{})));
    QCOMPARE(s.app.RecentFiles().Files(), QStringList{path});

    // With the file gone, the second save can only pass by writing it again. The count of
    // questions stays at one, so the path from the first save is reused without asking.
    QFile::remove(path);
    s.Key(Qt::Key_S);
    QCOMPARE(s.asked.size(), std::size_t(1));
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(s.Messages().empty());
}

void ShellTest::saveNeverSilentlyReplacesOtherData() {
    Started s;
    const QString path = s.dir.filePath("design.box");
    s.answers << path;
    s.Key(Qt::Key_S);
    // Another program has put its own data there since.
    WriteAll(path, "measurements of the door panel");
    // The path is known by now, but the file no longer holds a design, so the save has to ask
    // again. No second path was queued for that question, so nothing may be written and the other
    // program's data must still be there.
    s.Key(Qt::Key_S);
    QCOMPARE(s.asked,
             (std::vector<FileDialogKind>{FileDialogKind::SaveAs, FileDialogKind::SaveAs}));
    QCOMPARE(ReadAll(path), QByteArray("measurements of the door panel"));

    // An opened empty file, as saved before designs were kept, is rewritten without asking.
    const QString empty = s.dir.filePath("empty.box");
    WriteAll(empty, {});
    s.answers << empty;
    s.Key(Qt::Key_O);
    QCOMPARE(s.frame()->Children().size(), 2);
    s.Key(Qt::Key_S);
    // The three questions are the first save, the save over foreign data and the open. The save
    // that follows the open must add none.
    QCOMPARE(s.asked.size(), std::size_t(3));
    QVERIFY(ReadAll(empty).startsWith(R"({"format":"dovrek-design")"));
    QVERIFY(s.Messages().empty());
}

// Each row names a target that fails in its own way and the one line of the message that differs
// between them.
void ShellTest::saveFailureLeavesOldFileAndSaysSo_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("reason");
    // The target lies below old.txt, which the test writes as a plain file, so the path cannot be
    // reached as a folder.
    QTest::newRow("folder is a file")
        << QString("old.txt/design.box") << false << QString("Not a directory.");
    QTest::newRow("name is a folder") << QString("folder") << false << QString("Not a plain file.");
    // This row aims at the existing old.txt itself, so a save that emptied the file before writing
    // would show as lost content.
    QTest::newRow("disk full") << QString("old.txt") << true << QString("No space left on device.");
}

void ShellTest::saveFailureLeavesOldFileAndSaysSo() {
    QFETCH(QString, target);
    QFETCH(bool, diskFull);
    QFETCH(QString, reason);
    Started s;
    WriteAll(s.dir.filePath("old.txt"), "old");
    QVERIFY(QDir().mkdir(s.dir.filePath("folder")));
    const QString path = s.dir.filePath(target);
    s.answers << path;
    {
        // The optional keeps the injected fault out of the other two rows, and the inner block
        // ends it right after the save, so the checks below run with normal file access.
        std::optional<testfiles::FailingCommit> failing;
        if (diskFull) {
            failing.emplace(testfiles::CommitStep::Write);
        }
        s.Key(Qt::Key_S);
    }
    QCOMPARE(s.Messages(),
             std::vector<std::string>{"Cannot save the file\n" + path.toStdString() + "\n" +
                                      reason.toStdString() + "\nThe file on disk is unchanged."});
    QCOMPARE(ReadAll(s.dir.filePath("old.txt")), QByteArray("old"));
    QVERIFY(QFileInfo(s.dir.filePath("folder")).isDir());
    // A failed save must not give the document the path that was tried. If it did, the next save
    // would go there without asking. The recent list must stay empty for the same reason: nothing
    // was stored.
    QVERIFY(s.frame()->ActiveChild()->GetDocument().PathName().isEmpty());
    QVERIFY(s.app.RecentFiles().Files().isEmpty());
}

void ShellTest::openingAnOpenFileBringsItsWindowForward() {
    Started s;
    const QString path = s.dir.filePath("a.box");
    WriteAll(path, {});
    // The two answers spell the same file differently, since filePath does not remove the "./".
    // Comparing the paths as plain text would open a second window.
    s.answers << path << s.dir.filePath("./a.box");
    s.Key(Qt::Key_O);
    CBackFrame* opened = s.frame()->ActiveChild();
    // Another form is put in front, so the second open has to activate the old window and not
    // merely leave it active. The count goes from 1 to 2 with the open, to 3 here, and must stay
    // at 3.
    s.Key(Qt::Key_N);
    QVERIFY(s.frame()->ActiveChild() != opened);
    s.Key(Qt::Key_O);
    QCOMPARE(s.frame()->Children().size(), 3);
    QCOMPARE(s.frame()->ActiveChild(), opened);
}

void ShellTest::openFailureIsReported() {
    Started s;
    // Only plain files open: a folder is refused with a message and no window.
    const QString folder = s.dir.filePath("folder");
    QVERIFY(QDir().mkdir(folder));
    s.answers << folder;
    s.Key(Qt::Key_O);
    QCOMPARE(s.Messages(),
             std::vector<std::string>{"Cannot open the file\n" + folder.toStdString() +
                                      "\nIt is not a plain file."});
    // The start-up window is still the only one, so no empty form was left behind by the refused
    // open.
    QCOMPARE(s.frame()->Children().size(), 1);
    QVERIFY(s.app.RecentFiles().Files().isEmpty());
}

void ShellTest::fileDialogsListEveryFile() {
    QTemporaryDir dir;
    // README has no dot, so a filter that took "*.*" literally would leave it out. Two rows in the
    // model and the enabled flag show that it is listed and can be picked.
    WriteAll(dir.filePath("README"), "x");
    WriteAll(dir.filePath("box.txt"), "x");
    auto open = platform::MakeFileDialog(nullptr, FileDialogKind::Open, {});
    QCOMPARE(open->windowTitle(), QString("File Open"));
    QCOMPARE(open->nameFilters(), QStringList{"All Files (*.*)"});
    QCOMPARE(open->fileMode(), QFileDialog::ExistingFile);
    open->setDirectory(dir.path());
    open->show();
    // The model is a child of Qt's own dialog and is not there with a native one, which is why
    // main() turns native dialogs off.
    auto* model = open->findChild<QFileSystemModel*>();
    QVERIFY(model);
    const QModelIndex root = model->index(dir.path());
    // QFileSystemModel reads folders in a background thread, so the rows arrive some time after
    // show() and the count has to be polled.
    QTRY_COMPARE(model->rowCount(root), 2);
    const QModelIndex readme = model->index(dir.filePath("README"));
    QVERIFY(model->flags(readme) & Qt::ItemIsEnabled);
    open->close();

    // They wear the dialog grey, as every window of the program does.
    platform::SetDialogColors(QColor(192, 192, 192), Qt::black);
    auto save = platform::MakeFileDialog(nullptr, FileDialogKind::SaveAs, "Untitled");
    QCOMPARE(save->palette().color(QPalette::Window), QColor(192, 192, 192));
    QCOMPARE(save->windowTitle(), QString("File Save As"));
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    // The overwrite question must stay switched on, because this dialog is where the user is asked
    // before an existing file is replaced.
    QVERIFY(!save->testOption(QFileDialog::DontConfirmOverwrite));
}

void ShellTest::helpCommandsShowTopics() {
    Started s;
    s.frame()->RunCommand(res::ID_HELP_INDEX);
    QVERIFY(s.frame()->Help());
    QCOMPARE(s.frame()->Help()->CurrentTopic(), QString("index"));
    s.frame()->RunCommand(res::ID_HELP_USING);
    QCOMPARE(s.frame()->Help()->CurrentTopic(), QString("using-help"));
    // F1 in a form field: the topic of the design form.
    s.field()->setFocus();
    // The modifier is spelled out because plain F1 asks for help on the focused field, while
    // Shift+F1 enters help mode.
    s.Key(Qt::Key_F1, Qt::NoModifier);
    QCOMPARE(s.frame()->Help()->CurrentTopic(), QString("design-form"));
    QVERIFY(s.Messages().empty());
}

void ShellTest::helpModeClickPicksTopicOfWindow() {
    Started s;
    // Help mode lasts for one choice: the click further down must show a topic, leave the mode and
    // put the idle message back in the status bar.
    s.Key(Qt::Key_F1, Qt::ShiftModifier);
    QVERIFY(s.frame()->InHelpMode());
    QCOMPARE(s.frame()->StatusBar()->Message(), QString("Select an object on which to get Help"));
    // The click is taken by help mode: the field does not get it.
    s.frame()->activateWindow();
    QTest::mouseClick(s.field(), Qt::LeftButton);
    QVERIFY(!s.frame()->InHelpMode());
    QCOMPARE(s.frame()->Help()->CurrentTopic(), QString("design-form"));
    QCOMPARE(s.frame()->StatusBar()->Message(), QString("For Help, press F1"));

    // A command chosen in help mode answers with its topic instead of running.
    const std::size_t dialogsBefore = s.modals.Captions().size();
    s.frame()->ToolBar()->ActionFor(res::ID_CONTEXT_HELP)->trigger();
    s.frame()->ToolBar()->ActionFor(res::ID_APP_ABOUT)->trigger();
    QCOMPARE(s.modals.Captions().size(), dialogsBefore);
    QCOMPARE(s.frame()->Help()->CurrentTopic(), QString("about"));
    QVERIFY(!s.frame()->InHelpMode());
}

void ShellTest::missingHelpFileIsReported() {
    Started s;
    s.frame()->SetHelpFilePath(s.dir.filePath("dovrek.hlp"));
    s.frame()->RunCommand(res::ID_HELP_INDEX);
    QCOMPARE(s.Messages(), std::vector<std::string>{"Failed to launch help."});
    // Every message box of the program carries the application title.
    QCOMPARE(s.messages.Messages().front().caption, std::string("Dovrek Windows Application"));
    // A failed load must leave no help window behind, not even an empty one.
    QVERIFY(!s.frame()->Help());
}

// Lays out a small install tree and adds the files step by step, so each answer depends on just
// one change.
void ShellTest::helpFileFoundInstalledFirstThenBeside() {
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath("bin") && QDir(prefix.path()).mkpath("share/dovrek"));
    const QString exe = prefix.filePath("bin/dovrek");
    const QString beside = prefix.filePath("bin/dovrek.hlp");
    // Neither file exists yet, and the answer is still the path beside the program. A returned
    // path is therefore no proof that the file is there.
    QCOMPARE(platform::HelpFilePathFor(exe), beside);
    const QString installed = prefix.filePath("share/dovrek/dovrek.hlp");
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement. Only the file's existence matters here, not its content.
    QVERIFY(QFile(installed).open(QIODevice::WriteOnly));
    QVERIFY(QFile(beside).open(QIODevice::WriteOnly));
    QCOMPARE(platform::HelpFilePathFor(exe), installed);
    // A folder of that name is not the file.
    QVERIFY(QFile::remove(installed) && QDir(prefix.path()).mkpath("share/dovrek/dovrek.hlp"));
    QCOMPARE(platform::HelpFilePathFor(exe), beside);
}

void ShellTest::windowIconFromTheThemeWhereInstalled() {
    QPixmap builtInPicture(32, 32);
    builtInPicture.fill(Qt::red);
    const QIcon builtIn(builtInPicture);

    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath("bin"));
    const QString bin = prefix.filePath("bin");
    // Copies of a QIcon share their cache key, so equal keys show that the very icon passed in was
    // handed back.
    QCOMPARE(shell::InstalledIconOr(bin, builtIn, 64).cacheKey(), builtIn.cacheKey());

    for (int size : {16, 48, 128}) {
        // arg() replaces both places marked %1, so 16 gives "share/icons/hicolor/16x16/apps".
        const QString apps =
            prefix.filePath(QStringLiteral("share/icons/hicolor/%1x%1/apps").arg(size));
        QVERIFY(QDir().mkpath(apps));
        QPixmap picture(size, size);
        // The 16-pixel picture has its own colour, so a pixel read later tells which file was used
        // and shows that it was not scaled down from a larger one.
        picture.fill(size == 16 ? Qt::blue : Qt::green);
        QVERIFY(picture.save(apps + QLatin1Char('/') + shell::kDesktopId + ".png"));
    }
    const QIcon installed = shell::InstalledIconOr(bin, builtIn, 64);
    // The last argument is an upper limit on size: with 64, the 16 and 48 pictures are taken and
    // the 128 one is left out.
    QCOMPARE(installed.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(48, 48)}));
    QCOMPARE(installed.pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    QCOMPARE(installed.pixmap(48, 48).toImage().pixelColor(8, 8), QColor(Qt::green));
    // The limit itself counts, so 128 admits all three sizes. With 8 none fits, and the built-in
    // icon comes back.
    QCOMPARE(shell::InstalledIconOr(bin, builtIn, 128).availableSizes().size(), 3);
    QCOMPARE(shell::InstalledIconOr(bin, builtIn, 8).cacheKey(), builtIn.cacheKey());
}

void ShellTest::helpFileHasEveryTopic() {
    const auto topics = platform::LoadHelpFile(QStringLiteral(DOVREK_HELP_FILE));
    // A failed QVERIFY returns from the function, so the loops below never dereference an empty
    // result.
    QVERIFY(topics);
    QStringList names;
    for (const platform::HelpTopic& t : *topics) {
        names << t.name;
    }
    // A new dialog template has to be added here by hand for its topic to be checked. The id is
    // printed on failure because the loop alone would not tell which one lacks a topic.
    for (int id : {res::IDD_ABOUTBOX, res::IDD_BACKVIEW, res::IDD_DIMENSIONS, res::IDD_VOLUME,
                   res::IDD_CONVERT, res::IDD_IDLESCREEN, res::IDD_SUITABILITY}) {
        QVERIFY2(names.contains(shell::HelpTopicForTemplate(id)), qPrintable(QString::number(id)));
    }
    for (int command : {res::ID_FILE_PRINT, res::ID_APP_ABOUT, res::ID_ENCLOSURE_SEALED}) {
        QVERIFY(names.contains(shell::HelpTopicForCommand(command)));
    }
    QVERIFY(names.contains("using-help"));
    // Every link leads to a topic.
    static const QRegularExpression link(R"(href="#([^"]+)\")");
    // Only links within the file, written as href="#name", are matched. For href="#about" the
    // first capture is "about", which must be among the topic names.
    for (const platform::HelpTopic& t : *topics) {
        for (const QRegularExpressionMatch& m : link.globalMatch(t.html)) {
            QVERIFY2(names.contains(m.captured(1)), qPrintable(t.name + " -> " + m.captured(1)));
        }
    }
}

int main(int argc, char** argv) {
    // Set before any dialog is made, so that file dialogs are Qt's own widgets and can be searched
    // and read by the tests.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    // Fixes number formatting to the C locale, so results do not depend on the settings of the
    // machine running the tests.
    QLocale::setDefault(QLocale::c());
    ShellTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "shell_test.moc"
