#include "form/back_view.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <span>
#include <variant>

#include "engine/messages.h"
#include "engine/response.h"
#include "form/field_paste.h"
#include "idle/idle_screen.h"
#include "platform/message_box.h"
#include "platform/workbench.h"
#include "resources/ids.h"
#include "utilities/convert_dlg.h"
#include "utilities/dimensions_dlg.h"

namespace dovrek::form {

namespace {

using namespace dovrek::res;

// Which controls each enclosure type uses; the driver rows, the count, the box volume and
// F3 rows, Calculate and the coupling buttons never change with the type.
struct TypeRow {
    std::array<int, 3> ids;  // 0 where a row has fewer controls
    bool sealed, vented, bandPass;
};

constexpr TypeRow kTypeRows[] = {
    {{IDC_SUITABILITY, 0, 0}, true, true, false},
    {{IDC_QTC_LABEL, IDC_QTC, 0}, true, false, false},
    {{IDC_BOXFREQ_LABEL, IDC_BOXFREQ_UNIT, IDC_BOXFREQ}, false, true, true},
    {{IDC_RIPPLE_LABEL, IDC_RIPPLE_UNIT, IDC_RIPPLE}, false, true, false},
    {{IDC_VENTLENGTH_LABEL, IDC_VENTLENGTH_UNIT, IDC_VENTLENGTH}, false, true, true},
    {{IDC_VENTDIAM_LABEL, IDC_VENTDIAM_UNIT, IDC_VENTDIAM}, false, true, true},
    {{IDC_VENTCOUNT_LABEL, IDC_VENTCOUNT, 0}, false, true, false},
    {{IDC_FRONTBOXVOL_LABEL, IDC_FRONTBOXVOL_UNIT, IDC_FRONTBOXVOL}, false, false, true},
    {{IDC_GAIN_LABEL, IDC_GAIN_UNIT, IDC_GAIN}, false, false, true},
    {{IDC_SVALUE_LABEL, IDC_SVALUE, 0}, false, false, true},
    {{IDC_F3L_LABEL, IDC_F3L_UNIT, IDC_F3L}, false, false, true},
};

bool UsedBy(const TypeRow& row, EnclosureType type) {
    switch (type) {
        case EnclosureType::Sealed:
            return row.sealed;
        case EnclosureType::Vented:
            return row.vented;
        case EnclosureType::BandPass:
            return row.bandPass;
    }
    return false;
}

// The coupling group's buttons by position, which is the coupling each one stands for.
constexpr int kCouplingButtons[] = {IDC_ACOUSTIC_COUPLED, IDC_ISOBARIC, IDC_ACOUSTIC_ISOBARIC};

DriverCoupling CouplingOfButton(std::size_t position) {
    return static_cast<DriverCoupling>(position);
}

// Fields whose typing counts as activity and nothing more.
constexpr int kPlainInputs[] = {IDC_VAS,      IDC_FS,        IDC_QES,    IDC_QTS, IDC_QTC,
                                IDC_VENTDIAM, IDC_VENTCOUNT, IDC_SVALUE, IDC_F3L};

bool g_responseCurveEnabled = false;

// The workbench's rules for the fields a user types into: the paste rule and the message
// that names each field's refused text.
struct FieldRule {
    int id;
    NumberKind kind;
    FieldMeasure measure;
    std::string_view message;
};

constexpr FieldRule kFieldRules[] = {
    {IDC_VAS, NumberKind::Decimal, FieldMeasure::Volume, msg::kVasInvalid},
    {IDC_FS, NumberKind::Decimal, FieldMeasure::Frequency, msg::kFsInvalid},
    {IDC_QES, NumberKind::Decimal, FieldMeasure::None, msg::kQesInvalid},
    {IDC_QTS, NumberKind::Decimal, FieldMeasure::None, msg::kQtsInvalid},
    {IDC_QTC, NumberKind::Decimal, FieldMeasure::None, msg::kQtcInvalid},
    {IDC_VENTDIAM, NumberKind::Decimal, FieldMeasure::Length, msg::kVentDiameterInvalid},
    {IDC_VENTCOUNT, NumberKind::Whole, FieldMeasure::None, msg::kVentCountInvalid},
    {IDC_SVALUE, NumberKind::Decimal, FieldMeasure::None, msg::kSValueInvalid},
    {IDC_F3L, NumberKind::Decimal, FieldMeasure::Frequency, msg::kF3LInvalid},
    {IDC_SPEAKERCOUNT, NumberKind::Whole, FieldMeasure::None, msg::kSpeakerCountInvalid},
    {IDC_BOXVOLUME, NumberKind::Decimal, FieldMeasure::Volume, msg::kBoxVolumeInvalid},
    {IDC_BOXFREQ, NumberKind::Decimal, FieldMeasure::Frequency, kBoxFrequencyInvalid},
};

// Messages besides a field's "not a valid number" that are about one field.
struct MessageField {
    std::string_view message;
    int id;
};
constexpr MessageField kMessageFields[] = {
    {msg::kQtcEqualsQts, IDC_QTC},
    {msg::kBoxVolumeZero, IDC_BOXVOLUME},
    {msg::kSValueNotInTable, IDC_SVALUE},
    {kBoxFrequencyZero, IDC_BOXFREQ},
};

// Results that only the engine writes; the workbench shows them read-only and grey.
constexpr int kResultFields[] = {IDC_BOXVOLUME,  IDC_F3,          IDC_BOXFREQ, IDC_RIPPLE,
                                 IDC_VENTLENGTH, IDC_FRONTBOXVOL, IDC_GAIN};

// The fields each type needs, in the order the engine looks at them.
constexpr int kCommonNeeds[] = {IDC_VAS, IDC_FS, IDC_QES, IDC_QTS, IDC_SPEAKERCOUNT};
constexpr int kSealedNeeds[] = {IDC_QTC};
constexpr int kVentedNeeds[] = {IDC_VENTDIAM, IDC_VENTCOUNT};
constexpr int kBandPassNeeds[] = {IDC_VENTDIAM, IDC_SVALUE, IDC_F3L};

std::span<const int> NeedsOf(EnclosureType type) {
    switch (type) {
        case EnclosureType::Sealed:
            return kSealedNeeds;
        case EnclosureType::Vented:
            return kVentedNeeds;
        case EnclosureType::BandPass:
            return kBandPassNeeds;
    }
    return {};
}

constexpr std::string_view kMissingField = "This field needs a value other than 0:";

// The shown texts whose unit follows the Units choice.
struct UnitText {
    int id;
    std::string DesignForm::*text;
    Quantity quantity;
};
constexpr UnitText kUnitTexts[] = {
    {IDC_VAS, &DesignForm::m_strVas, Quantity::Volume},
    {IDC_VENTDIAM, &DesignForm::m_strVentDiameter, Quantity::Length},
    {IDC_BOXVOLUME, &DesignForm::m_strBoxVolume, Quantity::Volume},
    {IDC_VENTLENGTH, &DesignForm::m_strVentLength, Quantity::Length},
    {IDC_FRONTBOXVOL, &DesignForm::m_strFrontBoxVolume, Quantity::Volume},
};

// The curve's axes as template 102's hidden labels mark them: the middles of "1" and "1000"
// and of "6" and "-30", in dialog units; the widget reaches a little beyond, for the pen.
constexpr int kCurveLeft = 153, kCurveTop = 126, kCurveWidth = 124, kCurveHeight = 102;
constexpr int kCurveMargin = 2;

// From 1 Hz to 1000 Hz, both ends included so the curve spans the axis; 24 points per
// octave are smooth at the form's size.
AnalysisSettings CurveSettings() {
    AnalysisSettings settings;
    for (int k = 0; std::exp2(k / 24.0) < 1000; ++k) {
        settings.frequencies.push_back(std::exp2(k / 24.0));
    }
    settings.frequencies.push_back(1000);
    return settings;
}

template <std::size_t N>
bool Contains(const int (&ids)[N], int id) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

}  // namespace

DesignForm Reexpressed(DesignForm form, DesignUnits from, DesignUnits to) {
    for (const UnitText& t : kUnitTexts) {
        form.*t.text = ReexpressText(form.*t.text, t.quantity, from, to);
    }
    return form;
}

CBackView::CBackView() : platform::FormView(IDD_BACKVIEW) {}

std::optional<QColor> CBackView::OnCtlColor(platform::CtlColor kind) {
    if (kind == platform::CtlColor::Edit) {
        return std::nullopt;
    }
    return m_crBackground;
}

void CBackView::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(IDC_BOXFREQ, m_record.m_strBoxFrequency);
    dx.Text(IDC_BOXVOLUME, m_record.m_strBoxVolume);
    dx.Text(IDC_F3, m_record.m_strF3);
    dx.Text(IDC_FS, m_record.m_strFs);
    dx.Text(IDC_VENTCOUNT, m_record.m_strVentCount);
    dx.Text(IDC_SPEAKERCOUNT, m_record.m_strSpeakerCount);
    dx.Text(IDC_RIPPLE, m_record.m_strRipple);
    dx.Text(IDC_VENTLENGTH, m_record.m_strVentLength);
    dx.Text(IDC_QES, m_record.m_strQes);
    dx.Text(IDC_QTC, m_record.m_strQtc);
    dx.Text(IDC_QTS, m_record.m_strQts);
    dx.Text(IDC_VAS, m_record.m_strVas);
    dx.Text(IDC_VENTDIAM, m_record.m_strVentDiameter);
    dx.Text(IDC_F3L, m_record.m_strF3L);
    dx.Text(IDC_GAIN, m_record.m_strGain);
    dx.Text(IDC_SVALUE, m_record.m_strSValue);
    dx.Text(IDC_FRONTBOXVOL, m_record.m_strFrontBoxVolume);
    // The layer's radio exchange covers disabled buttons and leaves their enabled state.
    dx.Radio(IDC_ACOUSTIC_COUPLED, m_record.m_nCoupling);
}

