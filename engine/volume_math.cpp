#include "engine/volume_math.h"

#include <limits>

#include "engine/design.h"

namespace dovrek {

namespace {

float UnitSwitchFactor(VolumeUnit newUnit) {
    return newUnit == VolumeUnit::CubicFeet ? kCubicFeetPerCubicInch : kCubicInchesPerCubicFoot;
}

// The lenient reading of a shown volume. The text an overflow shows reads back as that
// infinity: read as 0, a unit switch would turn an endless volume into 0.00.
double ReadShownVolume(std::string_view text) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    for (const double infinity : {kInfinity, -kInfinity}) {
        if (text == FormatResult(infinity)) {
            return infinity;
        }
    }
    return ConvertLeadingDecimal(text);
}

}  // namespace

UtilityAnswer CurrentVolumeCalculation(std::string_view width, std::string_view height,
                                       std::string_view length, VolumeUnit unit) {
    struct Dimension {
        std::string_view text;
        std::string_view message;
    };
    const Dimension dimensions[] = {
        {width, kWidthMessage}, {height, kHeightMessage}, {length, kLengthMessage}};
    for (const Dimension& d : dimensions) {
        if (d.text.empty()) {
            return {};
        }
        if (!IsValidNumber(d.text, NumberKind::Decimal)) {
            return {UtilityAction::Message, std::string(d.message)};
        }
    }

    // The zero test sees the double: a value too small for a single still counts.
    float values[3];
    for (int i = 0; i < 3; ++i) {
        const double value = ConvertDecimal(dimensions[i].text);
        if (value == 0.0) {
            return {};
        }
        values[i] = static_cast<float>(value);
    }
    const float w = values[0];
    const float h = values[1];
    const float l = values[2];

    float volume = static_cast<float>(static_cast<double>(l) * h * w);
    if (unit == VolumeUnit::CubicFeet) {
        volume = static_cast<float>(static_cast<double>(volume) * kCubicFeetPerCubicInch);
    }
    return {UtilityAction::Result, FormatResult(volume)};
}

std::string ReexpressVolume(std::string_view text, VolumeUnit newUnit) {
    if (text.empty()) {
        return {};
    }
    const float number = static_cast<float>(ReadShownVolume(text));
    // Two singles multiply exactly in double; narrowing again would change the figures.
    return FormatResult(static_cast<double>(UnitSwitchFactor(newUnit)) * number);
}

bool UnitSwitch(VolumeUnit selected, VolumeUnit& shownUnit, std::string& targetVolume,
                std::string& currentVolume) {
    if (selected == shownUnit) {
        return false;
    }
    shownUnit = selected;
    targetVolume = ReexpressVolume(targetVolume, selected);
    currentVolume = ReexpressVolume(currentVolume, selected);
    return true;
}

const ConversionDirection* FindConversionDirection(ConverterGroup group, int direction) {
    const int g = static_cast<int>(group);
    if (g < 0 || g > 1 || direction < 0 || direction > 1) {
        return nullptr;
    }
    return &kConversionDirections[static_cast<std::size_t>(g)][static_cast<std::size_t>(direction)];
}

std::string_view SourceMessage(ConverterGroup group) {
    return group == ConverterGroup::FeetInches ? kFeetInchesSourceMessage
                                               : kLitersFeetSourceMessage;
}

UtilityAnswer ConvertGroup(ConverterGroup group, int direction, std::string_view source) {
    const ConversionDirection* row = FindConversionDirection(group, direction);
    if (row == nullptr || source.empty()) {
        return {};
    }
    if (!IsValidNumber(source, NumberKind::Decimal)) {
        return {UtilityAction::Message, std::string(SourceMessage(group))};
    }
    const double value = ConvertDecimal(source);
    if (value == 0.0) {
        return {};
    }
    const float narrowed = static_cast<float>(value);
    return {UtilityAction::Result, FormatResult(static_cast<double>(row->factor) * narrowed)};
}

std::optional<UtilityAnswer> ConvertBetween(std::string_view sourceUnit,
                                            std::string_view resultUnit, std::string_view source) {
    struct Found {
        ConverterGroup group;
        int direction;
        const ConversionDirection* row;
    };
    const auto find = [](std::string_view from, std::string_view to) -> std::optional<Found> {
        for (int g = 0; g < 2; ++g) {
            for (int d = 0; d < 2; ++d) {
                const auto group = static_cast<ConverterGroup>(g);
                const ConversionDirection* row = FindConversionDirection(group, d);
                if (row->sourceUnit == from && row->resultUnit == to) {
                    return Found{group, d, row};
                }
            }
        }
        return std::nullopt;
    };
    if (const std::optional<Found> direct = find(sourceUnit, resultUnit)) {
        return ConvertGroup(direct->group, direct->direction, source);
    }
    constexpr std::string_view kFeet = "cu. ft.";
    const std::optional<Found> first = find(sourceUnit, kFeet);
    const std::optional<Found> second = find(kFeet, resultUnit);
    if (!first || !second) {
        return std::nullopt;
    }
    UtilityAnswer answer = ConvertGroup(first->group, first->direction, source);
    if (answer.action == UtilityAction::Result) {
        const float narrowed = static_cast<float>(ConvertDecimal(source));
        const double feet = static_cast<double>(first->row->factor) * narrowed;
        answer.text = FormatResult(static_cast<double>(second->row->factor) * feet);
    }
    return answer;
}

}  // namespace dovrek
