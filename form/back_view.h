// The design form: driver parameters in, box design out, in one form view on template 102
// inside its child frame. It keeps the design record, answers the Enclosure menu (through the
// frame's actions), its two buttons and the user's typing, counts idle minutes and keeps the
// efficiency-bandwidth product of its last sealed or vented design for the suitability dialog.
#pragma once

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <optional>

#include "designio/driver_library.h"
#include "engine/design.h"
#include "engine/tuning.h"
#include "form/response_curve.h"
#include "form/suitability_dlg.h"
#include "idle/idle_timer.h"
#include "platform/form_view.h"

class QLabel;

namespace dovrek::form {

// A design's volume and length texts re-expressed as switching the Units re-expresses the
// form's fields: rounded as the form rounds; the other texts as they are.
DesignForm Reexpressed(DesignForm form, DesignUnits from, DesignUnits to);

class CBackView : public platform::FormView {
    Q_OBJECT

public:
    CBackView();

    // The first display: shows the attract screen, then the sealed layout.
    void OnInitialUpdate() override;
    // Whether the first display shows the attract screen: always, but in the workbench only
    // for the program's first form. Set before the first display.
    void SetAttractAtFirstDisplay(bool show) { m_attractAtFirstDisplay = show; }

    // The type switch of the Enclosure menu: enabled rows follow the type, and the result
    // texts of the record are emptied (the fields keep showing theirs until the next show).
    void SetEnclosureType(EnclosureType type);

    // The Enclosure menu's commands; each is activity for the idle timer.
    void OnEnclosureType(EnclosureType type);
    void OnDimensions();
    void OnConversion();

    void DoDataExchange(platform::DataExchange& dx) override;
    // Calculate and Suitability....
    bool OnCommand(int id) override;
    void OnEditChange(int id) override;
    void OnClicked(int id) override;
    void OnTimer(int id) override;
    std::optional<QColor> OnCtlColor(platform::CtlColor kind) override;

    // The design as the screen shows it: every field's text as typed and the checked button,
    // with the form's type and box-volume-edited flag. The record itself is left as it is.
    DesignForm DesignOnScreen();
    // A design kept in a file, shown as the form's own data exchange shows a record: its texts,
    // coupling, type with that type's enabled rows, and flag; the coupling buttons enabled as
    // its speaker count allows. Nothing is calculated.
    void ShowDesign(const DesignForm& design);

    // A driver from the library: its Vas (litres, converted when the form shows cubic feet),
    // Fs, Qes and Qts fill their fields, and the form shows its name until one of them is typed
    // over.
    void HoldDriver(const designio::Driver& driver);
    // The record alone, as a saved design brings it back: the fields show the design's texts.
    void SetHeldDriver(std::optional<designio::Driver> driver);
    const std::optional<designio::Driver>& HeldDriver() const { return m_driver; }
    // Runs a dialog opened for this form from elsewhere (the frame's Speaker Database) as
    // the form's own handlers run theirs: its idle count stopped until the dialog is gone.
    void RunForForm(const std::function<void()>& dialog);

    const DesignForm& Record() const { return m_record; }
    EnclosureType GetEnclosureType() const { return m_record.m_nEnclosureType; }
    bool BoxVolumeEdited() const { return m_record.m_bBoxVolumeEdited; }
    const idle::IdleTimer& Idle() const { return m_idle; }
    // Empty until a sealed or vented design completes; kept through later failures and
    // band-pass designs.
    const std::optional<Suitability>& LastSuitability() const { return m_suitability; }

    // The design's name, for captions and for the other windows that show this design: the
    // file's base name, or "Design N" while it has no file. The window that holds the form
    // sets it; designNameChanged follows every change.
    const QString& DesignName() const { return m_designName; }
    void SetDesignName(const QString& name);

    // Whether the design has changed since it was made, opened or saved: the user's typing,
    // a coupling click or a type switch. modifiedChanged follows every change.
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified);

