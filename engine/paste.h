// The rule for text pasted into a design field: people paste from data sheets and mails,
// where a number comes with blanks, a unit and often a decimal comma. The number is taken
// when what is left around it is only blanks and one unit of the field's own; anything else
// is refused, and the field answers with its own message.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/design.h"
#include "engine/tuning.h"

namespace dovrek {

// What a field measures; its accepted unit spellings follow from this and the units shown.
enum class FieldMeasure { None, Volume, Length, Frequency, Decibels };

// The text to put in the field: digits with at most one full stop (none for Whole), the
// decimal comma read as a point. Nullopt when the pasted text is refused.
std::optional<std::string> PastedNumber(std::string_view pasted, NumberKind kind,
                                        FieldMeasure measure, DesignUnits units);

}  // namespace dovrek
