// The workbench's additions to a design: a chosen tuning, the metric twin of a design and
// the paste rule. Expected numbers are worked by hand from the vent formula in double
// precision and in litres and centimetres, not through the engine's own steps.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/design.h"
#include "engine/messages.h"
#include "engine/paste.h"
#include "engine/tuning.h"

namespace dovrek {
namespace {

DesignForm VentedDriver() {
    DesignForm f;
    f.m_nEnclosureType = EnclosureType::Vented;
    f.m_strVas = "2.0";
    f.m_strFs = "30";
    f.m_strQes = "0.40";
    f.m_strQts = "0.35";
    f.m_strSpeakerCount = "1";
    f.m_strVentDiameter = "3";
    f.m_strVentCount = "1";
    return f;
}

struct Tuned {
    DesignForm form;
    CalcOutcome outcome;
};

Tuned CalculateTuned(DesignForm form, std::string_view fb, DesignUnits units) {
    DesignForm engine = InFormUnits(form, units);
    CalcOutcome outcome = CalculateDesign(engine);
    ApplyChosenTuning(engine, outcome, fb);
    ShowInUnits(engine, form, outcome, units);
    return {engine, outcome};
}

TEST(ChosenTuning, WorksTheVentOutForTheTuningOfTheComputedBox) {
    // Vb = 15 x 0.35^2.78 x 2.0 = 1.62043 cu. ft.; R = 1.5 in.;
    // L = 1.5^2 x 14630000 / (35^2 x 1728 x 1.62043) - 1.463 x 1.5 = 7.402 in.;
    // ripple 20 log10(35 x 0.35 / 12) = 0.179 dB. F3 is the box's alone.
    const Tuned t = CalculateTuned(VentedDriver(), "35", DesignUnits::Form);
    ASSERT_EQ(t.outcome.status, CalcStatus::Completed);
    EXPECT_EQ(t.form.m_strBoxVolume, "1.62");
    EXPECT_EQ(t.form.m_strF3, "33.92");
    EXPECT_EQ(t.form.m_strBoxFrequency, "35");
    EXPECT_EQ(t.form.m_strVentLength, "7.40");
    EXPECT_EQ(t.form.m_strRipple, "0.18");
    EXPECT_TRUE(t.outcome.notices.empty());
    EXPECT_DOUBLE_EQ(t.outcome.values.boxFrequency, 35.0);
}

TEST(ChosenTuning, FiftyLitresTunedToThirtyFiveHertzInCentimetres) {
    // The 12-inch sub (Vas 64 l, Fs 30, Qts 0.4) in a typed 50 l box with one 10 cm vent:
    // L = 14630000 x 2.54 x (5 / 2.54)^2 / (35^2 x 50 x 1728 / 28.32) - 1.463 x 5 = 31.21 cm;
    // F3 = (64 / 50)^0.44 x 30 = 33.44 Hz; ripple 20 log10(35 x 0.4 / 12) = 1.34 dB.
    DesignForm f = VentedDriver();
    f.m_strVas = "64";
    f.m_strQes = "0.46";
    f.m_strQts = "0.4";
    f.m_strVentDiameter = "10";
    f.m_strBoxVolume = "50";
    f.m_bBoxVolumeEdited = true;
    const Tuned t = CalculateTuned(f, "35", DesignUnits::Metric);
    ASSERT_EQ(t.outcome.status, CalcStatus::Completed);
    EXPECT_EQ(t.form.m_strVas, "64");
    EXPECT_EQ(t.form.m_strBoxVolume, "50");
    EXPECT_EQ(t.form.m_strVentDiameter, "10");
    EXPECT_EQ(t.form.m_strVentLength, "31.21");
    EXPECT_EQ(t.form.m_strF3, "33.44");
    EXPECT_EQ(t.form.m_strRipple, "1.34");
}

TEST(ChosenTuning, NoticesFollowTheChosenTuning) {
    // Tuned high, the 1 in. vent of the worked example gets shorter still and the ripple
    // rises past 2 dB: 20 log10(60 x 0.35 / 12) = 4.86.
    DesignForm f = VentedDriver();
    f.m_strVentDiameter = "1";
    const Tuned high = CalculateTuned(f, "60", DesignUnits::Form);
    ASSERT_EQ(high.outcome.notices.size(), 2u);
    EXPECT_EQ(high.outcome.notices[0].text, msg::kLargerVentDiameter);
    EXPECT_EQ(high.outcome.notices[0].kind, DesignNotice::VentTooShort);
    EXPECT_EQ(high.outcome.notices[1].text, msg::kTooBoomy);
    EXPECT_EQ(high.form.m_strRipple, "4.86");
    // Tuned low, the same vent is long enough and the automatic short-vent notice is gone.
    const Tuned low = CalculateTuned(f, "12", DesignUnits::Form);
    ASSERT_EQ(low.outcome.notices.size(), 1u);
    EXPECT_EQ(low.outcome.notices[0].text, msg::kExcessiveCancellation);
}

TEST(ChosenTuning, TextsRefusedOrIgnored) {
    EXPECT_EQ(ChosenTuningProblem(""), std::nullopt);
    EXPECT_EQ(ChosenTuningProblem("35.5"), std::nullopt);
    EXPECT_EQ(ChosenTuningProblem("35 Hz"), kBoxFrequencyInvalid);
    EXPECT_EQ(ChosenTuningProblem("0.00"), kBoxFrequencyZero);
    EXPECT_EQ(ChosenTuningProblem("."), kBoxFrequencyZero);
    // Sealed and band-pass designs, and an empty tuning, are left as calculated.
    for (const EnclosureType type : {EnclosureType::Sealed, EnclosureType::BandPass}) {
        DesignForm f = VentedDriver();
        f.m_nEnclosureType = type;
        f.m_strQtc = "0.707";
        f.m_strSValue = "0.7";
        f.m_strF3L = "40";
        DesignForm plain = f;
        CalculateDesign(plain);
        EXPECT_EQ(CalculateTuned(f, "35", DesignUnits::Form).form, plain);
    }
    DesignForm plain = VentedDriver();
    CalculateDesign(plain);
    EXPECT_EQ(CalculateTuned(VentedDriver(), "", DesignUnits::Form).form, plain);
}

// The metric twin of a design gives the same box: its volumes and lengths shown in litres
// and centimetres read, converted back by the converter's factors, as the imperial texts,
// and its frequencies and levels are the same texts.
TEST(MetricTwin, SameBoxForTheThreeTypes) {
    struct Case {
        const char* name;
        EnclosureType type;
        bool typedBox;
    };
    const Case cases[] = {{"sealed", EnclosureType::Sealed, false},
                          {"vented", EnclosureType::Vented, false},
                          {"vented typed box", EnclosureType::Vented, true},
                          {"band-pass", EnclosureType::BandPass, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesignForm imperial = VentedDriver();
        imperial.m_nEnclosureType = c.type;
        imperial.m_strQtc = "0.707";
        imperial.m_strSValue = "0.7";
        imperial.m_strF3L = "40";
        imperial.m_strBoxVolume = c.typedBox ? "0.3" : "";
        imperial.m_bBoxVolumeEdited = c.typedBox;
        DesignForm metric = imperial;
        metric.m_strVas = "56.64";          // 2.0 x 28.32
        metric.m_strVentDiameter = "7.62";  // 3 x 2.54
        metric.m_strBoxVolume = c.typedBox ? "8.496" : "";

        const Tuned i = CalculateTuned(imperial, "", DesignUnits::Form);
        const Tuned m = CalculateTuned(metric, "", DesignUnits::Metric);
        ASSERT_EQ(i.outcome.status, CalcStatus::Completed);
        ASSERT_EQ(m.outcome.status, CalcStatus::Completed);
        auto back = [](const std::string& text, Quantity q) {
            return ReexpressText(text, q, DesignUnits::Metric, DesignUnits::Form);
        };
        if (!c.typedBox) {
            EXPECT_EQ(back(m.form.m_strBoxVolume, Quantity::Volume), i.form.m_strBoxVolume);
        }
        EXPECT_EQ(back(m.form.m_strVentLength, Quantity::Length), i.form.m_strVentLength);
        EXPECT_EQ(back(m.form.m_strFrontBoxVolume, Quantity::Volume), i.form.m_strFrontBoxVolume);
        EXPECT_EQ(m.form.m_strF3, i.form.m_strF3);
        EXPECT_EQ(m.form.m_strBoxFrequency, i.form.m_strBoxFrequency);
        EXPECT_EQ(m.form.m_strRipple, i.form.m_strRipple);
        EXPECT_EQ(m.form.m_strGain, i.form.m_strGain);
        EXPECT_EQ(m.outcome.notices, i.outcome.notices);
    }
}

TEST(MetricTwin, SixtyFourLitresDesignTheSealedBoxOfTwoPointTwoSixCubicFeet) {
    DesignForm imperial = VentedDriver();
    imperial.m_nEnclosureType = EnclosureType::Sealed;
    imperial.m_strVas = "2.26";
    imperial.m_strFs = "30";
    imperial.m_strQes = "0.46";
    imperial.m_strQts = "0.4";
    imperial.m_strQtc = "0.707";
    DesignForm metric = imperial;
    metric.m_strVas = "64";
    const Tuned i = CalculateTuned(imperial, "", DesignUnits::Form);
    const Tuned m = CalculateTuned(metric, "", DesignUnits::Metric);
    // Vb = 2.26 / ((0.707 / 0.4)^2 - 1) = 1.0642 cu. ft., 30.14 l; 64 l gives 30.13 l.
    EXPECT_EQ(i.form.m_strBoxVolume, "1.06");
    EXPECT_EQ(m.form.m_strBoxVolume, "30.13");
    EXPECT_EQ(ReexpressText(m.form.m_strBoxVolume, Quantity::Volume, DesignUnits::Metric,
                            DesignUnits::Form),
              "1.06");
    EXPECT_EQ(m.form.m_strF3, i.form.m_strF3);
}

TEST(Reexpress, ShownTextsBetweenUnitSystems) {
    struct Case {
        const char* text;
        Quantity quantity;
        DesignUnits from, to;
        const char* expected;
    };
    const Case cases[] = {
        {"2.26", Quantity::Volume, DesignUnits::Form, DesignUnits::Metric, "64.00"},
        {"64", Quantity::Volume, DesignUnits::Metric, DesignUnits::Form, "2.26"},
        {"3", Quantity::Length, DesignUnits::Form, DesignUnits::Metric, "7.62"},
        {"10", Quantity::Length, DesignUnits::Metric, DesignUnits::Form, "3.94"},
        {"", Quantity::Volume, DesignUnits::Form, DesignUnits::Metric, ""},
        {"abc", Quantity::Volume, DesignUnits::Form, DesignUnits::Metric, "abc"},
        {"2.5", Quantity::Volume, DesignUnits::Form, DesignUnits::Form, "2.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReexpressText(c.text, c.quantity, c.from, c.to), c.expected) << c.text;
    }
}

TEST(PasteRule, TextsInNumbersOrRefusalsOut) {
    struct Case {
        const char* pasted;
        NumberKind kind;
        FieldMeasure measure;
        DesignUnits units;
        std::optional<std::string> taken;
    };
    constexpr auto D = NumberKind::Decimal;
    constexpr auto W = NumberKind::Whole;
    constexpr auto Vol = FieldMeasure::Volume;
    constexpr auto Len = FieldMeasure::Length;
    constexpr auto Hz = FieldMeasure::Frequency;
    constexpr auto None = FieldMeasure::None;
    constexpr auto F = DesignUnits::Form;
    constexpr auto M = DesignUnits::Metric;
    const Case cases[] = {
        {"64 l", D, Vol, M, "64"},
        {" 2.26 ", D, Vol, F, "2.26"},
        {"0,40", D, None, F, "0.40"},
        {"64l", D, Vol, M, "64"},
        {"64 Liters\n", D, Vol, M, "64"},
        {"2.26 cu. ft.", D, Vol, F, "2.26"},
        {"2.26 cu ft", D, Vol, F, "2.26"},
        {"2.26 ft\xc2\xb3", D, Vol, F, "2.26"},
        {"\xc2\xa0"
         "30 Hz",
         D, Hz, F, "30"},
        {"30hz", D, Hz, M, "30"},
        {"3 in.", D, Len, F, "3"},
        {"3\"", D, Len, F, "3"},
        {"10 cm", D, Len, M, "10"},
        {"\t4\r\n", W, None, F, "4"},
        {".5", D, None, F, ".5"},
        // A unit of another field or of the other unit system would change the value.
        {"64 l", D, Vol, F, std::nullopt},
        {"2.26 cu. ft.", D, Vol, M, std::nullopt},
        {"30 Hz", D, None, F, std::nullopt},
        {"10 cm", D, Len, F, std::nullopt},
        {"10 mm", D, Len, M, std::nullopt},
        // Not one plain number.
        {"", D, None, F, std::nullopt},
        {"   ", D, None, F, std::nullopt},
        {".", D, None, F, std::nullopt},
        {"l", D, Vol, M, std::nullopt},
        {"-1", D, None, F, std::nullopt},
        {"1e3", D, None, F, std::nullopt},
        {"1,234.5", D, None, F, std::nullopt},
        {"2 3", D, None, F, std::nullopt},
        {"Vas 64 l", D, Vol, M, std::nullopt},
        {"64 l l", D, Vol, M, std::nullopt},
        {"2,0", W, None, F, std::nullopt},
        {"0x10", D, None, F, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PastedNumber(c.pasted, c.kind, c.measure, c.units), c.taken)
            << '"' << c.pasted << '"';
    }
}

}  // namespace
}  // namespace dovrek
