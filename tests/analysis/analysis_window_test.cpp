/*
 * Drives the analysis window through a started application frame and checks it mostly against the
 * calculator program, run as a separate process. One Design feeds both sides: Calculate types it
 * into a form's fields, while Options and PlotLine turn it into command-line arguments or a batch
 * line. What the window shows, exports or prints is then compared with the text the command gives
 * back. The other tests cover the window's life beside its form, its saved place, painted pixels
 * and the units of the design sheet. Hooks and prompts stand in for a user wherever a dialog would
 * wait, so they have to be set before the command that opens it.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "analysis/analysis_window.h"
#include "analysis/chart_painter.h"
#include "analysis/chart_view.h"
#include "analysis/design_sheet.h"
#include "chart/chart.h"
#include "drivers/speaker_database_dlg.h"
#include "platform/workbench.h"
#include "resources/ids.h"
#include "tests/shell/started.h"
#include "tests/support/when_modal.h"

using namespace shelltest;
using analysis::CAnalysisWindow;
using analysis::ExportKind;

namespace {

// The text ends in a newline so that a test can append more keys to the same section, as the PDF
// test does with PreviewPages.
const QByteArray kWorkbench = "[Settings]\nWorkbench=1\n";

// A design as its option names give it; the form's fields and the command line both take it.
struct Design {
    EnclosureType type;
    // Order matters: several tests rewrite options[0] to change Vas, so vas has to stay the first
    // entry of kDriver.
    std::vector<std::pair<std::string, std::string>> options;  // "vas" -> "2.26"
};

// The 12-inch subwoofer of the guide (Vas 64 l), in the form's units.
const std::vector<std::pair<std::string, std::string>> kDriver = {
    {"vas", "2.26"}, {"fs", "30"}, {"qes", "0.46"}, {"qts", "0.40"}, {"speakers", "1"}};

// Adds to the shared driver the options the type needs, so a sealed design has 5 + 1 = 6 options,
// a vented one 7 and a band-pass one 8. A key used here needs an entry in both FieldOf and the
// kKeys table of PlotLine.
Design Sub(EnclosureType type) {
    Design d{type, kDriver};
    switch (type) {
        case EnclosureType::Sealed:
            d.options.push_back({"qtc", "0.707"});
            break;
        case EnclosureType::Vented:
            d.options.insert(d.options.end(), {{"vent-diameter", "4"}, {"vents", "1"}});
            break;
        case EnclosureType::BandPass:
            d.options.insert(d.options.end(),
                             {{"s", "0.7"}, {"f3l", "40"}, {"vent-diameter", "4"}});
            break;
    }
    return d;
}

// The map is built on the first call and kept. An option without an entry makes at() throw
// std::out_of_range, so a mistyped key stops the test instead of leaving a field unfilled.
int FieldOf(const std::string& option) {
    static const std::map<std::string, int> kFields = {
        {"vas", res::IDC_VAS},         {"fs", res::IDC_FS},
        {"qes", res::IDC_QES},         {"qts", res::IDC_QTS},
        {"qtc", res::IDC_QTC},         {"vent-diameter", res::IDC_VENTDIAM},
        {"vents", res::IDC_VENTCOUNT}, {"s", res::IDC_SVALUE},
        {"f3l", res::IDC_F3L},         {"speakers", res::IDC_SPEAKERCOUNT},
    };
    return kFields.at(option);
}

// These words serve both as the command's type argument and as the type value in a batch line.
// Whatever is neither sealed nor vented comes out as bandpass, so a further type needs its own
// branch.
const char* TypeName(EnclosureType type) {
    return type == EnclosureType::Sealed   ? "sealed"
           : type == EnclosureType::Vented ? "vented"
                                           : "bandpass";
}

// Picks the type, types the design into the view's fields and presses Calculate.
void Calculate(form::CBackView* view, const Design& d) {
    // The type goes first and the Calculate command last. A type change empties the analysis, so
    // picking the type after calculating would leave the window with nothing to compare.
    view->OnEnclosureType(d.type);
    for (const auto& [option, text] : d.options) {
        // setText replaces the whole text, so a view can be filled again with another design.
        // Fields the design does not list are not touched by this loop.
        view->Item<QLineEdit>(FieldOf(option))->setText(QString::fromStdString(text));
    }
    view->OnCommand(res::IDC_CALCULATE);
}

// Each pair becomes two separate arguments, {"vas", "2.26"} giving --vas and then 2.26. No shell
// splits them, so values need no quoting.
QStringList Options(const std::vector<std::pair<std::string, std::string>>& options) {
    QStringList args;
    for (const auto& [option, text] : options) {
        args << QString::fromStdString("--" + option) << QString::fromStdString(text);
    }
    return args;
}

struct Run {
    QByteArray out, err;
    // Stands until Calc fills in the exit code; the tests expect 0 for success and 2 for refused
    // settings.
    int status = -1;
};

// Runs the calculator to its end and gathers both output streams. The input is for commands told
// to read their designs from "-"; the others get an empty one.
Run Calc(const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(QStringLiteral(DOVREK_CALC), args);
    p.waitForStarted();
    p.write(input);
    // Closing the channel gives the process its end of input once the written bytes are through.
    // Without it a command reading "-" would go on waiting for more lines.
    p.closeWriteChannel();
    // The streams are read after this wait, so they hold what the process wrote up to its end. The
    // wait has QProcess's default limit of 30 seconds.
    p.waitForFinished();
    return {p.readAllStandardOutput(), p.readAllStandardError(), p.exitCode()};
}

// The batch line plot --designs reads for a design, under its legend name.
QByteArray PlotLine(const Design& d, const QString& label) {
    // The batch format's keys are not all the option names: vents becomes vent_count, s becomes
    // s_value and speakers becomes speaker_count. The keys on the left have to match those of
    // FieldOf.
    static const std::map<std::string, std::string> kKeys = {
        {"vas", "vas"},          {"fs", "fs"},
        {"qes", "qes"},          {"qts", "qts"},
        {"qtc", "qtc"},          {"vent-diameter", "vent_diameter"},
        {"vents", "vent_count"}, {"s", "s_value"},
        {"f3l", "f3l"},          {"speakers", "speaker_count"}};
    // Builds one JSON object such as {"type":"sealed","label":"Design
    // 1","fields":{"vas":"2.26","fs":"30"}}. Text goes in unescaped, so labels and values must
    // hold no quotes or backslashes.
    std::string line = std::string("{\"type\":\"") + TypeName(d.type) + "\",\"label\":\"" +
                       label.toStdString() + "\",\"fields\":{";
    for (std::size_t i = 0; i < d.options.size(); ++i) {
        // The comma goes before every field but the first. The inner parentheses make a
        // std::string first; without them two character pointers would be added, which does not
        // compile.
        line += (i ? "," : "") + ("\"" + kKeys.at(d.options[i].first) + "\":\"") +
                d.options[i].second + "\"";
    }
    // The closing newline ends the record, which lets a test join several of these lines into one
    // input for a chart of several designs.
    return QByteArray::fromStdString(line + "}}\n");
}

// Needs an active form. The window is its own top-level window yet a descendant of the form in
// Qt's object tree, which is how findChild reaches it. Called again for the same form it gives the
// same window; if none was opened it gives null.
CAnalysisWindow* OpenAnalysis(Started& s) {
    s.frame()->RunCommand(res::ID_ENCLOSURE_BOXCALC);
    return s.frame()->ActiveChild()->findChild<CAnalysisWindow*>();
}

QList<CAnalysisWindow*> AnalysisWindows() {
    QList<CAnalysisWindow*> out;
    // Qt lists hidden top-level widgets too, so an empty result means that no analysis window
    // exists, not merely that none is showing.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* a = qobject_cast<CAnalysisWindow*>(w)) {
            out << a;
        }
    }
    return out;
}

// "Use in form" of the Speaker Database on the active form, for a driver of the library.
void UseInForm(Started& s, const designio::Driver& driver) {
    // Emitting the dialog's signal takes the place of choosing a driver and pressing the button.
    // The hook holds the driver by reference, so it must not run after that driver has gone; each
    // call here sets a new hook.
    s.frame()->SetSpeakerDatabaseHook(
        [&driver](drivers::CSpeakerDatabaseDlg& dialog) { emit dialog.useInForm(driver); });
    // QVERIFY returns from the function it stands in. A failure here is recorded against the test,
    // but the caller carries on with its next line.
    QVERIFY(s.frame()->RunCommand(res::ID_ENCLOSURE_SPEAKERDB));
}

// The settings a data sheet may give, in the window's order of asking.
QStringList DriverSettings(const CAnalysisWindow& window) {
    QStringList texts;
    // The expected lists in the tests follow this order. A setting that was not given reads as
    // empty text, so a driver without voice coil data leaves empty strings in the le and coils
    // places.
    for (const char* option : {"sd", "xmax", "re", "le", "coils", "power"}) {
        texts << window.SettingText(option);
    }
    return texts;
}

// The preview the frame opens for the active form, closed once the hook has read it.
void Preview(Started& s, const std::function<void(analysis::CSheetPreview&)>& read) {
    // The hook refers to read, which lives as long as this call. That is enough because the
    // command below opens the preview before it returns, and the next call sets a fresh hook.
    s.frame()->SetPreviewHook([&](analysis::CSheetPreview& preview) {
        read(preview);
        // A modal preview holds up the command that opened it, so something has to close it or the
        // test would not get past RunCommand.
        testsupport::WhenModal([](QWidget* w) { w->close(); });
    });
    QVERIFY(s.frame()->RunCommand(res::ID_FILE_PRINT));
}

}  // namespace

// Each test builds its own Started, so no form or profile carries over from one to the next. A
// slot with a _data partner runs once for each row of that table, with init before every run.
class AnalysisWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The switch is global to the process. A test that starts with kWorkbench would otherwise
    // leave it on for the next one, and the first test depends on finding it off.
    void init() { platform::SetWorkbenchEnabled(false); }
    void withoutTheWorkbenchNothingOpensAndPrintStaysDisabled();
    void opensOnceBesideItsFormAndClosesWithIt();
    void keepsItsPlaceInTheProfile();
    void summaryCsvAndSvgAreTheCommandLines_data();
    void summaryCsvAndSvgAreTheCommandLines();
    void settingsAreCheckedAsTheOptionsAre_data();
    void settingsAreCheckedAsTheOptionsAre();
    void followsItsFormsCalculates();
    void comparesTheOpenFormsTicked();
    void cursorTableAndDescriptionReadTheCurves();
    void failedExportSaysWhyAndKeepsTheFile();
    void paintedCurvesRunTheirWholeLength();
    void sheetPrintsToPdfWithTheCutListOfTheCommand();
    void useInFormFillsTheSettingsTheDriverGives();
    void sheetFollowsTheUnits();
};

void AnalysisWindowTest::withoutTheWorkbenchNothingOpensAndPrintStaysDisabled() {
    Started s;
    // A complete design is calculated first, so a disabled Print cannot be put down to an empty
    // form.
    Calculate(s.view(), Sub(EnclosureType::Sealed));
    s.frame()->RunCommand(res::ID_ENCLOSURE_BOXCALC);
    QVERIFY(AnalysisWindows().isEmpty());
    QVERIFY(!s.frame()->Action(res::ID_FILE_PRINT)->isEnabled());
    bool previewed = false;
    // Print is tried both by key and by command. The flag catches a preview opened by either, even
    // if the command then reported failure.
    s.frame()->SetPreviewHook([&](analysis::CSheetPreview&) { previewed = true; });
    s.Key(Qt::Key_P);
    QVERIFY(!s.frame()->RunCommand(res::ID_FILE_PRINT));
    QVERIFY(!previewed);
}

void AnalysisWindowTest::opensOnceBesideItsFormAndClosesWithIt() {
    Started s(kWorkbench);
    // Nothing has been calculated at this point, so Print does not wait for a result to be
    // enabled.
    QVERIFY(s.frame()->Action(res::ID_FILE_PRINT)->isEnabled());
    CAnalysisWindow* window = OpenAnalysis(s);
    QVERIFY(window);
    QVERIFY(window->isWindow() && window->isVisible() && !window->isModal());
    QCOMPARE(window->windowTitle(), QString("Analysis: Design 1"));
    QCOMPARE(OpenAnalysis(s), window);
    // findChild gives back one match and would not reveal a second window, hence the count over
    // the whole application.
    QCOMPARE(AnalysisWindows().size(), 1);
    // Saved, the design goes by its file's name.
    s.answers << s.dir.filePath("door.box");
    // The path was queued beforehand because the save asks for it while this key is being handled.
    s.Key(Qt::Key_S);
    QCOMPARE(window->windowTitle(), QString("Analysis: door"));
    QPointer<CAnalysisWindow> guard(window);
    s.frame()->ActiveChild()->close();
    // The QPointer turns null once the window is destroyed. The check is retried while events run,
    // since deletion may be left to the event loop.
    QTRY_VERIFY(!guard);
}

void AnalysisWindowTest::keepsItsPlaceInTheProfile() {
    QByteArray profile;
    QRect placed;
    {
        // The block ends the first application before the second one starts from the profile it
        // left behind.
        Started s(kWorkbench);
        CAnalysisWindow* window = OpenAnalysis(s);
        window->setGeometry(40, 50, 720, 700);
        // Read back rather than taken from the numbers above, as a window may adjust the geometry
        // it is asked for.
        placed = window->geometry();
        s.frame()->ActiveChild()->close();  // the place outlives the window
        // The profile is read after ExitInstance, so anything written on the way out is in it too.
        s.app.ExitInstance();
        profile = testfiles::ReadAll(s.ProfilePath());
    }
    // The leading newline ties the match to the start of a line, so a longer key that ends the
    // same way does not count.
    QVERIFY2(profile.contains("\nAnalysisWindow="), profile.constData());
    Started again(profile);
    QCOMPARE(OpenAnalysis(again)->geometry(), placed);
}

// The settings column is a flat list of option and value in turn, so its length has to be even. An
// empty list compares the window's defaults with those of the command.
void AnalysisWindowTest::summaryCsvAndSvgAreTheCommandLines_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("settings");
    QTest::newRow("sealed, defaults") << int(EnclosureType::Sealed) << QStringList{};
    QTest::newRow("sealed, power and cone")
        << int(EnclosureType::Sealed) << QStringList{"power", "500", "sd", "531", "xmax", "14"};
    QTest::newRow("vented, cabin and range")
        << int(EnclosureType::Vented)
        << QStringList{"power", "500", "cabin-corner", "60", "from", "15", "to", "200"};
    QTest::newRow("vented, lossless")
        << int(EnclosureType::Vented) << QStringList{"ql", "inf", "points-per-octave", "24"};
    QTest::newRow("band-pass, power")
        << int(EnclosureType::BandPass) << QStringList{"power", "500", "sd", "531"};
    // 500 W through a 25 Hz subsonic filter into dual 2-ohm coils in series.
    QTest::newRow("vented, the amplifier's side")
        << int(EnclosureType::Vented)
        << QStringList{"power",       "500",    "sd",      "531", "xmax",       "14",    "highpass",
                       "25",          "re",     "2",       "le",  "3",          "coils", "2",
                       "coil-wiring", "series", "lowpass", "80",  "vent-limit", "20"};
    QTest::newRow("band-pass, subsonic")
        << int(EnclosureType::BandPass)
        << QStringList{"power", "500", "highpass", "25", "highpass-order", "2", "re", "4"};
}

void AnalysisWindowTest::summaryCsvAndSvgAreTheCommandLines() {
    QFETCH(int, type);
    QFETCH(QStringList, settings);
    Started s(kWorkbench);
    // The column holds a plain int, a type Qt's test data can carry without registration, so the
    // enum is restored here.
    const Design d = Sub(EnclosureType(type));
    Calculate(s.view(), d);
    CAnalysisWindow* window = OpenAnalysis(s);
    QStringList responseOptions;
    for (int i = 0; i + 1 < settings.size(); i += 2) {
        // One pair feeds both sides: {"power", "500"} becomes SetSetting("power", "500") for the
        // window and --power 500 for the command.
        window->SetSetting(settings[i].toStdString(), settings[i + 1]);
        responseOptions << "--" + settings[i] << settings[i + 1];
    }
    const QStringList design = QStringList{"response", TypeName(d.type)} + Options(d.options);
    const Run text = Calc(design + responseOptions);
    // Checked before the text, because a failed command with no output would agree with an empty
    // summary.
    QCOMPARE(text.status, 0);
    QCOMPARE(window->Summary(), QString::fromUtf8(text.out));
    QCOMPARE(QByteArray::fromStdString(window->Csv()),
             Calc(design + responseOptions + QStringList{"--csv"}).out);

    // The first "-" makes plot read its design from standard input and the second makes it write
    // the picture to standard output. The label has to be the form's own name, since it appears in
    // the legend and the pictures are compared byte for byte.
    const Run plot = Calc(QStringList{"plot", "--designs", "-", "--output", "-"} + responseOptions,
                          PlotLine(d, "Design 1"));
    QCOMPARE(plot.status, 0);
    const QString svgPath = s.dir.filePath("chart.svg");
    const QString csvPath = s.dir.filePath("data.csv");
    // Answers in place of a file dialog and picks the path by kind. The paths are held by
    // reference and outlive both exports.
    window->SetSavePrompt([&](QWidget*, ExportKind kind) {
        return kind == ExportKind::Svg ? svgPath : kind == ExportKind::Csv ? csvPath : QString();
    });
    QVERIFY(window->Export(ExportKind::Svg));
    QVERIFY(window->Export(ExportKind::Csv));
    QCOMPARE(testfiles::ReadAll(svgPath), plot.out);
    QCOMPARE(testfiles::ReadAll(csvPath), QByteArray::fromStdString(window->Csv()));
}

void AnalysisWindowTest::settingsAreCheckedAsTheOptionsAre_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("text");
    QTest::newRow("not a number") << "power"
                                  << "lots";
    QTest::newRow("zero") << "xmax"
                          << "0";
    // The value is fine by itself; what is refused is giving the cone area while the power is left
    // unset.
    QTest::newRow("cone area without power") << "sd"
                                             << "531";
    // Only the lower end is set, so 900 is held against the default upper end.
    QTest::newRow("range upside down") << "from"
                                       << "900";
}

void AnalysisWindowTest::settingsAreCheckedAsTheOptionsAre() {
    QFETCH(QString, option);
    QFETCH(QString, text);
    Started s(kWorkbench);
    const Design d = Sub(EnclosureType::Sealed);
    Calculate(s.view(), d);
    CAnalysisWindow* window = OpenAnalysis(s);
    // Taken while the settings are still good, so that the end of the test can show that the
    // refused value did not disturb it.
    const QString before = window->Summary();
    window->SetSetting(option.toStdString(), text);
    const Run run = Calc(QStringList{"response", "sealed"} + Options(d.options) +
                         QStringList{"--" + option, text});
    QCOMPARE(run.status, 2);
    QVERIFY(run.err.startsWith("dovrek-calc: "));
    // The prefix "dovrek-calc: " is 13 characters long, so mid(13) leaves the bare message, and
    // trimmed drops the line end. The window has to show the same words without the program's
    // name.
    const QString message = QString::fromUtf8(run.err.mid(13)).trimmed();
    bool shown = false;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // The message may stand in whichever label of the window; one exact match among them is
        // enough.
        shown = shown || label->text() == message;
    }
    QVERIFY2(shown, qPrintable(message));
    // The last good analysis stays up until the settings make sense again.
    QCOMPARE(window->Summary(), before);
}

void AnalysisWindowTest::followsItsFormsCalculates() {
    Started s(kWorkbench);
    CAnalysisWindow* window = OpenAnalysis(s);
    // The window may be opened before the form has a result, and then has neither text nor panels.
    QVERIFY(window->Summary().isEmpty());
    QVERIFY(window->Content().panels.empty());

    Design d = Sub(EnclosureType::Sealed);
    Calculate(s.view(), d);
    const QString first = window->Summary();
    QVERIFY(first.contains("Half power: "));
    QCOMPARE(window->Content().designs, std::vector<std::string>{"Design 1"});

    // Rejected: the analysis stays, with why it was not redone.
    d.options[0].second = "2.2.6";
    Calculate(s.view(), d);
    // The form reports the bad number once. A second entry would mean that the window had put up a
    // message of its own as well.
    QCOMPARE(s.Messages().size(), std::size_t(1));
    QCOMPARE(window->Summary(), first);
    // The form names the field under its message; the window gives the message.
    QCOMPARE(
        window->Notice(),
        "Not recalculated: " + QString::fromStdString(s.Messages().front()).section('\n', 0, 0));
    // Incomplete: the same, with the command line's words.
    d.options[0].second = "";
    Calculate(s.view(), d);
    QCOMPARE(window->Summary(), first);
    QCOMPARE(window->Notice(),
             QString("Not recalculated: Incomplete: a needed value is empty or zero."));

    // Completed again with another box: redrawn, and the notice goes.
    d.options[0].second = "1.5";
    Calculate(s.view(), d);
    // Only Vas was changed, from 2.26 to 1.5, so a differing summary shows that the analysis was
    // worked out anew.
    QVERIFY(window->Summary() != first);
    QVERIFY(window->Notice().isEmpty());

    // A type change empties it.
    s.frame()->RunCommand(res::ID_ENCLOSURE_VENTED);
    QVERIFY(window->Summary().isEmpty());
    QVERIFY(window->Content().panels.empty());
}

void AnalysisWindowTest::comparesTheOpenFormsTicked() {
    Started s(kWorkbench);
    const Design sealed = Sub(EnclosureType::Sealed);
    const Design vented = Sub(EnclosureType::Vented);
    const Design bandpass = Sub(EnclosureType::BandPass);
    Calculate(s.view(), sealed);
    CBackFrame* first = s.frame()->ActiveChild();
    s.Key(Qt::Key_N);
    Calculate(s.view(), vented);
    CBackFrame* second = s.frame()->ActiveChild();
    s.Key(Qt::Key_N);
    Calculate(s.view(), bandpass);
    // The form made last is the active one. Going back to the first makes the window belong to
    // Design 1, with the other two left for its compare list.
    s.frame()->MdiArea()->setActiveSubWindow(first);
    CAnalysisWindow* window = OpenAnalysis(s);
    QTRY_COMPARE(window->CompareList()->count(), 2);
    QCOMPARE(window->CompareList()->item(0)->text(), QString("Design 2"));
    QCOMPARE(window->CompareList()->item(1)->text(), QString("Design 3"));
    // Nothing is ticked at first, so the chart holds just the window's own design.
    QCOMPARE(window->Content().designs.size(), std::size_t(1));

    window->SetSetting("power", "500");
    // One form is ticked through the window's method and the other through its list item, as a
    // click would do it; both ways must end in the same content.
    window->SetCompared(second->View(), true);
    window->CompareList()->item(1)->setCheckState(Qt::Checked);
    QCOMPARE(window->Content().designs,
             (std::vector<std::string>{"Design 1", "Design 2", "Design 3"}));
    // Three designs on one chart: what plot draws from the same three lines.
    const Run plot = Calc({"plot", "--designs", "-", "--power", "500", "--output", "-"},
                          PlotLine(sealed, "Design 1") + PlotLine(vented, "Design 2") +
                              PlotLine(bandpass, "Design 3"));
    QCOMPARE(QByteArray::fromStdString(window->Svg()), plot.out);

    // A compared form's Calculate redraws this window.
    const std::string before = window->Svg();
    Design smaller = vented;
    smaller.options[0].second = "1.5";
    // The calculation runs in the second form, while the picture compared is that of the first
    // form's window.
    Calculate(second->View(), smaller);
    QVERIFY(window->Svg() != before);

    // A closed form leaves the list and the chart.
    s.messages.SetSaveAnswer(platform::SaveChoice::Discard);
    // The save answer is set before closing, because a form with unsaved changes asks about them
    // as it closes.
    second->close();
    QTRY_COMPARE(window->CompareList()->count(), 1);
    // The remaining designs keep their names: closing Design 2 does not renumber Design 3.
    QCOMPARE(window->Content().designs, (std::vector<std::string>{"Design 1", "Design 3"}));
    s.Key(Qt::Key_N);
    QTRY_COMPARE(window->CompareList()->count(), 2);
    // The new form gets the next number, 4, although 2 is free again. It also starts unticked, so
    // opening a form does not alter an existing comparison.
    QCOMPARE(window->CompareList()->item(1)->text(), QString("Design 4"));
    QCOMPARE(window->CompareList()->item(1)->checkState(), Qt::Unchecked);
}

void AnalysisWindowTest::cursorTableAndDescriptionReadTheCurves() {
    Started s(kWorkbench);
    // The worked example: its sealed box (Qtc 0.707) is 3 dB down at 60.61 Hz, worked out
    // from the closed-box response by hand.
    Calculate(s.view(), {EnclosureType::Sealed,
                         {{"vas", "2.0"},
                          {"fs", "30"},
                          {"qes", "0.40"},
                          {"qts", "0.35"},
                          {"speakers", "1"},
                          {"qtc", "0.707"}}});
    CAnalysisWindow* window = OpenAnalysis(s);
    window->SetSetting("power", "100");
    // The box resonance is 30 x 0.707 / 0.35 = 60.6 Hz, and at a Qtc of 0.707 the 3 dB point falls
    // almost exactly on it.
    QVERIFY2(window->Chart()->accessibleDescription().contains("-3 dB at 60.6 Hz"),
             qPrintable(window->Chart()->accessibleDescription()));

    // The read-out has its room before the pointer comes, so the chart above it keeps its height.
    QWidget* chartArea = window->Chart()->parentWidget();
    // Delivers the pending layout requests now, so the height is measured on a settled layout. The
    // same is done after the key press, or the second reading could miss a change still in the
    // queue.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int chartHeight = chartArea->height();
    window->Chart()->setFocus();
    // With no cursor set yet, the first Right puts it on the first point instead of stepping past
    // it.
    QTest::keyClick(window->Chart(), Qt::Key_Right);
    QCOMPARE(window->Chart()->CursorIndex(), 0);
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(chartArea->height(), chartHeight);
    // End and then Home bring the cursor back to the first point, so the read-out below must be
    // the one for 10 Hz.
    QTest::keyClick(window->Chart(), Qt::Key_End);
    QTest::keyClick(window->Chart(), Qt::Key_Home);
    QLabel* readout = nullptr;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text().startsWith("10.00 Hz\n")) {
            readout = label;
        }
    }
    QVERIFY(readout);
    // The response command's first row.
    QCOMPARE(readout->text(), QString("10.00 Hz\nDesign 1: Response -31.30 dB, SPL 76.45 dB"));

    QTableWidget* table = window->Table();
    // Skipping empty parts drops the piece after the final newline. What remains is the header and
    // one line per frequency, hence the minus one in the row count.
    const QStringList rows = QString::fromStdString(window->Csv()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(table->rowCount(), rows.size() - 1);
    QCOMPARE(table->horizontalHeaderItem(0)->text(), rows.front().section(',', 0, 0));
    QCOMPARE(table->item(0, 0)->text(), rows[1].section(',', 0, 0));
    window->CopyTable();
    QCOMPARE(QApplication::clipboard()->text(), QString::fromStdString(window->Csv()));
}

void AnalysisWindowTest::failedExportSaysWhyAndKeepsTheFile() {
    Started s(kWorkbench);
    Calculate(s.view(), Sub(EnclosureType::Sealed));
    CAnalysisWindow* window = OpenAnalysis(s);
    // The folder does not exist in the test's directory, so the file cannot be created there.
    const QString path = s.dir.filePath("missing/chart.png");
    window->SetSavePrompt([&](QWidget*, ExportKind) { return path; });
    QVERIFY(!window->Export(ExportKind::Png2x));
    QCOMPARE(s.Messages().size(), std::size_t(1));
    QVERIFY(
        QString::fromStdString(s.Messages().front()).startsWith("Cannot save the file\n" + path));

    // A picture at twice the scale has twice the pixels each way.
    QImage one, two;
    QVERIFY(one.loadFromData(window->Png(1)));
    QVERIFY(two.loadFromData(window->Png(2)));
    QCOMPARE(two.width(), 2 * one.width());
    QCOMPARE(two.height(), 2 * one.height());
}

void AnalysisWindowTest::paintedCurvesRunTheirWholeLength() {
    Started s(kWorkbench);
    Calculate(s.view(), Sub(EnclosureType::Vented));
    CAnalysisWindow* window = OpenAnalysis(s);
    window->SetSetting("power", "500");
    QImage picture;
    QVERIFY(picture.loadFromData(window->Png(1)));
    // Laid out again from the window's content. At scale 1 a layout unit is one pixel of the
    // picture, so the points can be used directly as pixel positions.
    const chart::ChartLayout layout = chart::LayoutChart(window->Content());
    const QColor colour(chart::StyleOf(0).colour);
    // Every point of each solid curve has the curve's colour within two pixels, but where a
    // marker sits on it.
    for (const chart::PanelLayout& panel : layout.panels) {
        int points = 0;
        int near = 0;
        for (const auto& piece : panel.curves.at(0).pieces) {
            for (const chart::Point& p : piece) {
                const bool marked = std::any_of(
                    panel.markers.begin(), panel.markers.end(), [&](const chart::PlacedMarker& m) {
                        // Points closer than 9 units to a marker are left out, because the
                        // marker's own drawing covers the curve there.
                        return std::hypot(m.at.x - p.x, m.at.y - p.y) < 9;
                    });
                if (marked) {
                    continue;
                }
                ++points;
                bool found = false;
                // Searches the 5 x 5 pixels around the point and stops at the first exact match.
                // Smoothed edge pixels are blends and do not match, so the full-colour core of the
                // line has to be within reach.
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    for (int dy = -2; dy <= 2 && !found; ++dy) {
                        const QPoint at(int(p.x) + dx, int(p.y) + dy);
                        found = picture.rect().contains(at) && picture.pixelColor(at) == colour;
                    }
                }
                near += found;
            }
        }
        // Guards the comparison after it: if nearly every point were skipped as marked, near and
        // points would agree without showing anything.
        QVERIFY(points > 20);
        QCOMPARE(near, points);
    }
    // Painting only what a window exposes still paints every panel that shows in it.
    const chart::PanelLayout& last = layout.panels.back();
    QImage part(picture.size(), QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&part);
        // The target is the whole chart, but the exposed part is a strip as high as the last
        // panel's plot.
        analysis::PaintChart(painter, layout, QRectF(0, 0, layout.width, layout.height),
                             QRectF(0, last.plot.top, layout.width, last.plot.height));
    }
    const auto painted = [&](const chart::PanelLayout& panel) {
        // The eleventh point of the first piece stands for the panel. The pixel below it is tried
        // as well, since a thin line may fall to either side of the truncated position.
        const chart::Point& p = panel.curves.at(0).pieces.at(0).at(10);
        return part.pixelColor(int(p.x), int(p.y)) != QColor(Qt::white) ||
               part.pixelColor(int(p.x), int(p.y) + 1) != QColor(Qt::white);
    };
    QVERIFY(painted(last));
    QVERIFY(!painted(layout.panels.front()));
}

void AnalysisWindowTest::sheetPrintsToPdfWithTheCutListOfTheCommand() {
    Started s(kWorkbench + "PreviewPages=2\n");
    const Design d = Sub(EnclosureType::Vented);
    Calculate(s.view(), d);
    const QString pdfPath = s.dir.filePath("sheet.pdf");
    bool saved = false;
    // Not a view mode this test expects, so a hook that did not run shows up in the comparison
    // below.
    int viewMode = -1;
    QString title;
    s.frame()->SetPreviewHook([&](analysis::CSheetPreview& preview) {
        // Everything is read and saved inside the hook, while the preview exists; the results
        // leave through the captured variables.
        viewMode = preview.PreviewWidget()->viewMode();
        title = preview.windowTitle();
        preview.SetWallText("1.00");
        preview.SetPdfPrompt([&](QWidget*) { return pdfPath; });
        saved = preview.SavePdf();
        testsupport::WhenModal([](QWidget* w) { w->close(); });
    });
    // Ctrl+P in the analysis window prints its own form's sheet, as in the form.
    CAnalysisWindow* window = OpenAnalysis(s);
    // A new form becomes the active one, so Ctrl+P in the window would print the wrong design if
    // it went by the active form. The title compared below must still name Design 1.
    s.Key(Qt::Key_N);
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(saved);
    QCOMPARE(title, QString("Print Preview: Design 1"));
    QCOMPARE(viewMode, int(QPrintPreviewWidget::FacingPagesView));
    const QByteArray pdf = testfiles::ReadAll(pdfPath);
    QVERIFY(pdf.startsWith("%PDF-"));

    // Every line of the sheet's cut list is one the cut-list command prints for the design.
    const QByteArray command =
        Calc(QStringList{"cutlist", "vented", "--wall", "1.00"} + Options(d.options)).out;
    const QString sheet =
        QString::fromStdString(analysis::CutListText(analysis::SheetOf(*window), 1.0));
    // Checked before the loop, because an empty sheet would split into one empty line that matches
    // any line end of the command's output.
    QVERIFY(sheet.contains("Panels (butt joints, 1.00 in. thick):"));
    for (const QString& line : sheet.split('\n')) {
        // The added newline ties each match to the end of a line, so a number cut short does not
        // pass for the full one.
        QVERIFY2(command.contains(line.toUtf8() + "\n"), qPrintable(line));
    }
}

void AnalysisWindowTest::useInFormFillsTheSettingsTheDriverGives() {
    Started s(kWorkbench);
    designio::Driver sub;
    sub.name = "MG12";
    // The driver record is in litres: 64 / 28.3168 = 2.26 cubic feet, the value in kDriver. That
    // is why the command can be given the design's options unchanged after the driver is used.
    sub.vas = 64;
    sub.fs = 30;
    sub.qes = 0.46;
    sub.qts = 0.4;
    sub.sd = 531;
    sub.xmax = 14;
    sub.re = 3.2;
    sub.power = 700;
    designio::Driver bare;
    bare.name = "small";
    bare.vas = 10;
    bare.fs = 100;
    bare.qes = 0.6;
    bare.qts = 0.5;
    // The driver gives neither le nor coils, so both places stay empty in a window that had
    // nothing there before.
    const QStringList fromSub = {"531", "14", "3.2", "", "", "700"};

    // An open window takes what the driver gives, keeps the rest, and analyses with it.
    const Design d = Sub(EnclosureType::Sealed);
    Calculate(s.view(), d);
    CAnalysisWindow* open = OpenAnalysis(s);
    // Typed by hand before the driver arrives. The driver has no le, so 1.5 has to survive beside
    // the values it does give.
    open->SetSetting("le", "1.5");
    UseInForm(s, sub);
    QCOMPARE(DriverSettings(*open), (QStringList{"531", "14", "3.2", "1.5", "", "700"}));
    const Run response = Calc(
        QStringList{"response", "sealed"} + Options(d.options) +
        QStringList{"--power", "700", "--sd", "531", "--xmax", "14", "--re", "3.2", "--le", "1.5"});
    QCOMPARE(response.status, 0);
    QCOMPARE(open->Summary(), QString::fromUtf8(response.out));

    // A driver without them leaves every setting as it was.
    UseInForm(s, bare);
    QCOMPARE(DriverSettings(*open), (QStringList{"531", "14", "3.2", "1.5", "", "700"}));
    QCOMPARE(open->Summary(), QString::fromUtf8(response.out));

    // A window opened later starts with its form's driver, from Use in form ...
    s.Key(Qt::Key_N);
    // This form has no analysis window yet, so the driver has to be kept by the form until one is
    // opened.
    UseInForm(s, sub);
    QCOMPARE(DriverSettings(*OpenAnalysis(s)), fromSub);
    // ... or from the design file that keeps it.
    const QString saved = s.dir.filePath("sub.box");
    s.answers << saved;
    s.Key(Qt::Key_S);
    // Closing the form drops what it held in memory, so the settings found after reopening must
    // come from the file.
    s.frame()->ActiveChild()->close();
    QVERIFY(s.frame()->OpenDocumentFile(saved));
    QCOMPARE(DriverSettings(*OpenAnalysis(s)), fromSub);
}

void AnalysisWindowTest::sheetFollowsTheUnits() {
    Started s(kWorkbench);
    const auto wallShown = [&] {
        QString shown;
        Preview(s, [&](analysis::CSheetPreview& preview) {
            for (QLineEdit* edit : preview.findChildren<QLineEdit*>()) {
                // The field is found by its accessible name. If none matched, shown would begin
                // with " = " and the comparison would fail.
                if (edit->accessibleName() == "Wall thickness") {
                    shown = edit->text() + " " + edit->accessibleDescription();
                }
            }
            shown += " = " + QString::number(preview.Wall());
        });
        return shown;
    };
    QCOMPARE(wallShown(), QString("0.75 in. = 0.75"));
    QVERIFY(s.frame()->RunCommand(res::ID_UNITS_METRIC));
    // 0.75 in. is 1.905 cm, but the metric wall is a round 1.9, both as shown and as used in the
    // calculation.
    QCOMPARE(wallShown(), QString("1.90 cm = 1.9"));

    // The guide's subwoofer typed in litres and centimetres.
    const std::vector<std::pair<std::string, std::string>> metric = {
        {"vas", "64"}, {"fs", "30"}, {"qes", "0.46"}, {"qts", "0.40"}, {"speakers", "1"}};
    const Design designs[] = {
        {EnclosureType::Sealed, {{"qtc", "0.707"}}},
        {EnclosureType::Vented, {{"vent-diameter", "10"}, {"vents", "1"}}},
        {EnclosureType::BandPass, {{"s", "0.7"}, {"f3l", "40"}, {"vent-diameter", "10"}}},
    };
    // Each design is copied, so adding the driver's values at the front leaves the table as it is.
    // One form takes all three in turn and so keeps the same analysis window.
    for (Design d : designs) {
        d.options.insert(d.options.begin(), metric.begin(), metric.end());
        Calculate(s.view(), d);
        const analysis::SheetContent sheet = analysis::SheetOf(*OpenAnalysis(s));
        QVERIFY(analysis::DriverText(sheet).starts_with("Vas: 64 liters\n"));
        // The design's rows and the cut list are what the command prints for them.
        const std::string cutList = analysis::CutListText(sheet, analysis::kDefaultMetricWall);
        const Run command =
            Calc(QStringList{"cutlist", TypeName(d.type), "--units", "metric", "--wall", "1.9"} +
                 Options(d.options));
        // The command prints the results, a blank line's worth of separation as joined here, and
        // then the cut list with its closing newline.
        QCOMPARE(QString::fromStdString(sheet.results + "\n" + cutList + "\n"),
                 QString::fromUtf8(command.out));
        // Outside is inside and two walls of 19 mm, each way.
        const auto sides = [&](const std::string& what) {
            const std::size_t at = cutList.find(what + " (W x H x D): ");
            std::array<double, 3> v{};
            // The text " (W x H x D): " is 14 characters long, so the scan starts at the first
            // number. Values that could not be read would stay 0.
            std::sscanf(cutList.c_str() + at + what.size() + 14, "%lf x %lf x %lf", &v[0], &v[1],
                        &v[2]);
            return v;
        };
        for (int i = 0; i < 3; ++i) {
            // Two walls of 1.9 cm make 3.8, or 380 hundredths. Rounding removes the tiny binary
            // error left by subtracting two decimal numbers.
            QCOMPARE(std::round((sides("Outside")[i] - sides("Inside")[i]) * 100), 380.0);
        }
    }

    // Switched after the design was worked out, the sheet reads as the fields now show it.
    const Design sealed = Sub(EnclosureType::Sealed);
    QVERIFY(s.frame()->RunCommand(res::ID_UNITS_FORM));
    s.Key(Qt::Key_N);
    Calculate(s.view(), sealed);
    // The units change after Calculate and no second one follows, so the sheet has to convert a
    // result it already has.
    QVERIFY(s.frame()->RunCommand(res::ID_UNITS_METRIC));
    const analysis::SheetContent switched = analysis::SheetOf(*OpenAnalysis(s));
    const QString boxVolume = s.view()->Item<QLineEdit>(res::IDC_BOXVOLUME)->text();
    QVERIFY2(switched.results.starts_with("Box Volume: " + boxVolume.toStdString() + " liters\n"),
             switched.results.c_str());
    QVERIFY(analysis::DriverText(switched).starts_with(
        "Vas: " + s.view()->Item<QLineEdit>(res::IDC_VAS)->text().toStdString() + " liters\n"));
}

// Makes the QApplication that the widgets need and runs the slots. The .moc file comes after the
// class because the class is declared in a source file and its generated code needs the full
// definition.
QTEST_MAIN(AnalysisWindowTest)
#include "analysis_window_test.moc"
