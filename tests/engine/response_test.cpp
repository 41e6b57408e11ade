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
#include "engine/wiring.h"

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

// The -3 dB point of the curve a car plays is that curve's own: the same as the response's
// above the corner, lower below it, none where the gain keeps the curve up.
TEST(Response, CabinGainHalfPowerIsOnTheDrawnCurve) {
    struct Case {
        EnclosureType type;
        double corner;
        bool found;
    } const cases[] = {
        {EnclosureType::Sealed, 57.5, true},
        {EnclosureType::Sealed, 80, false},
        {EnclosureType::Vented, 40, true},
        {EnclosureType::BandPass, 50, true},
    };
    for (const Case& c : cases) {
        AnalysisSettings s = Lossless();
        s.cabinCorner = c.corner;
        const ResponseModel m = Model(Worked(c.type), s);
        const ResponseSummary summary = m.Summarise(10, 500);
        ASSERT_EQ(summary.totalHalfPowerLow.has_value(), c.found) << c.corner;
        if (c.found) {
            const double f = *summary.totalHalfPowerLow;
            const double reference =
                c.type == EnclosureType::BandPass
                    ? m.ResponseDb(*summary.boxFrequency) + m.CabinDb(*summary.boxFrequency)
                    : 0.0;
            EXPECT_NEAR(m.At(f).totalDb - reference, -3.0103, 1e-6) << c.corner;
            EXPECT_LE(f, *summary.halfPowerLow * (1 + 1e-12)) << c.corner;
        }
    }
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

// The amplifier's side, one row per box type: Re 4 ohm and Le 0.5 mH, 100 W, Sd 500 cm^2,
// Xmax 12 mm, a 24 dB/octave subsonic filter at 20 Hz and a vent limit of 25 m/s. Worked by
// response_reference.py from the physical network (Bl, Mms, Cms, Rms, chamber compliances,
// vent mass), not from the model's polynomials.
TEST(AmplifierSide, MatchesTheWorkedCircuit) {
    struct Case {
        EnclosureType type;
        std::vector<Extreme> peaks;  // ohm at Hz
        Extreme lowest;
        double delay[3];  // ms at 25, 40, 80 Hz, with the filter
        Extreme limitUnfiltered;
        Extreme limitFiltered;
        double maxSpl[3];  // dB at 20, 30, 50 Hz
    } const cases[] = {
        {EnclosureType::Sealed,
         {{32.00, 60.57}},
         {4.03, 335.20},
         {23.58, 10.35, 3.99},
         {562.53, 10.00},
         {629.85, 30.51},
         {85.38, 95.02, 102.67}},
        {EnclosureType::Vented,
         {{24.89, 18.37}, {23.35, 52.31}},
         {4.03, 332.61},
         {36.93, 17.96, 3.61},
         {50.51, 10.00},
         {268.22, 21.01},
         {87.58, 101.95, 106.96}},
        {EnclosureType::BandPass,
         {{32.00, 40.15}, {32.00, 101.34}},
         {4.00, 62.85},
         {25.58, 18.98, 8.04},
         {444.43, 35.04},
         {449.21, 35.43},
         {86.30, 98.32, 107.52}},
    };
    for (const Case& c : cases) {
        const Design d = Worked(c.type);
        AnalysisSettings s = Powered(100, 500, false);
        s.xmax = 12;
        s.re = 4;
        s.le = 0.5;
        const ResponseSummary unfiltered = Model(d, s).Summarise(10, 475.68);
        s.highpass = 20;
        if (c.type != EnclosureType::Sealed) {
            s.ventLimit = 25;
        }
        const ResponseModel m = Model(d, s);
        const ResponseSummary summary = m.Summarise(10, 475.68);
        const std::string name = "type " + std::to_string(int(c.type));
        ASSERT_EQ(summary.impedancePeaks.size(), c.peaks.size()) << name;
        for (std::size_t i = 0; i < c.peaks.size(); ++i) {
            EXPECT_NEAR(summary.impedancePeaks[i].value, c.peaks[i].value, kHundredth) << name;
            EXPECT_NEAR(summary.impedancePeaks[i].frequency, c.peaks[i].frequency, kHundredth)
                << name;
        }
        EXPECT_NEAR(summary.impedanceMin->value, c.lowest.value, kHundredth) << name;
        EXPECT_NEAR(summary.impedanceMin->frequency, c.lowest.frequency, kHundredth) << name;
        const double at[3] = {25, 40, 80};
        const double spl[3] = {20, 30, 50};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m.At(at[i]).groupDelayMs, c.delay[i], kHundredth) << name << at[i];
            EXPECT_NEAR(m.At(spl[i]).maxSplDb, c.maxSpl[i], kHundredth) << name << spl[i];
        }
        EXPECT_NEAR(unfiltered.powerLimit->value, c.limitUnfiltered.value, kHundredth) << name;
        EXPECT_NEAR(unfiltered.powerLimit->frequency, c.limitUnfiltered.frequency, kHundredth);
        EXPECT_NEAR(summary.powerLimit->value, c.limitFiltered.value, kHundredth) << name;
        EXPECT_NEAR(summary.powerLimit->frequency, c.limitFiltered.frequency, kHundredth) << name;
    }
}