void CBackView::OnInitialUpdate() {
    platform::FormView::OnInitialUpdate();
    // The frame's key table leaves copying dead in these fields; no menu offers it instead.
    for (QLineEdit* edit : Surface()->findChildren<QLineEdit*>()) {
        edit->setContextMenuPolicy(Qt::PreventContextMenu);
    }
    if (QWidget* frame = GetParentFrame()) {
        frame->showMaximized();
    }
    m_idle.Rearm();
    if (m_attractAtFirstDisplay && !platform::WorkbenchEnabled()) {
        idle::CIdleScreenDlg screen;
        screen.DoModal();
    }
    m_record.m_nEnclosureType = EnclosureType::Sealed;
    m_record.m_bBoxVolumeEdited = false;
    // The Qtc row and Suitability stay as the template has them.
    for (const TypeRow& row : kTypeRows) {
        if (UsedBy(row, EnclosureType::Sealed)) {
            continue;
        }
        for (const int id : row.ids) {
            if (id != 0) {
                EnableWindow(id, false);
            }
        }
    }
    UpdateData(false);
    for (const int id : kCouplingButtons) {
        EnableWindow(id, false);
    }
    m_suitability.reset();
    if (g_responseCurveEnabled) {
        ShowResponseArea();
    }
    if (platform::WorkbenchEnabled()) {
        SetUpWorkbench();
        // The greeting comes over a form already in its units, not the template's.
        if (m_attractAtFirstDisplay) {
            idle::CIdleScreenDlg screen;
            screen.DoModal();
        }
    }
    m_idle.Rearm();
}

