#include "cli/design_job.h"

#include <span>
#include <utility>

#include "cli/json_out.h"
#include "engine/messages.h"

namespace dovrek::cli {

namespace {

bool ButtonEnabled(const CouplingButtons& buttons, DriverCoupling coupling) {
    switch (coupling) {
        case DriverCoupling::AcousticCoupled:
            return buttons.acousticCoupled;
        case DriverCoupling::Isobaric:
            return buttons.isobaric;
        case DriverCoupling::AcousticIsobaric:
            return buttons.acousticIsobaric;
        case DriverCoupling::None:
            break;
    }
    return false;
}

std::string CountPhrase(const std::string& countText) {
    if (countText.empty()) {
        return "while the speaker count is empty";
    }
    return "for a speaker count of " + countText;
}

// Where the rule has checked a button, a radio group cannot go back to none; a disabled
// button cannot be chosen at all.
void ChooseCoupling(DesignForm& form, const CouplingButtons& buttons, DriverCoupling requested,
                    const std::string& countText) {
    const std::string refused = "coupling " + std::string(CouplingName(requested)) + " refused: ";
    if (requested == DriverCoupling::None) {
        if (form.m_nCoupling != DriverCoupling::None) {
            throw CouplingRefused(refused + "a coupling button is always checked " +
                                  CountPhrase(countText));
        }
        return;
    }
    if (!ButtonEnabled(buttons, requested)) {
        throw CouplingRefused(refused + "the \"" + std::string(CouplingCaption(requested)) +
                              "\" button is disabled " + CountPhrase(countText));
    }
    form.m_nCoupling = requested;
}

enum class Quantity { Volume, Length, Other };

struct ResultRow {
    std::string_view label;  // the form's label
    std::string DesignForm::*text;
    std::string_view unit;  // of Other quantities
    Quantity quantity = Quantity::Other;
};

constexpr ResultRow kBoxVolume{"Box Volume: ", &DesignForm::m_strBoxVolume, "", Quantity::Volume};
constexpr ResultRow kF3{"F3 Point:", &DesignForm::m_strF3, "Hz"};
constexpr ResultRow kBoxFrequency{"Box Frequency:", &DesignForm::m_strBoxFrequency, "Hz"};
constexpr ResultRow kRipple{"Ripple:", &DesignForm::m_strRipple, "dB"};
constexpr ResultRow kVentLength{"Vent Length:", &DesignForm::m_strVentLength, "", Quantity::Length};
constexpr ResultRow kFrontBoxVolume{"Front Box Vol.:", &DesignForm::m_strFrontBoxVolume, "",
                                    Quantity::Volume};
constexpr ResultRow kGain{"Gain:", &DesignForm::m_strGain, "dB"};

std::string_view UnitOf(const ResultRow& row, Units units) {
    switch (row.quantity) {
        case Quantity::Volume:
            return VolumeUnitLabel(units);
        case Quantity::Length:
            return LengthUnitLabel(units);
        case Quantity::Other:
            break;
    }
    return row.unit;
}

// The rows each type writes, in the form's order.
constexpr ResultRow kSealedRows[] = {kBoxVolume, kF3};
constexpr ResultRow kVentedRows[] = {kBoxVolume, kF3, kBoxFrequency, kRipple, kVentLength};
constexpr ResultRow kBandPassRows[] = {kBoxVolume,      kF3,  kBoxFrequency, kVentLength,
                                       kFrontBoxVolume, kGain};

std::span<const ResultRow> RowsFor(EnclosureType type) {
    switch (type) {
        case EnclosureType::Sealed:
            return kSealedRows;
        case EnclosureType::Vented:
            return kVentedRows;
        case EnclosureType::BandPass:
            break;
    }
    return kBandPassRows;
}

struct VerdictEntry {
    SuitabilityVerdict verdict;
    std::string_view name;
    std::string_view text;  // the suitability dialog's label
};

constexpr VerdictEntry kVerdicts[] = {
    {SuitabilityVerdict::SealedCabinet, "sealed", msg::kVerdictSealed},
    {SuitabilityVerdict::VentedCabinet, "vented", msg::kVerdictVented},
    {SuitabilityVerdict::Flexible, "flexible", msg::kVerdictFlexible},
};

const VerdictEntry& VerdictOf(const DesignRun& run) {
    const SuitabilityVerdict verdict = SuitabilityVerdictFor(run.suitability.m_fEBP);
    for (const VerdictEntry& e : kVerdicts) {
        if (e.verdict == verdict) {
            return e;
        }
    }
    return kVerdicts[2];
}

std::string_view StatusName(CalcStatus status) {
    switch (status) {
        case CalcStatus::Completed:
            return "completed";
        case CalcStatus::Incomplete:
            return "incomplete";
        case CalcStatus::Rejected:
            break;
    }
    return "rejected";
}

}  // namespace

DesignRun RunDesign(DesignRequest request, Units units) {
    if (units == Units::Metric) {
        const DesignForm typed = request.form;
        request.form.m_strVas = LitresAsCubicFeet(typed.m_strVas);
        request.form.m_strBoxVolume = LitresAsCubicFeet(typed.m_strBoxVolume);
        request.form.m_strVentDiameter = CentimetresAsInches(typed.m_strVentDiameter);
        DesignRun metric = RunDesign(std::move(request));
        ShowInMetric(metric.form, typed, metric.outcome);
        metric.units = Units::Metric;
        return metric;
    }
    DesignRun run;
    run.form = std::move(request.form);
    // A fresh form: no button checked, all three disabled until a count is typed.
    run.form.m_nCoupling = DriverCoupling::None;
    CouplingButtons buttons;
    const std::string countText = run.form.m_strSpeakerCount;

    const SpeakerCountAnswer answer = ApplySpeakerCount(run.form);
    if (answer.action == SpeakerCountAction::Rejected) {
        // The form shows this message as the count is typed; nothing is calculated with it.
        run.outcome.status = CalcStatus::Rejected;
        run.outcome.message = answer.message;
        return run;
    }
    if (answer.action == SpeakerCountAction::Applied) {
        buttons = answer.buttons;
    }
    if (request.coupling) {
        ChooseCoupling(run.form, buttons, *request.coupling, countText);
    }

    run.outcome = CalculateDesign(run.form, run.suitability);
    run.ebpStored = run.outcome.status == CalcStatus::Completed &&
                    run.form.m_nEnclosureType != EnclosureType::BandPass;
    return run;
}

std::string CompletedText(const DesignRun& run) {
    std::string out;
    for (const ResultRow& row : RowsFor(run.form.m_nEnclosureType)) {
        std::string_view label = row.label;
        while (label.ends_with(' ')) {
            label.remove_suffix(1);
        }
        out.append(label).append(" ").append(run.form.*row.text);
        out.append(" ").append(UnitOf(row, run.units)).append("\n");
    }
    for (const CalcNotice& notice : run.outcome.notices) {
        out.append(notice.text).append("\n");
    }
    if (run.ebpStored) {
        out.append("EBP: ").append(run.suitability.m_strEBP).append("\n");
        out.append(VerdictOf(run).text).append("\n");
    }
    return out;
}

void AppendDesignJson(std::string& out, const DesignRun& run) {
    const bool rejected = run.outcome.status == CalcStatus::Rejected;
    out += "{\"status\":\"";
    out += StatusName(run.outcome.status);
    out += "\",\"message\":";
    AppendJsonStringOrNull(out, rejected ? &run.outcome.message : nullptr);
    out += ",\"notices\":[";
    for (std::size_t i = 0; i < run.outcome.notices.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendJsonString(out, run.outcome.notices[i].text);
    }
    out += "],\"ebp\":";
    AppendJsonStringOrNull(out, run.ebpStored ? &run.suitability.m_strEBP : nullptr);
    out += ",\"verdict\":";
    if (run.ebpStored) {
        AppendJsonString(out, VerdictOf(run).name);
    } else {
        out += "null";
    }
    out += ",\"coupling\":";
    AppendJsonString(out, CouplingName(run.form.m_nCoupling));
    out += ",\"fields\":{";
    for (const FieldKey& f : kFieldKeys) {
        if (&f != &kFieldKeys.front()) {
            out += ',';
        }
        AppendJsonString(out, f.key);
        out += ':';
        AppendJsonString(out, run.form.*f.text);
    }
    out += '}';
    if (run.units == Units::Metric) {
        out += ",\"units\":\"metric\"";
    }
    out += '}';
}

}  // namespace dovrek::cli