TEST(AmplifierSide, WithoutItsSettingsTheFiguresAreUnchanged) {
    for (const EnclosureType type :
         {EnclosureType::Sealed, EnclosureType::Vented, EnclosureType::BandPass}) {
        const Design d = Worked(type);
        AnalysisSettings s = Powered(100);
        s.xmax = 12;
        const ResponseModel plain = Model(d, s);
        s.re = 4;  // a resistance alone changes the load, never the sound
        const ResponseModel loaded = Model(d, s);
        for (const double f : {12.0, 33.0, 90.0}) {
            EXPECT_EQ(plain.At(f).responseDb, loaded.At(f).responseDb);
            EXPECT_EQ(plain.At(f).excursionMm, loaded.At(f).excursionMm);
            EXPECT_TRUE(std::isnan(plain.At(f).impedanceOhm));
        }
    }
}

TEST(AmplifierSide, LoadSensitivityAndVent) {
    AnalysisSettings s;
    s.re = 4;
    const ResponseSummary vented = Model(Worked(EnclosureType::Vented), s).Summarise(10, 500);
    // 87.748 dB at 1 W; 2.83 V into 4 ohm is 8.0089 / 4 = 2.0022 W, 3.015 dB more.
    EXPECT_NEAR(*vented.spl283V, 90.76, kHundredth);
    // Free air and a lossless vent at Fb leave the coil alone: Re.
    EXPECT_DOUBLE_EQ(*vented.reWired, 4.0);
    ASSERT_EQ(vented.ventResonances.size(), 1u);
    EXPECT_NEAR(vented.ventResonances[0], 592.40, kHundredth);
    EXPECT_FALSE(vented.ventResonanceAudible);  // above the analysed 500 Hz
    s.lowpass = 400;                            // an octave above is 800 Hz: the pipe still sounds
    EXPECT_TRUE(Model(Worked(EnclosureType::Vented), s).Summarise(10, 500).ventResonanceAudible);

    // Two dual 2-ohm drivers: each coil pair in series (4 ohm), the drivers in parallel.
    Design pair = Worked(EnclosureType::Sealed);
    pair.form.m_strSpeakerCount = "2";
    pair.form.m_nCoupling = DriverCoupling::AcousticCoupled;
    pair.outcome = CalculateDesign(pair.form);
    AnalysisSettings dual;
    dual.re = 2;
    dual.coils = 2;
    dual.coilWiring = Wiring::Series;
    const ResponseModel wired = Model(pair, dual);
    EXPECT_DOUBLE_EQ(*wired.Summarise(10, 500).reWired, 2.0);
    // The free-air-like peak of one driver, Re (1 + Qms/Qes), scales with the wiring too.
    dual.driverWiring = Wiring::Series;
    const ResponseSummary series = Model(pair, dual).Summarise(10, 500);
    EXPECT_DOUBLE_EQ(*series.reWired, 8.0);
    EXPECT_NEAR(series.impedancePeaks[0].value,
                4 * wired.Summarise(10, 500).impedancePeaks[0].value, 1e-9);
}

TEST(AmplifierSide, HonestExtremes) {
    // The sealed Qtc 0.707 curve only rises towards 0 dB: it has no peak in the range.
    EXPECT_TRUE(Model(Worked(EnclosureType::Sealed)).Summarise(10, 500).peakAtEnd);
    EXPECT_FALSE(Model(Worked(EnclosureType::Vented), Lossless()).Summarise(10, 500).peakAtEnd);
    const ResponseSummary bandPass = Model(Worked(EnclosureType::BandPass)).Summarise(10, 500);
    EXPECT_NEAR(*bandPass.ripple, bandPass.peak.value - bandPass.referenceDb, 1e-12);
    EXPECT_GT(*bandPass.ripple, 0.0);
    // 37.64 m/s at 100 W: at 400 W twice that, beyond what a linear vent model holds.
    EXPECT_FALSE(
        Model(Worked(EnclosureType::Vented), Powered(100)).Summarise(10, 500).ventBeyondLinear);
    EXPECT_TRUE(
        Model(Worked(EnclosureType::Vented), Powered(400)).Summarise(10, 500).ventBeyondLinear);
    // Far above every resonance the coil is all that is left: Re, even where the box's
    // fourth-order terms, or their squares, no longer fit in a double.
    AnalysisSettings coil;
    coil.re = 4;
    for (const EnclosureType type :
         {EnclosureType::Sealed, EnclosureType::Vented, EnclosureType::BandPass}) {
        for (const double f : {1e6, 1e58, 1e100}) {
            const ResponsePoint p = Model(Worked(type), coil).At(f);
            EXPECT_NEAR(p.impedanceOhm, 4.0, 1e-3) << int(type) << " at " << f;
            EXPECT_NEAR(p.impedancePhaseDeg, 0.0, 0.1) << int(type) << " at " << f;
        }
    }
    // A cabin corner at the top of the double range over a range that starts among the
    // subnormals: the walk down for the half-power point ends instead of standing still.
    AnalysisSettings cabin;
    cabin.cabinCorner = 5e120;
    const ResponseSummary walked =
        Model(Worked(EnclosureType::Vented), cabin).Summarise(1e-323, 17);
    EXPECT_TRUE(walked.halfPowerLow.has_value());
}

