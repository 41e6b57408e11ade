// The workbench as an installer uses it: litres, a chosen tuning, pasted parameters, forms
// told apart and a question before a changed design goes.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QtTest>
#include <memory>

#include "engine/messages.h"
#include "form/field_paste.h"
#include "platform/workbench.h"
#include "resources/ids.h"
#include "started.h"

using namespace shelltest;
using namespace dovrek::res;
using testfiles::ReadAll;

namespace {

const QByteArray kWorkbench = "[Settings]\nWorkbench=1\n";

QString Shown(form::CBackView* view, int id) {
    return view->Item<QLineEdit>(id)->text();
}

void TypeDriver(form::CBackView* view, const char* vas) {
    Type(view, IDC_VAS, vas);
    Type(view, IDC_FS, "30");
    Type(view, IDC_QES, "0.46");
    Type(view, IDC_QTS, "0.4");
    Type(view, IDC_SPEAKERCOUNT, "1");
}

void Calculate(form::CBackView* view) {
    view->OnCommand(IDC_CALCULATE);
}

}  // namespace

class WorkbenchTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
        dovrek::platform::SetWorkbenchEnabled(false);
    }

    void formWindowsAreNamedForScreenReadersInBothModes();
    void litresDesignTheBoxOfCubicFeet();
    void aVentedBoxTunedByHandKeepsItsBoxAndTuning();
    void pastedTextsGoThroughThePasteRule();
    void aStoppedDesignNamesItsFieldAndGoesThere();
    void aChangedDesignIsAskedAboutOnCloseAndExit();
    void aRunThatChoseNoUnitsWritesNoProfile();
    void aKeptMetricChoiceIsShownFromTheFirstGreeting();
    void aRecentFileThatIsGoneIsSaidSoAndDropped();
};

void WorkbenchTest::formWindowsAreNamedForScreenReadersInBothModes() {
    for (const QByteArray& profile : {QByteArray(""), kWorkbench}) {
        Started s(profile);
        CBackFrame* child = CBackFrame::Of(s.view());
        QCOMPARE(child->accessibleName(), QStringLiteral("Design 1"));
        // Outside the workbench the caption stays empty, as it always was.
        QCOMPARE(child->windowTitle().isEmpty(), profile.isEmpty());
        s.frame()->close();
        dovrek::platform::SetWorkbenchEnabled(false);
    }
}

void WorkbenchTest::litresDesignTheBoxOfCubicFeet() {
    Started s(kWorkbench);
    QVERIFY(s.started);
    form::CBackView* view = s.view();
    QVERIFY(s.frame()->RunCommand(ID_UNITS_METRIC));
    TypeDriver(view, "64");
    Type(view, IDC_QTC, "0.707");
    Calculate(view);
    // Vb = 64 / 28.32 / ((0.707 / 0.4)^2 - 1) cu. ft. x 28.32 = 30.13 l.
    QCOMPARE(Shown(view, IDC_BOXVOLUME), QStringLiteral("30.13"));
    int litreLabels = 0;
    for (QLabel* label : view->findChildren<QLabel*>()) {
        litreLabels += label->text() == QLatin1String("liters");
    }
    QCOMPARE(litreLabels, 3);  // Vas, box volume, front box volume
    QCOMPARE(view->GetDlgItem(IDC_VAS)->accessibleDescription(), QStringLiteral("liters"));
    // Back in cubic feet the shown values are converted and rounded as the form rounds.
    QVERIFY(s.frame()->RunCommand(ID_UNITS_FORM));
    QCOMPARE(Shown(view, IDC_VAS), QStringLiteral("2.26"));
    QCOMPARE(Shown(view, IDC_BOXVOLUME), QStringLiteral("1.06"));
    // And back: the texts as they were, not 1.06 x 28.32 = 30.02 l, a box that changed
    // without a Calculate.
    QVERIFY(s.frame()->RunCommand(ID_UNITS_METRIC));
    QCOMPARE(Shown(view, IDC_VAS), QStringLiteral("64"));
    QCOMPARE(Shown(view, IDC_BOXVOLUME), QStringLiteral("30.13"));
    QVERIFY(s.frame()->RunCommand(ID_UNITS_FORM));
    QVERIFY(s.Messages().empty());
    s.messages.SetSaveAnswer(dovrek::platform::SaveChoice::Discard);
    s.frame()->close();
    // The last choice is kept for the next run.
    QVERIFY(s.app.SaveProfileSettings());
    QVERIFY(ReadAll(s.ProfilePath()).contains("Units=0"));
}

