// The box dimensions calculator: a volume-entry dialog whose OK opens the dimensions
// dialog, where the volume of a box is worked out from its inside width, height and length
// while the user types, beside the volume asked for. Closing the dimensions dialog in any
// way closes both. Construct without a parent and run with DoModal:
//
//   CVolumeDlg dlg;
//   dlg.m_strVolume = record.m_strBoxVolume;
//   dlg.m_nUnit = VolumeUnit::CubicFeet;
//   dlg.DoModal();
#pragma once

#include <string>

#include "idle/idle_timer.h"
#include "platform/dialog.h"
#include "engine/volume_math.h"

namespace dovrek::utilities {

class CVolumeDlg : public platform::Dialog {
public:
    CVolumeDlg();

    VolumeUnit m_nUnit = VolumeUnit::None;
    std::string m_strVolume;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnOK() override;
};

class CDimensionsDlg : public platform::Dialog {
public:
    CDimensionsDlg();

    // The unit the Target and Current texts are expressed in; follows the unit buttons.
    VolumeUnit m_nShownUnit = VolumeUnit::None;
    std::string m_strCurrentVolume;
    std::string m_strHeight;
    std::string m_strLength;
    std::string m_strTargetVolume;
    std::string m_strWidth;
    VolumeUnit m_nUnit = VolumeUnit::None;
    idle::IdleTimer m_idle{*this};

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnInitDialog() override;
    void OnEditChange(int id) override;
    void OnClicked(int id) override;
    void OnTimer(int id) override;

private:
    void CurrentVolumeCalculation();
    void SwitchUnit();
};

}  // namespace dovrek::utilities
