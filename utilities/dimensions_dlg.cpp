#include "utilities/dimensions_dlg.h"

#include "platform/application.h"
#include "platform/message_box.h"
#include "resources/ids.h"

namespace dovrek::utilities {

// --- volume entry ----------------------------------------------------------------------

CVolumeDlg::CVolumeDlg() : Dialog(res::IDD_VOLUME) {}

void CVolumeDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Radio(res::IDC_CUBICFEET, m_nUnit);
    dx.Text(res::IDC_VOLUME, m_strVolume);
}

bool CVolumeDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    platform::CenterOnOwner(this);
    // The dimensions always start in cubic feet, whatever the caller asked for.
    m_nUnit = VolumeUnit::CubicFeet;
    UpdateData(false);
    return true;
}

void CVolumeDlg::OnOK() {
    UpdateData(true);
    {
        CDimensionsDlg dimensions;
        dimensions.m_nUnit = m_nUnit;
        dimensions.m_strTargetVolume = m_strVolume;
        dimensions.DoModal();
    }
    // However the dimensions dialog ended, there is nothing left to ask here.
    Dialog::OnOK();
}

// --- dimensions ------------------------------------------------------------------------

CDimensionsDlg::CDimensionsDlg() : Dialog(res::IDD_DIMENSIONS) {}

void CDimensionsDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(res::IDC_CURRENTVOLUME, m_strCurrentVolume);
    dx.Text(res::IDC_HEIGHT, m_strHeight);
    dx.Text(res::IDC_LENGTH, m_strLength);
    dx.Text(res::IDC_TARGETVOLUME, m_strTargetVolume);
    dx.Text(res::IDC_WIDTH, m_strWidth);
    dx.Radio(res::IDC_CUBICFEET, m_nUnit);
}

bool CDimensionsDlg::OnInitDialog() {
    Dialog::OnInitDialog();
    platform::CenterOnOwner(this);
    UpdateData(false);
    m_nShownUnit = m_nUnit;
    m_idle.Rearm();
    return true;
}

void CDimensionsDlg::OnEditChange(int id) {
    if (id == res::IDC_WIDTH || id == res::IDC_HEIGHT || id == res::IDC_LENGTH) {
        const idle::IdleBracket idle(m_idle);
        CurrentVolumeCalculation();
    }
}

void CDimensionsDlg::OnClicked(int id) {
    if (id == res::IDC_CUBICFEET || id == res::IDC_CUBICINCHES) {
        const idle::IdleBracket idle(m_idle);
        SwitchUnit();
    }
}

void CDimensionsDlg::OnTimer(int /*id*/) {
    // The dialog has only timer 1.
    m_idle.OnTick();
}

void CDimensionsDlg::CurrentVolumeCalculation() {
    UpdateData(true);
    const UtilityAnswer answer =
        dovrek::CurrentVolumeCalculation(m_strWidth, m_strHeight, m_strLength, m_nUnit);
    switch (answer.action) {
        case UtilityAction::Silent:
            return;
        case UtilityAction::Message:
            platform::ShowMessage(this, answer.text);
            return;
        case UtilityAction::Result:
            m_strCurrentVolume = answer.text;
            UpdateData(false);
            return;
    }
}

void CDimensionsDlg::SwitchUnit() {
    // The clicked auto radio button is already selected when the click arrives.
    UpdateData(true);
    UnitSwitch(m_nUnit, m_nShownUnit, m_strTargetVolume, m_strCurrentVolume);
    UpdateData(false);
}

}  // namespace dovrek::utilities
