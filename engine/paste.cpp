/*
 * Turns pasted text such as "2,5 cu ft" into a number text a field can take, here "2.5", or into
 * nothing when any part of it does not fit. The text is trimmed and split after its leading
 * digits, points and commas, and what follows must be a unit of the field's measure in the current
 * unit system. Units are only recognised and dropped; no value is converted, so litres pasted
 * while cubic feet are in use are refused.
 */
#include "engine/paste.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>

namespace dovrek {

namespace {

// Spellings compared without regard to ASCII case; a "." that ends one may be left off.
constexpr std::array<std::string_view, 7> kCubicFeet = {"cu. ft.", "cu ft", "cu.ft.",    "cuft",
                                                        "ft3",     "ft^3",  "ft\xc2\xb3"};
constexpr std::array<std::string_view, 5> kLitres = {"l", "liters", "litres", "liter", "litre"};
constexpr std::array<std::string_view, 4> kInches = {"in.", "inch", "inches", "\""};
constexpr std::array<std::string_view, 1> kCentimetres = {"cm"};
constexpr std::array<std::string_view, 1> kHertz = {"hz"};
constexpr std::array<std::string_view, 1> kDecibels = {"db"};

std::span<const std::string_view> Spellings(FieldMeasure measure, DesignUnits units) {
    const bool metric = units == DesignUnits::Metric;
    switch (measure) {
        case FieldMeasure::Volume:
            // The two arrays differ in length and so in type; naming the span on one side gives
            // both branches a common type.
            return metric ? std::span<const std::string_view>(kLitres) : kCubicFeet;
        case FieldMeasure::Length:
            return metric ? std::span<const std::string_view>(kCentimetres) : kInches;
        case FieldMeasure::Frequency:
            return kHertz;
        case FieldMeasure::Decibels:
            return kDecibels;
        case FieldMeasure::None:
            break;
    }
    // With no spellings, IsUnitOf matches nothing, so a field without a measure accepts a bare
    // number only.
    return {};
}

bool SameLetters(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The bytes of the superscript three may be negative as plain char, which
               // std::tolower does not allow.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsUnitOf(std::string_view unit, FieldMeasure measure, DesignUnits units) {
    for (std::string_view spelling : Spellings(measure, units)) {
        if (SameLetters(unit, spelling)) {
            return true;
        }
        // "in." also matches "in". Only the final point is optional: "cu. ft" passes through "cu.
        // ft.".
        if (spelling.size() > 1 && spelling.ends_with('.') &&
            SameLetters(unit, spelling.substr(0, spelling.size() - 1))) {
            return true;
        }
    }
    return false;
}

// Blanks as a pasted text brings them: spaces, tabs, line ends and the no-break space.
std::string_view Trimmed(std::string_view text) {
    for (;;) {
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                              text.front() == '\r')) {
            text.remove_prefix(1);
        } else if (text.starts_with("\xc2\xa0")) {
            text.remove_prefix(2);
        } else {
            break;
        }
    }
    for (;;) {
        if (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                              text.back() == '\r')) {
            text.remove_suffix(1);
        } else if (text.ends_with("\xc2\xa0")) {
            text.remove_suffix(2);
        } else {
            break;
        }
    }
    return text;
}

}  // namespace

std::optional<std::string> PastedNumber(std::string_view pasted, NumberKind kind,
                                        FieldMeasure measure, DesignUnits units) {
    const std::string_view text = Trimmed(pasted);
    std::size_t end = 0;
    while (end < text.size() &&
           ((text[end] >= '0' && text[end] <= '9') || text[end] == '.' || text[end] == ',')) {
        ++end;
    }
    std::string number(text.substr(0, end));
    // Every comma becomes a decimal point, never a thousands separator: "1,234.5" turns into
    // "1.234.5", which IsValidNumber refuses for its second point.
    std::replace(number.begin(), number.end(), ',', '.');
    const std::string_view rest = Trimmed(text.substr(end));
    // Signs and exponents end up here too: "-3" and "1e3" leave "-3" and "e3", which are no units.
    if (!rest.empty() && !IsUnitOf(rest, measure, units)) {
        return std::nullopt;
    }
    // A lone point is no number here: pasting it would only hide the field's message.
    if (number.empty() || number == "." || !IsValidNumber(number, kind)) {
        return std::nullopt;
    }
    return number;
}

}  // namespace dovrek
