#include "form/back_view.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/messages.h"
#include "engine/response.h"
#include "idle/idle_screen.h"
#include "platform/message_box.h"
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
    {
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
    m_idle.Rearm();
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
    for (QLabel* label :
         surface->findChildren<QLabel*>(QString::number(IDC_STATIC), Qt::FindDirectChildrenOnly)) {
        if (label->isHidden()) {
            label->show();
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
    m_curve->show();
}

void CBackView::UpdateResponseCurve(const CalcOutcome& outcome) {
    if (!m_curve) {
        return;
    }
    const std::variant<Analysis, std::string> analysis =
        Analyse(m_record, outcome.values, CurveSettings());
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
    m_curve->SetResponse(std::move(points));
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
}

DesignForm CBackView::DesignOnScreen() {
    const DesignForm record = m_record;
    UpdateData(true);
    DesignForm shown = m_record;
    m_record = record;
    return shown;
}

void CBackView::ShowDesign(const DesignForm& design) {
    m_record = design;
    if (m_lastCompleted) {
        m_lastCompleted.reset();
        emit DesignCleared();
    }
    ApplyTypeColumn(design.m_nEnclosureType);
    UpdateData(false);
    // The count rule decides the buttons' states; the saved choice among them stands.
    DesignForm probe = design;
    EnableCouplingButtons(ApplySpeakerCount(probe).couplings);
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
    if (id == IDC_BOXVOLUME) {
        const idle::IdleBracket bracket(m_idle);
        m_record.m_bBoxVolumeEdited = true;
    } else if (id == IDC_SPEAKERCOUNT) {
        const idle::IdleBracket bracket(m_idle);
        OnSpeakerCountChange();
    } else if (Contains(kPlainInputs, id)) {
        const idle::IdleBracket bracket(m_idle);
    }
    // Typing in Front Box Vol. and Gain is no activity: they have no handler.
}

void CBackView::OnClicked(int id) {
    if (Contains(kCouplingButtons, id)) {
        // The check mark moves by itself; the record takes it at its next read.
        const idle::IdleBracket bracket(m_idle);
    }
}

void CBackView::OnTimer(int) {
    m_idle.OnTick();
}

void CBackView::OnCalculate() {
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
            // The warnings come while the previous results are still on the screen.
            for (const CalcNotice& notice : outcome.notices) {
                platform::ShowMessage(notice.text);
                // A vent too short is mended in the vent's own field.
                if (notice.kind == DesignNotice::VentTooShort) {
                    SetFocus(IDC_VENTDIAM);
                }
            }
            UpdateData(false);
            UpdateResponseCurve(outcome);
            m_lastCompleted = CompletedDesign{m_record, outcome};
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

}  // namespace dovrek::form
