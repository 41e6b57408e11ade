// Number texts: the one validity rule, and the conversions to double. Everything here is
// locale-independent: a user's locale must never turn the decimal point into a comma.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/design.h"
#include "engine/number_internal.h"

namespace dovrek {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Powers of ten that a double holds exactly.
constexpr double kExactPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Doubles from here on round to infinity when narrowed to single precision: the midpoint
// between the largest float and 2^128, which ties to even, away from the largest float.
constexpr double kSingleOverflow = 0x1.ffffffp+127;

enum class Scan {
    NotDecimal,  // a character other than digits and one full stop
    Exact,       // value holds the nearest double
    Long,        // too many digits for the one-division conversion
};

// One pass over the text. With at most 19 digits the mantissa is exact, and an exact
// mantissa over an exact power of ten comes out correctly rounded from one division.
Scan ScanDecimal(std::string_view text, double& value) {
    std::uint64_t mantissa = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    const char* point = nullptr;
    for (; p != end; ++p) {
        const unsigned digit = static_cast<unsigned char>(*p) - unsigned{'0'};
        if (digit < 10) {
            mantissa = mantissa * 10 + digit;  // wraps harmlessly past 19 digits
        } else if (*p == '.' && point == nullptr) {
            point = p;
        } else {
            return Scan::NotDecimal;
        }
    }
    const std::size_t digits = text.size() - (point != nullptr ? 1 : 0);
    const auto fraction = point != nullptr ? static_cast<std::size_t>(end - point - 1) : 0;
    if (digits > 19 || mantissa > (std::uint64_t{1} << 53) || fraction > 22) {
        return Scan::Long;
    }
    const auto m = static_cast<double>(mantissa);
    value = fraction == 0 ? m : m / kExactPow10[fraction];
    return Scan::Exact;
}

}  // namespace

bool IsValidNumber(std::string_view text, NumberKind kind) {
    const bool pointAllowed = kind != NumberKind::Whole;
    bool point = false;
    for (char c : text) {
        if (IsDigit(c)) {
            continue;
        }
        if (c == '.' && pointAllowed && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

double ConvertLeadingDecimal(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t start = i;

    // Mantissa; remember where its first nonzero digit sits relative to the point, to
    // tell an overflow from an underflow when the conversion cannot represent the value.
    long long magnitude = 0;  // decimal exponent of the first nonzero digit
    bool nonzero = false;
    bool point = false;
    bool anyDigit = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            anyDigit = true;
            if (!nonzero) {
                if (point) {
                    --magnitude;
                }
                nonzero = c != '0';
            } else if (!point) {
                ++magnitude;
            }
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return 0.0;
    }
    std::size_t end = i;

    // An exponent counts only when at least one digit follows its letter and sign.
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        if (j < n && IsDigit(text[j])) {
            for (; j < n && IsDigit(text[j]); ++j) {
                if (exponent < 1'000'000) {
                    exponent = exponent * 10 + (text[j] - '0');
                }
            }
            if (expNegative) {
                exponent = -exponent;
            }
            end = j;
        }
    }

    double value = 0.0;
    const char* first = text.data() + start;
    const auto result =
        std::from_chars(first, text.data() + end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Only a nonzero mantissa can be out of range; its scale says which way.
        value = magnitude + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc{}) {
        value = 0.0;
    }
    return negative ? -value : value;
}

double ConvertDecimal(std::string_view text) {
    double value = 0.0;
    return ScanDecimal(text, value) == Scan::Exact ? value : ConvertLeadingDecimal(text);
}

namespace detail {

FieldRead ReadDecimal(std::string_view text, float& value) {
    if (text.empty()) {
        return FieldRead::Empty;
    }
    double converted = 0.0;
    switch (ScanDecimal(text, converted)) {
        case Scan::NotDecimal:
            return FieldRead::Invalid;
        case Scan::Long:
            converted = ConvertLeadingDecimal(text);
            break;
        case Scan::Exact:
            break;
    }
    if (!(converted < kSingleOverflow)) {
        return FieldRead::Invalid;
    }
    value = static_cast<float>(converted);
    return FieldRead::Ok;
}

FieldRead ReadWhole(std::string_view text, std::int16_t& value) {
    if (text.empty()) {
        return FieldRead::Empty;
    }
    std::int32_t v = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return FieldRead::Invalid;
        }
        v = v * 10 + (c - '0');
        if (v > std::numeric_limits<std::int16_t>::max()) {
            return FieldRead::Invalid;
        }
    }
    value = static_cast<std::int16_t>(v);
    return FieldRead::Ok;
}

}  // namespace detail

}  // namespace dovrek