void WorkbenchTest::aVentedBoxTunedByHandKeepsItsBoxAndTuning() {
    Started s(kWorkbench);
    form::CBackView* view = s.view();
    QVERIFY(s.frame()->RunCommand(ID_UNITS_METRIC));
    QVERIFY(s.frame()->RunCommand(ID_ENCLOSURE_VENTED));
    QVERIFY(!view->Item<QLineEdit>(IDC_BOXFREQ)->isReadOnly());
    TypeDriver(view, "64");
    Type(view, IDC_VENTDIAM, "10");
    Type(view, IDC_VENTCOUNT, "1");
    Type(view, IDC_BOXVOLUME, "50");
    Type(view, IDC_BOXFREQ, "35");
    for (int run = 0; run < 2; ++run) {
        Calculate(view);
        // Worked by hand from the vent formula in centimetres: 31.21 cm.
        QCOMPARE(Shown(view, IDC_VENTLENGTH), QStringLiteral("31.21"));
        QCOMPARE(Shown(view, IDC_BOXVOLUME), QStringLiteral("50"));
        QCOMPARE(Shown(view, IDC_BOXFREQ), QStringLiteral("35"));
        QCOMPARE(Shown(view, IDC_RIPPLE), QStringLiteral("1.34"));
    }
    // Kept in the form's own units, the design opens as the same box in litres.
    s.answers << s.dir.filePath("sub.dovrek");
    QVERIFY(s.frame()->RunCommand(ID_FILE_SAVE));
    QVERIFY(!view->IsModified());
    QVERIFY(ReadAll(s.dir.filePath("sub.dovrek")).contains("\"vent_diameter\":\"3.937"));
    CBackFrame::Of(view)->close();
    QVERIFY(s.frame()->OpenDocumentFile(s.dir.filePath("sub.dovrek")));
    view = s.view();
    QCOMPARE(view->DesignName(), QStringLiteral("sub"));
    QCOMPARE(Shown(view, IDC_VAS), QStringLiteral("64.00"));
    QCOMPARE(Shown(view, IDC_BOXVOLUME), QStringLiteral("50.00"));
    QCOMPARE(Shown(view, IDC_VENTLENGTH), QStringLiteral("31.21"));
    QVERIFY(!view->Item<QLineEdit>(IDC_BOXFREQ)->isReadOnly());

    // A type change takes the old type's results off the screen.
    QVERIFY(s.frame()->RunCommand(ID_ENCLOSURE_REFLEX));
    QCOMPARE(view->GetDlgItem(IDC_BOXVOLUME)->accessibleName(), QStringLiteral("Sealed Ch."));
    QVERIFY(s.frame()->RunCommand(ID_ENCLOSURE_SEALED));
    QCOMPARE(Shown(view, IDC_VENTLENGTH), QString());
    QVERIFY(view->Item<QLineEdit>(IDC_BOXFREQ)->isReadOnly());
    QCOMPARE(view->Item<QLineEdit>(IDC_F3)->focusPolicy(), Qt::ClickFocus);
    s.messages.SetSaveAnswer(dovrek::platform::SaveChoice::Discard);
    s.frame()->close();
}