void CBackView::SetDesignName(const QString& name) {
    if (name == m_designName) {
        return;
    }
    m_designName = name;
    emit designNameChanged(name);
}

void CBackView::SetModified(bool modified) {
    if (modified == m_modified) {
        return;
    }
    m_modified = modified;
    emit modifiedChanged(modified);
}

void CBackView::SetShownUnits(DesignUnits units) {
    if (units == m_units) {
        return;
    }
    if (Surface()) {
        // What the fields show, converted and rounded as the form rounds; the record follows
        // at the next read.
        const DesignForm record = m_record;
        UpdateData(true);
        DesignForm shown = Reexpressed(m_record, m_units, units);
        m_record = record;
        for (const UnitText& t : kUnitTexts) {
            const int id = t.id;
            const std::string* converted = &(shown.*t.text);
            const QString now = Item<QLineEdit>(id)->text();
            const auto origin = m_unitOrigins.find(id);
            const QString next = origin != m_unitOrigins.end() && origin->second.shown == now
                                     ? origin->second.before
                                     : QString::fromStdString(*converted);
            m_unitOrigins[id] = {now, next};
            SetItemText(id, next.toStdString());
        }
    }
    m_units = units;
    RelabelUnits();
    emit unitsChanged(units);
}

void CBackView::SetResponseCurveEnabled(bool enabled) {
    g_responseCurveEnabled = enabled;
}

