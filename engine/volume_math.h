// The arithmetic of the volume utilities, without any window system: the box-dimensions
// calculator and the unit converter. The dialogs read their controls, call these functions,
// show the message of a Message answer and write a Result answer back; nothing else.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dovrek {

// Index of the selected button of the dimension dialogs' unit group; None while no
// button is selected yet.
enum class VolumeUnit : int { None = -1, CubicFeet = 0, CubicInches = 1 };

inline constexpr float kCubicInchesPerCubicFoot = 1728.0f;
// The single nearest 1/1728: volumes are multiplied by it, never divided by 1728.
inline constexpr float kCubicFeetPerCubicInch = 0.0005787037080153823f;

enum class UtilityAction {
    Silent,   // stop without a message; the result keeps its previous text
    Message,  // show text in a message box; the result keeps its previous text
    Result,   // text is the new result
};

struct UtilityAnswer {
    UtilityAction action = UtilityAction::Silent;
    std::string text;

    friend bool operator==(const UtilityAnswer&, const UtilityAnswer&) = default;
};

inline constexpr std::string_view kWidthMessage = "Width is not a valid number!";
inline constexpr std::string_view kHeightMessage = "Height is not a valid number!";
inline constexpr std::string_view kLengthMessage = "Length is not a valid number!";

// The Current Volume of a box from its inside dimensions in inches, in unit. Only the first
// failing dimension is reported (width, then height, then length); an empty dimension or one
// that reads as zero stops silently. Any unit other than CubicFeet leaves cubic inches.
UtilityAnswer CurrentVolumeCalculation(std::string_view width, std::string_view height,
                                       std::string_view length, VolumeUnit unit);

// One shown volume text re-expressed for newUnit, read leniently (text that does not begin
// with a number reads as 0, except the "Infinite" of an overflow). An empty text stays
// empty. The factor is that of CubicFeet for CubicFeet and that of CubicInches for any
// other unit.
std::string ReexpressVolume(std::string_view text, VolumeUnit newUnit);

// The dimensions dialog's reaction to a click on a unit button, on the texts it has just
// read: when selected differs from shownUnit, both texts are re-expressed and shownUnit
// follows. Returns whether anything changed.
bool UnitSwitch(VolumeUnit selected, VolumeUnit& shownUnit, std::string& targetVolume,
                std::string& currentVolume);

// The converter's two groups, each with two directions (0 and 1, the order of its buttons).
enum class ConverterGroup : int { FeetInches = 0, LitersFeet = 1 };

struct ConversionDirection {
    std::string_view sourceUnit;  // label beside the source edit
    std::string_view resultUnit;  // label beside the result edit
    float factor;                 // result = factor x source
};

inline constexpr std::array<std::array<ConversionDirection, 2>, 2> kConversionDirections{{
    {{
        {"cu. ft.", "cu. in.", kCubicInchesPerCubicFoot},
        {"cu. in.", "cu. ft.", kCubicFeetPerCubicInch},
    }},
    {{
        // The single nearest 1/28.32, and 28.32 as a single.
        {"liters", "cu. ft.", 0.03531073406338692f},
        {"cu. ft.", "liters", 28.31999969482422f},
    }},
}};

inline constexpr std::string_view kFeetInchesSourceMessage =
    "Feet-Inches Source Value\nis not a valid number!";
inline constexpr std::string_view kLitersFeetSourceMessage =
    "Liters-Feet Source Value\nis not a valid number!";

// The row of the direction table, or nullptr for a direction other than 0 or 1.
const ConversionDirection* FindConversionDirection(ConverterGroup group, int direction);

// The message shown when the group's source is not a valid number.
std::string_view SourceMessage(ConverterGroup group);

// One group's conversion. A direction other than 0 or 1, an empty source or one that reads
// as zero leaves the result as it was (Silent).
UtilityAnswer ConvertGroup(ConverterGroup group, int direction, std::string_view source);

// Between any two different units of the converter ("cu. in.", "liters"): its own row, or two
// rows chained through cubic feet, the source checked as the first row checks it. Nothing for
// a pair no row leads between.
std::optional<UtilityAnswer> ConvertBetween(std::string_view sourceUnit,
                                            std::string_view resultUnit, std::string_view source);

}  // namespace dovrek
