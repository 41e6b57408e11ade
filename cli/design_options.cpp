#include "cli/design_options.h"

#include <utility>

namespace dovrek::cli {

namespace {

struct DesignOption {
    std::string_view option;
    std::string DesignForm::*text;
};

constexpr DesignOption kDesignOptions[] = {
    {"vas", &DesignForm::m_strVas},
    {"fs", &DesignForm::m_strFs},
    {"qes", &DesignForm::m_strQes},
    {"qts", &DesignForm::m_strQts},
    {"qtc", &DesignForm::m_strQtc},
    {"vent-diameter", &DesignForm::m_strVentDiameter},
    {"vents", &DesignForm::m_strVentCount},
    {"s", &DesignForm::m_strSValue},
    {"f3l", &DesignForm::m_strF3L},
    {"speakers", &DesignForm::m_strSpeakerCount},
    {"box-volume", &DesignForm::m_strBoxVolume},
};

}  // namespace

const std::array<OptionDef, 12> kDesignOptionDefs{{
    {"vas", true},
    {"fs", true},
    {"qes", true},
    {"qts", true},
    {"qtc", true},
    {"vent-diameter", true},
    {"vents", true},
    {"s", true},
    {"f3l", true},
    {"speakers", true},
    {"box-volume", true},
    {"coupling", true},
}};

DesignRun RunDesignOptions(EnclosureType type, const ParsedArgs& parsed) {
    DesignRequest request;
    request.form.m_nEnclosureType = type;
    for (const DesignOption& o : kDesignOptions) {
        request.form.*o.text = parsed.ValueOrEmpty(o.option);
    }
    request.form.m_bBoxVolumeEdited = parsed.Has("box-volume");
    if (const std::optional<std::string> name = parsed.Value("coupling")) {
        request.coupling = CouplingNamed(*name);
        if (!request.coupling) {
            throw UsageError("unknown coupling " + Quoted(*name) + " (" +
                             std::string(kCouplingChoices) + ")");
        }
    }
    try {
        return RunDesign(std::move(request));
    } catch (const CouplingRefused& e) {
        throw UsageError(e.what());
    }
}

}  // namespace dovrek::cli
