// The units a command takes and shows: the form's (cubic feet and inches) or metric (litres
// and centimetres), translated by the engine's unit functions (engine/tuning.h).
#pragma once

#include <string>
#include <string_view>

#include "cli/args.h"
#include "engine/design.h"
#include "engine/tuning.h"

namespace dovrek::cli {

using Units = DesignUnits;

inline constexpr OptionDef kUnitsOption{"units", true};

// --units form|metric; the form's units when absent. Throws UsageError.
Units UnitsOf(const ParsedArgs& parsed);

// The volume and length units shown with a result row.
std::string_view VolumeUnitLabel(Units units);
std::string_view LengthUnitLabel(Units units);

// Rewrites a finished design's volume and length texts into metric: the inputs back to what
// was typed (typed holds the texts before LitresAsCubicFeet), the results from the values
// behind them.
void ShowInMetric(DesignForm& form, const DesignForm& typed, const CalcOutcome& outcome);

}  // namespace dovrek::cli
