// The three calculations on any field texts and couplings: no crash and no undefined
// behaviour, and a message exactly when the design is rejected.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/design.h"
#include "fuzz/require.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    dovrek::DesignForm form;
    form.m_nEnclosureType = static_cast<dovrek::EnclosureType>(data[0] % 3);
    form.m_bBoxVolumeEdited = (data[1] & 1) != 0;
    // The remaining bytes are the field texts in the form's order, separated by newlines.
    std::string* const fields[] = {
        &form.m_strVas,          &form.m_strFs,
        &form.m_strQes,          &form.m_strQts,
        &form.m_strQtc,          &form.m_strVentDiameter,
        &form.m_strVentCount,    &form.m_strSValue,
        &form.m_strF3L,          &form.m_strSpeakerCount,
        &form.m_strBoxVolume,    &form.m_strF3,
        &form.m_strBoxFrequency, &form.m_strRipple,
        &form.m_strVentLength,   &form.m_strFrontBoxVolume,
        &form.m_strGain,
    };
    std::string_view rest(reinterpret_cast<const char*>(data) + 2, size - 2);
    for (std::string* field : fields) {
        const std::size_t end = rest.find('\n');
        *field = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const dovrek::SpeakerCountAnswer count = dovrek::ApplySpeakerCount(form);
    if (count.action == dovrek::SpeakerCountAction::Rejected) {
        Require(!count.message.empty());
        return 0;
    }
    if ((data[1] & 2) != 0 && count.action == dovrek::SpeakerCountAction::Applied) {
        form.m_nCoupling = static_cast<dovrek::DriverCoupling>((data[1] >> 6) % 3);
    }
    const dovrek::CalcOutcome outcome = dovrek::CalculateDesign(form);
    Require((outcome.status == dovrek::CalcStatus::Rejected) == !outcome.message.empty());
    return 0;
}
