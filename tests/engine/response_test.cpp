// The response model against values worked out independently (response_reference.py here
// solves the circuit of driver, box, vent and leak directly and prints them), and against
// limits and invariants that any correct model keeps.
#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "engine/design.h"
#include "engine/response.h"

namespace dovrek {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kHundredth = 0.005;

struct Design {
    DesignForm form;
    CalcOutcome outcome;
};

// The worked-example driver (Vas 2.0, Fs 30, Qes 0.40, Qts 0.35, one speaker) in the box
// the form designs for it: Qtc 0.707; one 3 in. vent; F3L 40 with the given S.
Design Worked(EnclosureType type, const char* s = "0.7") {
    Design d;
    d.form.m_nEnclosureType = type;
    d.form.m_strVas = "2.0";
    d.form.m_strFs = "30";
    d.form.m_strQes = "0.40";
    d.form.m_strQts = "0.35";
    d.form.m_strSpeakerCount = "1";
    d.form.m_strQtc = "0.707";
    d.form.m_strVentDiameter = "3";
    d.form.m_strVentCount = "1";
    d.form.m_strSValue = s;
    d.form.m_strF3L = "40";
    d.outcome = CalculateDesign(d.form);
    EXPECT_EQ(d.outcome.status, CalcStatus::Completed);
    return d;
}

ResponseModel Model(const Design& d, const AnalysisSettings& settings = {}) {
    auto inputs = ResponseInputsFromDesign(d.form, d.outcome.values);
    EXPECT_TRUE(std::holds_alternative<ResponseInputs>(inputs));
    auto model = BuildResponseModel(std::get<ResponseInputs>(inputs), settings);
    EXPECT_TRUE(std::holds_alternative<ResponseModel>(model));
    return std::get<ResponseModel>(model);
}

AnalysisSettings Lossless() {
    AnalysisSettings s;
    s.ql = kInf;
    return s;
}

AnalysisSettings Powered(double watts, std::optional<double> sd = 500.0, bool lossless = true) {
    AnalysisSettings s;
    if (lossless) {
        s.ql = kInf;
    }
    s.power = watts;
    s.sd = sd;
    return s;
}

TEST(DesignValues, AreTheNumbersBehindTheShownTexts) {
    for (const EnclosureType type :
         {EnclosureType::Sealed, EnclosureType::Vented, EnclosureType::BandPass}) {
        const Design d = Worked(type);
        const DesignValues& v = d.outcome.values;
        EXPECT_EQ(v.vas, 2.0f);
        EXPECT_EQ(v.qts, 0.35f);
        EXPECT_EQ(FormatResult(v.boxVolume), d.form.m_strBoxVolume);
        if (type != EnclosureType::Sealed) {
            EXPECT_EQ(FormatResult(v.boxFrequency), d.form.m_strBoxFrequency);
            EXPECT_EQ(FormatResult(v.ventLength), d.form.m_strVentLength);
        }
        if (type == EnclosureType::BandPass) {
            EXPECT_EQ(FormatResult(v.frontBoxVolume), d.form.m_strFrontBoxVolume);
        }
    }
}

// Levels are 20 log10 of a magnitude: a model taking 10 log10 of the pressure would show
// -9.65 dB at 20 Hz in the sealed row, half the true figure.
TEST(Response, MatchesTheWorkedLevels) {
    struct Case {
        const char* name;
        EnclosureType type;
        double ql;  // 0: the type's default
        double frequency;
        double db;
    } const cases[] = {
        {"sealed at its F3", EnclosureType::Sealed, 0, 60.61, -3.01},
        {"sealed 20 Hz", EnclosureType::Sealed, 0, 20, -19.31},
        {"sealed 100 Hz", EnclosureType::Sealed, 0, 100, -0.55},
        {"vented QL 7, 30 Hz", EnclosureType::Vented, 0, 30, -4.69},
        {"vented QL 7, 40 Hz", EnclosureType::Vented, 0, 40, -1.08},
        {"vented lossless, 30 Hz", EnclosureType::Vented, kInf, 30, -2.26},
        {"vented lossless, 40 Hz", EnclosureType::Vented, kInf, 40, 0.55},
    };
    for (const Case& c : cases) {
        AnalysisSettings s;
        if (c.ql != 0) {
            s.ql = c.ql;
        }
        EXPECT_NEAR(Model(Worked(c.type), s).ResponseDb(c.frequency), c.db, kHundredth) << c.name;
    }
}

TEST(Response, SolvesTheHalfPowerPoints) {
    const ResponseSummary sealed = Model(Worked(EnclosureType::Sealed)).Summarise(10, 500);
    EXPECT_NEAR(*sealed.halfPowerLow, 60.61, kHundredth);
    EXPECT_FALSE(sealed.halfPowerHigh);

    // The shown vented F3 (33.92) is an empirical formula, not a point of this curve.
    const ResponseSummary vented = Model(Worked(EnclosureType::Vented)).Summarise(10, 500);
    EXPECT_NEAR(*vented.halfPowerLow, 32.59, kHundredth);
    // 29.2450 (shown as 29.24); the rounded texts 1.62 cu. ft. and 32.02 Hz would give 29.2456.
    EXPECT_NEAR(*Model(Worked(EnclosureType::Vented), Lossless()).Summarise(10, 500).halfPowerLow,
                29.2450, 0.0001);

    const ResponseSummary bandPass = Model(Worked(EnclosureType::BandPass)).Summarise(10, 500);
    EXPECT_NEAR(*bandPass.halfPowerLow, 39.98, kHundredth);
    EXPECT_NEAR(*bandPass.halfPowerHigh, 101.82, kHundredth);
    EXPECT_NEAR(*bandPass.boxFrequency, 63.80, kHundredth);
}

// The band-pass design formulas' Gain is the lossless model's level at Fb.
TEST(Response, BandPassLevelAtFbIsTheShownGain) {
    for (const char* s : {"0.7", "0.6", "0.5", "0.4"}) {
        const Design d = Worked(EnclosureType::BandPass, s);
        const ResponseModel m = Model(d);
        EXPECT_EQ(FormatResult(m.Summarise(10, 500).referenceDb), d.form.m_strGain) << "S " << s;
        EXPECT_EQ(FormatResult(m.ResponseDb(d.outcome.values.boxFrequency)), d.form.m_strGain);
    }
}

TEST(Response, AbsoluteFiguresAtHundredWatts) {
    const ResponseModel vented = Model(Worked(EnclosureType::Vented), Powered(100));
    EXPECT_NEAR(*vented.Summarise(10, 500).spl1W, 87.75, kHundredth);
    EXPECT_NEAR(vented.At(30).ventAirSpeed, 37.56, kHundredth);
    EXPECT_NEAR(vented.At(10).excursionMm, 17.02, kHundredth);
    EXPECT_NEAR(vented.At(100).splDb,
                *vented.Summarise(10, 500).spl1W + 20 + vented.ResponseDb(100), 1e-9);

    const ResponseSummary summary = vented.Summarise(10, 500);
    EXPECT_NEAR(summary.ventAirSpeed->value, 37.64, kHundredth);
    EXPECT_NEAR(summary.ventAirSpeed->frequency, 30.53, kHundredth);
    EXPECT_NEAR(summary.excursion->value, 17.02, kHundredth);
    EXPECT_DOUBLE_EQ(summary.excursion->frequency, 10);

    const ResponseModel sealed = Model(Worked(EnclosureType::Sealed), Powered(100));
    EXPECT_NEAR(sealed.At(10).excursionMm, 5.07, kHundredth);
    EXPECT_TRUE(std::isnan(sealed.At(10).ventAirSpeed));
    EXPECT_FALSE(sealed.Summarise(10, 500).ventAirSpeed);
}

TEST(Response, PowerLimitIsWhereTheConeReachesXmax) {
    AnalysisSettings s = Powered(100);
    s.xmax = 17.02 / 2;  // half the excursion: a quarter of the power
    const ResponseSummary summary = Model(Worked(EnclosureType::Vented), s).Summarise(10, 500);
    EXPECT_NEAR(summary.powerLimit->value, 25.0, 0.05);
    EXPECT_DOUBLE_EQ(summary.powerLimit->frequency, 10);
}

TEST(Response, CabinGain) {
    AnalysisSettings corner;
    corner.cabinCorner = 57.5;
    AnalysisSettings length;  // 345 m/s over twice 3 m: the same corner
    length.cabinLength = 3.0;
    for (const AnalysisSettings& s : {corner, length}) {
        const ResponseModel m = Model(Worked(EnclosureType::Sealed), s);
        EXPECT_NEAR(m.CabinDb(20), 18.28, kHundredth);
        EXPECT_EQ(m.CabinDb(57.5), 0.0);
        EXPECT_EQ(m.CabinDb(200), 0.0);
        EXPECT_DOUBLE_EQ(m.At(20).totalDb, m.At(20).responseDb + m.At(20).cabinDb);
    }
    corner.cabinSlope = 6;
    EXPECT_NEAR(Model(Worked(EnclosureType::Sealed), corner).CabinDb(28.75), 6.0, 1e-12);
}

TEST(Response, FlatFarAboveTheBand) {
    for (const EnclosureType type : {EnclosureType::Sealed, EnclosureType::Vented}) {
        for (const double ql : {7.0, kInf}) {
            AnalysisSettings s;
            s.ql = ql;
            EXPECT_NEAR(Model(Worked(type), s).ResponseDb(50000), 0.0, 0.001);
        }
    }
}

TEST(Response, LosslessBandPassIsSymmetricAboutFbInLogFrequency) {
    const Design d = Worked(EnclosureType::BandPass, "0.5");
    const ResponseModel m = Model(d);
    const double fb = d.outcome.values.boxFrequency;
    for (const double k : {1.01, 1.5, 2.0, 8.0}) {
        EXPECT_NEAR(m.ResponseDb(fb * k), m.ResponseDb(fb / k), 1e-6) << k;
    }
    // At Fb exactly the vent factor of the lossless box is zero: no division by it.
    const ResponseModel powered = Model(d, Powered(10));
    EXPECT_TRUE(std::isfinite(powered.At(fb).ventAirSpeed));
    EXPECT_TRUE(std::isfinite(powered.At(fb).excursionMm));
    EXPECT_TRUE(std::isfinite(Model(Worked(EnclosureType::Vented), Powered(10))
                                  .At(Worked(EnclosureType::Vented).outcome.values.boxFrequency)
                                  .excursionMm));
}

TEST(Response, DoublingThePowerAddsThreeDecibels) {
    for (const EnclosureType type :
         {EnclosureType::Sealed, EnclosureType::Vented, EnclosureType::BandPass}) {
        const Design d = Worked(type);
        const ResponseModel one = Model(d, Powered(50));
        const ResponseModel two = Model(d, Powered(100));
        for (const double f : {15.0, 40.0, 120.0}) {
            const ResponsePoint a = one.At(f);
            const ResponsePoint b = two.At(f);
            EXPECT_NEAR(b.splDb - a.splDb, 3.0103, 1e-4);
            EXPECT_NEAR(b.excursionMm / a.excursionMm, std::sqrt(2.0), 1e-12);
            if (type != EnclosureType::Sealed) {
                EXPECT_NEAR(b.ventAirSpeed / a.ventAirSpeed, std::sqrt(2.0), 1e-12);
            }
        }
    }
}

TEST(Response, ConeAreaChangesOnlyTheExcursion) {
    const Design d = Worked(EnclosureType::Vented);
    const ResponsePoint big = Model(d, Powered(100, 500)).At(25);
    const ResponsePoint small = Model(d, Powered(100, 250)).At(25);
    EXPECT_DOUBLE_EQ(small.excursionMm, 2 * big.excursionMm);
    EXPECT_EQ(small.splDb, big.splDb);
    EXPECT_EQ(small.ventAirSpeed, big.ventAirSpeed);
    EXPECT_EQ(small.responseDb, big.responseDb);
    EXPECT_TRUE(std::isnan(Model(d, Powered(100, std::nullopt)).At(25).excursionMm));
}

// Two drivers of half the Vas, acoustically coupled, are the worked driver with twice the
// cone area: the same box, the same level, the excursion shared by two cones.
TEST(Response, CoupledDriversShareTheExcursion) {
    Design pair;
    pair.form = Worked(EnclosureType::Vented).form;
    pair.form.m_strVas = "1.0";
    pair.form.m_strSpeakerCount = "2";
    pair.form.m_nCoupling = DriverCoupling::AcousticCoupled;
    pair.outcome = CalculateDesign(pair.form);
    const ResponsePoint two = Model(pair, Powered(100)).At(20);
    const ResponsePoint one = Model(Worked(EnclosureType::Vented), Powered(100)).At(20);
    EXPECT_NEAR(two.splDb, one.splDb, 1e-9);
    EXPECT_NEAR(two.excursionMm * 2, one.excursionMm, 1e-9);
}

TEST(Response, NoPhysicalBoxOrDriver) {
    Design d = Worked(EnclosureType::BandPass);
    d.form.m_strF3L = "5";  // a negative sealed chamber
    d.outcome = CalculateDesign(d.form);
    ASSERT_EQ(d.outcome.status, CalcStatus::Completed);
    const auto inputs = ResponseInputsFromDesign(d.form, d.outcome.values);
    ASSERT_TRUE(std::holds_alternative<std::string>(inputs));
    EXPECT_NE(std::get<std::string>(inputs).find("Box Volume"), std::string::npos);

    Design noDriver;
    noDriver.form = Worked(EnclosureType::Sealed).form;
    noDriver.form.m_strQes = "0.30";  // below Qts
    noDriver.outcome = CalculateDesign(noDriver.form);
    const auto in =
        std::get<ResponseInputs>(ResponseInputsFromDesign(noDriver.form, noDriver.outcome.values));
    EXPECT_TRUE(std::holds_alternative<std::string>(BuildResponseModel(in, Powered(100))));
    const auto normalised = BuildResponseModel(in, {});
    ASSERT_TRUE(std::holds_alternative<ResponseModel>(normalised));
    EXPECT_FALSE(std::get<ResponseModel>(normalised).Summarise(10, 500).spl1W);
    EXPECT_NEAR(std::get<ResponseModel>(normalised).ResponseDb(20), -19.31, kHundredth);
}

// From the smallest to the largest double: about 2100 octaves, which high / low would not
// survive.
TEST(Response, SummariesOverTheWidestRangeOfDoubles) {
    AnalysisSettings s = Powered(100);
    s.frequencies = {std::numeric_limits<double>::denorm_min(), 30.0,
                     std::numeric_limits<double>::max()};
    ASSERT_FALSE(ValidateAnalysisSettings(s));
    const Design d = Worked(EnclosureType::Vented);
    const auto analysis = Analyse(d.form, d.outcome.values, s);
    ASSERT_TRUE(std::holds_alternative<Analysis>(analysis));
    const ResponseSummary& summary = std::get<Analysis>(analysis).summary;
    EXPECT_NEAR(*summary.halfPowerLow, 29.245, 0.001);
    EXPECT_NEAR(summary.ventAirSpeed->value, 37.64, kHundredth);
    EXPECT_NEAR(summary.ventAirSpeed->frequency, 30.53, kHundredth);
}

TEST(AnalysisFrequencies, GridFromToAndList) {
    const std::vector<double> standard = AnalysisFrequencies({});
    ASSERT_EQ(standard.size(), 68u);
    EXPECT_EQ(standard.front(), 10.0);
    EXPECT_NEAR(standard.back(), 10 * std::exp2(67 / 12.0), 1e-9);

    AnalysisSettings octaves;
    octaves.from = 10;
    octaves.to = 40;
    octaves.pointsPerOctave = 1;
    EXPECT_EQ(AnalysisFrequencies(octaves), (std::vector<double>{10, 20, 40}));
    octaves.to = 39.9;
    EXPECT_EQ(AnalysisFrequencies(octaves), (std::vector<double>{10, 20}));
    octaves.from = std::numeric_limits<double>::denorm_min();  // 2^-1074
    octaves.to = 1;
    EXPECT_EQ(AnalysisFrequencies(octaves).back(), 1.0);
    octaves.from = 0.3;  // a grid whose 2^(k/N) steps only nearly reach to
    octaves.to = 0.3 * 1024;
    octaves.pointsPerOctave = 3;
    EXPECT_EQ(AnalysisFrequencies(octaves).back(), 0.3 * 1024);

    AnalysisSettings list;
    list.frequencies = {100, 20, 20};
    EXPECT_EQ(AnalysisFrequencies(list), list.frequencies);
    EXPECT_EQ(TableFrequencies(list), list.frequencies);
    EXPECT_EQ(TableFrequencies({}).size(), 17u);  // 10 Hz to 403 Hz in thirds of an octave
}

TEST(AnalysisSettingsCheck, NamesTheBadSetting) {
    using S = AnalysisSetting;
    const double nan = std::nan("");
    struct Case {
        const char* name;
        AnalysisSettings settings;
        S setting;
    };
    const auto with = [](auto change) {
        AnalysisSettings s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"ql zero", with([](auto& s) { s.ql = 0; }), S::Ql},
        {"ql not a number", with([&](auto& s) { s.ql = nan; }), S::Ql},
        {"power negative", with([](auto& s) { s.power = -1; }), S::Power},
        {"power infinite", with([](auto& s) { s.power = kInf; }), S::Power},
        {"sd without power", with([](auto& s) { s.sd = 500; }), S::Sd},
        {"xmax without sd", with([](auto& s) { s.power = 1, s.xmax = 10; }), S::Xmax},
        {"sd zero", with([](auto& s) { s.power = 1, s.sd = 0; }), S::Sd},
        {"corner and length", with([](auto& s) { s.cabinCorner = 50, s.cabinLength = 3; }),
         S::CabinLength},
        {"slope alone", with([](auto& s) { s.cabinSlope = 12; }), S::CabinSlope},
        {"slope zero", with([](auto& s) { s.cabinCorner = 50, s.cabinSlope = 0; }), S::CabinSlope},
        {"from zero", with([](auto& s) { s.from = 0; }), S::From},
        {"from not below to", with([](auto& s) { s.from = 500; }), S::From},
        {"to below from", with([](auto& s) { s.to = 5; }), S::To},
        {"points fractional", with([](auto& s) { s.pointsPerOctave = 2.5; }), S::PointsPerOctave},
        {"too many points", with([](auto& s) { s.pointsPerOctave = 1800; }), S::PointsPerOctave},
        {"too wide a grid", with([](auto& s) { s.from = 1e-300, s.to = 1e300; }), S::From},
        {"freq zero", with([](auto& s) {
             s.frequencies = {20, 0};
         }),
         S::Freq},
        {"freq and points", with([](auto& s) { s.frequencies = {20}, s.pointsPerOctave = 3; }),
         S::PointsPerOctave},
        {"freq and from", with([](auto& s) { s.frequencies = {20}, s.from = 3; }), S::From},
        {"freq too many", with([](auto& s) { s.frequencies.assign(10001, 20.0); }), S::Freq},
    };
    for (const Case& c : cases) {
        const std::optional<SettingProblem> problem = ValidateAnalysisSettings(c.settings);
        ASSERT_TRUE(problem) << c.name;
        EXPECT_EQ(problem->setting, c.setting) << c.name << ": " << problem->problem;
    }
    AnalysisSettings full = Powered(100);
    full.xmax = 12;
    full.cabinCorner = 57.5;
    full.cabinSlope = 9;
    full.pointsPerOctave = 1771;  // 9,996 points from 10 to 500 Hz
    EXPECT_FALSE(ValidateAnalysisSettings(full));
    EXPECT_FALSE(ValidateAnalysisSettings(with([](auto& s) { s.frequencies.assign(10000, 1.0); })));
}

}  // namespace
}  // namespace dovrek