void WorkbenchTest::pastedTextsGoThroughThePasteRule() {
    Started s(kWorkbench);
    form::CBackView* view = s.view();
    auto paste = [&](int id, const QString& text) {
        auto* edit = view->Item<QLineEdit>(id);
        edit->setFocus();
        edit->selectAll();
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        return edit->text();
    };
    QCOMPARE(paste(IDC_QES, QStringLiteral("0,40")), QStringLiteral("0.40"));
    QCOMPARE(paste(IDC_VAS, QStringLiteral(" 2.26 cu. ft.\n")), QStringLiteral("2.26"));
    QVERIFY(s.Messages().empty());
    // Litres in a cubic-feet field would be a different box: refused, the field unchanged.
    QCOMPARE(paste(IDC_VAS, QStringLiteral("64 l")), QStringLiteral("2.26"));
    QCOMPARE(s.Messages(), std::vector<std::string>{std::string(dovrek::msg::kVasInvalid)});
    // The context menu's Paste takes the same rule.
    s.messages.Clear();
    auto* qes = view->Item<QLineEdit>(IDC_QES);
    qes->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("30 Hz"));
    auto* rule = qes->findChild<dovrek::form::FieldPaste*>();
    QVERIFY(rule);
    std::unique_ptr<QMenu> menu(rule->ContextMenu());
    int pastes = 0;
    for (QAction* action : menu->actions()) {
        if (action->text().startsWith(QStringLiteral("&Paste"))) {
            action->trigger();
            ++pastes;
        }
    }
    QCOMPARE(pastes, 1);
    QCOMPARE(qes->text(), QStringLiteral("0.40"));
    QCOMPARE(s.Messages(), std::vector<std::string>{std::string(dovrek::msg::kQesInvalid)});
    // The pasted count ran the count rule as typing does.
    paste(IDC_SPEAKERCOUNT, QStringLiteral("2"));
    QVERIFY(view->GetDlgItem(IDC_ISOBARIC)->isEnabled());
    QVERIFY(view->IsModified());
    s.messages.SetSaveAnswer(dovrek::platform::SaveChoice::Discard);
    s.frame()->close();
}

void WorkbenchTest::aStoppedDesignNamesItsFieldAndGoesThere() {
    Started s(kWorkbench);
    form::CBackView* view = s.view();
    TypeDriver(view, "2.0");
    Type(view, IDC_FS, "");
    Type(view, IDC_QTC, "0.707");
    Calculate(view);
    QCOMPARE(s.Messages(),
             std::vector<std::string>{"This field needs a value other than 0:\nResonance (Fs)"});
    QCOMPARE(view->window()->focusWidget(), view->GetDlgItem(IDC_FS));
    s.messages.Clear();
    Type(view, IDC_QTC, "0.4");  // equals Qts
    Type(view, IDC_FS, "30");
    Calculate(view);
    QCOMPARE(s.Messages(), std::vector<std::string>{std::string(dovrek::msg::kQtcEqualsQts) +
                                                    "\nCabinet Q (Qtc)"});
    QCOMPARE(view->window()->focusWidget(), view->GetDlgItem(IDC_QTC));
    s.messages.SetSaveAnswer(dovrek::platform::SaveChoice::Discard);
    s.frame()->close();
}

