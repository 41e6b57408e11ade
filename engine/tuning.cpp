#include "engine/tuning.h"

#include <charconv>
#include <cmath>

#include "engine/messages.h"
#include "engine/number_internal.h"
#include "engine/volume_math.h"

namespace dovrek {

namespace {

constexpr double kCmPerInch = 2.54;

float Single(double v) {
    return static_cast<float>(v);
}

// The shortest fixed-point text that reads back as value: the number rule allows no
// exponent.
std::string FixedText(double value) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("Infinite");
}

std::string Scaled(std::string_view text, double factor) {
    if (text.empty() || !IsValidNumber(text, NumberKind::Decimal)) {
        return std::string(text);
    }
    return FixedText(ConvertDecimal(text) * factor);
}

// Factor from the form's units to `units`.
double OutwardFactor(Quantity quantity, DesignUnits units) {
    if (units == DesignUnits::Form) {
        return 1.0;
    }
    return quantity == Quantity::Volume ? LitresPerCubicFoot() : kCmPerInch;
}

}  // namespace

double LitresPerCubicFoot() {
    return FindConversionDirection(ConverterGroup::LitersFeet, 1)->factor;
}

double CubicFeetPerLitre() {
    return FindConversionDirection(ConverterGroup::LitersFeet, 0)->factor;
}

std::string LitresAsCubicFeet(std::string_view litres) {
    return Scaled(litres, CubicFeetPerLitre());
}

std::string CentimetresAsInches(std::string_view centimetres) {
    return Scaled(centimetres, 1.0 / kCmPerInch);
}

DesignForm InFormUnits(const DesignForm& shown, DesignUnits units) {
    DesignForm form = shown;
    if (units == DesignUnits::Metric) {
        form.m_strVas = LitresAsCubicFeet(shown.m_strVas);
        form.m_strVentDiameter = CentimetresAsInches(shown.m_strVentDiameter);
        form.m_strBoxVolume = LitresAsCubicFeet(shown.m_strBoxVolume);
    }
    return form;
}

void ShowInUnits(DesignForm& form, const DesignForm& typed, const CalcOutcome& outcome,
                 DesignUnits units) {
    if (units == DesignUnits::Form) {
        return;
    }
    form.m_strVas = typed.m_strVas;
    form.m_strVentDiameter = typed.m_strVentDiameter;
    form.m_strBoxVolume = typed.m_strBoxVolume;
    if (outcome.status != CalcStatus::Completed) {
        return;
    }
    const DesignValues& v = outcome.values;
    const EnclosureType type = form.m_nEnclosureType;
    if (type != EnclosureType::Vented || !form.m_bBoxVolumeEdited) {
        form.m_strBoxVolume = FormatResult(v.boxVolume * LitresPerCubicFoot());
    }
    if (type != EnclosureType::Sealed) {
        form.m_strVentLength = FormatResult(v.ventLength * kCmPerInch);
    }
    if (type == EnclosureType::BandPass) {
        form.m_strFrontBoxVolume = FormatResult(v.frontBoxVolume * LitresPerCubicFoot());
    }
}

std::string ReexpressText(std::string_view text, Quantity quantity, DesignUnits from,
                          DesignUnits to) {
    if (from == to || text.empty() || !IsValidNumber(text, NumberKind::Decimal)) {
        return std::string(text);
    }
    // The shown text is narrowed as every field's value is, then multiplied, never divided.
    const float value = Single(ConvertDecimal(text));
    const double toForm = from == DesignUnits::Form      ? 1.0
                          : quantity == Quantity::Volume ? CubicFeetPerLitre()
                                                         : 1.0 / kCmPerInch;
    return FormatResult(double{value} * toForm * OutwardFactor(quantity, to));
}

std::string_view UnitLabel(Quantity quantity, DesignUnits units) {
    if (quantity == Quantity::Volume) {
        return units == DesignUnits::Metric ? "liters" : "cu. ft.";
    }
    return units == DesignUnits::Metric ? "cm" : "in.";
}

std::optional<std::string_view> ChosenTuningProblem(std::string_view boxFrequency) {
    float fb = 0;
    switch (detail::ReadDecimal(boxFrequency, fb)) {
        case detail::FieldRead::Empty:
            return std::nullopt;
        case detail::FieldRead::Invalid:
            return kBoxFrequencyInvalid;
        case detail::FieldRead::Ok:
            break;
    }
    if (fb == 0) {
        return kBoxFrequencyZero;
    }
    return std::nullopt;
}

double VentLengthFor(float vb, float fb, float diameter, std::int16_t count) {
    // Helmholtz resonator with end correction, in inches (Dickason, "The Loudspeaker Design
    // Cookbook"): L = R^2 x 14630000 / (Fb^2 x Vb in cubic inches) - 1.463 R, R the radius of
    // one vent with the area of all of them.
    const float radius = count > 1
                             ? Single(std::pow(std::pow(double{diameter}, 2.0) * count, 0.5) * 0.5)
                             : Single(0.5 * diameter);
    const float t = Single(std::pow(double{fb}, 2.0) * 1728.0 * vb);
    const float quotient = Single(std::pow(double{radius}, 2.0) * 14630000.0 / t);
    return quotient - double{1.463f} * radius;
}

void ApplyChosenTuning(DesignForm& form, CalcOutcome& outcome, std::string_view boxFrequency) {
    float fb = 0;
    if (outcome.status != CalcStatus::Completed || form.m_nEnclosureType != EnclosureType::Vented ||
        detail::ReadDecimal(boxFrequency, fb) != detail::FieldRead::Ok || fb == 0) {
        return;
    }
    DesignValues& values = outcome.values;
    const double ventLength =
        VentLengthFor(Single(values.boxVolume), fb, values.ventDiameter, values.ventCount);
    // The vented calculation's ripple estimate after Small's alignment tables ("Vented-Box
    // Loudspeaker Systems", 1973): 20 log10(Fb Qts / (0.4 Fs)).
    const double ripple =
        20.0 * std::log(fb * double{values.qts} / (double{0.4f} * values.fs)) / std::log(10.0);
    form.m_strBoxFrequency.assign(boxFrequency);
    detail::AssignFormatResult(form.m_strVentLength, ventLength);
    detail::AssignFormatResult(form.m_strRipple, ripple);
    values.boxFrequency = fb;
    values.ventLength = ventLength;
    values.ripple = ripple;

    outcome.notices.clear();
    if (Single(ventLength) < 0.75f) {
        outcome.notices.push_back(
            {std::string(msg::kLargerVentDiameter), DesignNotice::VentTooShort});
    }
    const float rippleSingle = Single(ripple);
    if (rippleSingle > 2.0f) {
        outcome.notices.push_back({std::string(msg::kTooBoomy), DesignNotice::TooBoomy});
    } else if (rippleSingle < -2.0f) {
        outcome.notices.push_back(
            {std::string(msg::kExcessiveCancellation), DesignNotice::ExcessiveCancellation});
    }
}

}  // namespace dovrek
