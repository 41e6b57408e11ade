// The three calculations and the rules around them. Inputs are held in single precision,
// formulas run in double, and every named step is narrowed to single precision before a
// later step uses it: results agree to the hundredth only when each step is kept so.
#include "engine/design.h"

#include <cmath>

#include "engine/messages.h"
#include "engine/number_internal.h"

namespace dovrek {

using detail::AssignFormatResult;
using detail::FieldRead;
using detail::ReadDecimal;
using detail::ReadWhole;

namespace {

float Single(double v) {
    return static_cast<float>(v);
}

// Ends the calculation unless the text was read; an empty text ends it silently.
bool Examined(FieldRead read, std::string_view message, CalcOutcome& out) {
    if (read == FieldRead::Ok) {
        return true;
    }
    if (read == FieldRead::Empty) {
        out.status = CalcStatus::Incomplete;
    } else {
        out.status = CalcStatus::Rejected;
        out.message.assign(message);
    }
    return false;
}

CalcOutcome& Incomplete(CalcOutcome& out) {
    out.status = CalcStatus::Incomplete;
    return out;
}

CalcOutcome& Rejected(CalcOutcome& out, std::string_view message) {
    out.status = CalcStatus::Rejected;
    out.message.assign(message);
    return out;
}

struct CommonInputs {
    float vas = 0;
    float fs = 0;
    float qes = 0;
    float qts = 0;
    std::int16_t count = 0;

