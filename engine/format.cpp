// Result texts: fixed point with two decimals, rounded in two stages (to 16 significant
// digits, then to hundredths, both halves away from zero). The rounding is worked out
// here in exact integer arithmetic so that it does not depend on the C library, which
// rounds the exact binary value instead and would show 2.675 as 2.67.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/design.h"
#include "engine/number_internal.h"

namespace dovrek {

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr auto kPow10 = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t p = 1;
    for (auto& power : powers) {
        power = p;
        p *= 10;  // wraps after the last entry, which is never read
    }
    return powers;
}();

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

U128 Pow10Wide(int n) {
    U128 p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

int DigitCount(std::uint64_t x) {
    int n = 1;
    while (n < 20 && x >= kPow10[n]) {
        ++n;
    }
    return n;
}

int DigitCountWide(U128 x) {
    int n = 0;
    do {
        ++n;
        x /= 10;
    } while (x != 0);
    return n;
}

// Writes the digits of x backwards, ending just before end; returns the first digit.
char* DigitsBackward(U128 x, char* end) {
    while (x > 0xffffffffffffffffull) {
        *--end = static_cast<char>('0' + static_cast<int>(x % 10));
        x /= 10;
    }
    auto small = static_cast<std::uint64_t>(x);
    do {
        *--end = static_cast<char>('0' + small % 10);
        small /= 10;
    } while (small != 0);
    return end;
}

// Lays out a count of hundredths, given as its digits (at least three), as "integer.dd".
std::size_t EmitHundredths(char* out, const char* digits, std::size_t count) {
    std::memcpy(out, digits, count - 2);
    char* p = out + count - 2;
    *p++ = '.';
    *p++ = digits[count - 2];
    *p++ = digits[count - 1];
    return count + 1;
}

std::size_t EmitHundredths(char* out, U128 hundredths, int trailingZeros) {
    char tmp[detail::kFormatBufferSize];
    char* end = tmp + sizeof tmp;
    char* zerosAt = end - trailingZeros;
    std::memset(zerosAt, '0', static_cast<std::size_t>(trailingZeros));
    const char* first = DigitsBackward(hundredths, zerosAt);
    return EmitHundredths(out, first, static_cast<std::size_t>(end - first));
}

// The common case: a count of hundredths that fits 64 bits, laid out in one pass.
std::size_t EmitHundredths(char* out, std::uint64_t hundredths) {
    std::uint64_t whole = hundredths / 100;
    const auto cents = static_cast<unsigned>(hundredths % 100);
    const int n = DigitCount(whole);
    char* p = out + n;
    while (whole >= 100) {
        const auto pair = static_cast<unsigned>(whole % 100) * 2;
        whole /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    if (whole >= 10) {
        *--p = kDigitPairs[whole * 2 + 1];
        *--p = kDigitPairs[whole * 2];
    } else {
        *--p = static_cast<char>('0' + whole);
    }
    p = out + n;
    p[0] = '.';
    p[1] = kDigitPairs[cents * 2];
    p[2] = kDigitPairs[cents * 2 + 1];
    return static_cast<std::size_t>(n) + 3;
}

// An integer m * 2^e (e >= 0) too wide for 128 bits: its exact decimal digits from a
// little base-2^32 number, then the 16-digit rounding on those digits.
std::size_t EmitLargeInteger(char* out, std::uint64_t m, int e) {
    std::uint32_t limbs[36] = {};
    const int wordShift = e / 32;
    const U128 shifted = static_cast<U128>(m) << (e % 32);
    limbs[wordShift] = static_cast<std::uint32_t>(shifted);
    limbs[wordShift + 1] = static_cast<std::uint32_t>(shifted >> 32);
    limbs[wordShift + 2] = static_cast<std::uint32_t>(shifted >> 64);
    int used = wordShift + 3;
    while (used > 0 && limbs[used - 1] == 0) {
        --used;
    }

    char digits[detail::kFormatBufferSize];
    char* end = digits + sizeof digits;
    char* first = end;
    while (used > 0) {
        std::uint64_t remainder = 0;
        for (int i = used - 1; i >= 0; --i) {
            const std::uint64_t current = (remainder << 32) | limbs[i];
            limbs[i] = static_cast<std::uint32_t>(current / 1000000000u);
            remainder = current % 1000000000u;
        }
        while (used > 0 && limbs[used - 1] == 0) {
            --used;
        }
        for (int d = 0; d < 9 && (used > 0 || remainder != 0 || d == 0); ++d) {
            *--first = static_cast<char>('0' + remainder % 10);
            remainder /= 10;
        }
    }
    std::size_t count = static_cast<std::size_t>(end - first);

    if (count > 16) {
        const bool up = first[16] >= '5';
        std::memset(first + 16, '0', count - 16);
        if (up) {
            int i = 15;
            while (i >= 0 && first[i] == '9') {
                first[i--] = '0';
            }
            if (i >= 0) {
                ++first[i];
            } else {
                *--first = '1';
                ++count;
            }
        }
    }
    std::memcpy(out, first, count);
    std::memcpy(out + count, ".00", 3);
    return count + 3;
}

// The common case, below 10^13 in magnitude: the rounded result as a count of hundredths.
// Answers false for values that need the wide paths (large, or not finite).
bool RoundToHundredths(double value, std::uint64_t& hundredths) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7ff) {
        return false;
    }
    // |value| = m * 2^e exactly; in hundredths y = 100 |value| = (25 m) / 2^shift.
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int shift = biased == 0 ? 1072 : 1073 - biased;
    if (m == 0 || shift >= 60) {
        // y < 1/4: too small to reach half a hundredth even after the first rounding.
        hundredths = 0;
        return true;
    }
    if (shift <= 0) {
        return false;
    }
    const std::uint64_t p25 = m * 25;
    const std::uint64_t whole = p25 >> shift;
    if (whole >= kPow10[15]) {
        return false;
    }
    // The 16th significant digit lies t places below the hundredths. Rounding there first
    // and then to hundredths goes up exactly when the fraction of y is at least
    // 1/2 - 10^-t / 2.
    const int t = 16 - (whole == 0 ? 0 : DigitCount(whole));
    const std::uint64_t scale = kPow10[t];
    const std::uint64_t below = p25 & ((std::uint64_t{1} << shift) - 1);
    const bool up = static_cast<U128>(below) * (2 * scale) >= static_cast<U128>(scale - 1) << shift;
    hundredths = whole + (up ? 1 : 0);
    return true;
}

