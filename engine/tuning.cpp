/*
 * Carries a design between the units shown to the user and the engine's cubic feet and inches, and
 * retunes a finished vented result. For a metric design, InFormUnits prepares the texts for the
 * calculation and ShowInUnits afterwards writes typed inputs and results back. ApplyChosenTuning
 * belongs between the calculation and ShowInUnits: it writes the vent length text in inches, and
 * ShowInUnits then rewrites it in centimetres from the outcome's values. No state is kept here;
 * everything travels in the form and the outcome.
 */
#include "engine/tuning.h"

#include <charconv>

#include "engine/box_sides.h"
#include "engine/number_internal.h"
#include "engine/volume_math.h"

namespace dovrek {

namespace {

float Single(double v) {
    return static_cast<float>(v);
}

// Multiplies in double and does not round to display precision, so the converted input loses as
// little as possible before the engine reads it.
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
    return quantity == Quantity::Volume ? LitresPerCubicFoot() : kCentimetresPerInch;
}

}  // namespace

std::string FixedText(double value) {
    // 400 places hold every double in fixed notation, the smallest subnormal included.
    char buffer[400];
    // Without a precision argument, to_chars gives the shortest digits that round-trip. It writes
    // no terminating zero, so the string's end comes from result.ptr.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

double LitresPerCubicFoot() {
    // Direction 1 of this converter group runs from cubic feet to litres, direction 0 the other
    // way.
    return FindConversionDirection(ConverterGroup::LitersFeet, 1)->factor;
}

double CubicFeetPerLitre() {
    return FindConversionDirection(ConverterGroup::LitersFeet, 0)->factor;
}

std::string LitresAsCubicFeet(std::string_view litres) {
    return Scaled(litres, CubicFeetPerLitre());
}

std::string CentimetresAsInches(std::string_view centimetres) {
    return Scaled(centimetres, 1.0 / kCentimetresPerInch);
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
    // Restored before the status is checked, so a failed calculation still shows what the user
    // typed and not the converted cubic feet and inches.
    form.m_strVas = typed.m_strVas;
    form.m_strVentDiameter = typed.m_strVentDiameter;
    form.m_strBoxVolume = typed.m_strBoxVolume;
    if (outcome.status != CalcStatus::Completed) {
        return;
    }
    const DesignValues& v = outcome.values;
    const EnclosureType type = form.m_nEnclosureType;
    // The box volume is a result here unless the user typed it for a vented box. A result of 2
    // cubic feet is written as 56.64 litres.
    if (type != EnclosureType::Vented || !form.m_bBoxVolumeEdited) {
        form.m_strBoxVolume = FormatResult(v.boxVolume * LitresPerCubicFoot());
    }
    if (type != EnclosureType::Sealed) {
        form.m_strVentLength = FormatResult(v.ventLength * kCentimetresPerInch);
    }
    if (type == EnclosureType::BandPass) {
        form.m_strFrontBoxVolume = FormatResult(v.frontBoxVolume * LitresPerCubicFoot());
    }
}

std::string ReexpressText(std::string_view text, Quantity quantity, DesignUnits from,
                          DesignUnits to) {
    // Equal units return the text untouched, so repeated calls cannot round it again.
    if (from == to || text.empty() || !IsValidNumber(text, NumberKind::Decimal)) {
        return std::string(text);
    }
    // The shown text is narrowed as every field's value is, then multiplied, never divided.
    const float value = Single(ConvertDecimal(text));
    // Goes through the form's units: 10 inches to metric is 10 * 1 * 2.54 = 25.4, while litres to
    // cubic feet uses the inverse factor and then 1.
    const double toForm = from == DesignUnits::Form      ? 1.0
                          : quantity == Quantity::Volume ? CubicFeetPerLitre()
                                                         : 1.0 / kCentimetresPerInch;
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
            // Empty means no tuning was chosen, which is no problem to report; ApplyChosenTuning
            // then changes nothing.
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

void ApplyChosenTuning(DesignForm& form, CalcOutcome& outcome, std::string_view boxFrequency) {
    float fb = 0;
    // The order matters: ReadDecimal must fill fb before it is compared with 0.
    if (outcome.status != CalcStatus::Completed || form.m_nEnclosureType != EnclosureType::Vented ||
        detail::ReadDecimal(boxFrequency, fb) != detail::FieldRead::Ok || fb == 0) {
        return;
    }
    DesignValues& values = outcome.values;
    // The vented design's own steps for the box it used, from the chosen tuning on.
    const double ventLength =
        VentLengthFor(Single(values.boxVolume), fb, values.ventDiameter, values.ventCount);
    const double ripple = VentedRipple(fb, values.qts, values.fs);
    form.m_strBoxFrequency.assign(boxFrequency);
    detail::AssignFormatResult(form.m_strVentLength, ventLength);
    detail::AssignFormatResult(form.m_strRipple, ripple);
    values.boxFrequency = fb;
    values.ventLength = ventLength;
    values.ripple = ripple;
    // The earlier notices described the replaced vent length and ripple, so they are dropped
    // before the new ones are added.
    outcome.notices.clear();
    for (const DesignNotice notice : VentedNotices(ventLength, ripple)) {
        outcome.notices.push_back({std::string(NoticeText(notice)), notice});
    }
}

}  // namespace dovrek
