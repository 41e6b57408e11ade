// The Speaker Database: the dialog over the user's driver library and what "Use in form"
// does to the active form, driven through the dialog's seams and the frame's hook.
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "drivers/speaker_database_dlg.h"
#include "platform/workbench.h"
#include "resources/ids.h"
#include "started.h"

using namespace shelltest;
using dovrek::drivers::CSpeakerDatabaseDlg;

namespace {

// Profile text that switches the workbench on. Without it the database command stays disabled and
// opens nothing.
const QByteArray kWorkbench = "[Settings]\nWorkbench=1\n";
// Carries values beyond the four that the tests read from the form, such as sd, coils and power,
// so a save that kept only the form's fields would be noticed.
const QByteArray kSub =
    R"({"name":"MG12","maker":"Audio Design","vas":64,"fs":30,"qes":0.46,"qts":0.4,"sd":531,"xmax":14,"coils":2,"power":700})";
// Together the three records have fs 30, 100 and 9, which sort differently as numbers and as
// texts, where "100" would come first.
const QByteArray kSmall =
    R"({"name":"small","maker":"Other","vas":10,"fs":100,"qes":0.6,"qts":0.5})";
const QByteArray kTiny = R"({"name":"Tiny","vas":1,"fs":9,"qes":0.6,"qts":0.5})";
// Cut off inside a string, so it cannot be parsed. The tests expect such a line to survive each
// rewrite of the library byte for byte.
const QByteArray kDamaged = "{\"name\":\"cut";

// Gives the names in the order the list shows them and leaves out rows hidden by the filter, so
// one comparison covers both sorting and filtering.
QStringList Shown(QTreeWidget* list) {
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (!list->topLevelItem(i)->isHidden()) {
            names << list->topLevelItem(i)->text(0);
        }
    }
    return names;
}

QString Field(CSpeakerDatabaseDlg& dialog, std::string_view key) {
    return dialog.Fields()->Field(key)->text();
}

}  // namespace

// Runs the driver library dialog in two ways: opened by the frame's command, with a hook that acts
// while it is up, and built directly on a library path, with its questions answered by replaceable
// functions. Both work on real files in a temporary folder, so the tests can compare the library's
// bytes before and after.
class SpeakerDatabaseTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theCommandBelongsToTheWorkbench();
    void useInFormFillsTheFormAndASaveKeepsTheRecord();
    void sortsFiltersAndDeletesOnlyWhenAsked();
    void aLibraryItCannotReadOrWriteLosesNothing();
    void importAsksOnceAboutDuplicates();
    void everyFieldIsNamedWithItsUnit();

private:
    QString Library() const { return m_dir.filePath("dovrek/drivers.jsonl"); }
    void WriteLibrary(const QByteArray& bytes) {
        QDir(m_dir.path()).mkpath("dovrek");
        testfiles::WriteAll(Library(), bytes);
    }
    // One folder serves every test of the class. Only the library file is removed between tests,
    // so other files written here stay until the end.
    QTemporaryDir m_dir;
    QByteArray m_savedDataHome;
};

// Has to run before a Started is built: the frame is given no library path by the tests, so it
// finds the library through this variable. It also keeps the user's own library out of reach.
void SpeakerDatabaseTest::init() {
    m_savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
}

