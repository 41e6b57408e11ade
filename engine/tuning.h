// What the workbench adds to a design without changing any calculation: the same design in
// litres and centimetres, and a vented box tuned to a frequency the user chose. The engine
// keeps computing in its own units (cubic feet, inches); these functions translate the texts
// on the way in and out, and rework only the quantities that follow from a chosen tuning.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/design.h"

namespace dovrek {

// The units a design is shown in: the form's own (cubic feet and inches) or metric (litres
// and centimetres). Frequencies, decibels and the Q values have no other unit.
enum class DesignUnits : int { Form = 0, Metric = 1 };

// The volume converter's factors: 28.32 litres to the cubic foot, and its single nearest
// inverse; lengths go by 2.54 cm to the inch.
double LitresPerCubicFoot();
double CubicFeetPerLitre();

// The shortest fixed-point text that reads back as value: the number rule allows no
// exponent.
std::string FixedText(double value);

// A typed text in litres (or centimetres) as the text of the same value in cubic feet (or
// inches), at full precision. An empty text, or one the number rule refuses, is kept, so
// the engine answers it with its own message.
std::string LitresAsCubicFeet(std::string_view litres);
std::string CentimetresAsInches(std::string_view centimetres);

// The texts of a design in `units` as the engine reads them: Vas, the vent diameter and the
// box volume converted; everything else as it is.
DesignForm InFormUnits(const DesignForm& shown, DesignUnits units);

// After CalculateDesign on InFormUnits(typed): puts the typed input texts back and writes the
// volume and length results from the outcome's values in `units`. A typed vented box volume
// stays as typed.
void ShowInUnits(DesignForm& form, const DesignForm& typed, const CalcOutcome& outcome,
                 DesignUnits units);

// A text shown in one unit system re-expressed in the other, rounded as the form rounds; an
// empty text, or one that is not a number, stays as it is.
enum class Quantity { Volume, Length };
std::string ReexpressText(std::string_view text, Quantity quantity, DesignUnits from,
                          DesignUnits to);

// The unit label of a quantity in `units`, as the form shows it.
std::string_view UnitLabel(Quantity quantity, DesignUnits units);

// A vented design's tuning chosen by the user: the Box Frequency text, read as a decimal
// field. Nullopt when it is usable; otherwise the rejecting message.
inline constexpr std::string_view kBoxFrequencyInvalid =
    "Box Frequency Value is\nnot a valid number!";
inline constexpr std::string_view kBoxFrequencyZero = "Box Frequency can not be 0!";
std::optional<std::string_view> ChosenTuningProblem(std::string_view boxFrequency);

// Reworks a completed vented calculation for the chosen tuning Fb: the vent length by the
// program's own vent formula for the box it used, the ripple from Fb, and the notices that
// follow from them. The box volume and F3 depend on the box alone and stay. The record's
// Box Frequency text is left as the user typed it; `outcome.values` carries the new Fb and
// vent length. Anything but a completed vented outcome is left alone.
void ApplyChosenTuning(DesignForm& form, CalcOutcome& outcome, std::string_view boxFrequency);

}  // namespace dovrek
