#include "designio/analysis_keys.h"

namespace dovrek::designio {

std::string_view AnalysisSettingKey(AnalysisSetting setting) {
    switch (setting) {
        case AnalysisSetting::Ql:
            return "ql";
        case AnalysisSetting::Power:
            return "power";
        case AnalysisSetting::Sd:
            return "sd";
        case AnalysisSetting::Xmax:
            return "xmax";
        case AnalysisSetting::CabinCorner:
            return "cabin_corner";
        case AnalysisSetting::CabinLength:
            return "cabin_length";
        case AnalysisSetting::CabinSlope:
            return "cabin_slope";
        case AnalysisSetting::From:
            return "from";
        case AnalysisSetting::To:
            return "to";
        case AnalysisSetting::PointsPerOctave:
            return "points_per_octave";
        case AnalysisSetting::Highpass:
            return "highpass";
        case AnalysisSetting::HighpassOrder:
            return "highpass_order";
        case AnalysisSetting::Lowpass:
            return "lowpass";
        case AnalysisSetting::LowpassOrder:
            return "lowpass_order";
        case AnalysisSetting::Re:
            return "re";
        case AnalysisSetting::Le:
            return "le";
        case AnalysisSetting::Coils:
            return "coils";
        case AnalysisSetting::CoilWiring:
            return "coil_wiring";
        case AnalysisSetting::DriverWiring:
            return "driver_wiring";
        case AnalysisSetting::VentLimit:
            return "vent_limit";
        case AnalysisSetting::Freq:
            break;
    }
    return "freq";
}

}  // namespace dovrek::designio