void WorkbenchTest::aChangedDesignIsAskedAboutOnCloseAndExit() {
    Started s(kWorkbench);
    form::CBackView* first = s.view();
    QCOMPARE(first->DesignName(), QStringLiteral("Design 1"));
    QVERIFY(s.frame()->RunCommand(ID_FILE_NEW));
    form::CBackView* second = s.view();
    QCOMPARE(second->DesignName(), QStringLiteral("Design 2"));
    QCOMPARE(s.frame()->Views().size(), 2);
    // Only the first form window greeted with the attract screen.
    QCOMPARE(s.modals.Captions().size(), std::size_t(1));
    Type(second, IDC_VAS, "2");
    CBackFrame* child = CBackFrame::Of(second);
    QVERIFY(child->isWindowModified());
    QCOMPARE(child->windowTitle(), QStringLiteral("Design 2[*]"));
    QTRY_COMPARE(s.frame()->windowTitle(),
                 QStringLiteral("Dovrek Windows Application - [Design 2*]"));
    s.frame()->MdiArea()->tileSubWindows();
    QVERIFY(s.frame()->RunCommand(ID_WINDOW_FORM1));
    QTRY_COMPARE(s.frame()->windowTitle(),
                 QStringLiteral("Dovrek Windows Application - [Design 1]"));
    QVERIFY(s.frame()->RunCommand(ID_WINDOW_FORM1 + 1));

    // Cancel keeps the form, and Exit with it keeps the program.
    QVERIFY(s.frame()->RunCommand(ID_FILE_CLOSE));
    QCOMPARE(s.frame()->Views().size(), 2);
    QCOMPARE(s.Messages(), std::vector<std::string>{"Save changes to Design 2?"});
    QVERIFY(!s.frame()->close());
    QCOMPARE(s.frame()->Views().size(), 2);

    // Save names the file after the design and closes only once it is written.
    s.messages.Clear();
    s.messages.SetSaveAnswer(dovrek::platform::SaveChoice::Save);
    s.answers << s.dir.filePath("mine.dovrek");
    QVERIFY(s.frame()->RunCommand(ID_FILE_CLOSE));
    QTRY_COMPARE(s.frame()->Views().size(), 1);
    QCOMPARE(s.suggested.last(), QStringLiteral("Design 2"));
    QVERIFY(QFileInfo::exists(s.dir.filePath("mine.dovrek")));

    // The unchanged first form goes without a question.
    s.messages.Clear();
    QVERIFY(s.frame()->close());
    QVERIFY(s.Messages().empty());
}

void WorkbenchTest::aRunThatChoseNoUnitsWritesNoProfile() {
    qputenv("DOVREK_WORKBENCH", "1");
    {
        Started s;
        QVERIFY(dovrek::platform::WorkbenchEnabled());
        s.frame()->close();
        s.app.SaveProfileSettings();
        QVERIFY(!QFileInfo::exists(s.ProfilePath()));
    }
    qunsetenv("DOVREK_WORKBENCH");
}

void WorkbenchTest::aKeptMetricChoiceIsShownFromTheFirstGreeting() {
    QStringList labelsBehind;
    Started s(kWorkbench + "Units=1\n", [&](platform::Dialog& attract) {
        for (QWidget* w : QApplication::allWidgets()) {
            if (auto* label = qobject_cast<QLabel*>(w); label && label->isVisibleTo(nullptr)) {
                if (label->text() == QLatin1String("liters") ||
                    label->text() == QLatin1String("cu. ft.")) {
                    labelsBehind.append(label->text());
                }
            }
        }
        attract.EndDialog(res::IDOK);
    });
    QVERIFY(s.started);
    QCOMPARE(s.modals.Pending(), 0u);
    QVERIFY(!labelsBehind.isEmpty());
    QVERIFY(!labelsBehind.contains(QStringLiteral("cu. ft.")));
    QCOMPARE(s.view()->GetDlgItem(IDC_VAS)->accessibleDescription(), QStringLiteral("liters"));
    s.frame()->close();
}

void WorkbenchTest::aRecentFileThatIsGoneIsSaidSoAndDropped() {
    QTemporaryDir dir;
    const QString gone = dir.filePath("gone.dovrek");
    Started s(kWorkbench + "[Recent File List]\nFile1=" + gone.toUtf8() + "\n");
    s.frame()->UpdateActions();
    QVERIFY(s.frame()->Action(ID_FILE_MRU_FILE1)->isVisible());
    QVERIFY(s.frame()->RunCommand(ID_FILE_MRU_FILE1));
    QCOMPARE(s.Messages().size(), 1u);
    QVERIFY(QString::fromStdString(s.Messages()[0]).startsWith("Cannot open the file"));
    QVERIFY(s.app.RecentFiles().Files().isEmpty());
    s.frame()->close();
}

QTEST_MAIN(WorkbenchTest)
#include "workbench_test.moc"