    bool AnyZero() const { return vas == 0 || fs == 0 || qes == 0 || qts == 0 || count == 0; }
};

DesignValues& CommonValues(CalcOutcome& out, const CommonInputs& in, float scaledVas) {
    DesignValues& v = out.values;
    v.vas = scaledVas;
    v.fs = in.fs;
    v.qes = in.qes;
    v.qts = in.qts;
    v.speakerCount = in.count;
    return v;
}

bool ExamineCommon(const DesignForm& form, CommonInputs& in, CalcOutcome& out) {
    return Examined(ReadDecimal(form.m_strVas, in.vas), msg::kVasInvalid, out) &&
           Examined(ReadDecimal(form.m_strFs, in.fs), msg::kFsInvalid, out) &&
           Examined(ReadDecimal(form.m_strQes, in.qes), msg::kQesInvalid, out) &&
           Examined(ReadDecimal(form.m_strQts, in.qts), msg::kQtsInvalid, out) &&
           Examined(ReadWhole(form.m_strSpeakerCount, in.count), msg::kSpeakerCountInvalid, out);
}

struct SValueEntry {
    float s;
    float k;
};

constexpr SValueEntry kSValueCoefficient[] = {
    {0.4f, 1.7172f},
    {0.5f, 1.2712f},
    {0.6f, 0.956f},
    {0.7f, 0.7206f},
};

struct CountRule {
    bool acousticCoupled;
    bool isobaric;
    bool acousticIsobaric;
};

CountRule RuleForCount(std::int16_t count) {
    switch (count) {
        case 0:
        case 1:
            return {false, false, false};
        case 2:
            return {true, true, false};
        case 4:
        case 8:
            return {true, false, true};
        default:
            return {true, false, false};
    }
}

}  // namespace

float ScaleVasForDrivers(float vas, std::int16_t count, DriverCoupling coupling) {
    if (count <= 1) {
        return vas;
    }
    switch (coupling) {
        case DriverCoupling::AcousticCoupled:
            return Single(double{vas} * count);
        case DriverCoupling::Isobaric:
            return Single(double{vas} / count);
        case DriverCoupling::AcousticIsobaric:
            return count == 8 ? Single(double{vas} * 2.0) : vas;
        case DriverCoupling::None:
            break;
    }
    return vas;
}

SpeakerCountAnswer ApplySpeakerCount(DesignForm& form) {
    SpeakerCountAnswer answer;
    std::int16_t count = 0;
    switch (ReadWhole(form.m_strSpeakerCount, count)) {
        case FieldRead::Empty:
            return answer;
        case FieldRead::Invalid:
            answer.action = SpeakerCountAction::Rejected;
            answer.message.assign(msg::kSpeakerCountInvalid);
            return answer;
        case FieldRead::Ok:
            break;
    }

    const CountRule rule = RuleForCount(count);
    DriverCoupling coupling = DriverCoupling::AcousticCoupled;
    if (count <= 1) {
        coupling = DriverCoupling::None;
    } else if (count == 2 && (form.m_nCoupling == DriverCoupling::AcousticCoupled ||
                              form.m_nCoupling == DriverCoupling::Isobaric)) {
        coupling = form.m_nCoupling;
    }

    form.m_nCoupling = coupling;
    answer.action = SpeakerCountAction::Applied;
    answer.coupling = coupling;
    answer.buttons = {rule.acousticCoupled, rule.isobaric, rule.acousticIsobaric};
    if (count == 0) {
        form.m_strSpeakerCount.clear();
        answer.countCleared = true;
    }
    return answer;
}

void StoreEBP(SuitabilityData& suitability, float fs, float qes) {
    const double ebp = double{fs} / qes;
    suitability.m_fEBP = Single(ebp);
    AssignFormatResult(suitability.m_strEBP, ebp);
}

SuitabilityVerdict SuitabilityVerdictFor(float ebp) {
    if (!(ebp > 50.0f)) {
        return SuitabilityVerdict::SealedCabinet;
    }
    if (ebp < 90.0f) {
        return SuitabilityVerdict::Flexible;
    }
    return SuitabilityVerdict::VentedCabinet;
}

CalcOutcome CalculateSealed(DesignForm& form, SuitabilityData& suitability) {
    CalcOutcome out;
    CommonInputs in;
    float qtc = 0;
    if (!ExamineCommon(form, in, out) ||
        !Examined(ReadDecimal(form.m_strQtc, qtc), msg::kQtcInvalid, out)) {
        return out;
    }
    if (qtc == 0 || in.AnyZero()) {
        return Incomplete(out);
    }
    const float vas = ScaleVasForDrivers(in.vas, in.count, form.m_nCoupling);
    const double qts = in.qts;
    const double fs = in.fs;

    const double ratio = std::pow(qtc / qts, 2.0);
    if (ratio == 1.0) {
        return Rejected(out, msg::kQtcEqualsQts);
    }
    const float r = Single(ratio);
    const double boxVolume = vas / (double{r} - 1.0);
    AssignFormatResult(form.m_strBoxVolume, boxVolume);
    CommonValues(out, in, vas).boxVolume = boxVolume;

    const float b = Single(1.0 / std::pow(double{qtc}, 2.0) - 2.0);
    const float c = Single((std::pow(std::pow(double{b}, 2.0) + 4.0, 0.5) + b) * 0.5);
    AssignFormatResult(form.m_strF3, std::pow(double{c}, 0.5) / qts * fs * qtc);

    StoreEBP(suitability, in.fs, in.qes);
    return out;
}

CalcOutcome CalculateVented(DesignForm& form, SuitabilityData& suitability) {
    CalcOutcome out;
    CommonInputs in;
    float diameter = 0;
    std::int16_t vents = 0;
    if (!ExamineCommon(form, in, out) ||
        !Examined(ReadDecimal(form.m_strVentDiameter, diameter), msg::kVentDiameterInvalid, out) ||
        !Examined(ReadWhole(form.m_strVentCount, vents), msg::kVentCountInvalid, out)) {
        return out;
    }
    if (in.AnyZero() || vents == 0 || diameter == 0) {
        return Incomplete(out);
    }
    const float vas = ScaleVasForDrivers(in.vas, in.count, form.m_nCoupling);
    const double qts = in.qts;
    const double fs = in.fs;

    // The typed volume is looked at only now, after the zero tests.
    float vb = 0;
    double boxVolume = 0;
    double f3 = 0;
    if (form.m_bBoxVolumeEdited) {
        if (!Examined(ReadDecimal(form.m_strBoxVolume, vb), msg::kBoxVolumeInvalid, out)) {
            return out;
        }
        if (vb == 0) {
            return Rejected(out, msg::kBoxVolumeZero);
        }
        boxVolume = vb;
        f3 = std::pow(vas / double{vb}, 0.44) * fs;
    } else {
        const double computed = std::pow(qts, 2.78) * 15.0 * vas;
        AssignFormatResult(form.m_strBoxVolume, computed);
        vb = Single(computed);
        boxVolume = computed;
        f3 = std::pow(qts, -1.4) * double{0.26f} * fs;
    }
    AssignFormatResult(form.m_strF3, f3);

    const double boxFrequency = std::pow(vas / double{vb}, 0.31) * fs;
    AssignFormatResult(form.m_strBoxFrequency, boxFrequency);
    const float fb = Single(boxFrequency);

    // One round vent with the area of all of them together.
    const float radius = vents > 1
                             ? Single(std::pow(std::pow(double{diameter}, 2.0) * vents, 0.5) * 0.5)
                             : Single(0.5 * diameter);
    const float t = Single(std::pow(double{fb}, 2.0) * 1728.0 * vb);
    const float quotient = Single(std::pow(double{radius}, 2.0) * 14630000.0 / t);
    const double ventLength = quotient - double{1.463f} * radius;
    AssignFormatResult(form.m_strVentLength, ventLength);
    DesignValues& values = CommonValues(out, in, vas);
    values.boxVolume = boxVolume;
    values.boxFrequency = boxFrequency;
    values.ventLength = ventLength;
    values.ventDiameter = diameter;
    values.ventCount = vents;
    if (Single(ventLength) < 0.75f) {
        out.notices.push_back({std::string(msg::kLargerVentDiameter), true});
    }

    const double ripple = 20.0 * std::log(fb * qts / (double{0.4f} * fs)) / std::log(10.0);
    AssignFormatResult(form.m_strRipple, ripple);
    const float rippleSingle = Single(ripple);
    if (rippleSingle > 2.0f) {
        out.notices.push_back({std::string(msg::kTooBoomy), false});
    } else if (rippleSingle < -2.0f) {
        out.notices.push_back({std::string(msg::kExcessiveCancellation), false});
    }

    StoreEBP(suitability, in.fs, in.qes);
    return out;
}

CalcOutcome CalculateBandPass(DesignForm& form, SuitabilityData& /*suitability*/) {
    CalcOutcome out;
    CommonInputs in;
    float diameter = 0;
    float s = 0;
    float f3l = 0;
    if (!ExamineCommon(form, in, out) ||
        !Examined(ReadDecimal(form.m_strVentDiameter, diameter), msg::kVentDiameterInvalid, out) ||
        !Examined(ReadDecimal(form.m_strSValue, s), msg::kSValueInvalid, out) ||
        !Examined(ReadDecimal(form.m_strF3L, f3l), msg::kF3LInvalid, out)) {
        return out;
    }
    if (in.AnyZero() || diameter == 0 || s == 0 || f3l == 0) {
        return Incomplete(out);
    }
    const float vas = ScaleVasForDrivers(in.vas, in.count, form.m_nCoupling);

    // Exact equality in single precision: a double 0.4 would match no key.
    const SValueEntry* entry = nullptr;
    for (const SValueEntry& candidate : kSValueCoefficient) {
        if (candidate.s == s) {
            entry = &candidate;
            break;
        }
    }
    if (entry == nullptr) {
        return Rejected(out, msg::kSValueNotInTable);
    }
    const double k = entry->k;
    const double qts = in.qts;
    const double fs = in.fs;

    const float a = Single(fs / qts);
    const float x = Single(f3l / double{a});
    const float c = Single(x + k);
    const float qbp = Single(std::sqrt((x + k) * x));

    AssignFormatResult(form.m_strF3, c / (qts / fs));
    const double qRatio = qbp / qts;
    const double boxVolume = vas / (qRatio * qRatio - 1.0);
    AssignFormatResult(form.m_strBoxVolume, boxVolume);

    const double sq = s * qts;
    const double frontVolume = sq * sq * 4.0 * vas;
    AssignFormatResult(form.m_strFrontBoxVolume, frontVolume);
    const float vf = Single(frontVolume);

    const double boxFrequency = double{a} * qbp;
    AssignFormatResult(form.m_strBoxFrequency, boxFrequency);
    const float fb = Single(boxFrequency);

    const float radius = Single(0.5 * diameter);
    const double r = radius;
    const double ventLength = r * r * double{8466.4f} / (double{vf} * fb * fb) - r * double{1.463f};
    AssignFormatResult(form.m_strVentLength, ventLength);
    DesignValues& values = CommonValues(out, in, vas);
    values.boxVolume = boxVolume;
    values.boxFrequency = boxFrequency;
    values.frontBoxVolume = frontVolume;
    values.ventLength = ventLength;
    values.ventDiameter = diameter;

    AssignFormatResult(form.m_strGain, 40.0 * std::log10(qbp / (1.0 / (2.0 * s))));
    return out;
}

CalcOutcome CalculateDesign(DesignForm& form, SuitabilityData& suitability) {
    switch (form.m_nEnclosureType) {
        case EnclosureType::Sealed:
            return CalculateSealed(form, suitability);
        case EnclosureType::Vented:
            return CalculateVented(form, suitability);
        case EnclosureType::BandPass:
            return CalculateBandPass(form, suitability);
    }
    // A type the form cannot set: nothing to calculate, nothing shown.
    CalcOutcome out;
    return Incomplete(out);
}

}  // namespace dovrek