bool CBackView::ResponseCurveEnabled() {
    return g_responseCurveEnabled;
}

void CBackView::ShowResponseArea() {
    QWidget* surface = Surface();
    if (!surface || m_curve) {
        return;
    }
    // The caption and the axis labels are the template's only hidden controls.
    QList<QWidget*> ticks;
    for (QLabel* label :
         surface->findChildren<QLabel*>(QString::number(IDC_STATIC), Qt::FindDirectChildrenOnly)) {
        if (label->isHidden()) {
            label->show();
            if (label->text() != QLatin1String("Frequency Response Curve:")) {
                ticks.append(label);
            }
        }
    }
    const QRect area =
        Units().ToPixels(kCurveLeft - kCurveMargin, kCurveTop - kCurveMargin,
                         kCurveWidth + 2 * kCurveMargin, kCurveHeight + 2 * kCurveMargin);
    const QRect plot = Units().ToPixels(kCurveLeft, kCurveTop, kCurveWidth, kCurveHeight);
    // Grid in the program's light dialog grey, frame and curve in the text colour.
    m_curve = new CResponseCurve(surface, QRectF(plot.translated(-area.topLeft())),
                                 QColor(192, 192, 192), QColor(0, 0, 0));
    m_curve->setGeometry(area);
    m_curve->AdoptLabels(ticks);
    m_curve->show();
}

void CBackView::UpdateResponseCurve(const DesignForm& record, const CalcOutcome& outcome) {
    if (!m_curve) {
        return;
    }
    const std::variant<Analysis, std::string> analysis =
        Analyse(record, outcome.values, CurveSettings());
    const auto* done = std::get_if<Analysis>(&analysis);
    if (!done) {
        // A design without a physical box has no response to show.
        m_curve->Clear();
        return;
    }
    std::vector<chart::Point> points;
    points.reserve(done->points.size());
    for (const ResponsePoint& p : done->points) {
        points.push_back({p.frequency, p.responseDb});
    }
    const ResponseSummary& summary = done->summary;
    QString description =
        summary.halfPowerLow ? QStringLiteral("Half-power point %1 Hz")
                                   .arg(QString::fromStdString(FormatResult(*summary.halfPowerLow)))
                             : QStringLiteral("No half-power point from 1 to 1000 Hz");
    description += QStringLiteral(", peak %1 dB at %2 Hz")
                       .arg(QString::fromStdString(FormatResult(summary.peak.value)),
                            QString::fromStdString(FormatResult(summary.peak.frequency)));
    m_curve->SetResponse(std::move(points), description);
}

void CBackView::ApplyTypeColumn(EnclosureType type) {
    for (const TypeRow& row : kTypeRows) {
        for (const int id : row.ids) {
            if (id != 0) {
                EnableWindow(id, UsedBy(row, type));
            }
        }
    }
}

void CBackView::EnableCouplingButtons(CouplingSet couplings) {
    for (std::size_t i = 0; i < std::size(kCouplingButtons); ++i) {
        EnableWindow(kCouplingButtons[i], couplings.Contains(CouplingOfButton(i)));
    }
}

void CBackView::SetEnclosureType(EnclosureType type) {
    if (type == m_record.m_nEnclosureType) {
        return;
    }
    m_record.m_nEnclosureType = type;
    ApplyTypeColumn(type);
    if (m_curve) {
        m_curve->Clear();
    }
    m_lastCompleted.reset();
    emit DesignCleared();
    // Emptied in the record only: the next read takes what the fields then show.
    for (std::string* text :
         {&m_record.m_strBoxVolume, &m_record.m_strF3, &m_record.m_strBoxFrequency,
          &m_record.m_strRipple, &m_record.m_strVentLength, &m_record.m_strFrontBoxVolume,
          &m_record.m_strGain}) {
        text->clear();
    }
    if (platform::WorkbenchEnabled()) {
        // The old type's results go from the screen too, and a typed box or tuning with them.
        for (const int id : kResultFields) {
            SetItemText(id, "");
        }
        m_record.m_bBoxVolumeEdited = false;
        m_bTuningChosen = false;
        ApplyWorkbenchType(type);
        SetModified(true);
    }
}

