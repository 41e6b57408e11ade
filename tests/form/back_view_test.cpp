// The design form through the window layer: first display, type switches, Calculate from
// typed texts, the number-of-speakers rule, the box-volume flag, idle counting and the
// suitability dialog.
#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QScrollBar>
#include <QTimer>

#include "engine/messages.h"
#include "form_fixture.h"

using namespace formtest;
using namespace dovrek::res;

namespace {

using Texts = std::vector<std::string>;
using Ids = std::vector<int>;

// Every control that the enclosure type switches, row by row.
const Ids kSealedOff = {1024, 1059, 1025, 1031, 1060, 1026, 1030, 1061, 1027,
                        1008, 1058, 1009, 1006, 1007, 1085, 1086, 1028, 1088,
                        1089, 1087, 1081, 1082, 1083, 1091, 1084};
const Ids kVentedOn = {1090, 1024, 1059, 1025, 1031, 1060, 1026, 1030,
                       1061, 1027, 1008, 1058, 1009, 1006, 1007};
const Ids kBandPassOn = {1024, 1059, 1025, 1030, 1061, 1027, 1008, 1058, 1009, 1085,
                         1086, 1028, 1088, 1089, 1087, 1081, 1082, 1083, 1091, 1084};
const Ids kSwitched = [] {
    Ids all = kSealedOff;
    all.insert(all.end(), {1090, 1004, 1005});
    return all;
}();
const Ids kNeverSwitched = {IDC_VAS,          IDC_FS,        IDC_QES, IDC_QTS,
                            IDC_SPEAKERCOUNT, IDC_BOXVOLUME, IDC_F3,  IDC_CALCULATE};

const Ids kAllFields = {1025, 1022, 1023, 1018, 1007, 1010, 1026, 1027, 1017,
                        1005, 1016, 1019, 1009, 1084, 1087, 1082, 1028};

struct Input {
    int id;
    const char* text;
};
using Inputs = std::vector<Input>;
using Outputs = std::vector<Input>;

const Inputs kDriver = {{IDC_VAS, "2.0"},
                        {IDC_FS, "30"},
                        {IDC_QES, "0.40"},
                        {IDC_QTS, "0.35"},
                        {IDC_SPEAKERCOUNT, "1"}};

int TypeCommand(EnclosureType type) {
    switch (type) {
        case EnclosureType::Sealed:
            return ID_ENCLOSURE_SEALED;
        case EnclosureType::Vented:
            return ID_ENCLOSURE_VENTED;
        case EnclosureType::BandPass:
            break;
    }
    return ID_ENCLOSURE_REFLEX;
}

}  // namespace

Q_DECLARE_METATYPE(EnclosureType)
Q_DECLARE_METATYPE(Inputs)
Q_DECLARE_METATYPE(Texts)

class BackViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Fixture> f;

    void TypeAll(const Inputs& inputs) {
        for (const Input& in : inputs) {
            f->Type(in.id, QString::fromLatin1(in.text));
        }
    }

    void Design(EnclosureType type, const Inputs& extra) {
        f->Command(TypeCommand(type));
        TypeAll(kDriver);
        TypeAll(extra);
    }