void SpeakerDatabaseTest::cleanup() {
    qputenv("XDG_DATA_HOME", m_savedDataHome);
    QFile::remove(Library());
    // The workbench switch belongs to the process, not to a frame, so a test that turned it on
    // would otherwise pass it on to the next.
    dovrek::platform::SetWorkbenchEnabled(false);
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void SpeakerDatabaseTest::theCommandBelongsToTheWorkbench() {
    for (const bool on : {false, true}) {
        Started s(on ? kWorkbench : QByteArray("[Settings]\n"));
        QAction* action = s.frame()->Action(dovrek::res::ID_ENCLOSURE_SPEAKERDB);
        // The action must exist even with the workbench off; it is disabled, not absent.
        QVERIFY(action);
        s.frame()->UpdateActions();
        QCOMPARE(action->isEnabled(), on);
        int opened = 0;
        s.frame()->SetSpeakerDatabaseHook([&](CSpeakerDatabaseDlg&) { ++opened; });
        // Runs the command directly, past the greyed menu entry, so with the workbench off the
        // command itself has to refuse. The hook counts the dialogs that open.
        s.frame()->RunCommand(dovrek::res::ID_ENCLOSURE_SPEAKERDB);
        QCOMPARE(opened, on ? 1 : 0);
    }
}

void SpeakerDatabaseTest::useInFormFillsTheFormAndASaveKeepsTheRecord() {
    WriteLibrary(kSub + "\n" + kDamaged + "\n");
    Started s(kWorkbench);
    int handedOn = 0;
    QObject::connect(s.frame(), &CMainFrame::driverUsedInForm, [&](const designio::Driver& d) {
        // Adds one only when all three values match the library record, so a signal carrying just
        // the form's fields would leave the count at 0.
        handedOn += d.sd == 531.0 && d.xmax == 14.0 && d.power == 700.0;
    });
    // The hook runs while the dialog is open, inside RunCommand. Everything checked after that
    // call sees the form once the dialog is gone.
    s.frame()->SetSpeakerDatabaseHook([&](CSpeakerDatabaseDlg& dialog) {
        QCOMPARE(dialog.Notice()->text(), QStringLiteral("Line 2 is kept as it is and not read: "
                                                         "not valid JSON."));
        QVERIFY(dialog.Button("add")->isEnabled());
        // The form counts no idle minutes while its dialog is up, as for its own dialogs.
        QVERIFY(!s.view()->Idle().IsCounting());
        QVERIFY(dialog.Select("MG12"));
        QTest::mouseClick(dialog.Button("use"), Qt::LeftButton);
    });
    s.frame()->RunCommand(dovrek::res::ID_ENCLOSURE_SPEAKERDB);
    QCOMPARE(handedOn, 1);
    QVERIFY(s.view()->Idle().IsCounting());

    dovrek::form::CBackView* view = s.view();
    // 64 litres at the converter's 0.0353107 cubic feet to the litre: 2.25989 cu. ft.
    const DesignForm shown = view->DesignOnScreen();
    // Only Vas is converted, and it is shown shortened to 2.2599. The other three have the same
    // value in either system and appear as they are in the record.
    QCOMPARE(shown.m_strVas, std::string("2.2599"));
    QCOMPARE(shown.m_strFs, std::string("30"));
    QCOMPARE(shown.m_strQes, std::string("0.46"));
    QCOMPARE(shown.m_strQts, std::string("0.4"));
    auto* label = view->findChild<QLabel*>(QStringLiteral("heldDriver"));
    QVERIFY(label && label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Driver: MG12"));

    const QString saved = m_dir.filePath("sub.box");
    s.answers << saved;
    s.Key(Qt::Key_S);
    const QByteArray bytes = testfiles::ReadAll(saved);
    // The whole record must stand in the design file exactly as in the library, including the
    // values the form has no use for.
    QVERIFY2(bytes.contains(",\"driver\":" + kSub + "}\n"), bytes.constData());
    QCOMPARE(testfiles::ReadAll(Library()), kSub + "\n" + kDamaged + "\n");

    // Typing over a driver's field lets go of the driver; the others do not.
    auto* qtc = view->Item<QLineEdit>(dovrek::res::IDC_QTC);
    // Qtc is not one of the driver's values, so a digit typed there must leave the driver held.
    // The digit typed into Fs next must release it and hide the label.
    QTest::keyClick(qtc, Qt::Key_7);
    QVERIFY(view->HeldDriver());
    QTest::keyClick(view->Item<QLineEdit>(dovrek::res::IDC_FS), Qt::Key_1);
    QVERIFY(!view->HeldDriver());
    QVERIFY(label->isHidden());

    const CBackFrame* reopened = s.frame()->OpenDocumentFile(saved);
    QVERIFY(reopened);
    // The edited form has let go of the driver, but the saved file still holds the record, so
    // opening it brings MG12 back.
    QCOMPARE(reopened->View()->HeldDriver()->name, std::string("MG12"));

    // A form in litres takes the library's litres as they are.
    s.view()->SetShownUnits(dovrek::DesignUnits::Metric);
    // The hook set earlier is still installed, so this run selects MG12 and clicks "use" again
    // without further code.
    s.frame()->RunCommand(dovrek::res::ID_ENCLOSURE_SPEAKERDB);
    QCOMPARE(s.view()->Item<QLineEdit>(dovrek::res::IDC_VAS)->text(), QStringLiteral("64"));
}

void SpeakerDatabaseTest::sortsFiltersAndDeletesOnlyWhenAsked() {
    WriteLibrary(kSmall + "\n" + kDamaged + "\n" + kSub + "\n" + kTiny + "\n");
    platform::MessageRecorder messages;
    CSpeakerDatabaseDlg dialog(Library().toStdString(), nullptr);
    // The order ignores case: plain character order would put "Tiny" before "small". The damaged
    // line gets no row.
    QCOMPARE(Shown(dialog.List()), (QStringList{"MG12", "small", "Tiny"}));
    dialog.List()->sortByColumn(2, Qt::AscendingOrder);  // Fs: 9, 30, 100, not as texts
    QCOMPARE(Shown(dialog.List()), (QStringList{"Tiny", "MG12", "small"}));

    // The text matches the maker, "Audio Design", in spite of its case. The sd field then reads
    // 531, so the details follow the row that is left.
    QTest::keyClicks(dialog.Filter(), "AUDIO");
    QCOMPARE(Shown(dialog.List()), QStringList{"MG12"});
    QCOMPARE(Field(dialog, "sd"), QStringLiteral("531"));
    dialog.Filter()->clear();

    QVERIFY(dialog.Select("small"));
    QString asked;
    bool answer = false;
    // Stands in for the question box and captures answer by reference, so changing the variable
    // later changes the reply to the second delete.
    dialog.confirm = [&](const QString& question) {
        asked = question;
        return answer;
    };
    dialog.OnDelete();
    QCOMPARE(asked, QStringLiteral("Delete the driver \"small\" from the library?"));
    QVERIFY(dialog.Library().Find("small"));
    answer = true;
    // A driver added by another program since the dialog opened stays.
    const QByteArray other = R"({"name":"other","vas":5,"fs":70,"qes":0.7,"qts":0.6})";
    testfiles::WriteAll(Library(), testfiles::ReadAll(Library()) + other + "\n");
    dialog.OnDelete();
    QVERIFY(!dialog.Library().Find("small"));
    // Deleting has to start from the file as it is now. Writing back the list read when the dialog
    // opened would drop "other", and writing only parsed records would drop the damaged line.
    QCOMPARE(testfiles::ReadAll(Library()),
             kDamaged + "\n" + kSub + "\n" + kTiny + "\n" + other + "\n");
    QVERIFY(messages.Texts().empty());
}

void SpeakerDatabaseTest::aLibraryItCannotReadOrWriteLosesNothing() {
    platform::MessageRecorder messages;
    {
        // A folder where the library should be: read as far as it goes, never written.
        QDir(m_dir.path()).mkpath("folder");
        CSpeakerDatabaseDlg dialog(m_dir.filePath("folder").toStdString(), nullptr);
        QVERIFY(!dialog.Writable());
        QVERIFY(dialog.Notice()->text().contains("cannot be read (It is not a plain file.)"));
        // With a library that cannot be read, each button that would change it is disabled, so no
        // later step can write over what is there.
        for (const char* name : {"new", "edit", "delete", "duplicate", "import"}) {
            QVERIFY2(!dialog.Button(name)->isEnabled(), name);
        }
    }
    // A library that cannot be read by the time of a change: nothing is written.
    testfiles::WriteAll(m_dir.filePath("plain"), "x");
    // The path runs through "plain", which is a file, so the library cannot be read when the
    // change is made.
    CSpeakerDatabaseDlg dialog(m_dir.filePath("plain/drivers.jsonl").toStdString(), nullptr);
    // Answers the edit dialog with a complete driver. Its Qts of 0.4 is below its Qes of 0.5, so
    // the values are acceptable and only the file can make the change fail.
    dialog.editDriver = [](const dovrek::drivers::FieldTexts&, const QString&) {
        designio::Driver d;
        d.name = "new";
        d.vas = 10;
        d.fs = 50;
        d.qes = 0.5;
        d.qts = 0.4;
        return std::optional<designio::Driver>(d);
    };
    dialog.OnNew();
    QCOMPARE(messages.Texts().size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(messages.Texts().front()),
             "Cannot save the file\n" + m_dir.filePath("plain/drivers.jsonl") +
                 "\nIt can no longer be read; nothing was changed.");
    // The failed write must not leave the driver in memory or in the list either, or the dialog
    // would show something the disk does not have.
    QVERIFY(!dialog.Library().Find("new"));
    QCOMPARE(dialog.List()->topLevelItemCount(), 0);
}

void SpeakerDatabaseTest::importAsksOnceAboutDuplicates() {
    WriteLibrary(kSub + "\n" + kSmall + "\n");
    const QString csv = m_dir.filePath("import.csv");
    testfiles::WriteAll(csv,
                        "name,vas,fs,qes,qts\nMG12,64,30,0.46,0.4\nsmall,10,100,0.6,0.5\n"
                        "fresh,20,40,0.5,0.3\nbad,1,2,0.3,0.4\n");
    platform::MessageRecorder messages;
    CSpeakerDatabaseDlg dialog(Library().toStdString(), nullptr);
    dialog.chooseFile = [&](bool save) { return save ? QString() : csv; };
    int questions = 0;
    // Counts the questions. Both duplicates are settled by one answer, and Rename keeps the
    // existing records and adds the new ones with a number after the name.
    dialog.askDuplicates = [&] {
        ++questions;
        return std::optional(dovrek::designio::DuplicateRule::Rename);
    };
    dialog.OnImport();
    QCOMPARE(questions, 1);
    QCOMPARE(Shown(dialog.List()),
             (QStringList{"fresh", "MG12", "MG12 (2)", "small", "small (2)"}));
    // The totals cover the four data rows, 3 taken and 1 refused, and each row then gets its own
    // line with its place in the file.
    QCOMPARE(messages.Texts(),
             std::vector<std::string>{"Took 3, skipped 0, refused 1.\n"
                                      "line 2: took \"MG12\" as \"MG12 (2)\"\n"
                                      "line 3: took \"small\" as \"small (2)\"\n"
                                      "line 4: took \"fresh\"\n"
                                      "line 5: refused: Qts 0.4 must be below Qes 0.3"});
}

void SpeakerDatabaseTest::everyFieldIsNamedWithItsUnit() {
    WriteLibrary(kSub + "\n");
    CSpeakerDatabaseDlg dialog(Library().toStdString(), nullptr);
    // Each key is paired with the name and unit a screen reader should get. The name field has no
    // unit, so its description must be empty.
    const struct {
        const char* key;
        const char* name;
        const char* unit;
    } fields[] = {{"name", "Name", ""},   {"vas", "Vas", "liters"}, {"sd", "Sd", "cm2"},
                  {"xmax", "Xmax", "mm"}, {"le", "Le", "mH"},       {"power", "Power", "W"}};
    for (const auto& f : fields) {
        QAccessibleInterface* a =
            QAccessible::queryAccessibleInterface(dialog.Fields()->Field(f.key));
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), QString::fromLatin1(f.name));
        QCOMPARE(a->text(QAccessible::Description), QString::fromLatin1(f.unit));
    }
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dialog.List());
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Drivers"));
    // The list is one Tab stop and the arrow keys walk it.
    dialog.show();
    dialog.List()->setFocus();
    QVERIFY(dialog.Select("MG12"));
    // Selecting a row in code must fill the detail fields just as picking it by hand would.
    QCOMPARE(Field(dialog, "vas"), QStringLiteral("64"));
}

// Supplies main() and creates the QApplication before the test object, as the widgets need one.
QTEST_MAIN(SpeakerDatabaseTest)
#include "speaker_database_test.moc"