    // The units the form shows its volumes and lengths in: cubic feet and inches (the
    // form's own, always so outside the workbench) or litres and centimetres. Switching
    // converts the shown texts and relabels the units; unitsChanged follows every change.
    // DesignOnScreen and ShowDesign always speak the form's own units.
    DesignUnits ShownUnits() const { return m_units; }
    void SetShownUnits(DesignUnits units);

    // Whether forms first displayed from now on show the response curve in the area the
    // template reserves for it; off unless the profile turns it on.
    static void SetResponseCurveEnabled(bool enabled);
    static bool ResponseCurveEnabled();
    // The curve, when this form shows one.
    CResponseCurve* ResponseCurve() const { return m_curve; }

    // The design of the last completed Calculate, as it was then: later typing, a rejected
    // or incomplete Calculate leave it; a type change or a shown file clears it.
    struct CompletedDesign {
        DesignForm form;  // in the form's own units, as the engine read it
        CalcOutcome outcome;
        DesignForm shown;  // the texts as the fields showed them then, in `units`
        DesignUnits units = DesignUnits::Form;
    };
    const std::optional<CompletedDesign>& LastCompleted() const { return m_lastCompleted; }

signals:
    // After every Calculate, once its messages are answered and its results shown.
    void Calculated(const dovrek::CalcOutcome& outcome);
    // The type changed or a file was shown: the last completed design is gone.
    void DesignCleared();
    void designNameChanged(const QString& name);
    void modifiedChanged(bool modified);
    void unitsChanged(dovrek::DesignUnits units);

private:
    void OnCalculate();
    void ShowNotices(const CalcOutcome& outcome);
    void OnSpeakerCountChange();
    void OnSuitability();
    void ApplyTypeColumn(EnclosureType type);
    // Each coupling button enabled when the coupling it stands for is open to choice.
    void EnableCouplingButtons(CouplingSet couplings);
    void ShowResponseArea();
    void UpdateResponseCurve(const DesignForm& record, const CalcOutcome& outcome);

    // The workbench's form: fields with clipboard and paste rule, read-only results grey and
    // out of the Tab order, the tuning field editable while vented, band-pass rows named for
    // their chamber, units converted and relabelled, and messages that lead to their field.
    void SetUpWorkbench();
    void ApplyWorkbenchType(EnclosureType type);
    void RelabelUnits();
    void OnCalculateWorkbench();
    // The message for a calculation that stopped, with the field it is about on a line of
    // its own; the focus goes to that field.
    void ReportStopped(const CalcOutcome& outcome);
    int MissingField() const;
    QString FieldName(int id) const;
    void ShowHeldDriver();

    // The record: the seventeen texts, the coupling, the type and the box-volume flag.
    DesignForm m_record;
    // Mid grey behind the labels, units, buttons and the form itself.
    QColor m_crBackground{128, 128, 128};
    idle::IdleTimer m_idle{*this};
    std::optional<Suitability> m_suitability;
    QPointer<CResponseCurve> m_curve;
    std::optional<CompletedDesign> m_lastCompleted;
    QString m_designName;
    bool m_modified = false;
    DesignUnits m_units = DesignUnits::Form;
    // The workbench: the Box Frequency field holds the user's chosen tuning.
    bool m_bTuningChosen = false;
    bool m_attractAtFirstDisplay = true;
    // Per unit field, the text before the last switch and the text it became: a field left
    // as converted goes back to its own text, so switching back and forth loses no digits.
    struct UnitOrigin {
        QString before;
        QString shown;
    };
    std::map<int, UnitOrigin> m_unitOrigins;
    QList<QPointer<QLabel>> m_volumeUnits;
    QList<QPointer<QLabel>> m_lengthUnits;
    QPointer<QLabel> m_boxVolumeLabel;
    QPointer<QLabel> m_f3Label;
    std::optional<designio::Driver> m_driver;
    QPointer<QLabel> m_driverLabel;
};

}  // namespace dovrek::form
