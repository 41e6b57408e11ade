#include "cli/units.h"

namespace dovrek::cli {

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

std::string_view VolumeUnitLabel(Units units) {
    return UnitLabel(Quantity::Volume, units);
}

std::string_view LengthUnitLabel(Units units) {
    return UnitLabel(Quantity::Length, units);
}

void ShowInMetric(DesignForm& form, const DesignForm& typed, const CalcOutcome& outcome) {
    ShowInUnits(form, typed, outcome, DesignUnits::Metric);
}

}  // namespace dovrek::cli
