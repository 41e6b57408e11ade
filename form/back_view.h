// The design form: driver parameters in, box design out, in one form view on template 102
// inside its child frame. It keeps the design record, answers the Enclosure menu (through the
// frame's actions), its two buttons and the user's typing, counts idle minutes and keeps the
// efficiency-bandwidth product of its last sealed or vented design for the suitability dialog.
#pragma once

#include <QColor>
#include <QPointer>
#include <optional>

#include "engine/design.h"
#include "form/response_curve.h"
#include "form/suitability_dlg.h"
#include "idle/idle_timer.h"
#include "platform/form_view.h"

namespace dovrek::form {

class CBackView : public platform::FormView {
    Q_OBJECT

public:
    CBackView();

    // The first display: shows the attract screen, then the sealed layout.
    void OnInitialUpdate() override;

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

    const DesignForm& Record() const { return m_record; }
    EnclosureType GetEnclosureType() const { return m_record.m_nEnclosureType; }
    bool BoxVolumeEdited() const { return m_record.m_bBoxVolumeEdited; }
    const idle::IdleTimer& Idle() const { return m_idle; }
    // Empty until a sealed or vented design completes; kept through later failures and
    // band-pass designs.
    const std::optional<Suitability>& LastSuitability() const { return m_suitability; }

    // Whether forms first displayed from now on show the response curve in the area the
    // template reserves for it; off unless the profile turns it on.
    static void SetResponseCurveEnabled(bool enabled);
    static bool ResponseCurveEnabled();
    // The curve, when this form shows one.
    CResponseCurve* ResponseCurve() const { return m_curve; }

    // The design of the last completed Calculate, as it was then: later typing, a rejected
    // or incomplete Calculate leave it; a type change or a shown file clears it.
    struct CompletedDesign {
        DesignForm form;
        CalcOutcome outcome;
    };
    const std::optional<CompletedDesign>& LastCompleted() const { return m_lastCompleted; }

signals:
    // After every Calculate, once its messages are answered and its results shown.
    void Calculated(const dovrek::CalcOutcome& outcome);
    // The type changed or a file was shown: the last completed design is gone.
    void DesignCleared();

private:
    void OnCalculate();
    void OnSpeakerCountChange();
    void OnSuitability();
    void ApplyTypeColumn(EnclosureType type);
    // Each coupling button enabled when the coupling it stands for is open to choice.
    void EnableCouplingButtons(CouplingSet couplings);
    void ShowResponseArea();
    void UpdateResponseCurve(const CalcOutcome& outcome);

    // The record: the seventeen texts, the coupling, the type and the box-volume flag.
    DesignForm m_record;
    // Mid grey behind the labels, units, buttons and the form itself.
    QColor m_crBackground{128, 128, 128};
    idle::IdleTimer m_idle{*this};
    std::optional<Suitability> m_suitability;
    QPointer<CResponseCurve> m_curve;
    std::optional<CompletedDesign> m_lastCompleted;
};

}  // namespace dovrek::form