DesignForm CBackView::DesignOnScreen() {
    const DesignForm record = m_record;
    UpdateData(true);
    DesignForm shown = m_record;
    m_record = record;
    if (m_units == DesignUnits::Form) {
        return shown;
    }
    // Every text at full precision, so that the design reads back as the same box and shows
    // the same digits.
    DesignForm kept = InFormUnits(shown, m_units);
    kept.m_strVentLength = CentimetresAsInches(shown.m_strVentLength);
    kept.m_strFrontBoxVolume = LitresAsCubicFeet(shown.m_strFrontBoxVolume);
    return kept;
}

void CBackView::ShowDesign(const DesignForm& saved) {
    const DesignForm design = Reexpressed(saved, DesignUnits::Form, m_units);
    m_record = design;
    m_unitOrigins.clear();
    if (m_lastCompleted) {
        m_lastCompleted.reset();
        emit DesignCleared();
    }
    ApplyTypeColumn(design.m_nEnclosureType);
    UpdateData(false);
    // The count rule decides the buttons' states; the saved choice among them stands.
    DesignForm probe = design;
    EnableCouplingButtons(ApplySpeakerCount(probe).couplings);
    if (platform::WorkbenchEnabled()) {
        // The file keeps no mark of a chosen tuning: its Box Frequency is a result.
        m_bTuningChosen = false;
        ApplyWorkbenchType(design.m_nEnclosureType);
    }
}

void CBackView::OnEnclosureType(EnclosureType type) {
    const idle::IdleBracket bracket(m_idle);
    SetEnclosureType(type);
}

bool CBackView::OnCommand(int id) {
    switch (id) {
        case IDC_CALCULATE: {
            const idle::IdleBracket bracket(m_idle);
            OnCalculate();
            return true;
        }
        case IDC_SUITABILITY: {
            const idle::IdleBracket bracket(m_idle);
            OnSuitability();
            return true;
        }
        default:
            return false;
    }
}

void CBackView::OnEditChange(int id) {
    if (platform::WorkbenchEnabled() && id != IDC_FRONTBOXVOL && id != IDC_GAIN) {
        SetModified(true);
        // A typed box or tuning stays chosen for as long as the field holds it.
        if (id == IDC_BOXVOLUME || id == IDC_BOXFREQ) {
            const idle::IdleBracket bracket(m_idle);
            const bool typed = !GetItemText(id).empty();
            (id == IDC_BOXVOLUME ? m_record.m_bBoxVolumeEdited : m_bTuningChosen) = typed;
            return;
        }
    }
    if (id == IDC_BOXVOLUME) {
        const idle::IdleBracket bracket(m_idle);
        m_record.m_bBoxVolumeEdited = true;
    } else if (id == IDC_SPEAKERCOUNT) {
        const idle::IdleBracket bracket(m_idle);
        OnSpeakerCountChange();
    } else if (Contains(kPlainInputs, id)) {
        const idle::IdleBracket bracket(m_idle);
        if (m_driver && (id == IDC_VAS || id == IDC_FS || id == IDC_QES || id == IDC_QTS)) {
            SetHeldDriver(std::nullopt);
        }
    }
    // Typing in Front Box Vol. and Gain is no activity: they have no handler.
}

void CBackView::OnClicked(int id) {
    if (Contains(kCouplingButtons, id)) {
        // The check mark moves by itself; the record takes it at its next read.
        const idle::IdleBracket bracket(m_idle);
        if (platform::WorkbenchEnabled()) {
            SetModified(true);
        }
    }
}

void CBackView::OnTimer(int) {
    m_idle.OnTick();
}

void CBackView::ShowNotices(const CalcOutcome& outcome) {
    // The warnings come while the previous results are still on the screen.
    for (const CalcNotice& notice : outcome.notices) {
        platform::ShowMessage(notice.text);
        // A vent too short is mended in the vent's own field.
        if (notice.kind == DesignNotice::VentTooShort) {
            SetFocus(IDC_VENTDIAM);
        }
    }
}

