// The response analysis of any completed design with any settings that pass their checks:
// no crash, no undefined behaviour, no endless search, and scalars where they belong.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/design.h"
#include "engine/response.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Eight bytes of the input as a double, or nothing when the input is used up.
std::optional<double> Take(std::string_view& rest) {
    if (rest.size() < sizeof(double)) {
        return std::nullopt;
    }
    double value = 0;
    std::memcpy(&value, rest.data(), sizeof value);
    rest.remove_prefix(sizeof value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    dovrek::DesignForm form;
    form.m_nEnclosureType = static_cast<dovrek::EnclosureType>(data[0] % 3);
    form.m_bBoxVolumeEdited = (data[1] & 1) != 0;
    const std::uint8_t present = data[2];  // which settings the doubles after the texts give
    // Then the texts the calculations read, separated by newlines, a blank line, the doubles.
    std::string* const fields[] = {
        &form.m_strVas, &form.m_strFs,           &form.m_strQes,       &form.m_strQts,
        &form.m_strQtc, &form.m_strVentDiameter, &form.m_strVentCount, &form.m_strSValue,
        &form.m_strF3L, &form.m_strSpeakerCount, &form.m_strBoxVolume,
    };
    std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    for (std::string* field : fields) {
        const std::size_t end = rest.find('\n');
        *field = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    if (dovrek::ApplySpeakerCount(form).action == dovrek::SpeakerCountAction::Rejected) {
        return 0;
    }
    const dovrek::CalcOutcome outcome = dovrek::CalculateDesign(form);
    if (outcome.status != dovrek::CalcStatus::Completed) {
        return 0;
    }

    dovrek::AnalysisSettings settings;
    for (int bit = 0; bit < 8; ++bit) {
        if ((present >> bit & 1) != 0) {
            const std::optional<double> value = Take(rest);
            if (!value) {
                break;
            }
            *dovrek::AnalysisSettingValue(settings, dovrek::kAnalysisSettings[bit]) = *value;
        }
    }
    for (int i = 0; i < 16; ++i) {
        if (const std::optional<double> f = Take(rest)) {
            settings.frequencies.push_back(*f);
        }
    }
    // The amplifier's side from the flag byte's other bits.
    const std::uint8_t side = data[1];
    std::optional<double>* const amplifier[] = {
        &settings.highpass, &settings.highpassOrder, &settings.lowpass,   &settings.re,
        &settings.le,       &settings.coils,         &settings.ventLimit,
    };
    for (int bit = 1; bit < 8; ++bit) {
        if ((side >> bit & 1) != 0) {
            *amplifier[bit - 1] = Take(rest);
        }
    }
    if (settings.coils == 2.0) {
        settings.coilWiring = dovrek::Wiring::Series;
        settings.driverWiring = dovrek::Wiring::Series;
    }
    if (dovrek::ValidateAnalysisSettings(settings)) {
        return 0;
    }
    const auto analysis = dovrek::Analyse(form, outcome.values, settings);
    if (const auto* a = std::get_if<dovrek::Analysis>(&analysis)) {
        Require(a->points.size() == settings.frequencies.size() || settings.frequencies.empty());
        for (const std::optional<double>& f : {a->summary.halfPowerLow, a->summary.halfPowerHigh}) {
            Require(!f || (std::isfinite(*f) && *f > 0));
        }
        // A passive load: a magnitude that is a number (a subnormal Re may round it to 0) and
        // a phase within a quarter turn.
        for (const dovrek::ResponsePoint& p : a->points) {
            Require(!settings.re ||
                    (p.impedanceOhm >= 0 && std::fabs(p.impedancePhaseDeg) <= 90.0 + 1e-9) ||
                    !std::isfinite(p.frequency * p.frequency));
        }
    }
    return 0;
}
