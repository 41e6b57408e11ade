#include "engine/volume_math.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace dovrek {

// Readable failures for the answer type.
void PrintTo(const UtilityAnswer& answer, std::ostream* os) {
    static const char* const kActions[] = {"Silent", "Message", "Result"};
    *os << kActions[static_cast<int>(answer.action)] << " \"" << answer.text << "\"";
}

namespace {

const std::string kFortyDigits = "1" + std::string(39, '0');
// 1e-46: not zero as a double, zero as a single.
const std::string kBelowSingle = "0." + std::string(45, '0') + "1";

UtilityAnswer Silent() {
    return {UtilityAction::Silent, ""};
}
UtilityAnswer Message(std::string_view text) {
    return {UtilityAction::Message, std::string(text)};
}
UtilityAnswer Result(std::string text) {
    return {UtilityAction::Result, std::move(text)};
}

struct VolumeCase {
    const char* name;
    std::string width, height, length;
    VolumeUnit unit;
    UtilityAnswer expected;
};

// Failing cases are named rather than dumped byte by byte.
void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << c.name;
}

class CurrentVolumeTest : public testing::TestWithParam<VolumeCase> {};

TEST_P(CurrentVolumeTest, AnswersAsTheDimensionsDialog) {
    const VolumeCase& c = GetParam();
    EXPECT_EQ(CurrentVolumeCalculation(c.width, c.height, c.length, c.unit), c.expected);
}

constexpr VolumeUnit kFeet = VolumeUnit::CubicFeet;
constexpr VolumeUnit kInches = VolumeUnit::CubicInches;

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrentVolumeTest,
    testing::Values(VolumeCase{"Ten_Feet", "10", "10", "10", kFeet, Result("0.58")},
                    VolumeCase{"Ten_Inches", "10", "10", "10", kInches, Result("1000.00")},
                    VolumeCase{"Twelve_Feet", "12", "12", "12", kFeet, Result("1.00")},
                    VolumeCase{"Twelve_Inches", "12", "12", "12", kInches, Result("1728.00")},
                    VolumeCase{"Fractional_Feet", "10.5", "20.25", "30", kFeet, Result("3.69")},
                    VolumeCase{"Fractional_Inches", "10.5", "20.25", "30", kInches,
                               Result("6378.75")},
                    VolumeCase{"EmptyWidthHidesLaterErrors", "", "abc", "x", kFeet, Silent()},
                    VolumeCase{"EmptyHeight", "10", "", "10", kFeet, Silent()},
                    VolumeCase{"EmptyLength", "10", "10", "", kFeet, Silent()},
                    VolumeCase{"WidthReportedFirst", "3.5.1", "abc", "x", kFeet,
                               Message("Width is not a valid number!")},
                    VolumeCase{"HeightComma", "10", "1,5", "x", kFeet,
                               Message("Height is not a valid number!")},
                    VolumeCase{"LengthLetters", "10", "10", "abc", kFeet,
                               Message("Length is not a valid number!")},
                    VolumeCase{"InvalidBeforeEmpty", "10", "-2", "", kFeet,
                               Message("Height is not a valid number!")},
                    VolumeCase{"EmptyBeforeInvalid", "10", "", "abc", kFeet, Silent()},
                    VolumeCase{"ZeroWidth", "0", "10", "10", kFeet, Silent()},
                    VolumeCase{"ZeroPointZeroHeight", "10", "0.00", "10", kFeet, Silent()},
                    VolumeCase{"LonePointLength", "10", "10", ".", kInches, Silent()},
                    VolumeCase{"MessagesBeforeZeroTest", "0", "abc", "10", kFeet,
                               Message("Height is not a valid number!")},
                    // Narrowing the product before the factor, multiplying the singles in
                    // double, and multiplying by the single factor rather than dividing show
                    // here; the alternatives give 30.00, 7.22 and 4.20.
                    VolumeCase{"ProductNarrowed", "257.1", "224", "0.9", kFeet, Result("29.99")},
                    VolumeCase{"ProductInDouble", "204", "204", "0.3", kFeet, Result("7.23")},
                    VolumeCase{"FactorMultiplied", "23.2", "23.2", "13.5", kFeet, Result("4.21")},
                    // Zero only after narrowing: the zero test sees the double.
                    VolumeCase{"BelowSinglePrecisionIsNotZero", kBelowSingle, "10", "10", kFeet,
                               Result("0.00")},
                    VolumeCase{"FortyDigits", kFortyDigits, "10", "10", kFeet, Result("Infinite")}),
    [](const testing::TestParamInfo<VolumeCase>& info) { return info.param.name; });

struct ReexpressCase {
    const char* name;
    std::string text;
    VolumeUnit newUnit;
    std::string expected;
};

void PrintTo(const ReexpressCase& c, std::ostream* os) {
    *os << c.name;
}

class ReexpressVolumeTest : public testing::TestWithParam<ReexpressCase> {};

