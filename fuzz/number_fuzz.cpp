// The number rule and result formatting on any text: the rule accepts exactly digits with at
// most one full stop, and every formatted result has the one shape a field can show.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/design.h"
#include "fuzz/require.h"

namespace {

bool WellFormedResult(const std::string& text) {
    if (text == "Infinite" || text == "-Infinite" || text == "Undefined") {
        return true;
    }
    std::string_view digits = text;
    if (digits.starts_with('-')) {
        digits.remove_prefix(1);
    }
    const std::size_t stop = digits.find('.');
    if (stop == 0 || stop == std::string_view::npos || digits.size() - stop != 3) {
        return false;
    }
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != stop && (digits[i] < '0' || digits[i] > '9')) {
            return false;
        }
    }
    return true;
}

}  // namespace

using fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool decimal = dovrek::IsValidNumber(text, dovrek::NumberKind::Decimal);
    const bool whole = dovrek::IsValidNumber(text, dovrek::NumberKind::Whole);
    std::size_t stops = 0;
    bool onlyDigitsAndStops = true;
    for (const char c : text) {
        stops += c == '.';
        onlyDigitsAndStops = onlyDigitsAndStops && ((c >= '0' && c <= '9') || c == '.');
    }
    Require(decimal == (onlyDigitsAndStops && stops <= 1));
    Require(whole == (onlyDigitsAndStops && stops == 0));
    if (decimal) {
        const double value = dovrek::ConvertDecimal(text);
        Require(value >= 0 || std::isnan(value));
        Require(WellFormedResult(dovrek::FormatResult(value)));
    }
    (void)dovrek::ConvertLeadingDecimal(text);
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        Require(WellFormedResult(dovrek::FormatResult(value)));
    }
    return 0;
}
