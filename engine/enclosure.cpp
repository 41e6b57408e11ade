// The three calculations in numbers. Inputs are held in single precision, formulas run in
// double, and every named step is narrowed to single precision before a later step uses it:
// results agree to the hundredth only when each step is kept so.
#include "engine/enclosure.h"

#include <cmath>

namespace dovrek {

namespace {

float Single(double v) {
    return static_cast<float>(v);
}

DesignResult Incomplete() {
    DesignResult out;
    out.status = CalcStatus::Incomplete;
    return out;
}

DesignResult Rejected(DesignRefusal refusal) {
    DesignResult out;
    out.status = CalcStatus::Rejected;
    out.refusal = refusal;
    return out;
}

bool DriverLacksValue(const Driver& d) {
    return d.vas == 0 || d.fs == 0 || d.qes == 0 || d.qts == 0 || d.count == 0;
}

DesignValues& DriverValues(DesignResult& out, const Driver& driver, float scaledVas) {
    DesignValues& v = out.values;
    v.vas = scaledVas;
    v.fs = driver.fs;
    v.qes = driver.qes;
    v.qts = driver.qts;
    v.speakerCount = driver.count;
    return v;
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

CouplingSet CouplingsFor(std::int16_t count) {
    using enum DriverCoupling;
    if (count <= 1) {
        return {None};
    }
    switch (count) {
        case 2:
            return {AcousticCoupled, Isobaric};
        case 4:
        case 8:
            return {AcousticCoupled, AcousticIsobaric};
        default:
            return {AcousticCoupled};
    }
}

DriverCoupling CouplingAfterCount(std::int16_t count, DriverCoupling current) {
    if (count <= 1) {
        return DriverCoupling::None;
    }
    // Acoustic/Isobaric is kept by no count: four or eight drivers start over coupled.
    if (count == 2 && CouplingsFor(count).Contains(current)) {
        return current;
    }
    return DriverCoupling::AcousticCoupled;
}

bool LacksValue(const Driver& driver, const SealedBox& box) {
    return box.qtc == 0 || DriverLacksValue(driver);
}

bool LacksValue(const Driver& driver, const VentedBox& box) {
    return DriverLacksValue(driver) || box.ventCount == 0 || box.ventDiameter == 0;
}

bool LacksValue(const Driver& driver, const BandPassBox& box) {
    return DriverLacksValue(driver) || box.ventDiameter == 0 || box.sValue == 0 || box.f3l == 0;
}

Suitability SuitabilityOf(float fs, float qes) {
    const double ebp = double{fs} / qes;
    return {ebp, SuitabilityVerdictFor(Single(ebp))};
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

DesignResult DesignSealed(const Driver& driver, const SealedBox& box) {
    if (LacksValue(driver, box)) {
        return Incomplete();
    }
    const float qtc = box.qtc;
    const float vas = ScaleVasForDrivers(driver.vas, driver.count, driver.coupling);
    const double qts = driver.qts;
    const double fs = driver.fs;

    const double ratio = std::pow(qtc / qts, 2.0);
    if (ratio == 1.0) {
        return Rejected(DesignRefusal::QtcEqualsQts);
    }
    DesignResult out;
    DesignValues& v = DriverValues(out, driver, vas);
    const float r = Single(ratio);
    // Small, "Closed-Box Loudspeaker Systems" (1972): Vb = Vas / ((Qtc / Qts)^2 - 1).
    v.boxVolume = vas / (double{r} - 1.0);

    // Small (1972): f3 = fc sqrt((B + sqrt(B^2 + 4)) / 2), B = 1 / Qtc^2 - 2, fc = Fs Qtc / Qts.
    const float b = Single(1.0 / std::pow(double{qtc}, 2.0) - 2.0);
    const float c = Single((std::pow(std::pow(double{b}, 2.0) + 4.0, 0.5) + b) * 0.5);
    v.f3 = std::pow(double{c}, 0.5) / qts * fs * qtc;

    out.suitability = SuitabilityOf(driver.fs, driver.qes);
    return out;
}

double VentLengthFor(float vb, float fb, float diameter, std::int16_t count) {
    // One round vent with the area of all of them together.
    const float radius = count > 1
                             ? Single(std::pow(std::pow(double{diameter}, 2.0) * count, 0.5) * 0.5)
                             : Single(0.5 * diameter);
    // Helmholtz resonance of the vent in the box, with an end correction of 0.732 diameters
    // (Beranek, "Acoustics", 1954); inches and cubic inches.
    const float t = Single(std::pow(double{fb}, 2.0) * 1728.0 * vb);
    const float quotient = Single(std::pow(double{radius}, 2.0) * 14630000.0 / t);
    return quotient - double{1.463f} * radius;
}

double VentedRipple(float fb, double qts, double fs) {
    // The empirical fits of Thiele (1961) and Small (1973): the ripple of the alignment
    // against the flat one at Qts = 0.4.
    return 20.0 * std::log(fb * qts / (double{0.4f} * fs)) / std::log(10.0);
}

DesignNotices VentedNotices(double ventLength, double ripple) {
    DesignNotices notices;
    if (Single(ventLength) < 0.75f) {
        notices.Add(DesignNotice::VentTooShort);
    }
    const float rippleSingle = Single(ripple);
    if (rippleSingle > 2.0f) {
        notices.Add(DesignNotice::TooBoomy);
    } else if (rippleSingle < -2.0f) {
        notices.Add(DesignNotice::ExcessiveCancellation);
    }
    return notices;
}

DesignResult DesignVented(const Driver& driver, const VentedBox& box) {
    if (LacksValue(driver, box)) {
        return Incomplete();
    }
    const float vas = ScaleVasForDrivers(driver.vas, driver.count, driver.coupling);
    const double qts = driver.qts;
    const double fs = driver.fs;

    float vb = 0;
    DesignResult out;
    DesignValues& v = out.values;
    // Empirical fits to the vented alignments of Thiele (1961) and Small (1973): Vb, F3 and
    // Fb as powers of Qts and of the compliance ratio.
    if (box.boxVolume) {
        vb = *box.boxVolume;
        if (vb == 0) {
            return Rejected(DesignRefusal::BoxVolumeZero);
        }
        v.boxVolume = vb;
        v.f3 = std::pow(vas / double{vb}, 0.44) * fs;
    } else {
        const double computed = std::pow(qts, 2.78) * 15.0 * vas;
        vb = Single(computed);
        v.boxVolume = computed;
        v.f3 = std::pow(qts, -1.4) * double{0.26f} * fs;
    }
    v.boxFrequency = std::pow(vas / double{vb}, 0.31) * fs;
    const float fb = Single(v.boxFrequency);

    v.ventLength = VentLengthFor(vb, fb, box.ventDiameter, box.ventCount);
    DriverValues(out, driver, vas);
    v.ventDiameter = box.ventDiameter;
    v.ventCount = box.ventCount;
    v.ripple = VentedRipple(fb, qts, fs);
    out.notices = VentedNotices(v.ventLength, v.ripple);

    out.suitability = SuitabilityOf(driver.fs, driver.qes);
    return out;
}

DesignResult DesignBandPass(const Driver& driver, const BandPassBox& box) {
    if (LacksValue(driver, box)) {
        return Incomplete();
    }
    const float vas = ScaleVasForDrivers(driver.vas, driver.count, driver.coupling);
    const float s = box.sValue;

    // Exact equality in single precision: a double 0.4 would match no key.
    const SValueEntry* entry = nullptr;
    for (const SValueEntry& candidate : kSValueCoefficient) {
        if (candidate.s == s) {
            entry = &candidate;
            break;
        }
    }
    if (entry == nullptr) {
        return Rejected(DesignRefusal::SValueNotInTable);
    }
    const double k = entry->k;
    const double qts = driver.qts;
    const double fs = driver.fs;

    DesignResult out;
    DesignValues& v = DriverValues(out, driver, vas);
    // The fourth-order band-pass alignments by the front chamber's S (Geddes, "An
    // Introduction to Band-Pass Loudspeaker Systems", JAES 1989): Qbp, chambers, Fb, gain.
    const float a = Single(fs / qts);
    const float x = Single(box.f3l / double{a});
    const float c = Single(x + k);
    const float qbp = Single(std::sqrt((x + k) * x));

    v.f3 = c / (qts / fs);
    const double qRatio = qbp / qts;
    v.boxVolume = vas / (qRatio * qRatio - 1.0);

    const double sq = s * qts;
    v.frontBoxVolume = sq * sq * 4.0 * vas;
    const float vf = Single(v.frontBoxVolume);

    v.boxFrequency = double{a} * qbp;
    const float fb = Single(v.boxFrequency);

    // Helmholtz resonance of the one vent in the front chamber (Beranek, 1954), cubic feet.
    const float radius = Single(0.5 * box.ventDiameter);
    const double r = radius;
    v.ventLength = r * r * double{8466.4f} / (double{vf} * fb * fb) - r * double{1.463f};
    v.ventDiameter = box.ventDiameter;

    v.gain = 40.0 * std::log10(qbp / (1.0 / (2.0 * s)));
    return out;
}

}  // namespace dovrek
