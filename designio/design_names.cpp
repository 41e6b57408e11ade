#include "designio/design_names.h"

namespace dovrek::designio {

const std::array<FieldKey, 17> kFieldKeys{{
    {"vas", &DesignForm::m_strVas},
    {"fs", &DesignForm::m_strFs},
    {"qes", &DesignForm::m_strQes},
    {"qts", &DesignForm::m_strQts},
    {"qtc", &DesignForm::m_strQtc},
    {"vent_diameter", &DesignForm::m_strVentDiameter},
    {"vent_count", &DesignForm::m_strVentCount},
    {"s_value", &DesignForm::m_strSValue},
    {"f3l", &DesignForm::m_strF3L},
    {"speaker_count", &DesignForm::m_strSpeakerCount},
    {"box_volume", &DesignForm::m_strBoxVolume},
    {"f3", &DesignForm::m_strF3},
    {"box_frequency", &DesignForm::m_strBoxFrequency},
    {"ripple", &DesignForm::m_strRipple},
    {"vent_length", &DesignForm::m_strVentLength},
    {"front_box_volume", &DesignForm::m_strFrontBoxVolume},
    {"gain", &DesignForm::m_strGain},
}};

namespace {

struct CouplingEntry {
    std::string_view name;
    DriverCoupling coupling;
    std::string_view caption;
};

constexpr CouplingEntry kCouplings[] = {
    {"none", DriverCoupling::None, ""},
    {"acoustic-coupled", DriverCoupling::AcousticCoupled, "Acoustic Coupled"},
    {"isobaric", DriverCoupling::Isobaric, "Isobaric"},
    {"acoustic-isobaric", DriverCoupling::AcousticIsobaric, "Acoustic/Isobaric"},
};

const CouplingEntry& EntryFor(DriverCoupling coupling) {
    for (const CouplingEntry& e : kCouplings) {
        if (e.coupling == coupling) {
            return e;
        }
    }
    return kCouplings[0];
}

}  // namespace

std::optional<EnclosureType> EnclosureTypeNamed(std::string_view name) {
    if (name == "sealed") {
        return EnclosureType::Sealed;
    }
    if (name == "vented") {
        return EnclosureType::Vented;
    }
    if (name == "bandpass") {
        return EnclosureType::BandPass;
    }
    return std::nullopt;
}

std::string_view EnclosureTypeName(EnclosureType type) {
    switch (type) {
        case EnclosureType::Sealed:
            return "sealed";
        case EnclosureType::Vented:
            return "vented";
        case EnclosureType::BandPass:
            break;
    }
    return "bandpass";
}

std::optional<DriverCoupling> CouplingNamed(std::string_view name) {
    for (const CouplingEntry& e : kCouplings) {
        if (e.name == name) {
            return e.coupling;
        }
    }
    return std::nullopt;
}

std::string_view CouplingName(DriverCoupling coupling) {
    return EntryFor(coupling).name;
}

std::string_view CouplingCaption(DriverCoupling coupling) {
    return EntryFor(coupling).caption;
}

const std::string_view kCouplingChoices =
    "\"none\", \"acoustic-coupled\", \"isobaric\" or \"acoustic-isobaric\"";

}  // namespace dovrek::designio
