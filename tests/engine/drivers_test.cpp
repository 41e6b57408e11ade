/*
 * Checks how several drivers are taken together: first the Vas that stands for all of them, then
 * what a typed speaker count does to the design form. Both parts are tables of cases run through
 * one parameterized test each. ScaleVasForDrivers is a plain calculation compared exactly, while
 * ApplySpeakerCount changes the form in place and also returns an answer, so the second test
 * compares both the form and the answer with the row. A count that is empty or refused must leave
 * the form as it was.
 */
#include <cstdint>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/design.h"
#include "engine/messages.h"

namespace dovrek {
namespace {

constexpr auto kNone = DriverCoupling::None;
constexpr auto kCoupled = DriverCoupling::AcousticCoupled;
constexpr auto kIsobaric = DriverCoupling::Isobaric;
constexpr auto kAcIso = DriverCoupling::AcousticIsobaric;

struct ScaleCase {
    float vas;
    std::int16_t count;
    DriverCoupling coupling;
    float scaled;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter; without it a
// failure would list the raw bytes of the struct.
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.vas << " x" << c.count << " coupling " << static_cast<int>(c.coupling);
}

class VasScaling : public testing::TestWithParam<ScaleCase> {};

TEST_P(VasScaling, StandsForAllDriversTogether) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(ScaleVasForDrivers(c.vas, c.count, c.coupling), c.scaled);
}

// Coupled drivers multiply, 1.5 x 2 = 3.0, and isobaric ones divide, 1.0 / 2 = 0.5. With both at
// once eight drivers give 2.0 and four give 1.0. Counts of one, zero or below leave Vas alone, as
// does coupling None even with five drivers.
INSTANTIATE_TEST_SUITE_P(
    Couplings, VasScaling,
    testing::Values(ScaleCase{2.0f, 1, kCoupled, 2.0f}, ScaleCase{2.0f, 0, kIsobaric, 2.0f},
                    ScaleCase{2.0f, -3, kCoupled, 2.0f}, ScaleCase{1.5f, 2, kCoupled, 3.0f},
                    ScaleCase{2.0f, 3, kCoupled, 6.0f}, ScaleCase{1.0f, 2, kIsobaric, 0.5f},
                    // The quotient is rounded once, to single precision.
                    ScaleCase{1.0f, 3, kIsobaric, 1.0f / 3.0f}, ScaleCase{1.0f, 8, kAcIso, 2.0f},
                    ScaleCase{1.0f, 4, kAcIso, 1.0f}, ScaleCase{2.0f, 5, kNone, 2.0f}));

struct CountCase {
    // Also becomes the test's name through the generator at the end of the table, so it must be
    // unique and made of letters and digits.
    const char* name;
    const char* countText;
    DriverCoupling before;
    SpeakerCountAction action;
    DriverCoupling after;
    // Compared only when the action is Applied; in the other rows kAllOff merely fills the place.
    CouplingSet couplings;
    const char* countTextAfter;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class DriverCountRule : public testing::TestWithParam<CountCase> {};

TEST_P(DriverCountRule, SetsCouplingAndTheCouplingsToChooseFrom) {
    const CountCase& c = GetParam();
    DesignForm form;
    form.m_strVas = "2.0";
    form.m_strSpeakerCount = c.countText;
    form.m_nCoupling = c.before;
    const DesignForm before = form;

    const SpeakerCountAnswer answer = ApplySpeakerCount(form);

    // Stops here on a mismatch, because the branch below picks its checks by the expected action.
    ASSERT_EQ(answer.action, c.action);
    EXPECT_EQ(form.m_strSpeakerCount, c.countTextAfter);
    EXPECT_EQ(form.m_nCoupling, c.after);
    if (c.action == SpeakerCountAction::Applied) {
        EXPECT_EQ(answer.coupling, c.after);
        EXPECT_EQ(answer.couplings, c.couplings);
        // The answer must report a cleared count exactly when the text ends up empty, which in the
        // table happens for "0" and "000".
        EXPECT_EQ(answer.countCleared, std::string(c.countTextAfter).empty());
        EXPECT_EQ(answer.message, "");
    } else {
        // Nothing else in the record moves.
        EXPECT_EQ(form, before);
        EXPECT_EQ(answer.message,
                  c.action == SpeakerCountAction::Rejected ? msg::kSpeakerCountInvalid : "");
    }
}

constexpr CouplingSet kAllOff{kNone};
constexpr auto kApplied = SpeakerCountAction::Applied;
constexpr auto kRejected = SpeakerCountAction::Rejected;
constexpr auto kNothing = SpeakerCountAction::Nothing;

// Two offers Isobaric, and four and eight offer AcousticIsobaric, but twelve does not, so being a
// multiple of four is not the rule. Isobaric survives a count of two, yet AcousticIsobaric falls
// back to AcousticCoupled even at four, where it is on offer. 32767 is the last count accepted,
// and "008" is applied with its zeros kept.
INSTANTIATE_TEST_SUITE_P(
    Counts, DriverCountRule,
    testing::Values(
        CountCase{"Empty", "", kCoupled, kNothing, kCoupled, kAllOff, ""},
        CountCase{"Decimal", "2.0", kCoupled, kRejected, kCoupled, kAllOff, "2.0"},
        CountCase{"Sign", "-2", kNone, kRejected, kNone, kAllOff, "-2"},
        CountCase{"AboveInt16", "32768", kNone, kRejected, kNone, kAllOff, "32768"},
        CountCase{"VeryLong", "99999999999999999999999", kNone, kRejected, kNone, kAllOff,
                  "99999999999999999999999"},
        CountCase{"ZeroClears", "0", kIsobaric, kApplied, kNone, kAllOff, ""},
        CountCase{"ZerosClear", "000", kCoupled, kApplied, kNone, kAllOff, ""},
        CountCase{"One", "1", kCoupled, kApplied, kNone, kAllOff, "1"},
        CountCase{"TwoFromNone", "2", kNone, kApplied, kCoupled, {kCoupled, kIsobaric}, "2"},
        CountCase{"TwoKeepsCoupled", "2", kCoupled, kApplied, kCoupled, {kCoupled, kIsobaric}, "2"},
        CountCase{
            "TwoKeepsIsobaric", "2", kIsobaric, kApplied, kIsobaric, {kCoupled, kIsobaric}, "2"},
        CountCase{"TwoDropsAcIso", "2", kAcIso, kApplied, kCoupled, {kCoupled, kIsobaric}, "2"},
        CountCase{"Three", "3", kIsobaric, kApplied, kCoupled, {kCoupled}, "3"},
        CountCase{"Four", "4", kAcIso, kApplied, kCoupled, {kCoupled, kAcIso}, "4"},
        CountCase{"Eight", "8", kNone, kApplied, kCoupled, {kCoupled, kAcIso}, "8"},
        CountCase{"LeadingZeros", "008", kNone, kApplied, kCoupled, {kCoupled, kAcIso}, "008"},
        CountCase{"Seven", "7", kNone, kApplied, kCoupled, {kCoupled}, "7"},
        CountCase{"Nine", "9", kNone, kApplied, kCoupled, {kCoupled}, "9"},
        CountCase{"Twelve", "12", kNone, kApplied, kCoupled, {kCoupled}, "12"},
        CountCase{"Int16Max", "32767", kNone, kApplied, kCoupled, {kCoupled}, "32767"}),
    [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dovrek
