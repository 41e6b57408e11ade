// The paste rule on any text, for every kind of field: what it takes is a number the field's
// own rule accepts, taking it again gives the same text, and a plain number is taken as it is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/design.h"
#include "engine/paste.h"
#include "fuzz/require.h"

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto kind : {dovrek::NumberKind::Whole, dovrek::NumberKind::Decimal}) {
        for (const auto measure : {dovrek::FieldMeasure::None, dovrek::FieldMeasure::Volume,
                                   dovrek::FieldMeasure::Length, dovrek::FieldMeasure::Frequency,
                                   dovrek::FieldMeasure::Decibels}) {
            for (const auto units : {dovrek::DesignUnits::Form, dovrek::DesignUnits::Metric}) {
                const std::optional<std::string> taken =
                    dovrek::PastedNumber(text, kind, measure, units);
                if (taken) {
                    Require(!taken->empty() && *taken != ".");
                    Require(dovrek::IsValidNumber(*taken, kind));
                    Require(dovrek::PastedNumber(*taken, kind, measure, units) == taken);
                }
                if (!text.empty() && text != "." && dovrek::IsValidNumber(text, kind)) {
                    Require(taken && *taken == text);
                }
            }
        }
    }
    return 0;
}