void CBackView::OnCalculate() {
    if (platform::WorkbenchEnabled()) {
        OnCalculateWorkbench();
        return;
    }
    UpdateData(true);
    const CalcOutcome outcome = CalculateDesign(m_record);
    if (outcome.suitability) {
        m_suitability = outcome.suitability;
    }
    switch (outcome.status) {
        case CalcStatus::Rejected:
            platform::ShowMessage(outcome.message);
            break;
        case CalcStatus::Incomplete:
            break;
        case CalcStatus::Completed:
            ShowNotices(outcome);
            UpdateData(false);
            UpdateResponseCurve(m_record, outcome);
            m_lastCompleted = CompletedDesign{m_record, outcome, m_record, DesignUnits::Form};
            break;
    }
    m_record.m_bBoxVolumeEdited = false;
    emit Calculated(outcome);
}

void CBackView::OnSpeakerCountChange() {
    UpdateData(true);
    const SpeakerCountAnswer answer = ApplySpeakerCount(m_record);
    switch (answer.action) {
        case SpeakerCountAction::Nothing:
            break;
        case SpeakerCountAction::Rejected:
            platform::ShowMessage(answer.message);
            break;
        case SpeakerCountAction::Applied:
            UpdateData(false);
            EnableCouplingButtons(answer.couplings);
            break;
    }
}

void CBackView::OnSuitability() {
    if (!m_suitability) {
        platform::ShowMessage(msg::kEbpUnavailable);
        return;
    }
    CSuitabilityDlg dlg(*m_suitability);
    dlg.DoModal();
}

void CBackView::OnDimensions() {
    const idle::IdleBracket bracket(m_idle);
    // The record's text, not the field's: a volume typed since the last exchange is unseen.
    utilities::CVolumeDlg dlg;
    dlg.m_strVolume = m_record.m_strBoxVolume;
    dlg.m_nUnit = VolumeUnit::CubicFeet;
    dlg.DoModal();
}

void CBackView::OnConversion() {
    const idle::IdleBracket bracket(m_idle);
    utilities::CConvertDlg dlg;
    dlg.DoModal();
}

// --- the workbench ----------------------------------------------------------------------

void CBackView::SetUpWorkbench() {
    for (const FieldRule& rule : kFieldRules) {
        if (auto* edit = Item<QLineEdit>(rule.id)) {
            new FieldPaste(
                edit, {rule.kind, rule.measure, rule.message}, [this] { return m_units; },
                [this, id = rule.id] {
                    if (!InDataExchange()) {
                        OnEditChange(id);
                    }
                });
        }
    }
    for (const int id : {IDC_FRONTBOXVOL, IDC_GAIN}) {
        if (auto* edit = Item<QLineEdit>(id)) {
            edit->setReadOnly(true);
        }
    }
    // The unit labels without an id of their own are found by what they say.
    for (QLabel* label : Surface()->findChildren<QLabel*>()) {
        const QString text = label->text();
        if (text == QLatin1String("cu. ft.")) {
            m_volumeUnits.append(label);
        } else if (text == QLatin1String("in.")) {
            m_lengthUnits.append(label);
        } else if (text == QLatin1String("Box Volume: ")) {
            m_boxVolumeLabel = label;
        } else if (text == QLatin1String("F3 Point:")) {
            m_f3Label = label;
        }
    }
    RelabelUnits();
    ApplyWorkbenchType(m_record.m_nEnclosureType);
}

void CBackView::ApplyWorkbenchType(EnclosureType type) {
    // Only a vented box takes a typed volume or tuning; elsewhere both are results.
    for (const int id : {IDC_BOXVOLUME, IDC_BOXFREQ}) {
        if (auto* edit = Item<QLineEdit>(id)) {
            edit->setReadOnly(type != EnclosureType::Vented);
        }
    }
    for (const int id : kResultFields) {
        auto* edit = Item<QLineEdit>(id);
        if (!edit) {
            continue;
        }
        // Read-only results are grey and skipped by Tab; a click still selects to copy.
        edit->setFocusPolicy(edit->isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, edit->isReadOnly()
                                             ? QColor(192, 192, 192)
                                             : QApplication::palette().color(QPalette::Base));
        edit->setPalette(palette);
    }
    const bool bandPass = type == EnclosureType::BandPass;
    if (m_boxVolumeLabel) {
        m_boxVolumeLabel->setText(bandPass ? QStringLiteral("Sealed Ch.:")
                                           : QStringLiteral("Box Volume: "));
    }
    if (m_f3Label) {
        m_f3Label->setText(bandPass ? QStringLiteral("Upper F3:") : QStringLiteral("F3 Point:"));
    }
    SetItemText(IDC_FRONTBOXVOL_LABEL, bandPass ? "Vented Ch.:" : "Front Box Vol.:");
    RefreshSpokenTexts();
}

