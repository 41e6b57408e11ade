// The worked-example driver and box settings every benchmark calculates: Vas 2.0, Fs 30,
// Qes 0.40, Qts 0.35, one speaker; Qtc 0.707; one 3 in. vent; S 0.7, F3L 40.
#pragma once

#include <string>
#include <utility>

#include "engine/design.h"

namespace bench {

inline dovrek::DesignForm WorkedExample(dovrek::EnclosureType type) {
    using dovrek::DesignForm;
    DesignForm f;
    f.m_nEnclosureType = type;
    const std::pair<std::string DesignForm::*, const char*> texts[] = {
        {&DesignForm::m_strVas, "2.0"},        {&DesignForm::m_strFs, "30"},
        {&DesignForm::m_strQes, "0.40"},       {&DesignForm::m_strQts, "0.35"},
        {&DesignForm::m_strSpeakerCount, "1"}, {&DesignForm::m_strQtc, "0.707"},
        {&DesignForm::m_strVentDiameter, "3"}, {&DesignForm::m_strVentCount, "1"},
        {&DesignForm::m_strSValue, "0.7"},     {&DesignForm::m_strF3L, "40"},
    };
    for (const auto& [field, text] : texts) {
        f.*field = std::string(text);
    }
    return f;
}

}  // namespace bench