// Every order is 3.01 dB down at its corner and follows Butterworth's magnitude beyond it.
TEST(AmplifierSide, ButterworthFilters) {
    const Design d = Worked(EnclosureType::Sealed);
    const ResponseModel plain = Model(d);
    for (const int order : {1, 2, 3, 4}) {
        AnalysisSettings s;
        s.lowpass = 200;
        s.lowpassOrder = order;
        const ResponseModel m = Model(d, s);
        EXPECT_NEAR(m.ResponseDb(200) - plain.ResponseDb(200), -3.0103, 1e-4) << order;
        // Butterworth's |H|^2 = 1 / (1 + (f/fc)^2N).
        EXPECT_NEAR(m.ResponseDb(4000) - plain.ResponseDb(4000),
                    -10 * std::log10(1 + std::pow(20.0, 2 * order)), 1e-9)
            << order;
        s = {};
        s.highpass = 25;
        s.highpassOrder = order;
        EXPECT_NEAR(Model(d, s).ResponseDb(25) - plain.ResponseDb(25), -3.0103, 1e-4) << order;
    }
    // Far above the box, where it is flat, the half-power point is the filter's own corner.
    for (const EnclosureType type : {EnclosureType::Sealed, EnclosureType::Vented}) {
        AnalysisSettings s;
        s.highpass = 1e6;
        const std::optional<double> low = Model(Worked(type), s).Summarise(10, 500).halfPowerLow;
        ASSERT_TRUE(low.has_value());
        EXPECT_NEAR(*low, 1e6, 1.0);
    }
}

TEST(DriverWirings, TableByHand) {
    struct Case {
        int drivers, coils;
        std::vector<double> ohms;  // 4-ohm coils, ascending
    } const cases[] = {
        {1, 1, {4}},
        {1, 2, {2, 8}},
        {2, 1, {2, 8}},
        {2, 2, {1, 4, 4, 16}},  // parallel-parallel, series-parallel, parallel-series, ...
        {3, 1, {4.0 / 3, 12}},
        {3, 2, {2.0 / 3, 8.0 / 3, 6, 24}},
        {4, 1, {1, 4, 16}},
        {4, 2, {0.5, 2, 2, 8, 8, 32}},
    };
    for (const Case& c : cases) {
        std::vector<double> got;
        for (const DriverWiringChoice& w : DriverWirings(c.drivers, c.coils, 4.0)) {
            got.push_back(w.ohms);
            EXPECT_EQ(w.strings * w.perString, c.drivers);
        }
        ASSERT_EQ(got.size(), c.ohms.size()) << c.drivers << " x " << c.coils;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.ohms[i], 1e-12) << c.drivers << " x " << c.coils << " #" << i;
        }
    }
    // Equal loads: series coils first.
    const std::vector<DriverWiringChoice> two = DriverWirings(2, 2, 4.0);
    EXPECT_TRUE(two[1].coilsInSeries);
    EXPECT_EQ(two[1].strings, 2);
    EXPECT_FALSE(two[2].coilsInSeries);
    EXPECT_EQ(two[2].strings, 1);
    EXPECT_TRUE(DriverWiringProblem(0, 1, 4));
    EXPECT_TRUE(DriverWiringProblem(2.5, 1, 4));
    EXPECT_TRUE(DriverWiringProblem(2, 3, 4));
    EXPECT_TRUE(DriverWiringProblem(2, 1, 0));
    EXPECT_FALSE(DriverWiringProblem(64, 2, 0.5));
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
        {"highpass order 5", with([](auto& s) { s.highpass = 20, s.highpassOrder = 5; }),
         S::HighpassOrder},
        {"lowpass order 1.5", with([](auto& s) { s.lowpass = 80, s.lowpassOrder = 1.5; }),
         S::LowpassOrder},
        {"order without filter", with([](auto& s) { s.highpassOrder = 2; }), S::HighpassOrder},
        {"highpass above lowpass", with([](auto& s) { s.highpass = 90, s.lowpass = 80; }),
         S::Highpass},
        {"re zero", with([](auto& s) { s.re = 0; }), S::Re},
        {"le without re", with([](auto& s) { s.le = 1; }), S::Le},
        {"coils 3", with([](auto& s) { s.re = 4, s.coils = 3; }), S::Coils},
        {"coils without re", with([](auto& s) { s.coils = 2; }), S::Coils},
        {"coil wiring, one coil", with([](auto& s) { s.re = 4, s.coilWiring = Wiring::Series; }),
         S::CoilWiring},
        {"driver wiring without re", with([](auto& s) { s.driverWiring = Wiring::Series; }),
         S::DriverWiring},
        {"vent limit without power", with([](auto& s) { s.ventLimit = 17; }), S::VentLimit},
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
