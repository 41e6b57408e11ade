/*
 * Checks how typed text becomes a number, in three steps of rising tolerance. IsValidNumber only
 * judges whether the text is allowed for its kind, ConvertDecimal turns plain decimal text into
 * the nearest double, and ConvertLeadingDecimal reads as much of a looser text as forms a number
 * and ignores the rest. The two conversions share one case type but have separate fixtures, so
 * each table runs against its own function. Results are compared exactly, without a tolerance.
 */
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/design.h"

namespace dovrek {
namespace {

struct ValidityCase {
    const char* text;
    NumberKind kind;
    bool valid;
};

void PrintTo(const ValidityCase& c, std::ostream* os) {
    *os << '"' << c.text << "\" as kind " << static_cast<int>(c.kind);
}

class NumberRule : public testing::TestWithParam<ValidityCase> {};

TEST_P(NumberRule, AcceptsDigitsAndOnePointOnly) {
    const ValidityCase& c = GetParam();
    EXPECT_EQ(IsValidNumber(c.text, c.kind), c.valid) << '"' << c.text << '"';
}

constexpr auto kWhole = NumberKind::Whole;
constexpr auto kDecimal = NumberKind::Decimal;

// Empty text passes for both kinds, and a lone point passes as Decimal although it has no digit.
// Whole refuses the point even in "2.0". Signs, exponents, blanks and commas are refused for both,
// although the leading-prefix reader accepts some of them.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumberRule,
    testing::Values(ValidityCase{"", kDecimal, true}, ValidityCase{"", kWhole, true},
                    ValidityCase{"0123456789", kWhole, true}, ValidityCase{"12.5", kDecimal, true},
                    ValidityCase{".", kDecimal, true}, ValidityCase{".5", kDecimal, true},
                    ValidityCase{"5.", kDecimal, true}, ValidityCase{"2.0", kWhole, false},
                    ValidityCase{".", kWhole, false}, ValidityCase{"1.2.3", kDecimal, false},
                    ValidityCase{"..", kDecimal, false}, ValidityCase{"1,5", kDecimal, false},
                    ValidityCase{"-1", kDecimal, false}, ValidityCase{"+1", kDecimal, false},
                    ValidityCase{"1e3", kDecimal, false}, ValidityCase{" 1", kDecimal, false},
                    ValidityCase{"1 ", kWhole, false}, ValidityCase{"abc", kDecimal, false},
                    ValidityCase{"1\xC2\xBD", kDecimal, false},  // a character above 127
                    // Any kind other than Whole reads as Decimal.
                    ValidityCase{"1.5", static_cast<NumberKind>(0), true},
                    ValidityCase{"1.5.", static_cast<NumberKind>(7), false}));

struct ConversionCase {
    const char* text;
    double value;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class DecimalConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(DecimalConversion, GivesTheNearestDouble) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(ConvertDecimal(c.text), c.value) << '"' << c.text << '"';
}

// 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one, ...992. The
// long 0.1000... text is the double nearest 0.1 written out, so it must give that same double.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalConversion,
    testing::Values(ConversionCase{".", 0.0}, ConversionCase{"0.00", 0.0},
                    ConversionCase{".4", 0.4}, ConversionCase{"2.675", 2.675},
                    ConversionCase{"0.1", 0.1},
                    ConversionCase{"9007199254740993", 9007199254740992.0},
                    ConversionCase{"0.1000000000000000055511151231257827", 0.1},
                    ConversionCase{"1234567890123456789012345", 1.2345678901234568e24}));

// The first text is 1e400, above the largest double of about 1.8e308; the second is 1e-401, below
// the smallest of about 4.9e-324.
TEST(DecimalConversion, SaturatesBeyondTheRangeOfADouble) {
    EXPECT_EQ(ConvertDecimal("1" + std::string(400, '0')), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ConvertDecimal("0." + std::string(400, '0') + "1"), 0.0);
}

class LeadingDecimal : public testing::TestWithParam<ConversionCase> {};

TEST_P(LeadingDecimal, ReadsTheLongestDecimalPrefix) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(ConvertLeadingDecimal(c.text), c.value) << '"' << c.text << '"';
}

// "  -3e2x" skips the blanks, takes the sign, 3 and e2, and stops at x, giving -300. A sign must
// touch its number, so "- 1" reads as 0, and "0x1A" stops after its first zero. An exponent too
// long for an integer type still saturates to infinity, and 4e-320 must survive as a subnormal
// instead of becoming zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingDecimal,
    testing::Values(
        ConversionCase{"2.5", 2.5}, ConversionCase{"1,5", 1.0}, ConversionCase{"abc", 0.0},
        ConversionCase{"", 0.0}, ConversionCase{"  -3e2x", -300.0},
        ConversionCase{"\t+4.25 cu.ft.", 4.25}, ConversionCase{"-.5", -0.5},
        ConversionCase{"5.", 5.0}, ConversionCase{".", 0.0}, ConversionCase{"-", 0.0},
        ConversionCase{"- 1", 0.0}, ConversionCase{"1.5e-3", 0.0015}, ConversionCase{"2E+1", 20.0},
        // An exponent without digits is not part of the number.
        ConversionCase{"1e", 1.0}, ConversionCase{"7e+", 7.0}, ConversionCase{"3e-x", 3.0},
        // Decimal only: no infinity, no NaN, no hexadecimal.
        ConversionCase{"inf", 0.0}, ConversionCase{"nan", 0.0}, ConversionCase{"0x1A", 0.0},
        ConversionCase{"1.2.3", 1.2},
        ConversionCase{"1e400", std::numeric_limits<double>::infinity()},
        ConversionCase{"-1e400", -std::numeric_limits<double>::infinity()},
        ConversionCase{"1e-400", 0.0},
        ConversionCase{"0.0001e99999999999999999999", std::numeric_limits<double>::infinity()},
        ConversionCase{"4e-320", 4e-320}));

}  // namespace
}  // namespace dovrek
