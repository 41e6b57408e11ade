// The texts that the engine answers with: rejecting messages, notices and suitability
// verdicts. The form and the command-line front end show them as they are; "\n" is a line
// break in the message box.
#pragma once

#include <string_view>

namespace dovrek::msg {

inline constexpr std::string_view kVasInvalid = "Vas Value is not a valid number!";
inline constexpr std::string_view kFsInvalid = "Fs Value is not a valid number!";
inline constexpr std::string_view kQesInvalid = "Qes Value is not a valid number!";
inline constexpr std::string_view kQtsInvalid = "Qts Value is not a valid number!";
inline constexpr std::string_view kSpeakerCountInvalid =
    "Number of Speakers is not a valid number!";

inline constexpr std::string_view kQtcInvalid = "Qtc Value is not a valid number!";
inline constexpr std::string_view kQtcEqualsQts =
    "Qtc Value equals Qts Value\nBox Volume can not be calculated!";

inline constexpr std::string_view kVentDiameterInvalid =
    "Vent Diameter Value is\nnot a valid number!";
inline constexpr std::string_view kVentCountInvalid =
    "Number of Vents Value is\nnot a valid number!";
inline constexpr std::string_view kBoxVolumeInvalid = "Box Volume Value is\nnot a valid number!";
inline constexpr std::string_view kBoxVolumeZero = "Box Volume can not be 0!";
inline constexpr std::string_view kLargerVentDiameter = "Select a larger Vent Diameter!";
inline constexpr std::string_view kTooBoomy = "This volume may sound too boomy!";
inline constexpr std::string_view kExcessiveCancellation = "Excessive cancellation!";

inline constexpr std::string_view kSValueInvalid = "S Value is not a valid number!";
inline constexpr std::string_view kF3LInvalid = "F3L Value is not a valid number!";
inline constexpr std::string_view kSValueNotInTable =
    "Invalid S Value\nS Value must be one of 0.4, 0.5, 0.6 or 0.7!";

// The Cabinet Suitability dialog's verdict labels, one per SuitabilityVerdict.
inline constexpr std::string_view kVerdictSealed = "- Most suitable for sealed cabinet";
inline constexpr std::string_view kVerdictVented = "- Most suitable for vented cabinet";
inline constexpr std::string_view kVerdictFlexible = "- Flexible cabinet options";

// Shown by the form when Suitability is asked for before any sealed or vented design.
inline constexpr std::string_view kEbpUnavailable =
    "EBP Value cannot be calculated at this time!!!";

}  // namespace dovrek::msg