std::size_t HundredthsLength(std::uint64_t hundredths) {
    return static_cast<std::size_t>(DigitCount(hundredths / 100)) + 3;
}

// Large and non-finite values.
std::size_t FormatWide(double value, char* buf) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7ff) {
        const char* text = fraction != 0 ? "Undefined" : negative ? "-Infinite" : "Infinite";
        const std::size_t length = std::strlen(text);
        std::memcpy(buf, text, length);
        return length;
    }
    char* p = buf;
    if (negative) {
        *p++ = '-';
    }
    const std::size_t prefix = static_cast<std::size_t>(p - buf);
    const std::uint64_t m = fraction | (std::uint64_t{1} << 52);
    const int e = biased - 1075;
    if (e > 67) {
        return prefix + EmitLargeInteger(p, m, e);
    }

    // 10^13 and more: the 16-digit rounding leaves at most two decimals, so it is the
    // only rounding. Its unit is 10^zeros hundredths.
    const std::uint64_t p25 = m * 25;
    const int shift = -(e + 2);
    const int up = shift > 0 ? shift : 0;
    const U128 numerator = shift < 0 ? static_cast<U128>(p25) << -shift : p25;
    const int zeros = DigitCountWide(numerator >> up) - 16;
    const U128 denominator = Pow10Wide(zeros) << up;
    U128 kept = numerator / denominator;
    const U128 rest = numerator % denominator;
    if (rest >= denominator - rest) {
        ++kept;
    }
    return prefix + EmitHundredths(p, kept, zeros);
}

}  // namespace

namespace detail {

void AssignFormatResult(std::string& out, double value) {
    std::uint64_t hundredths = 0;
    if (!RoundToHundredths(value, hundredths)) {
        char buf[kFormatBufferSize];
        out.assign(buf, FormatWide(value, buf));
        return;
    }
    // Written straight into the string: a recalculation mostly keeps the width, so this
    // neither allocates nor copies. The sign stays on values that round to zero, as "%.2f"
    // shows them.
    const bool negative = std::signbit(value);
    const std::size_t sign = negative ? 1 : 0;
    out.resize(sign + HundredthsLength(hundredths));
    if (negative) {
        out[0] = '-';
    }
    EmitHundredths(out.data() + sign, hundredths);
}

}  // namespace detail

std::string FormatResult(double value) {
    std::string text;
    detail::AssignFormatResult(text, value);
    return text;
}

std::string HundredthsText(double value) {
    std::string text = FormatResult(value);
    return text == "-0.00" ? "0.00" : text;
}

}  // namespace dovrek