private slots:
    void initTestCase() {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        QLocale::setDefault(QLocale::c());
    }

    void init() {
        f = std::make_unique<Fixture>();
        f->FirstDisplay();
    }

    void cleanup() {
        const int unexpected = f->modal->Unexpected();
        const int unfinished = f->modal->Unfinished();
        const std::size_t pending = f->modal->Pending();
        f.reset();
        QCOMPARE(unexpected, 0);
        QCOMPARE(unfinished, 0);
        QCOMPARE(pending, std::size_t(0));
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // --- first display -------------------------------------------------------------------

    void theFirstDisplayShowsTheAttractScreenWhileCounting() {
        f->view.reset();
        QWidget frame;
        CBackView view;
        QVERIFY(view.Create(nullptr));
        view.SetParentFrame(&frame);
        view.show();
        SetMainWindow(&view);
        bool countingWhileUp = false;
        f->modal->Expect([&](Dialog& d) {
            QVERIFY(IsAttractScreen(d));
            countingWhileUp = view.Idle().IsCounting();
            // Up after the frame is maximized, before the sealed layout and the EBP.
            QVERIFY(frame.isMaximized());
            QVERIFY(view.GetDlgItem(IDC_VENTDIAM)->isEnabled());
            QVERIFY(view.GetDlgItem(IDC_ACOUSTIC_COUPLED)->isEnabled());
            QVERIFY(!view.LastSuitability());
            // Left up for ten minutes: a second screen comes over the first.
            f->ExpectAttractScreen();
            f->clock->Advance(10 * kMinute);
            d.EndDialog(IDCANCEL);
        });
        view.InitialUpdate();
        QVERIFY(countingWhileUp);
        QCOMPARE(f->screens, 2);
        QVERIFY(view.Idle().IsCounting());
        QCOMPARE(view.Idle().Count(), std::int16_t(0));
    }

    void theFirstDisplayLeavesTheSealedLayoutEmpty() {
        QCOMPARE(f->screens, 1);
        QCOMPARE(f->view->GetEnclosureType(), EnclosureType::Sealed);
        QVERIFY(!f->view->BoxVolumeEdited());
        for (const int id : kSealedOff) {
            QVERIFY2(!f->Enabled(id), qPrintable(QString::number(id)));
        }
        for (const int id : {1004, 1005, 1090}) {
            QVERIFY2(f->Enabled(id), qPrintable(QString::number(id)));
        }
        for (const int id : {IDC_ACOUSTIC_COUPLED, IDC_ISOBARIC, IDC_ACOUSTIC_ISOBARIC}) {
            QVERIFY(!f->Enabled(id));
            QVERIFY(!f->view->IsChecked(id));
        }
        for (const int id : kAllFields) {
            QCOMPARE(f->Text(id), std::string());
        }
        QVERIFY(!f->view->LastSuitability());
    }

    void onlyTheFourComputedResultsAreReadOnly() {
        for (const int id : kAllFields) {
            const bool readOnly =
                id == IDC_F3 || id == IDC_BOXFREQ || id == IDC_RIPPLE || id == IDC_VENTLENGTH;
            QCOMPARE(f->Edit(id)->isReadOnly(), readOnly);
        }
    }

    void colouredGreyBehindEverythingButTheEdits() {
        const std::optional<QColor> grey = QColor(128, 128, 128);
        QCOMPARE(f->view->OnCtlColor(CtlColor::Dialog), grey);
        QCOMPARE(f->view->OnCtlColor(CtlColor::Static), grey);
        QCOMPARE(f->view->OnCtlColor(CtlColor::Button), grey);
        QVERIFY(!f->view->OnCtlColor(CtlColor::Edit));
    }

    void theFormScrollsWhenItsWindowIsSmaller() {
        f->view->resize(f->view->widget()->width() / 2, f->view->widget()->height() / 2);
        QCoreApplication::processEvents();
        QVERIFY(f->view->horizontalScrollBar()->maximum() > 0);
        QVERIFY(f->view->verticalScrollBar()->maximum() > 0);
    }

    // --- type switches -------------------------------------------------------------------

    void theTypeDecidesTheEnabledRows_data() {
        QTest::addColumn<EnclosureType>("from");
        QTest::addColumn<EnclosureType>("to");
        QTest::newRow("sealed to vented") << EnclosureType::Sealed << EnclosureType::Vented;
        QTest::newRow("sealed to band-pass") << EnclosureType::Sealed << EnclosureType::BandPass;
        QTest::newRow("vented to sealed") << EnclosureType::Vented << EnclosureType::Sealed;
        QTest::newRow("band-pass to vented") << EnclosureType::BandPass << EnclosureType::Vented;
        QTest::newRow("band-pass to sealed") << EnclosureType::BandPass << EnclosureType::Sealed;
    }
    void theTypeDecidesTheEnabledRows() {
        QFETCH(EnclosureType, from);
        QFETCH(EnclosureType, to);
        f->Command(TypeCommand(from));
        f->Command(TypeCommand(to));
        QCOMPARE(f->view->GetEnclosureType(), to);
        const Ids on = to == EnclosureType::Sealed   ? Ids{1090, 1004, 1005}
                       : to == EnclosureType::Vented ? kVentedOn
                                                     : kBandPassOn;
        for (const int id : kSwitched) {
            const bool expected = std::find(on.begin(), on.end(), id) != on.end();
            QVERIFY2(f->Enabled(id) == expected, qPrintable(QString::number(id)));
        }
        for (const int id : kNeverSwitched) {
            QVERIFY(f->Enabled(id));
        }
    }

    void aSwitchEmptiesTheResultsInTheRecordOnly() {
        Design(EnclosureType::Vented, {{IDC_VENTDIAM, "3"}, {IDC_VENTCOUNT, "1"}});
        f->Command(ID_ENCLOSURE_VENTED);  // already Vented: nothing happens
        f->PressEnterIn(IDC_VAS);
        QCOMPARE(f->Text(IDC_BOXFREQ), std::string("32.02"));
        const DesignForm before = f->view->Record();

        f->Command(ID_ENCLOSURE_VENTED);
        QCOMPARE(f->view->Record(), before);

        f->Command(ID_ENCLOSURE_SEALED);
        const DesignForm& r = f->view->Record();
        for (const std::string* text :
             {&r.m_strBoxVolume, &r.m_strF3, &r.m_strBoxFrequency, &r.m_strRipple,
              &r.m_strVentLength, &r.m_strFrontBoxVolume, &r.m_strGain}) {
            QCOMPARE(*text, std::string());
        }
        QCOMPARE(r.m_strVas, std::string("2.0"));
        // The fields keep showing the vented results, greyed where now unused.
        QCOMPARE(f->Text(IDC_BOXVOLUME), std::string("1.62"));
        QCOMPARE(f->Text(IDC_BOXFREQ), std::string("32.02"));
        QVERIFY(!f->Enabled(IDC_BOXFREQ));
    }

    // --- Calculate -----------------------------------------------------------------------

    void calculateShowsTheWorkedExamples_data() {
        QTest::addColumn<EnclosureType>("type");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<Inputs>("results");
        QTest::addColumn<bool>("byButton");
        QTest::newRow("sealed") << EnclosureType::Sealed << Inputs{{IDC_QTC, "0.707"}}
                                << Inputs{{IDC_BOXVOLUME, "0.65"}, {IDC_F3, "60.61"}} << false;
        QTest::newRow("vented") << EnclosureType::Vented
                                << Inputs{{IDC_VENTDIAM, "3"}, {IDC_VENTCOUNT, "1"}}
                                << Inputs{{IDC_BOXVOLUME, "1.62"},
                                          {IDC_F3, "33.92"},
                                          {IDC_BOXFREQ, "32.02"},
                                          {IDC_VENTLENGTH, "9.27"},
                                          {IDC_RIPPLE, "-0.59"}}
                                << true;
        QTest::newRow("band-pass S 0.7")
            << EnclosureType::BandPass
            << Inputs{{IDC_VENTDIAM, "3"}, {IDC_SVALUE, "0.7"}, {IDC_F3L, "40"}}
            << Inputs{{IDC_F3, "101.77"},     {IDC_BOXVOLUME, "0.57"},  {IDC_FRONTBOXVOL, "0.48"},
                      {IDC_BOXFREQ, "63.80"}, {IDC_VENTLENGTH, "7.55"}, {IDC_GAIN, "0.72"}}
            << false;
    }
    void calculateShowsTheWorkedExamples() {
        QFETCH(EnclosureType, type);
        QFETCH(Inputs, inputs);
        QFETCH(Inputs, results);
        QFETCH(bool, byButton);
        Design(type, inputs);
        if (byButton) {
            QTest::mouseClick(f->view->GetDlgItem(IDC_CALCULATE), Qt::LeftButton);
        } else {
            f->PressEnterIn(inputs.back().id);
        }
        QCOMPARE(f->messages->Texts(), Texts{});
        for (const Input& out : results) {
            QCOMPARE(f->Text(out.id), std::string(out.text));
        }
        if (type != EnclosureType::BandPass) {
            QVERIFY(f->view->LastSuitability());
            QCOMPARE(FormatResult(f->view->LastSuitability()->ebp), std::string("75.00"));
        }
    }

    // Every field that can take the focus, read-only results and Front Box Vol. and Gain
    // included: Enter goes to the default button.
    void enterInAnyFieldCalculates_data() {
        QTest::addColumn<EnclosureType>("type");
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("shown");
        QTest::newRow("sealed") << EnclosureType::Sealed << Inputs{{IDC_QTC, "0.707"}} << IDC_F3
                                << "60.61";
        QTest::newRow("vented") << EnclosureType::Vented
                                << Inputs{{IDC_VENTDIAM, "3"}, {IDC_VENTCOUNT, "1"}} << IDC_RIPPLE
                                << "-0.59";
        QTest::newRow("band-pass")
            << EnclosureType::BandPass
            << Inputs{{IDC_VENTDIAM, "3"}, {IDC_SVALUE, "0.7"}, {IDC_F3L, "40"}} << IDC_GAIN
            << "0.72";
    }
    void enterInAnyFieldCalculates() {
        QFETCH(EnclosureType, type);
        QFETCH(Inputs, inputs);
        QFETCH(int, result);
        QFETCH(QString, shown);
        Design(type, inputs);
        int pressed = 0;
        for (const int id : kAllFields) {
            if (!f->Enabled(id)) {
                continue;
            }
            f->view->SetItemText(result, "");
            f->Edit(id)->setFocus();
            f->PressEnterIn(id);
            QVERIFY2(QString::fromStdString(f->Text(result)) == shown,
                     qPrintable(QString::number(id)));
            ++pressed;
        }
        QVERIFY(pressed >= 8);  // sealed has the fewest fields in use
        QCOMPARE(f->messages->Texts(), Texts{});
    }

    void noticesComeInOrderBeforeTheResults_data() {
        QTest::addColumn<Inputs>("inputs");
        QTest::addColumn<Texts>("notices");
        QTest::addColumn<bool>("focusMoves");
        QTest::newRow("short vent") << Inputs{{IDC_VENTDIAM, "1"}, {IDC_VENTCOUNT, "1"}}
                                    << Texts{std::string(msg::kLargerVentDiameter)} << true;
        QTest::newRow("boomy") << Inputs{{IDC_VENTDIAM, "3"},
                                         {IDC_VENTCOUNT, "1"},
                                         {IDC_BOXVOLUME, "0.3"}}
                               << Texts{std::string(msg::kTooBoomy)} << false;
        QTest::newRow("short vent, then boomy")
            << Inputs{{IDC_VENTDIAM, "0.5"}, {IDC_VENTCOUNT, "1"}, {IDC_BOXVOLUME, "0.3"}}
            << Texts{std::string(msg::kLargerVentDiameter), std::string(msg::kTooBoomy)} << true;
    }
    void noticesComeInOrderBeforeTheResults() {
        QFETCH(Inputs, inputs);
        QFETCH(Texts, notices);
        QFETCH(bool, focusMoves);
        Design(EnclosureType::Vented, inputs);
        f->view->SetItemText(IDC_VENTLENGTH, "old");
        Texts shownWhileUp;
        f->messages->OnMessage([&](const MessageRecorder::Message&) {
            shownWhileUp.push_back(f->Text(IDC_VENTLENGTH));
        });
        QTest::mouseClick(f->view->GetDlgItem(IDC_CALCULATE), Qt::LeftButton);
        QCOMPARE(f->messages->Texts(), notices);
        QCOMPARE(shownWhileUp, Texts(notices.size(), "old"));
        QVERIFY(f->Text(IDC_VENTLENGTH) != "old");
        QCOMPARE(f->view->window()->focusWidget() == f->Edit(IDC_VENTDIAM), focusMoves);
    }

    void aRejectionLeavesTheFieldsAsTheyWere() {
        Design(EnclosureType::Sealed, {{IDC_QTC, "0.707"}});
        f->PressEnterIn(IDC_VAS);
        f->Type(IDC_VAS, "1,5");
        f->PressEnterIn(IDC_VAS);
        QCOMPARE(f->messages->Texts(), Texts{std::string(msg::kVasInvalid)});
        QCOMPARE(f->Text(IDC_F3), std::string("60.61"));
        QCOMPARE(f->Text(IDC_VAS), std::string("1,5"));
    }

    // --- the box-volume flag -------------------------------------------------------------

    void aTypedBoxVolumeIsUsedOnce() {
        Design(EnclosureType::Vented, {{IDC_VENTDIAM, "3"}, {IDC_VENTCOUNT, "1"}});
        f->PressEnterIn(IDC_VAS);
        QCOMPARE(f->Text(IDC_BOXVOLUME), std::string("1.62"));
        QVERIFY(!f->view->BoxVolumeEdited());  // a written volume does not count as typed

        f->Type(IDC_BOXVOLUME, "10");
        QVERIFY(f->view->BoxVolumeEdited());
        // A type switch there and back keeps the flag, and the next read takes the field's 10.
        f->Command(ID_ENCLOSURE_SEALED);
        f->Command(ID_ENCLOSURE_VENTED);
        QVERIFY(f->view->BoxVolumeEdited());
        f->PressEnterIn(IDC_BOXVOLUME);
        QCOMPARE(f->Text(IDC_F3), std::string("14.78"));
        QCOMPARE(f->Text(IDC_BOXVOLUME), std::string("10"));
        QCOMPARE(f->messages->Texts(), Texts{std::string(msg::kExcessiveCancellation)});
        QVERIFY(!f->view->BoxVolumeEdited());

        // The next Calculate works the volume out from the driver again.
        f->PressEnterIn(IDC_VAS);
        QCOMPARE(f->Text(IDC_BOXVOLUME), std::string("1.62"));
        QCOMPARE(f->Text(IDC_F3), std::string("33.92"));
    }

    void everyCalculateClearsTheFlag() {
        // Sealed ignores the typed volume, and an incomplete design still clears the flag.
        f->Type(IDC_BOXVOLUME, "5");
        QVERIFY(f->view->BoxVolumeEdited());
        f->PressEnterIn(IDC_BOXVOLUME);
        QVERIFY(f->messages->Texts().empty());
        QVERIFY(!f->view->BoxVolumeEdited());
    }

    // --- number of speakers --------------------------------------------------------------

    void theCountRuleRunsOnEveryKeystroke_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("checked");      // -1 for none
        QTest::addColumn<QString>("enabled");  // of the three buttons, as "yny"
        QTest::addColumn<int>("messages");
        QTest::newRow("1") << "1"
                           << "1" << -1 << "nnn" << 0;
        QTest::newRow("12 after 1") << "12"
                                    << "12" << 0 << "ynn" << 0;
        QTest::newRow("2") << "2"
                           << "2" << 0 << "yyn" << 0;
        QTest::newRow("8") << "8"
                           << "8" << 0 << "yny" << 0;
        QTest::newRow("0 empties the field") << "0"
                                             << "" << -1 << "nnn" << 0;
        // The 1 lands in the field that the 0 emptied.
        QTest::newRow("01: 0, then 1") << "01"
                                       << "1" << -1 << "nnn" << 0;
        QTest::newRow("2.0: two rejections") << "2.0"
                                             << "2.0" << 0 << "yyn" << 2;
    }
    void theCountRuleRunsOnEveryKeystroke() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, checked);
        QFETCH(QString, enabled);
        QFETCH(int, messages);
        f->Type(IDC_SPEAKERCOUNT, typed);
        QCOMPARE(QString::fromStdString(f->Text(IDC_SPEAKERCOUNT)), shown);
        const int buttons[] = {IDC_ACOUSTIC_COUPLED, IDC_ISOBARIC, IDC_ACOUSTIC_ISOBARIC};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(f->view->IsChecked(buttons[i]), i == checked);
            QCOMPARE(f->Enabled(buttons[i]), enabled[i] == QLatin1Char('y'));
        }
        QCOMPARE(int(f->messages->Texts().size()), messages);
        for (const std::string& text : f->messages->Texts()) {
            QCOMPARE(text, std::string(msg::kSpeakerCountInvalid));
        }
    }

    void theCouplingButtonsFollowTheCountAndTheUser() {
        f->Type(IDC_SPEAKERCOUNT, "2");
        QTest::mouseClick(f->view->GetDlgItem(IDC_ISOBARIC), Qt::LeftButton);
        QVERIFY(f->view->IsChecked(IDC_ISOBARIC));
        // Clicking a coupling button changes no other control.
        QVERIFY(!f->view->IsChecked(IDC_ACOUSTIC_COUPLED));
        QCOMPARE(f->view->Record().m_nCoupling, DriverCoupling::AcousticCoupled);

        // Count 8 disables Isobaric; the rule reads it as checked and moves the check.
        f->Type(IDC_SPEAKERCOUNT, "8");
        QVERIFY(f->view->IsChecked(IDC_ACOUSTIC_COUPLED));
        QVERIFY(!f->view->IsChecked(IDC_ISOBARIC));
        QVERIFY(!f->Enabled(IDC_ISOBARIC));

        // With count 2 and Isobaric chosen, Isobaric stays.
        f->Type(IDC_SPEAKERCOUNT, "2");
        QTest::mouseClick(f->view->GetDlgItem(IDC_ISOBARIC), Qt::LeftButton);
        f->Type(IDC_SPEAKERCOUNT, "2");
        QVERIFY(f->view->IsChecked(IDC_ISOBARIC));
        QCOMPARE(f->view->Record().m_nCoupling, DriverCoupling::Isobaric);
    }

    // --- a design kept in a file ---------------------------------------------------------

    void theDesignOnScreenIsWhatIsTypedNotTheRecord() {
        Design(EnclosureType::Vented, {{IDC_VENTDIAM, "3"}, {IDC_VENTCOUNT, "1"}});
        f->PressEnterIn(IDC_VAS);
        f->Type(IDC_VAS, "1,5");
        f->Type(IDC_BOXVOLUME, "2");
        const DesignForm recordBefore = f->view->Record();
        const DesignForm shown = f->view->DesignOnScreen();
        QCOMPARE(shown.m_strVas, std::string("1,5"));
        QCOMPARE(shown.m_strBoxVolume, std::string("2"));
        QCOMPARE(shown.m_strVentLength, std::string("9.27"));
        QCOMPARE(shown.m_nEnclosureType, EnclosureType::Vented);
        QVERIFY(shown.m_bBoxVolumeEdited);
        QCOMPARE(shown.m_nCoupling, DriverCoupling::None);
        QVERIFY(f->view->Record() == recordBefore);
    }

    void aShownDesignIsTheSavedRecordUntilCalculate() {
        // Assigned by moves: GCC 12 at -O2 warns falsely on literals assigned into this record.
        DesignForm saved;
        saved.m_nEnclosureType = EnclosureType::BandPass;
        saved.m_nCoupling = DriverCoupling::Isobaric;
        saved.m_bBoxVolumeEdited = true;
        saved.m_strVas = std::string("2.0x");
        saved.m_strFs = std::string("30");
        saved.m_strSpeakerCount = std::string("2");
        saved.m_strBoxVolume = std::string("0.57");
        saved.m_strGain = std::string("0.72");
        saved.m_strQtc = std::string("0.707");  // greyed in a band-pass form, and kept
        f->view->ShowDesign(saved);
        QVERIFY(f->view->Record() == saved);
        QCOMPARE(f->Text(IDC_VAS), std::string("2.0x"));
        QCOMPARE(f->Text(IDC_GAIN), std::string("0.72"));
        QCOMPARE(f->Text(IDC_QTC), std::string("0.707"));
        QVERIFY(!f->Enabled(IDC_QTC));
        QVERIFY(f->Enabled(IDC_GAIN));
        QVERIFY(!f->Enabled(IDC_SUITABILITY));
        QVERIFY(f->view->IsChecked(IDC_ISOBARIC));
        QVERIFY(f->Enabled(IDC_ACOUSTIC_COUPLED) && f->Enabled(IDC_ISOBARIC));
        QVERIFY(!f->Enabled(IDC_ACOUSTIC_ISOBARIC));
        QVERIFY(f->messages->Texts().empty());
        // Showing is no typing: nothing recalculated, the flag as saved.
        QVERIFY(f->view->BoxVolumeEdited());
        f->PressEnterIn(IDC_FS);
        QCOMPARE(f->messages->Texts(), Texts{std::string(msg::kVasInvalid)});
        QCOMPARE(f->Text(IDC_GAIN), std::string("0.72"));
    }

    // --- the keyboard alone -------------------------------------------------------------

    // Tab from Number of Speakers, arrows down the group, Enter: the coupling calculated.
    void aCouplingIsChosenWithTabAndArrows_data() {
        QTest::addColumn<QStringList>("counts");  // typed in turn, the last one stands
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("landsOn");  // after Tab from the count, 0 for none
        QTest::addColumn<int>("coupling");
        QTest::newRow("0 skips the group") << QStringList{"0"} << 0 << 0 << -1;
        QTest::newRow("1 skips the group") << QStringList{"1"} << 0 << 0 << -1;
        QTest::newRow("2 acoustic coupled") << QStringList{"2"} << 0 << IDC_ACOUSTIC_COUPLED << 0;
        QTest::newRow("2 isobaric") << QStringList{"2"} << 1 << IDC_ACOUSTIC_COUPLED << 1;
        QTest::newRow("3 has one button") << QStringList{"3"} << 1 << IDC_ACOUSTIC_COUPLED << 0;
        QTest::newRow("4 skips isobaric") << QStringList{"4"} << 1 << IDC_ACOUSTIC_COUPLED << 2;
        QTest::newRow("8 round to acoustic coupled")
            << QStringList{"8"} << 2 << IDC_ACOUSTIC_COUPLED << 0;
        QTest::newRow("8 then 2 reaches isobaric")
            << QStringList{"8", "2"} << 1 << IDC_ACOUSTIC_COUPLED << 1;
    }
    void aCouplingIsChosenWithTabAndArrows() {
        QFETCH(QStringList, counts);
        QFETCH(int, downs);
        QFETCH(int, landsOn);
        QFETCH(int, coupling);
        TypeAll(kDriver);
        f->Type(IDC_QTC, "0.707");
        for (const QString& count : counts) {
            f->Type(IDC_SPEAKERCOUNT, count);
            if (count != counts.back()) {  // Acoustic/Isobaric, left checked for the next count
                QTest::keyClick(f->Edit(IDC_SPEAKERCOUNT), Qt::Key_Tab);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                QVERIFY(f->view->IsChecked(IDC_ACOUSTIC_ISOBARIC));
            }
        }
        f->Edit(IDC_SPEAKERCOUNT)->setFocus();
        QTest::keyClick(f->Edit(IDC_SPEAKERCOUNT), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 f->view->GetDlgItem(landsOn ? landsOn : IDC_BOXVOLUME));
        for (int i = 0; i < downs; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(int(f->view->Record().m_nCoupling), coupling);
        // Enter calculated; a count of 0 empties the field, which leaves nothing to show.
        QCOMPARE(f->Text(IDC_F3).empty(), counts.back() == "0");
        QVERIFY(f->messages->Texts().empty());
    }

    // The frame's key table makes copying do nothing here, so no menu offers it either.
    void aFieldOffersNoContextMenu() {
        QWidget* offered = nullptr;
        QTimer::singleShot(0, [&] {
            offered = QApplication::activePopupWidget();
            if (offered) {
                offered->close();
            }
        });
        QLineEdit* vas = f->Edit(IDC_VAS);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                vas->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(vas, &event);
        QCoreApplication::processEvents();
        QVERIFY(!offered);
    }

    // --- idle counting -------------------------------------------------------------------

    void handledFieldsRestartTheIdleCount_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("restarts");
        for (const int id :
             {IDC_VAS, IDC_FS, IDC_QES, IDC_QTS, IDC_QTC, IDC_SPEAKERCOUNT, IDC_BOXVOLUME}) {
            QTest::addRow("%d", id) << id << true;
        }
        for (const int id : {IDC_VENTDIAM, IDC_VENTCOUNT, IDC_SVALUE, IDC_F3L}) {
            QTest::addRow("%d band-pass or vented", id) << id << true;
        }
        QTest::newRow("front box volume") << IDC_FRONTBOXVOL << false;
        QTest::newRow("gain") << IDC_GAIN << false;
    }
    void handledFieldsRestartTheIdleCount() {
        QFETCH(int, id);
        QFETCH(bool, restarts);
        f->Command(id == IDC_QTC         ? ID_ENCLOSURE_SEALED
                   : id == IDC_VENTCOUNT ? ID_ENCLOSURE_VENTED
                                         : ID_ENCLOSURE_REFLEX);
        f->clock->Advance(9 * kMinute);
        QCOMPARE(f->view->Idle().Count(), std::int16_t(9));
        QTest::keyClicks(f->Edit(id), "1");
        QCOMPARE(f->view->Idle().Count(), std::int16_t(restarts ? 0 : 9));
        QVERIFY(f->view->Idle().IsCounting());
        if (!restarts) {
            f->ExpectAttractScreen();
        }
        f->clock->Advance(kMinute);
        QCOMPARE(f->screens, restarts ? 1 : 2);
    }

    void commandsAndButtonsRestartTheIdleCount_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("Reflex twice") << int(ID_ENCLOSURE_REFLEX);
        QTest::newRow("Sealed while sealed") << int(ID_ENCLOSURE_SEALED);
        QTest::newRow("Calculate") << int(IDC_CALCULATE);
        QTest::newRow("Suitability") << int(IDC_SUITABILITY);
        QTest::newRow("Dimensions") << int(ID_ENCLOSURE_DIMENSIONS);
        QTest::newRow("Conversion") << int(ID_ENCLOSURE_CONVERSION);
    }
    void commandsAndButtonsRestartTheIdleCount() {
        QFETCH(int, command);
        if (command == ID_ENCLOSURE_DIMENSIONS || command == ID_ENCLOSURE_CONVERSION) {
            for (int i = 0; i < 2; ++i) {
                f->modal->Expect([](Dialog& d) { d.EndDialog(IDCANCEL); });
            }
        }
        f->Command(command);
        f->clock->Advance(9 * kMinute);
        f->Command(command);
        QCOMPARE(f->view->Idle().Count(), std::int16_t(0));
        QVERIFY(f->view->Idle().IsCounting());
    }

    void anInputErrorRestartsTheCountOnceItsBoxCloses() {
        f->clock->Advance(9 * kMinute);
        f->Type(IDC_VAS, "x");
        bool stoppedWhileUp = false;
        f->messages->OnMessage([&](const MessageRecorder::Message&) {
            stoppedWhileUp = !f->view->Idle().IsCounting();
            // The box stays up for ten minutes: no attract screen from this form meanwhile.
            f->clock->Advance(10 * kMinute);
        });
        QTest::mouseClick(f->view->GetDlgItem(IDC_CALCULATE), Qt::LeftButton);
        QVERIFY(stoppedWhileUp);
        QCOMPARE(f->screens, 1);
        QCOMPARE(f->view->Idle().Count(), std::int16_t(0));
        QVERIFY(f->view->Idle().IsCounting());
    }

    void theTenthTickRaisesTheAttractScreen() {
        f->clock->Advance(10 * kMinute - 1);
        QCOMPARE(f->screens, 1);
        f->ExpectAttractScreen();
        f->clock->Advance(1);
        QCOMPARE(f->screens, 2);
        QCOMPARE(f->view->Idle().Count(), std::int16_t(0));
    }

    void formsCountIndependently() {
        f->clock->Advance(5 * kMinute);
        CBackView second;
        QVERIFY(second.Create(nullptr));
        second.show();
        f->ExpectAttractScreen();
        second.InitialUpdate();
        QCOMPARE(f->screens, 2);

        f->ExpectAttractScreen();
        f->clock->Advance(5 * kMinute);
        QCOMPARE(f->screens, 3);
        QCOMPARE(f->view->Idle().Count(), std::int16_t(0));
        QCOMPARE(second.Idle().Count(), std::int16_t(5));

        f->ExpectAttractScreen();
        f->clock->Advance(5 * kMinute);
        QCOMPARE(f->screens, 4);
        QCOMPARE(f->view->Idle().Count(), std::int16_t(5));
        QCOMPARE(second.Idle().Count(), std::int16_t(0));
    }

    // --- utilities -----------------------------------------------------------------------

    void dimensionsGetsTheRecordsVolumeNotTheFields() {
        Design(EnclosureType::Vented, {{IDC_VENTDIAM, "3"}, {IDC_VENTCOUNT, "1"}});
        f->PressEnterIn(IDC_VAS);
        f->Type(IDC_BOXVOLUME, "100");
        std::vector<std::pair<std::string, bool>> seen;
        auto look = [&](Dialog& d) {
            seen.emplace_back(d.GetItemText(IDC_VOLUME), d.IsChecked(IDC_CUBICFEET));
            d.EndDialog(IDCANCEL);
        };
        f->modal->Expect(look);
        f->Command(ID_ENCLOSURE_DIMENSIONS);
        // After a type switch the record's volume is empty, whatever the field shows.
        f->Command(ID_ENCLOSURE_SEALED);
        f->modal->Expect(look);
        f->Command(ID_ENCLOSURE_DIMENSIONS);
        // After the next Calculate, whatever its outcome, the field's text goes.
        f->PressEnterIn(IDC_VAS);
        f->modal->Expect(look);
        f->Command(ID_ENCLOSURE_DIMENSIONS);
        const std::vector<std::pair<std::string, bool>> expected = {
            {"1.62", true}, {"", true}, {"100", true}};
        QCOMPARE(seen, expected);
        QCOMPARE(f->modal->Captions(),
                 (Texts{"", "Calculate Dimensions For Volume", "Calculate Dimensions For Volume",
                        "Calculate Dimensions For Volume"}));
    }

    void theFormStopsCountingWhileAUtilityIsUp_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Dimensions")
            << int(ID_ENCLOSURE_DIMENSIONS) << "Calculate Dimensions For Volume";
        QTest::newRow("Conversion") << int(ID_ENCLOSURE_CONVERSION) << "Convert Units";
    }
    void theFormStopsCountingWhileAUtilityIsUp() {
        QFETCH(int, command);
        QFETCH(QString, caption);
        f->clock->Advance(9 * kMinute);
        f->modal->Expect([&](Dialog& d) {
            QCOMPARE(QString::fromStdString(d.Caption()), caption);
            QVERIFY(!f->view->Idle().IsCounting());
            d.EndDialog(IDCANCEL);
        });
        f->Command(command);
        QCOMPARE(f->view->Idle().Count(), std::int16_t(0));
        QVERIFY(f->view->Idle().IsCounting());
    }

    // --- suitability ---------------------------------------------------------------------

    void suitabilityBeforeAnyResultShowsTheMessage() {
        f->Command(ID_ENCLOSURE_REFLEX);
        TypeAll(kDriver);
        TypeAll({{IDC_VENTDIAM, "3"}, {IDC_SVALUE, "0.7"}, {IDC_F3L, "40"}});
        f->PressEnterIn(IDC_VAS);
        QCOMPARE(f->Text(IDC_GAIN), std::string("0.72"));
        f->Command(ID_ENCLOSURE_SEALED);
        QTest::mouseClick(f->view->GetDlgItem(IDC_SUITABILITY), Qt::LeftButton);
        QCOMPARE(f->messages->Texts(), Texts{std::string(msg::kEbpUnavailable)});
    }

    // The form keeps the last sealed or vented EBP through failed and band-pass designs.
    void suitabilityShowsTheLastSealedOrVentedEbp() {
        TypeAll(kDriver);
        TypeAll({{IDC_QTC, "0.707"}});
        f->PressEnterIn(IDC_VAS);
        f->Type(IDC_FS, "45");
        f->Type(IDC_QES, "0.3");
        f->Type(IDC_QTS, "x");
        f->PressEnterIn(IDC_VAS);
        QCOMPARE(f->messages->Texts(), Texts{std::string(msg::kQtsInvalid)});
        f->Command(ID_ENCLOSURE_REFLEX);
        f->Type(IDC_QTS, "0.35");
        TypeAll({{IDC_VENTDIAM, "3"}, {IDC_SVALUE, "0.7"}, {IDC_F3L, "40"}});
        f->PressEnterIn(IDC_VAS);
        // 40 + 0.7206 x 45 / 0.35: the band-pass design of the 150 EBP driver completed.
        QCOMPARE(f->Text(IDC_F3), std::string("132.65"));
        f->Command(ID_ENCLOSURE_SEALED);
        bool shown = false;
        f->modal->Expect([&](Dialog& d) {
            shown = true;
            QCOMPARE(d.GetItemText(IDC_EBP), std::string("75.00"));
            QVERIFY(d.GetDlgItem(IDC_VERDICT_FLEXIBLE)->isVisible());
            QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
        });
        QTest::mouseClick(f->view->GetDlgItem(IDC_SUITABILITY), Qt::LeftButton);
        QVERIFY(shown);
    }

    void bandPassDisablesSuitability() {
        f->Command(ID_ENCLOSURE_REFLEX);
        QVERIFY(!f->Enabled(IDC_SUITABILITY));
        f->Command(ID_ENCLOSURE_VENTED);
        QVERIFY(f->Enabled(IDC_SUITABILITY));
    }

    void suitabilityShowsOneVerdict_data() {
        QTest::addColumn<QString>("fs");
        QTest::addColumn<QString>("qes");
        QTest::addColumn<QString>("ebp");
        QTest::addColumn<int>("verdict");
        QTest::newRow("75 flexible") << "30"
                                     << "0.40"
                                     << "75.00" << IDC_VERDICT_FLEXIBLE;
        QTest::newRow("50 sealed") << "25"
                                   << "0.5"
                                   << "50.00" << IDC_VERDICT_SEALED;
        QTest::newRow("90 vented") << "36"
                                   << "0.4"
                                   << "90.00" << IDC_VERDICT_VENTED;
    }
    void suitabilityShowsOneVerdict() {
        QFETCH(QString, fs);
        QFETCH(QString, qes);
        QFETCH(QString, ebp);
        QFETCH(int, verdict);
        TypeAll(kDriver);
        TypeAll({{IDC_QTC, "0.707"}});
        f->Type(IDC_FS, fs);
        f->Type(IDC_QES, qes);
        f->PressEnterIn(IDC_VAS);
        f->modal->Expect([&](Dialog& d) {
            QCOMPARE(d.Caption(), std::string("Cabinet Suitability"));
            QCOMPARE(QString::fromStdString(d.GetItemText(IDC_EBP)), ebp);
            QCOMPARE(d.GetDlgItem(IDC_EBP)->accessibleName(), QStringLiteral("EBP"));
            for (const int id : {IDC_VERDICT_SEALED, IDC_VERDICT_VENTED, IDC_VERDICT_FLEXIBLE}) {
                QCOMPARE(d.GetDlgItem(id)->isVisible(), id == verdict);
            }
            QVERIFY(d.GetDlgItem(IDOK)->hasFocus());
            const QPoint owner = f->view->mapToGlobal(f->view->rect().center());
            const QPoint own = d.mapToGlobal(d.rect().center());
            QVERIFY(std::abs(owner.x() - own.x()) <= 2 && std::abs(owner.y() - own.y()) <= 2);
            // Idling here never raises the attract screen: the form has stopped its count.
            f->clock->Advance(20 * kMinute);
            QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
        });
        QTest::mouseClick(f->view->GetDlgItem(IDC_SUITABILITY), Qt::LeftButton);
        QVERIFY(f->messages->Texts().empty());
        QCOMPARE(f->screens, 1);
        QCOMPARE(f->view->Idle().Count(), std::int16_t(0));
        // OK reads the read-only value back unchanged.
        QCOMPARE(QString::fromStdString(FormatResult(f->view->LastSuitability()->ebp)), ebp);
    }
};

QTEST_MAIN(BackViewTest)
#include "back_view_test.moc"
