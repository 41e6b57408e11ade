// The units a command takes and shows: the form's (cubic feet and inches) or metric (litres
// and centimetres, by the volume converter's factors and 2.54 cm to the inch). The engine
// always works in the form's units; metric texts are converted on the way in and out.
#pragma once

#include <string>
#include <string_view>

#include "cli/args.h"
#include "engine/design.h"

namespace dovrek::cli {

enum class Units { Form, Metric };

inline constexpr OptionDef kUnitsOption{"units", true};

// --units form|metric; the form's units when absent. Throws UsageError.
Units UnitsOf(const ParsedArgs& parsed);

// A typed text in litres (or centimetres) as the text of the same value in cubic feet (or
// inches). A text the number rule refuses, or an empty one, is kept, so the engine answers
// it with its own message.
std::string LitresAsCubicFeet(std::string_view litres);
std::string CentimetresAsInches(std::string_view centimetres);

// The volume converter's factors, which every command converts litres and cubic feet by.
double LitresPerCubicFoot();
double CubicFeetPerLitre();

// The volume and length units shown with a result row.
std::string_view VolumeUnitLabel(Units units);
std::string_view LengthUnitLabel(Units units);

// Rewrites a finished design's volume and length texts into metric: the inputs back to what
// was typed (typed holds the texts before LitresAsCubicFeet), the results from the values
// behind them.
void ShowInMetric(DesignForm& form, const DesignForm& typed, const CalcOutcome& outcome);

}  // namespace dovrek::cli