TEST_P(ReexpressVolumeTest, ConvertsTheShownText) {
    const ReexpressCase& c = GetParam();
    EXPECT_EQ(ReexpressVolume(c.text, c.newUnit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReexpressVolumeTest,
    testing::Values(ReexpressCase{"RoundedFeetToInches", "0.58", kInches, "1002.24"},
                    ReexpressCase{"InchesBackToFeet", "1002.24", kFeet, "0.58"},
                    ReexpressCase{"TypedTargetToInches", "2.5", kInches, "4320.00"},
                    ReexpressCase{"TargetBackToFeet", "4320.00", kFeet, "2.50"},
                    ReexpressCase{"EmptyStaysEmpty_Inches", "", kInches, ""},
                    ReexpressCase{"EmptyStaysEmpty_Feet", "", kFeet, ""},
                    ReexpressCase{"LettersReadAsZero", "abc", kInches, "0.00"},
                    ReexpressCase{"CommaReadsLeadingPart_Inches", "1,5", kInches, "1728.00"},
                    ReexpressCase{"CommaReadsLeadingPart_Feet", "1,5", kFeet, "0.00"},
                    // The number is narrowed before the factor (442558.08 without), and the
                    // product is not (21333318.00 with).
                    ReexpressCase{"NarrowedBeforeTheFactor", "256.11", kInches, "442558.05"},
                    ReexpressCase{"ProductNotNarrowed", "12345.67", kInches, "21333317.63"},
                    ReexpressCase{"BlanksSignAndExponent", " -2.5e1x", kInches, "-43200.00"},
                    ReexpressCase{"FortyDigits", kFortyDigits, kInches, "Infinite"},
                    // What an overflow shows stays so through later switches.
                    ReexpressCase{"InfiniteToFeet", "Infinite", kFeet, "Infinite"},
                    ReexpressCase{"InfiniteToInches", "Infinite", kInches, "Infinite"},
                    ReexpressCase{"NegativeInfinite", "-Infinite", kFeet, "-Infinite"}),
    [](const testing::TestParamInfo<ReexpressCase>& info) { return info.param.name; });

TEST(UnitSwitchTest, SwitchingBackAndForthConvertsTheRoundedTexts) {
    VolumeUnit shown = kFeet;
    std::string target = "2.5";
    std::string current = CurrentVolumeCalculation("10", "10", "10", shown).text;
    ASSERT_EQ(current, "0.58");

    EXPECT_TRUE(UnitSwitch(kInches, shown, target, current));
    EXPECT_EQ(shown, kInches);
    EXPECT_EQ(target, "4320.00");
    EXPECT_EQ(current, "1002.24");

    EXPECT_TRUE(UnitSwitch(kFeet, shown, target, current));
    EXPECT_EQ(shown, kFeet);
    EXPECT_EQ(target, "2.50");
    EXPECT_EQ(current, "0.58");
}

TEST(UnitSwitchTest, TheShownUnitChangesNothing) {
    VolumeUnit shown = kInches;
    std::string target = "abc";
    std::string current = "12.345";
    EXPECT_FALSE(UnitSwitch(kInches, shown, target, current));
    EXPECT_EQ(shown, kInches);
    EXPECT_EQ(target, "abc");
    EXPECT_EQ(current, "12.345");
}

struct ConvertCase {
    const char* name;
    ConverterGroup group;
    int direction;
    std::string source;
    UtilityAnswer expected;
};

void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.name;
}

class ConvertGroupTest : public testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertGroupTest, AnswersAsTheConverter) {
    const ConvertCase& c = GetParam();
    EXPECT_EQ(ConvertGroup(c.group, c.direction, c.source), c.expected);
}

constexpr ConverterGroup kFI = ConverterGroup::FeetInches;
constexpr ConverterGroup kLF = ConverterGroup::LitersFeet;

// The narrowed source times the single factor: a double product, or a division, would show
// 7253.04, 1.63 and 0.39 for the three precision cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertGroupTest,
    testing::Values(ConvertCase{"FeetToInches", kFI, 0, "1", Result("1728.00")},
                    ConvertCase{"InchesToFeet", kFI, 1, "1728", Result("1.00")},
                    ConvertCase{"LitersToFeet", kLF, 0, "28.32", Result("1.00")},
                    ConvertCase{"FeetToLiters", kLF, 1, "1", Result("28.32")},
                    ConvertCase{"FeetToLitersNarrowedSource", kLF, 1, "256.11", Result("7253.03")},
                    ConvertCase{"LitersToFeetByMultiplication", kLF, 0, "46.02", Result("1.62")},
                    ConvertCase{"InchesToFeetByMultiplication", kFI, 1, "682.56", Result("0.40")},
                    ConvertCase{"FeetInchesMessage", kFI, 0, "abc",
                                Message("Feet-Inches Source Value\nis not a valid number!")},
                    ConvertCase{"LitersFeetMessage", kLF, 1, "1,5",
                                Message("Liters-Feet Source Value\nis not a valid number!")},
                    ConvertCase{"Empty", kFI, 0, "", Silent()},
                    ConvertCase{"Zero", kLF, 0, "0", Silent()},
                    ConvertCase{"ZeroPointZero", kFI, 1, "0.00", Silent()},
                    ConvertCase{"LonePoint", kLF, 1, ".", Silent()},
                    ConvertCase{"NoDirectionChecksNothing", kFI, -1, "abc", Silent()},
                    ConvertCase{"UnknownDirection", kLF, 2, "1", Silent()},
                    ConvertCase{"BelowSinglePrecisionIsNotZero", kLF, 1, kBelowSingle,
                                Result("0.00")},
                    ConvertCase{"FortyDigits", kFI, 0, kFortyDigits, Result("Infinite")}),
    [](const testing::TestParamInfo<ConvertCase>& info) { return info.param.name; });

}  // namespace
}  // namespace dovrek