void CBackView::RelabelUnits() {
    for (const QPointer<QLabel>& label : m_volumeUnits) {
        if (label) {
            label->setText(QString::fromUtf8(UnitLabel(Quantity::Volume, m_units)));
        }
    }
    for (const QPointer<QLabel>& label : m_lengthUnits) {
        if (label) {
            label->setText(QString::fromUtf8(UnitLabel(Quantity::Length, m_units)));
        }
    }
    RefreshSpokenTexts();
}

QString CBackView::FieldName(int id) const {
    const QWidget* edit = GetDlgItem(id);
    QString name = edit ? edit->accessibleName().trimmed() : QString();
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name;
}

int CBackView::MissingField() const {
    std::vector<int> needs(std::begin(kCommonNeeds), std::end(kCommonNeeds));
    for (const int id : NeedsOf(m_record.m_nEnclosureType)) {
        needs.push_back(id);
    }
    for (const int id : needs) {
        if (GetItemText(id).empty()) {
            return id;
        }
    }
    for (const int id : needs) {
        const std::string text = GetItemText(id);
        if (IsValidNumber(text, NumberKind::Decimal) && ConvertDecimal(text) == 0) {
            return id;
        }
    }
    if (m_record.m_nEnclosureType == EnclosureType::Vented && m_record.m_bBoxVolumeEdited) {
        return IDC_BOXVOLUME;
    }
    return 0;
}

void CBackView::ReportStopped(const CalcOutcome& outcome) {
    int field = 0;
    std::string text;
    if (outcome.status == CalcStatus::Incomplete) {
        field = MissingField();
        text = kMissingField;
    } else {
        text = outcome.message;
        for (const FieldRule& rule : kFieldRules) {
            field = rule.message == outcome.message ? rule.id : field;
        }
        for (const MessageField& m : kMessageFields) {
            field = m.message == outcome.message ? m.id : field;
        }
    }
    if (field != 0) {
        text += '\n';
        text += FieldName(field).toStdString();
    }
    if (field != 0 || outcome.status == CalcStatus::Rejected) {
        platform::ShowMessage(text);
    }
    if (field != 0) {
        SetFocus(field);
    }
}

void CBackView::OnCalculateWorkbench() {
    UpdateData(true);
    // The results are written anew; what they were before the last switch is stale.
    for (int id : {IDC_BOXVOLUME, IDC_VENTLENGTH, IDC_FRONTBOXVOL}) {
        m_unitOrigins.erase(id);
    }
    const DesignForm typed = m_record;
    const bool vented = typed.m_nEnclosureType == EnclosureType::Vented;
    const std::string tuning = vented && m_bTuningChosen ? typed.m_strBoxFrequency : "";
    DesignForm design = InFormUnits(typed, m_units);
    CalcOutcome outcome = CalculateDesign(design);
    if (outcome.status == CalcStatus::Completed) {
        if (const std::optional<std::string_view> problem = ChosenTuningProblem(tuning)) {
            outcome.status = CalcStatus::Rejected;
            outcome.message.assign(*problem);
        }
    }
    if (outcome.status == CalcStatus::Completed && outcome.suitability) {
        m_suitability = outcome.suitability;
    }
    ApplyChosenTuning(design, outcome, tuning);
    const DesignForm inFormUnits = design;
    ShowInUnits(design, typed, outcome, m_units);
    if (outcome.status != CalcStatus::Completed) {
        ReportStopped(outcome);
    } else {
        ShowNotices(outcome);
        m_record = design;
        UpdateData(false);
        UpdateResponseCurve(inFormUnits, outcome);
        m_lastCompleted = CompletedDesign{inFormUnits, outcome, m_record, m_units};
    }
    // A typed vented box stays until the user clears it; any other box is the engine's.
    m_record.m_bBoxVolumeEdited = vented && typed.m_bBoxVolumeEdited;
    emit Calculated(outcome);
}

}  // namespace dovrek::form
