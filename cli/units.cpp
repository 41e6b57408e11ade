#include "cli/units.h"

#include <charconv>

#include "engine/volume_math.h"

namespace dovrek::cli {

namespace {

constexpr double kCentimetresPerInch = 2.54;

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

}  // namespace

double LitresPerCubicFoot() {
    return FindConversionDirection(ConverterGroup::LitersFeet, 1)->factor;
}

double CubicFeetPerLitre() {
    return FindConversionDirection(ConverterGroup::LitersFeet, 0)->factor;
}

Units UnitsOf(const ParsedArgs& parsed) {
    const std::optional<std::string> name = parsed.Value(kUnitsOption.name);
    if (!name || *name == "form") {
        return Units::Form;
    }
    if (*name == "metric") {
        return Units::Metric;
    }
    throw UsageError("unknown units " + Quoted(*name) + " for --units (form or metric)");
}

std::string LitresAsCubicFeet(std::string_view litres) {
    return Scaled(litres, CubicFeetPerLitre());
}

std::string CentimetresAsInches(std::string_view centimetres) {
    return Scaled(centimetres, 1.0 / kCentimetresPerInch);
}

std::string_view VolumeUnitLabel(Units units) {
    return units == Units::Metric ? "liters" : "cu. ft.";
}

std::string_view LengthUnitLabel(Units units) {
    return units == Units::Metric ? "cm" : "in.";
}

void ShowInMetric(DesignForm& form, const DesignForm& typed, const CalcOutcome& outcome) {
    form.m_strVas = typed.m_strVas;
    form.m_strVentDiameter = typed.m_strVentDiameter;
    form.m_strBoxVolume = typed.m_strBoxVolume;
    if (outcome.status != CalcStatus::Completed) {
        return;
    }
    const DesignValues& v = outcome.values;
    const EnclosureType type = form.m_nEnclosureType;
    // A typed vented volume is shown as typed.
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

}  // namespace dovrek::cli
