#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "designio/design_names.h"
#include "engine/design.h"
#include "engine/messages.h"

namespace dovrek {

// Readable failures: the record's texts rather than its bytes.
void PrintTo(const DesignForm& f, std::ostream* os) {
    *os << "{Vas '" << f.m_strVas << "' Fs '" << f.m_strFs << "' Qes '" << f.m_strQes << "' Qts '"
        << f.m_strQts << "' Qtc '" << f.m_strQtc << "' D '" << f.m_strVentDiameter << "' N '"
        << f.m_strVentCount << "' S '" << f.m_strSValue << "' F3L '" << f.m_strF3L << "' count '"
        << f.m_strSpeakerCount << "' | box '" << f.m_strBoxVolume << "' F3 '" << f.m_strF3
        << "' Fb '" << f.m_strBoxFrequency << "' ripple '" << f.m_strRipple << "' length '"
        << f.m_strVentLength << "' front '" << f.m_strFrontBoxVolume << "' gain '" << f.m_strGain
        << "' coupling " << static_cast<int>(f.m_nCoupling) << " type "
        << static_cast<int>(f.m_nEnclosureType) << " edited " << f.m_bBoxVolumeEdited << "}";
}

void PrintTo(const CalcNotice& n, std::ostream* os) {
    *os << '"' << n.text << '"' << " kind " << static_cast<int>(n.kind);
}

namespace {

using testing::ElementsAreArray;
using testing::IsEmpty;

constexpr auto kSealed = EnclosureType::Sealed;
constexpr auto kVented = EnclosureType::Vented;
constexpr auto kBandPass = EnclosureType::BandPass;

// The driver of the worked examples, one speaker, no coupling; result fields hold texts
// that a calculation must either replace or leave alone.
DesignForm Driver(EnclosureType type) {
    DesignForm f;
    f.m_nEnclosureType = type;
    f.m_strVas = "2.0";
    f.m_strFs = "30";
    f.m_strQes = "0.40";
    f.m_strQts = "0.35";
    f.m_strSpeakerCount = "1";
    f.m_strBoxVolume = "old box";
    f.m_strF3 = "old F3";
    f.m_strBoxFrequency = "old Fb";
    f.m_strRipple = "old ripple";
    f.m_strVentLength = "old length";
    f.m_strFrontBoxVolume = "old front";
    f.m_strGain = "old gain";
    return f;
}

// A design as the worked examples read it: field texts by the names that batch input and
// the --json output use, plus "coupling" (acoustic-coupled, isobaric, acoustic-isobaric),
// "box_volume_edited" ("true") and "type" (its number). Applied in order, so a later text
// replaces an earlier one.
struct FieldText {
    std::string_view field;
    std::string text;
};
using Texts = std::vector<FieldText>;

Texts operator+(Texts first, const Texts& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

std::string* TextField(DesignForm& f, std::string_view name) {
    for (const designio::FieldKey& field : designio::kFieldKeys) {
        if (field.key == name) {
            return &(f.*field.text);
        }
    }
    ADD_FAILURE() << "no field " << name;
    static std::string ignored;
    return &ignored;
}

void Apply(DesignForm& f, const Texts& texts) {
    for (const FieldText& t : texts) {
        if (t.field == "coupling") {
            f.m_nCoupling = designio::CouplingNamed(t.text).value();
        } else if (t.field == "box_volume_edited") {
            f.m_bBoxVolumeEdited = t.text == "true";
        } else if (t.field == "type") {
            f.m_nEnclosureType = static_cast<EnclosureType>(std::stoi(t.text));
        } else {
            *TextField(f, t.field) = t.text;
        }
    }
}

const CalcNotice kVentNotice{std::string(msg::kLargerVentDiameter), DesignNotice::VentTooShort};
const CalcNotice kBoomyNotice{std::string(msg::kTooBoomy), DesignNotice::TooBoomy};
const CalcNotice kCancellationNotice{std::string(msg::kExcessiveCancellation),
                                     DesignNotice::ExcessiveCancellation};

struct CompletedCase {
    const char* name;
    EnclosureType type;
    Texts inputs;   // over the worked-example driver
    Texts results;  // every text the calculation writes into the record
    std::vector<CalcNotice> notices;
    const char* ebp;  // nullptr: no suitability comes with the design
};

void PrintTo(const CompletedCase& c, std::ostream* os) {
    *os << c.name;
}

class CompletedDesign : public testing::TestWithParam<CompletedCase> {};

TEST_P(CompletedDesign, WritesItsResultsAndNothingElse) {
    const CompletedCase& c = GetParam();
    DesignForm form = Driver(c.type);
    Apply(form, c.inputs);
    DesignForm expected = form;
    Apply(expected, c.results);

    const CalcOutcome outcome = CalculateDesign(form);

    EXPECT_EQ(outcome.status, CalcStatus::Completed);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(form, expected);
    EXPECT_THAT(outcome.notices, ElementsAreArray(c.notices));
    if (c.ebp == nullptr) {
        EXPECT_FALSE(outcome.suitability);
    } else {
        ASSERT_TRUE(outcome.suitability);
        EXPECT_EQ(FormatResult(outcome.suitability->ebp), c.ebp);
    }
}

const Texts kVentedResults = {{"box_volume", "1.62"},
                              {"f3", "33.92"},
                              {"box_frequency", "32.02"},
                              {"vent_length", "9.27"},
                              {"ripple", "-0.59"}};
const Texts kTypedSmallBox = {
    {"f3", "69.13"}, {"box_frequency", "54.02"}, {"vent_length", "19.57"}, {"ripple", "3.95"}};
const Texts kBandPassRow07 = {
    {"f3", "101.77"},           {"box_volume", "0.57"},  {"front_box_volume", "0.48"},
    {"box_frequency", "63.80"}, {"vent_length", "7.55"}, {"gain", "0.72"}};
const Texts kBandPassInputs = {{"vent_diameter", "3"}, {"f3l", "40"}, {"s_value", "0.7"}};

INSTANTIATE_TEST_SUITE_P(
    Sealed, CompletedDesign,
    testing::Values(CompletedCase{"Example",
                                  kSealed,
                                  // A sealed box reads no vent or
                                  // band-pass field.
                                  Texts{{"qtc", "0.707"}, {"vent_count", "many"}, {"s_value", "x"}},
                                  Texts{{"box_volume", "0.65"}, {"f3", "60.61"}},
                                  {},
                                  "75.00"},
                    CompletedCase{"TwoAcousticCoupled",
                                  kSealed,
                                  Texts{{"vas", "1.5"},
                                        {"fs", "25"},
                                        {"qes", "0.5"},
                                        {"qts", "0.45"},
                                        {"qtc", "0.8"},
                                        {"speaker_count", "2"},
                                        {"coupling", "acoustic-coupled"}},
                                  Texts{{"box_volume", "1.39"}, {"f3", "39.87"}},
                                  {},
                                  "50.00"},
                    CompletedCase{"QtcBelowQts",
                                  kSealed,
                                  Texts{{"qts", "0.5"}, {"qtc", "0.4"}},
                                  Texts{{"box_volume", "-5.56"}, {"f3", "50.76"}},
                                  {},
                                  "75.00"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Vented, CompletedDesign,
    testing::Values(
        CompletedCase{"OneVent",
                      kVented,
                      Texts{{"vent_diameter", "3"}, {"vent_count", "1"}, {"qtc", "not read"}},
                      kVentedResults,
                      {},
                      "75.00"},
        CompletedCase{"FourVents",
                      kVented,
                      Texts{{"vent_diameter", "3"}, {"vent_count", "4"}},
                      kVentedResults + Texts{{"vent_length", "41.47"}},
                      {},
                      "75.00"},
        CompletedCase{"ShortVent",
                      kVented,
                      Texts{{"vent_diameter", "1"}, {"vent_count", "1"}},
                      kVentedResults + Texts{{"vent_length", "0.54"}},
                      {kVentNotice},
                      "75.00"},
        CompletedCase{"TypedSmallBoxIsBoomy",
                      kVented,
                      Texts{{"vent_diameter", "3"},
                            {"vent_count", "1"},
                            {"box_volume", "0.3"},
                            {"box_volume_edited", "true"}},
                      kTypedSmallBox,
                      {kBoomyNotice},
                      "75.00"},
        // Ripple is 2.0000000126 in double but 2 in single, which decides: no notice.
        CompletedCase{"TypedBoxRippleTwoInSingle",
                      kVented,
                      Texts{{"vent_diameter", "3"},
                            {"vent_count", "1"},
                            {"box_volume", "0.618555160"},
                            {"box_volume_edited", "true"}},
                      Texts{{"f3", "50.28"},
                            {"box_frequency", "43.16"},
                            {"vent_length", "14.34"},
                            {"ripple", "2.00"}},
                      {},
                      "75.00"},
        CompletedCase{"TypedLargeBoxCancels",
                      kVented,
                      Texts{{"vent_diameter", "3"},
                            {"vent_count", "1"},
                            {"box_volume", "10"},
                            {"box_volume_edited", "true"}},
                      Texts{{"f3", "14.78"},
                            {"box_frequency", "18.22"},
                            {"vent_length", "3.55"},
                            {"ripple", "-5.49"}},
                      {kCancellationNotice},
                      "75.00"},
        CompletedCase{"VentNoticeBeforeRippleNotice",
                      kVented,
                      Texts{{"vent_diameter", "0.5"},
                            {"vent_count", "1"},
                            {"box_volume", "0.3"},
                            {"box_volume_edited", "true"}},
                      kTypedSmallBox + Texts{{"vent_length", "0.24"}},
                      {kVentNotice, kBoomyNotice},
                      "75.00"},
        CompletedCase{"TwoIsobaric",
                      kVented,
                      Texts{{"vas", "1.0"},
                            {"speaker_count", "2"},
                            {"coupling", "isobaric"},
                            {"vent_diameter", "3"},
                            {"vent_count", "1"}},
                      kVentedResults + Texts{{"box_volume", "0.41"}, {"vent_length", "43.66"}},
                      {},
                      "75.00"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    BandPass, CompletedDesign,
    testing::Values(CompletedCase{"S07",
                                  kBandPass,
                                  // Neither is read by a band-pass box.
                                  kBandPassInputs + Texts{{"qtc", "x"},
                                                          {"vent_count", "x"},
                                                          {"box_volume_edited", "true"}},
                                  kBandPassRow07,
                                  {},
                                  nullptr},
                    CompletedCase{"S06",
                                  kBandPass,
                                  kBandPassInputs + Texts{{"s_value", "0.6"}},
                                  Texts{{"f3", "121.94"},
                                        {"box_volume", "0.45"},
                                        {"front_box_volume", "0.35"},
                                        {"box_frequency", "69.84"},
                                        {"vent_length", "8.88"},
                                        {"gain", "-0.39"}},
                                  {},
                                  nullptr},
                    CompletedCase{"S05",
                                  kBandPass,
                                  kBandPassInputs + Texts{{"s_value", "0.5"}},
                                  Texts{{"f3", "148.96"},
                                        {"box_volume", "0.36"},
                                        {"front_box_volume", "0.24"},
                                        {"box_frequency", "77.19"},
                                        {"vent_length", "10.85"},
                                        {"gain", "-1.82"}},
                                  {},
                                  nullptr},
                    CompletedCase{"S04WrittenAsPoint4",
                                  kBandPass,
                                  kBandPassInputs + Texts{{"s_value", ".4"}},
                                  Texts{{"f3", "187.19"},
                                        {"box_volume", "0.27"},
                                        {"front_box_volume", "0.16"},
                                        {"box_frequency", "86.53"},
                                        {"vent_length", "14.03"},
                                        {"gain", "-3.71"}},
                                  {},
                                  nullptr},
                    CompletedCase{"EightAcousticIsobaric",
                                  kBandPass,
                                  kBandPassInputs + Texts{{"s_value", "0.70"},
                                                          {"vas", "1.0"},
                                                          {"speaker_count", "8"},
                                                          {"coupling", "acoustic-isobaric"}},
                                  kBandPassRow07,
                                  {},
                                  nullptr},
                    CompletedCase{"LowF3L",
                                  kBandPass,
                                  kBandPassInputs + Texts{{"f3l", "5"}},
                                  Texts{{"f3", "66.77"},
                                        {"box_volume", "-3.18"},
                                        {"front_box_volume", "0.48"},
                                        {"box_frequency", "18.27"},
                                        {"vent_length", "116.64"},
                                        {"gain", "-21.01"}},
                                  {},
                                  nullptr},
                    // Qbp equals Qts in single precision: the sealed chamber
                    // divides by zero and the calculation still completes.
                    CompletedCase{"SealedChamberUnbounded",
                                  kBandPass,
                                  kBandPassInputs + Texts{{"qts", "0.408"}, {"f3l", "13.5306"}},
                                  Texts{{"f3", "66.52"},
                                        {"box_volume", "Infinite"},
                                        {"front_box_volume", "0.65"},
                                        {"box_frequency", "30.00"},
                                        {"vent_length", "30.24"},
                                        {"gain", "-9.73"}},
                                  {},
                                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Inputs found to land near a hundredth, where a step held in double instead of single
// precision, or a constant taken as a double, changes the text shown. Named after the rule
// each one pins.
struct PrecisionCase {
    const char* name;
    EnclosureType type;
    const char* driver[4];  // Vas, Fs, Qes, Qts
    const char* own[3];  // sealed: Qtc; vented: D, N, typed volume or nullptr; band-pass: D, S, F3L
    const char* results[6];  // sealed: box, F3; vented: box, F3, Fb, length, ripple; band-pass:
                             // F3, box, front, Fb, length, gain
};

void PrintTo(const PrecisionCase& c, std::ostream* os) {
    *os << c.name;
}

class PrecisionPin : public testing::TestWithParam<PrecisionCase> {};

TEST_P(PrecisionPin, ShowsTheSinglePrecisionResult) {
    const PrecisionCase& c = GetParam();
    DesignForm form;
    form.m_nEnclosureType = c.type;
    form.m_strVas = c.driver[0];
    form.m_strFs = c.driver[1];
    form.m_strQes = c.driver[2];
    form.m_strQts = c.driver[3];
    form.m_strSpeakerCount = "1";
    std::vector<std::string*> shown;
    switch (c.type) {
        case kSealed:
            form.m_strQtc = c.own[0];
            shown = {&form.m_strBoxVolume, &form.m_strF3};
            break;
        case kVented:
            form.m_strVentDiameter = c.own[0];
            form.m_strVentCount = c.own[1];
            if (c.own[2] != nullptr) {
                form.m_strBoxVolume = c.own[2];
                form.m_bBoxVolumeEdited = true;
            }
            shown = {&form.m_strBoxVolume, &form.m_strF3, &form.m_strBoxFrequency,
                     &form.m_strVentLength, &form.m_strRipple};
            break;
        case kBandPass:
            form.m_strVentDiameter = c.own[0];
            form.m_strSValue = c.own[1];
            form.m_strF3L = c.own[2];
            shown = {&form.m_strF3,           &form.m_strBoxVolume,  &form.m_strFrontBoxVolume,
                     &form.m_strBoxFrequency, &form.m_strVentLength, &form.m_strGain};
            break;
    }
    ASSERT_EQ(CalculateDesign(form).status, CalcStatus::Completed);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(*shown[i], c.results[i]) << "result " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PrecisionPin,
    testing::Values(
        PrecisionCase{"SealedRatio",
                      kSealed,
                      {"4.28", "25", "0.23", "0.80"},
                      {"0.799"},
                      {"-1713.10", "22.42"}},
        PrecisionCase{
            "SealedB", kSealed, {"1.67", "52", "0.51", "0.68"}, {"0.912"}, {"2.09", "57.42"}},
        PrecisionCase{
            "SealedC", kSealed, {"1.49", "74", "0.48", "0.48"}, {"0.661"}, {"1.66", "109.50"}},
        PrecisionCase{"VentedBoxVolumeFbAnd1463",
                      kVented,
                      {"7.59", "44", "0.48", "0.37"},
                      {"1.9", "4", nullptr},
                      {"7.18", "46.02", "44.77", "-0.66", "-0.53"}},
        PrecisionCase{"Vented026",
                      kVented,
                      {"3.86", "70", "0.49", "0.48"},
                      {"5.5", "4", nullptr},
                      {"7.53", "50.85", "56.91", "2.46", "-0.21"}},
        PrecisionCase{"VentedRadius",
                      kVented,
                      {"0.55", "34", "0.37", "0.30"},
                      {"5.8", "3", nullptr},
                      {"0.29", "47.70", "41.45", "420.95", "-0.78"}},
        PrecisionCase{"VentedT",
                      kVented,
                      {"2.85", "26", "0.62", "0.54"},
                      {"4.1", "3", nullptr},
                      {"7.71", "16.02", "19.10", "32.77", "-0.07"}},
        PrecisionCase{"VentedQuotient",
                      kVented,
                      {"3.18", "23", "0.45", "0.74"},
                      {"5.2", "4", nullptr},
                      {"20.65", "9.12", "12.88", "59.23", "0.31"}},
        PrecisionCase{"TypedRipple04",
                      kVented,
                      {"6.78", "38", "0.45", "0.76"},
                      {"3.3", "2", "4.80"},
                      {"4.80", "44.24", "42.29", "1.96", "6.50"}},
        PrecisionCase{"TypedRadius",
                      kVented,
                      {"1.93", "43", "0.75", "0.31"},
                      {"2.8", "3", "2.63"},
                      {"2.63", "37.53", "39.07", "8.86", "-3.05"}},
        PrecisionCase{"TypedFbAndT",
                      kVented,
                      {"0.37", "15", "0.30", "0.79"},
                      {"5.9", "4", "3.90"},
                      {"3.90", "5.32", "7.23", "1437.91", "-0.43"}},
        PrecisionCase{"Typed1463",
                      kVented,
                      {"6.36", "54", "0.39", "0.49"},
                      {"4.7", "1", "5.73"},
                      {"5.73", "56.54", "55.77", "-0.82", "2.04"}},
        PrecisionCase{"BandPass8466FbAndVf",
                      kBandPass,
                      {"1.59", "42", "0.40", "0.30"},
                      {"4.3", "0.7", "37"},
                      {"137.88", "0.84", "0.28", "71.43", "24.21", "-5.85"}},
        PrecisionCase{"BandPassAAndC",
                      kBandPass,
                      {"2.73", "44", "0.70", "0.48"},
                      {"3.3", "0.7", "28"},
                      {"94.05", "7.58", "1.23", "51.32", "4.69", "-4.23"}},
        PrecisionCase{"BandPassX",
                      kBandPass,
                      {"6.58", "80", "0.88", "0.40"},
                      {"3.2", "0.6", "29"},
                      {"220.20", "-2965.44", "1.52", "79.91", "-0.10", "-12.77"}},
        PrecisionCase{"BandPassQbp",
                      kBandPass,
                      {"6.77", "67", "0.52", "0.44"},
                      {"5.0", "0.5", "21"},
                      {"214.57", "1792.91", "1.31", "67.13", "5.30", "-14.23"}},
        PrecisionCase{"BandPassCoefficient",
                      kBandPass,
                      {"4.53", "23", "0.48", "0.80"},
                      {"1.7", "0.6", "55"},
                      {"82.48", "0.60", "4.17", "67.35", "-0.92", "17.96"}},
        PrecisionCase{"BandPass1463",
                      kBandPass,
                      {"1.16", "64", "0.43", "0.52"},
                      {"2.7", "0.5", "40"},
                      {"196.46", "1.26", "0.31", "88.65", "4.28", "-5.70"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct StoppedCase {
    const char* name;
    EnclosureType type;
    Texts inputs;  // over the driver and its type's worked-example fields
    CalcStatus status;
    std::string_view message;
};

void PrintTo(const StoppedCase& c, std::ostream* os) {
    *os << c.name;
}

class StoppedDesign : public testing::TestWithParam<StoppedCase> {};

TEST_P(StoppedDesign, ChangesNothing) {
    const StoppedCase& c = GetParam();
    DesignForm form = Driver(c.type);
    switch (c.type) {
        case kSealed:
            form.m_strQtc = "0.707";
            break;
        case kVented:
            form.m_strVentDiameter = "3";
            form.m_strVentCount = "1";
            break;
        case kBandPass:
            Apply(form, kBandPassInputs);
            break;
    }
    Apply(form, c.inputs);
    const DesignForm before = form;

    const CalcOutcome outcome = CalculateDesign(form);

    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.message, c.message);
    EXPECT_THAT(outcome.notices, IsEmpty());
    EXPECT_EQ(form, before);
    EXPECT_FALSE(outcome.suitability);
}

constexpr auto kIncomplete = CalcStatus::Incomplete;
constexpr auto kRejected = CalcStatus::Rejected;

// The midpoint past the largest single value, which narrows to infinity.
const std::string kBeyondSingle = "340282356779733661637539395458142568448";
const std::string kBelowZeroInSingle = "0." + std::string(50, '0') + "1";

INSTANTIATE_TEST_SUITE_P(
    CommonFields, StoppedDesign,
    testing::Values(
        StoppedCase{"VasComma", kSealed, Texts{{"vas", "1,5"}}, kRejected, msg::kVasInvalid},
        StoppedCase{"VasSign", kVented, Texts{{"vas", "-1"}}, kRejected, msg::kVasInvalid},
        StoppedCase{"VasExponent", kBandPass, Texts{{"vas", "1e3"}}, kRejected, msg::kVasInvalid},
        StoppedCase{"VasLeadingSpace", kSealed, Texts{{"vas", " 2.0"}}, kRejected,
                    msg::kVasInvalid},
        StoppedCase{"VasBeyondSingle", kSealed, Texts{{"vas", kBeyondSingle}, {"fs", "x"}},
                    kRejected, msg::kVasInvalid},
        StoppedCase{"VasLonePoint", kSealed, Texts{{"vas", "."}}, kIncomplete, ""},
        StoppedCase{"VasZero", kVented, Texts{{"vas", "0"}}, kIncomplete, ""},
        StoppedCase{"VasZeroWithDecimals", kBandPass, Texts{{"vas", "0.00"}}, kIncomplete, ""},
        StoppedCase{"VasZeroOnlyInSingle", kSealed, Texts{{"vas", kBelowZeroInSingle}}, kIncomplete,
                    ""},
        StoppedCase{"VasEmptyFoundBeforeFsLetters", kSealed, Texts{{"vas", ""}, {"fs", "abc"}},
                    kIncomplete, ""},
        StoppedCase{"VasLettersFoundBeforeFsEmpty", kSealed, Texts{{"vas", "abc"}, {"fs", ""}},
                    kRejected, msg::kVasInvalid},
        StoppedCase{"FsLetters", kSealed, Texts{{"fs", "30Hz"}}, kRejected, msg::kFsInvalid},
        StoppedCase{"QesTwoPoints", kVented, Texts{{"qes", "0.4.0"}}, kRejected, msg::kQesInvalid},
        StoppedCase{"QtsComma", kBandPass, Texts{{"qts", "0,35"}}, kRejected, msg::kQtsInvalid},
        StoppedCase{"QtsBeforeCountEmpty", kSealed, Texts{{"qts", "x"}, {"speaker_count", ""}},
                    kRejected, msg::kQtsInvalid},
        StoppedCase{"CountDecimal", kSealed, Texts{{"speaker_count", "2.0"}}, kRejected,
                    msg::kSpeakerCountInvalid},
        StoppedCase{"CountAboveInt16", kVented, Texts{{"speaker_count", "32768"}}, kRejected,
                    msg::kSpeakerCountInvalid},
        StoppedCase{"CountEmpty", kSealed, Texts{{"speaker_count", ""}}, kIncomplete, ""},
        StoppedCase{"CountZero", kBandPass, Texts{{"speaker_count", "0"}}, kIncomplete, ""},
        StoppedCase{"UnknownType", kSealed, Texts{{"type", "7"}}, kIncomplete, ""}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Sealed, StoppedDesign,
    testing::Values(
        StoppedCase{"QtcEmptyVentFieldsIgnored", kSealed,
                    Texts{{"qtc", ""}, {"vent_count", "abc"}, {"s_value", "abc"}}, kIncomplete, ""},
        StoppedCase{"QtcLetters", kSealed, Texts{{"qtc", "high"}}, kRejected, msg::kQtcInvalid},
        // Every text is examined before any value is tested for zero.
        StoppedCase{"QtcLettersWithVasZero", kSealed, Texts{{"vas", "0"}, {"qtc", "x"}}, kRejected,
                    msg::kQtcInvalid},
        StoppedCase{"QtcZero", kSealed, Texts{{"qtc", "0.0"}}, kIncomplete, ""},
        StoppedCase{"QtcEqualsQts", kSealed, Texts{{"qtc", "0.35"}, {"qts", "0.350"}}, kRejected,
                    msg::kQtcEqualsQts},
        StoppedCase{"QtcEqualsQtsWithZeroFs", kSealed, Texts{{"qtc", "0.35"}, {"fs", "0"}},
                    kIncomplete, ""}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Vented, StoppedDesign,
    testing::Values(
        StoppedCase{"DiameterEmpty", kVented, Texts{{"vent_diameter", ""}}, kIncomplete, ""},
        StoppedCase{"DiameterLettersWithVasZero", kVented,
                    Texts{{"vent_diameter", "3in"}, {"vas", "0"}}, kRejected,
                    msg::kVentDiameterInvalid},
        StoppedCase{"DiameterBeforeVentCount", kVented,
                    Texts{{"vent_diameter", "-3"}, {"vent_count", "x"}}, kRejected,
                    msg::kVentDiameterInvalid},
        StoppedCase{"VentCountEmpty", kVented, Texts{{"vent_count", ""}}, kIncomplete, ""},
        StoppedCase{"VentCountDecimal", kVented, Texts{{"vent_count", "1.5"}}, kRejected,
                    msg::kVentCountInvalid},
        StoppedCase{"VentCountAboveInt16", kVented, Texts{{"vent_count", "100000"}}, kRejected,
                    msg::kVentCountInvalid},
        StoppedCase{"VentCountZero", kVented, Texts{{"vent_count", "0"}}, kIncomplete, ""},
        StoppedCase{"TypedBoxVolumeZero", kVented,
                    Texts{{"box_volume", "0"}, {"box_volume_edited", "true"}}, kRejected,
                    msg::kBoxVolumeZero},
        StoppedCase{"TypedBoxVolumeLonePoint", kVented,
                    Texts{{"box_volume", "."}, {"box_volume_edited", "true"}}, kRejected,
                    msg::kBoxVolumeZero},
        StoppedCase{"TypedBoxVolumeZeroOnlyInSingle", kVented,
                    Texts{{"box_volume", kBelowZeroInSingle}, {"box_volume_edited", "true"}},
                    kRejected, msg::kBoxVolumeZero},
        StoppedCase{"TypedBoxVolumeLetters", kVented,
                    Texts{{"box_volume", "big"}, {"box_volume_edited", "true"}}, kRejected,
                    msg::kBoxVolumeInvalid},
        StoppedCase{"TypedBoxVolumeBeyondSingle", kVented,
                    Texts{{"box_volume", kBeyondSingle}, {"box_volume_edited", "true"}}, kRejected,
                    msg::kBoxVolumeInvalid},
        StoppedCase{"TypedBoxVolumeEmptied", kVented,
                    Texts{{"box_volume", ""}, {"box_volume_edited", "true"}}, kIncomplete, ""},
        // The typed volume is examined only after the zero tests.
        StoppedCase{"TypedBoxVolumeLettersWithQesZero", kVented,
                    Texts{{"qes", "0"}, {"box_volume", "big"}, {"box_volume_edited", "true"}},
                    kIncomplete, ""}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    BandPass, StoppedDesign,
    testing::Values(
        StoppedCase{"DiameterBeforeS", kBandPass, Texts{{"vent_diameter", "x"}, {"s_value", "x"}},
                    kRejected, msg::kVentDiameterInvalid},
        StoppedCase{"SLettersBeforeF3L", kBandPass, Texts{{"s_value", "0.7a"}, {"f3l", "x"}},
                    kRejected, msg::kSValueInvalid},
        StoppedCase{"SEmpty", kBandPass, Texts{{"s_value", ""}}, kIncomplete, ""},
        StoppedCase{"F3LLetters", kBandPass, Texts{{"f3l", "40Hz"}}, kRejected, msg::kF3LInvalid},
        StoppedCase{"F3LEmpty", kBandPass, Texts{{"f3l", ""}}, kIncomplete, ""},
        StoppedCase{"SZero", kBandPass, Texts{{"s_value", "0"}}, kIncomplete, ""},
        StoppedCase{"SNotInTable", kBandPass, Texts{{"s_value", "0.45"}}, kRejected,
                    msg::kSValueNotInTable},
        StoppedCase{"SNextToAKey", kBandPass, Texts{{"s_value", "0.4000001"}}, kRejected,
                    msg::kSValueNotInTable},
        // The S lookup comes after the zero tests.
        StoppedCase{"SNotInTableWithFsZero", kBandPass, Texts{{"s_value", "0.45"}, {"fs", "0"}},
                    kIncomplete, ""},
        StoppedCase{"QesZero", kBandPass, Texts{{"qes", "0"}}, kIncomplete, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldRange, ATextJustBelowTheSingleLimitIsAccepted) {
    DesignForm form = Driver(kSealed);
    form.m_strQtc = "0.707";
    // Its double lies below the midpoint past the largest single value.
    form.m_strFs = "340282356779733600000000000000000000000";
    EXPECT_EQ(CalculateDesign(form).status, CalcStatus::Completed);
}

TEST(VentedBoxVolume, IsComputedAgainOnceTheEditedFlagIsCleared) {
    DesignForm form = Driver(kVented);
    form.m_strVentDiameter = "3";
    form.m_strVentCount = "1";
    form.m_strBoxVolume = "0.3";
    form.m_bBoxVolumeEdited = true;
    ASSERT_EQ(CalculateDesign(form).status, CalcStatus::Completed);
    EXPECT_EQ(form.m_strBoxVolume, "0.3");

    form.m_bBoxVolumeEdited = false;  // the form clears it after every Calculate
    ASSERT_EQ(CalculateDesign(form).status, CalcStatus::Completed);
    EXPECT_EQ(form.m_strBoxVolume, "1.62");
    EXPECT_EQ(form.m_strF3, "33.92");
}

TEST(Suitability, ComesWithSealedOrVentedDesignsAndNotWithBandPass) {
    DesignForm form = Driver(kSealed);
    form.m_strQtc = "0.707";
    Apply(form, kBandPassInputs);
    const CalcOutcome sealed = CalculateDesign(form);
    ASSERT_EQ(sealed.status, CalcStatus::Completed);
    ASSERT_TRUE(sealed.suitability);
    EXPECT_EQ(sealed.suitability->verdict, SuitabilityVerdict::Flexible);

    form.m_nEnclosureType = kBandPass;
    form.m_strFs = "45";
    form.m_strQes = "0.3";
    const CalcOutcome bandPass = CalculateDesign(form);
    ASSERT_EQ(bandPass.status, CalcStatus::Completed);
    EXPECT_FALSE(bandPass.suitability);
}

struct EbpCase {
    float fs;
    float qes;
    const char* text;
    SuitabilityVerdict verdict;
};

void PrintTo(const EbpCase& c, std::ostream* os) {
    *os << c.fs << " / " << c.qes;
}

class Ebp : public testing::TestWithParam<EbpCase> {};

TEST_P(Ebp, StoredInSinglePrecisionAndRated) {
    const EbpCase& c = GetParam();
    const Suitability suitability = SuitabilityOf(c.fs, c.qes);
    EXPECT_EQ(FormatResult(suitability.ebp), c.text);
    EXPECT_EQ(suitability.verdict, c.verdict);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, Ebp,
    testing::Values(EbpCase{30.0f, 0.4f, "75.00", SuitabilityVerdict::Flexible},
                    EbpCase{25.0f, 0.5f, "50.00", SuitabilityVerdict::SealedCabinet},
                    // 89.99999865... in double, exactly 90 once stored.
                    EbpCase{36.0f, 0.4f, "90.00", SuitabilityVerdict::VentedCabinet},
                    EbpCase{20.0f, 0.5f, "40.00", SuitabilityVerdict::SealedCabinet},
                    EbpCase{45.0f, 0.3f, "150.00", SuitabilityVerdict::VentedCabinet}));

TEST(Ebp, ThresholdsAreSinglePrecision) {
    EXPECT_EQ(SuitabilityVerdictFor(-1.0f), SuitabilityVerdict::SealedCabinet);
    EXPECT_EQ(SuitabilityVerdictFor(50.0f), SuitabilityVerdict::SealedCabinet);
    EXPECT_EQ(SuitabilityVerdictFor(std::nextafter(50.0f, 100.0f)), SuitabilityVerdict::Flexible);
    EXPECT_EQ(SuitabilityVerdictFor(std::nextafter(90.0f, 0.0f)), SuitabilityVerdict::Flexible);
    EXPECT_EQ(SuitabilityVerdictFor(90.0f), SuitabilityVerdict::VentedCabinet);
}

}  // namespace
}  // namespace dovrek
