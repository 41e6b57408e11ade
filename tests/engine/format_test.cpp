#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/design.h"

namespace dovrek {
namespace {

struct FormatCase {
    double value;
    std::string text;
};

void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << std::hexfloat << c.value;
}

class ResultFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(ResultFormat, RoundsInTwoStagesHalfAwayFromZero) {
    EXPECT_EQ(FormatResult(GetParam().value), GetParam().text);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, ResultFormat,
    testing::Values(
        // The nearest doubles lie just below the halfway point; the 16-digit stage
        // lifts them onto it.
        FormatCase{2.675, "2.68"}, FormatCase{1.005, "1.01"}, FormatCase{0.995, "1.00"},
        FormatCase{99.995, "100.00"}, FormatCase{-2.675, "-2.68"}, FormatCase{0.125, "0.13"},
        FormatCase{-0.125, "-0.13"}, FormatCase{0.375, "0.38"},
        FormatCase{9.995, "9.99"},  // 9.99499999999999992...: the 17th digit is a 2
        FormatCase{-1.0, "-1.00"}, FormatCase{0.004, "0.00"}, FormatCase{0.005, "0.01"},
        FormatCase{0.0, "0.00"}, FormatCase{123.456, "123.46"}, FormatCase{75.0, "75.00"},
        FormatCase{0.07, "0.07"}, FormatCase{12345.6, "12345.60"},
        // Negative values that round to zero keep their sign, as "%.2f" shows them.
        FormatCase{-0.001, "-0.00"}, FormatCase{-0.0, "-0.00"}, FormatCase{5e-324, "0.00"},
        FormatCase{0.0049999999999999, "0.00"},
        // A halfway value at the 16th digit goes away from zero.
        FormatCase{1234567890123456.5, "1234567890123457.00"},
        FormatCase{-1234567890123456.5, "-1234567890123457.00"},
        FormatCase{123456789012345.25, "123456789012345.30"},
        FormatCase{99999999999999.98, "99999999999999.98"},
        FormatCase{9999999999999.996, "10000000000000.00"}, FormatCase{1e15, "1000000000000000.00"},
        FormatCase{1e30, "1000000000000000000000000000000.00"},
        FormatCase{1.7976931348623157e308, "1797693134862316" + std::string(293, '0') + ".00"},
        FormatCase{kInf, "Infinite"}, FormatCase{-kInf, "-Infinite"},
        FormatCase{std::numeric_limits<double>::quiet_NaN(), "Undefined"},
        FormatCase{-std::numeric_limits<double>::quiet_NaN(), "Undefined"}));

// An independent reading of the same rule: the exact decimal expansion of the double
// (the C library prints it in full), rounded by hand on the digits.
std::string RoundDigitsUp(std::string digits) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
        digits[static_cast<std::size_t>(i--)] = '0';
    }
    if (i < 0) {
        digits.insert(0, "1");
    } else {
        ++digits[static_cast<std::size_t>(i)];
    }
    return digits;
}

std::string TwoStageReference(double value) {
    static char buf[1000];
    std::snprintf(buf, sizeof buf, "%.799e", std::fabs(value));
    const std::string s = buf;
    const std::string exact = s.substr(0, 1) + s.substr(2, 799);
    int exponent = std::atoi(s.c_str() + s.find('e') + 1);

    // Stage 1: sixteen significant digits, halves away from zero.
    std::string digits = exact.substr(0, 16);
    if (exact[16] >= '5') {
        digits = RoundDigitsUp(digits);
        if (digits.size() > 16) {
            digits.pop_back();
            ++exponent;
        }
    }

    // Stage 2: cut after the second decimal.
    std::string whole;
    std::string fraction;
    if (exponent >= 0) {
        const auto split = static_cast<std::size_t>(exponent) + 1;
        whole = split >= digits.size() ? digits + std::string(split - digits.size(), '0')
                                       : digits.substr(0, split);
        fraction = split >= digits.size() ? "" : digits.substr(split);
    } else {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    fraction += "000";
    std::string kept = whole + fraction.substr(0, 2);
    if (fraction[2] >= '5') {
        kept = RoundDigitsUp(kept);
    }
    return (std::signbit(value) ? "-" : "") + kept.substr(0, kept.size() - 2) + "." +
           kept.substr(kept.size() - 2);
}

TEST(ResultFormatSweep, AgreesWithTheExactExpansionAcrossMagnitudes) {
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> exponent(-4.0, 40.0);
    std::uniform_int_distribution<long long> hundredths(0, 100000000);
    std::uniform_int_distribution<long long> large(1'000'000'000'000LL, 9'000'000'000'000'000LL);
    std::uniform_int_distribution<int> eighths(1, 7);
    for (int i = 0; i < 150000; ++i) {
        double value = 0;
        switch (i % 3) {
            case 0:
                value = std::pow(10.0, exponent(random));
                break;
            case 1:
                // Right at, and next to, the halves between two hundredths.
                value = (static_cast<double>(hundredths(random)) + 0.5) / 100.0;
                value = std::nextafter(value, (i / 3) % 3 == 0   ? 0.0
                                              : (i / 3) % 3 == 1 ? kInf
                                                                 : value);
                break;
            default:
                // Large values with a short binary fraction: their expansion can end in
                // a 5 right at the 17th digit.
                value = static_cast<double>(large(random)) + eighths(random) / 8.0;
                break;
        }
        if (i % 4 >= 2) {
            value = -value;
        }
        ASSERT_EQ(FormatResult(value), TwoStageReference(value)) << std::hexfloat << value;
    }
}

}  // namespace
}  // namespace dovrek
