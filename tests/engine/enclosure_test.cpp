// The engine in numbers. Expected figures were worked in plain double precision from the
// closed forms (by a short script), so they agree with the engine's single-precision steps
// to a few parts in a million, not exactly.
#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/enclosure.h"

namespace dovrek {
namespace {

using testing::ElementsAreArray;

// A single uncoupled driver, so its Vas of 2.0 enters the formulas unscaled. The expected figures
// below are worked from these values and must be worked again if one changes.
constexpr Driver kDriver{2.0f, 30.0f, 0.40f, 0.35f, 1, DriverCoupling::None};

// NaN: the type has no such figure and it stays zero.
struct Figures {
    double boxVolume, f3, boxFrequency, ventLength, ripple, frontBoxVolume, gain;
};

// Marks a figure the type does not have. Zero could not serve as the mark, since a figure expected
// to be zero would look the same.
constexpr double kNone = NAN;

// The tolerance is relative because the figures differ widely in size: a box volume of 0.649 may
// be off by about 0.000013, an F3 of 60.6 by about 0.0012.
void ExpectFigures(const DesignValues& v, const Figures& want) {
    const auto near = [](double actual, double expected, const char* name) {
        // NaN compares unequal even to itself, so the mark has to be found with isnan.
        if (std::isnan(expected)) {
            EXPECT_EQ(actual, 0.0) << name;
        } else {
            // Ripple can be negative, and without abs its tolerance would be negative too.
            EXPECT_NEAR(actual, expected, std::abs(expected) * 2e-5) << name;
        }
    };
    near(v.boxVolume, want.boxVolume, "box volume");
    near(v.f3, want.f3, "F3");
    near(v.boxFrequency, want.boxFrequency, "box frequency");
    near(v.ventLength, want.ventLength, "vent length");
    near(v.ripple, want.ripple, "ripple");
    near(v.frontBoxVolume, want.frontBoxVolume, "front box volume");
    near(v.gain, want.gain, "gain");
}

struct CompletedCase {
    const char* name;
    // A plain function pointer, which the captureless lambdas in the table convert to. The design
    // is therefore computed inside the test and not while the table is built.
    DesignResult (*design)();
    Figures figures;
    std::vector<DesignNotice> notices;
    // Empty means that the result must carry no suitability at all, as for the band-pass box.
    std::optional<SuitabilityVerdict> verdict;
};

void PrintTo(const CompletedCase& c, std::ostream* os) {
    *os << c.name;
}

class EngineDesign : public testing::TestWithParam<CompletedCase> {};

TEST_P(EngineDesign, AnswersInNumbers) {
    const CompletedCase& c = GetParam();
    const DesignResult result = c.design();
    ASSERT_EQ(result.status, CalcStatus::Completed);
    EXPECT_EQ(result.refusal, DesignRefusal::None);
    ExpectFigures(result.values, c.figures);
    // Order counts here: the thin-vent case expects the short vent before the boomy box. An empty
    // list demands that there are no notices.
    EXPECT_THAT(result.notices, ElementsAreArray(c.notices));
    // Must stop the test on a mismatch, since the lines below read through the optional.
    ASSERT_EQ(result.suitability.has_value(), c.verdict.has_value());
    if (c.verdict) {
        EXPECT_EQ(result.suitability->verdict, *c.verdict);
        // Widening fs first makes this a double-precision division, about 75 for 30 and 0.40.
        EXPECT_DOUBLE_EQ(result.suitability->ebp, double{kDriver.fs} / kDriver.qes);
    }
}

constexpr auto kFlexible = SuitabilityVerdict::Flexible;
constexpr auto kShortVent = DesignNotice::VentTooShort;
constexpr auto kBoomy = DesignNotice::TooBoomy;

// Sealed: (0.707 / 0.35)² - 1 is about 3.08, and 2.0 / 3.08 gives the box of 0.649. Four vents of
// 3.0 act as one of 3.0 x √4 = 6.0, so only the vent length differs from the single-vent case.
// Band-pass: the front box is (2 x 0.7 x 0.35)² x 2.0 = 0.4802, and the box frequency 63.80 is the
// geometric mean of 40 and 101.77.
INSTANTIATE_TEST_SUITE_P(
    Worked, EngineDesign,
    testing::Values(CompletedCase{"Sealed",
                                  [] { return DesignSealed(kDriver, {0.707f}); },
                                  {0.6492663290, 60.609154055, kNone, kNone, kNone, kNone, kNone},
                                  {},
                                  kFlexible},
                    CompletedCase{"VentedFromTheDriver",
                                  [] {
                                      return DesignVented(kDriver, {3.0f, 1, std::nullopt});
                                  },
                                  {1.6204305338, 33.915587196, 32.02249185, 9.2696653274,
                                   -0.5931615581, kNone, kNone},
                                  {},
                                  kFlexible},
                    CompletedCase{"VentedFourVentsAsOne",
                                  [] {
                                      return DesignVented(kDriver, {3.0f, 4, std::nullopt});
                                  },
                                  {1.6204305338, 33.915587196, 32.02249185, 41.46766131,
                                   -0.5931615581, kNone, kNone},
                                  {},
                                  kFlexible},
                    CompletedCase{
                        "VentedTypedSmallBoxWithAThinVent",
                        [] {
                            return DesignVented(kDriver, {0.5f, 1, 0.3f});
                        },
                        {0.3, 69.125948068, 54.017311417, 0.2387459866, 3.9483952543, kNone, kNone},
                        {kShortVent, kBoomy},
                        kFlexible},
                    CompletedCase{"BandPass",
                                  [] {
                                      return DesignBandPass(kDriver, {3.0f, 0.7f, 40.0f});
                                  },
                                  {0.5677107739, 101.76571429, 63.801477815, 7.5508551100, kNone,
                                   0.4802, 0.7162225434},
                                  {},
                                  std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Eight drivers of Vas 1.0 in AcousticIsobaric coupling stand for one of 2.0. The result must hold
// that scaled Vas beside the count as given, whichever design function ran.
TEST(EngineDesign, KeepsTheDriverAfterScalingForEveryType) {
    Driver eight = kDriver;
    eight.vas = 1.0f;
    eight.count = 8;
    eight.coupling = DriverCoupling::AcousticIsobaric;
    for (const DesignResult& r :
         {DesignSealed(eight, {0.707f}), DesignVented(eight, {3.0f, 2, std::nullopt}),
          DesignBandPass(eight, {3.0f, 0.7f, 40.0f})}) {
        EXPECT_EQ(r.values.vas, 2.0f);
        EXPECT_EQ(r.values.speakerCount, 8);
        EXPECT_EQ(r.values.fs, 30.0f);
        EXPECT_EQ(r.values.qts, 0.35f);
    }
}

struct StoppedCase {
    const char* name;
    DesignResult (*design)();
    CalcStatus status;
    DesignRefusal refusal;
};

void PrintTo(const StoppedCase& c, std::ostream* os) {
    *os << c.name;
}

class EngineStops : public testing::TestWithParam<StoppedCase> {};

// A stopped design leaves its values at zero, even the Vas that was valid on input, so no
// half-filled result can be taken for an answer.
TEST_P(EngineStops, WithoutFigures) {
    const StoppedCase& c = GetParam();
    const DesignResult result = c.design();
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.refusal, c.refusal);
    EXPECT_EQ(result.values.vas, 0.0f);
    EXPECT_EQ(result.values.boxVolume, 0.0);
    EXPECT_TRUE(result.notices.empty());
    EXPECT_FALSE(result.suitability);
}

// Works on a copy, since kDriver is constant and shared by the other cases.
Driver WithFs(float fs) {
    Driver d = kDriver;
    d.fs = fs;
    return d;
}

constexpr auto kIncomplete = CalcStatus::Incomplete;
constexpr auto kRejected = CalcStatus::Rejected;

// A zero input ends as Incomplete with no refusal, while a value that is present but unusable is
// Rejected with a reason. Qtc equal to Qts makes (Qtc / Qts)² - 1 zero, and the sealed volume
// would divide by it. Where both kinds meet, as with S of 0.45 and a zero F3L, Incomplete wins.
INSTANTIATE_TEST_SUITE_P(
    Refusals, EngineStops,
    testing::Values(StoppedCase{"QtcEqualsQts", [] { return DesignSealed(kDriver, {0.35f}); },
                                kRejected, DesignRefusal::QtcEqualsQts},
                    StoppedCase{"SealedFsZero", [] { return DesignSealed(WithFs(0), {0.707f}); },
                                kIncomplete, DesignRefusal::None},
                    StoppedCase{"TypedBoxVolumeZero",
                                [] {
                                    return DesignVented(kDriver, {3.0f, 1, 0.0f});
                                },
                                kRejected, DesignRefusal::BoxVolumeZero},
                    // The zero tests come before the typed volume's.
                    StoppedCase{"TypedBoxVolumeZeroWithNoVents",
                                [] {
                                    return DesignVented(kDriver, {3.0f, 0, 0.0f});
                                },
                                kIncomplete, DesignRefusal::None},
                    StoppedCase{"SNotInTable",
                                [] {
                                    return DesignBandPass(kDriver, {3.0f, 0.45f, 40.0f});
                                },
                                kRejected, DesignRefusal::SValueNotInTable},
                    StoppedCase{"SNotInTableWithF3LZero",
                                [] {
                                    return DesignBandPass(kDriver, {3.0f, 0.45f, 0.0f});
                                },
                                kIncomplete, DesignRefusal::None}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dovrek
