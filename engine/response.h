// What a completed design will do: the small-signal frequency response of its box, and with
// an amplifier power the sound pressure level, cone excursion and vent air speed, plus an
// opt-in car-cabin gain; on the amplifier's side its subsonic and low-pass filters, the
// load it drives (impedance of every driver, coil and wiring), group delay and the highest
// SPL the cone and vent allow. Lumped-parameter model: voltage drive, voice-coil inductance
// only when given, no radiation mass, no vent losses. Plain C++, no window system.
//
// Use: Analyse() on a completed design, or BuildResponseModel() and then At()/Summarise()
// for frequencies of your own.
#pragma once

#include <complex>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/box_sides.h"
#include "engine/design.h"

namespace dovrek {

// Air and the unit factors the model works with. A cubic foot is the volume converter's
// 28.32 litres, so that every figure of the program agrees with its own converter.
inline constexpr double kAirDensity = 1.18;          // kg/m^3
inline constexpr double kSpeedOfSound = 345.0;       // m/s
inline constexpr double kReferencePressure = 20e-6;  // Pa
inline constexpr double kLitresPerCubicFoot = 28.32;

// Vent air speeds (peak) above which vent noise is heard, and above which it is loud.
inline constexpr double kVentNoiseSpeed = 17.0;  // m/s
inline constexpr double kVentLoudSpeed = 34.0;   // m/s

// Above a fifth of the speed of sound the air in a vent is no longer a small, incompressible
// plug: the linear model's vent air speed is then no figure to build on.
inline constexpr double kVentLinearLimit = 0.2 * kSpeedOfSound;  // 69 m/s

inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

enum class Wiring { Series, Parallel };

// The settings of an analysis, shared by the command-line options and the batch's
// "analysis" object. Absent optionals are settings not given.
struct AnalysisSettings {
    std::optional<double> ql;               // box leakage Q; +infinity for none
    std::optional<double> power;            // W, the amplifier's total power
    std::optional<double> sd;               // cm^2, one driver's cone area
    std::optional<double> xmax;             // mm, peak
    std::optional<double> cabinCorner;      // Hz
    std::optional<double> cabinLength;      // m; corner = c / (2 L)
    std::optional<double> cabinSlope;       // dB per octave; 12 when a corner is given
    std::optional<double> from;             // Hz; 10
    std::optional<double> to;               // Hz; 500
    std::optional<double> pointsPerOctave;  // whole; 12
    std::vector<double> frequencies;        // exact frequencies instead of the grid
    // The amplifier's side.
    std::optional<double> highpass;       // Hz, Butterworth subsonic filter
    std::optional<double> highpassOrder;  // whole, 1 to 4; 4
    std::optional<double> lowpass;        // Hz, Butterworth
    std::optional<double> lowpassOrder;   // whole, 1 to 4; 4
    std::optional<double> re;             // ohm, one voice coil's DC resistance
    std::optional<double> le;             // mH, one voice coil's inductance
    std::optional<double> coils;          // 1 or 2 per driver; 1
    std::optional<Wiring> coilWiring;     // parallel
    std::optional<Wiring> driverWiring;   // parallel
    std::optional<double> ventLimit;      // m/s peak, for the maximum SPL

    // Any of the amplifier's settings: they add figures to the text and the table.
    bool AmplifierSide() const { return highpass || lowpass || re || ventLimit; }
};

inline constexpr double kDefaultFrom = 10.0;
inline constexpr double kDefaultTo = 500.0;
inline constexpr int kDefaultPointsPerOctave = 12;
inline constexpr double kDefaultCabinSlope = 12.0;
inline constexpr double kDefaultVentedQL = 7.0;
inline constexpr std::size_t kMaxAnalysisPoints = 10000;
inline constexpr int kDefaultFilterOrder = 4;

enum class AnalysisSetting {
    Ql,
    Power,
    Sd,
    Xmax,
    CabinCorner,
    CabinLength,
    CabinSlope,
    From,
    To,
    PointsPerOctave,
    Freq,
    Highpass,
    HighpassOrder,
    Lowpass,
    LowpassOrder,
    Re,
    Le,
    Coils,
    CoilWiring,
    DriverWiring,
    VentLimit,
};

inline constexpr AnalysisSetting kAnalysisSettings[] = {
    AnalysisSetting::Ql,
    AnalysisSetting::Power,
    AnalysisSetting::Sd,
    AnalysisSetting::Xmax,
    AnalysisSetting::CabinCorner,
    AnalysisSetting::CabinLength,
    AnalysisSetting::CabinSlope,
    AnalysisSetting::From,
    AnalysisSetting::To,
    AnalysisSetting::PointsPerOctave,
    AnalysisSetting::Freq,
    AnalysisSetting::Highpass,
    AnalysisSetting::HighpassOrder,
    AnalysisSetting::Lowpass,
    AnalysisSetting::LowpassOrder,
    AnalysisSetting::Re,
    AnalysisSetting::Le,
    AnalysisSetting::Coils,
    AnalysisSetting::CoilWiring,
    AnalysisSetting::DriverWiring,
    AnalysisSetting::VentLimit,
};

// Where a single-valued setting is held; nullptr for Freq, the list, and the wirings.
std::optional<double>* AnalysisSettingValue(AnalysisSettings& settings, AnalysisSetting setting);

// Where a wiring setting is held; nullptr for every other setting.
std::optional<Wiring>* AnalysisSettingWiring(AnalysisSettings& settings, AnalysisSetting setting);

// "series" or "parallel", and back.
std::string_view WiringName(Wiring wiring);
std::optional<Wiring> WiringNamed(std::string_view name);

struct SettingProblem {
    AnalysisSetting setting;
    std::string problem;  // e.g. "must be a number above 0"; names no option
};

// Ranges and combinations: every value finite and above 0 (ql may be +infinity), the
// points per octave whole, from below to, sd only with power, xmax only with sd, one of
// corner and length, the slope only with one of them, the grid or the list, at most
// kMaxAnalysisPoints frequencies; filter orders whole from 1 to 4 and only with their filter,
// the high-pass below the low-pass, the coils 1 or 2, the inductance, the coils and the
// wirings only with a resistance, a coil wiring only with two coils, the vent limit only with
// a power. This is the one check: every front end names the setting it reports.
std::optional<SettingProblem> ValidateAnalysisSettings(const AnalysisSettings& settings);

// The frequencies of valid settings: the list as given, or from x 2^(k/N) while not above
// to (to itself when it falls on the grid).
std::vector<double> AnalysisFrequencies(const AnalysisSettings& settings);

// The third-octave points from the first grid frequency up to the last one, or the list as
// given: the rows of the table for people.
std::vector<double> TableFrequencies(const AnalysisSettings& settings);

// The model's inputs, in the design's units (cubic feet, hertz, inches).
struct ResponseInputs {
    EnclosureType type = EnclosureType::Sealed;
    double vas = 0;  // cubic feet, all drivers together (after ScaleVasForDrivers)
    double fs = 0;
    double qes = 0;
    double qts = 0;
    double boxVolume = 0;       // sealed and vented: the box; band-pass: the sealed chamber
    double boxFrequency = 0;    // vented; band-pass: the front chamber's tuning
    double frontBoxVolume = 0;  // band-pass
    double ventArea = 0;        // square inches, all vents together
    double coneAreas = 1;       // cone areas that move the air: count, 1 isobaric, count/2
    int drivers = 1;            // drivers wired to the amplifier
    double ventLength = 0;      // inches, each vent
    double ventDiameter = 0;    // inches, each vent
    int ventCount = 0;          // vents; 0 for a sealed box
};

// A completed design's inputs, or why it has no physical box: one line naming the value
// ("Box Volume is -3.18 cu. ft.: no physical box").
std::variant<ResponseInputs, std::string> ResponseInputsFromDesign(const DesignForm& form,
                                                                   const DesignValues& values);

struct ResponsePoint {
    double frequency = 0;
    double responseDb = 0;           // normalised response G
    double cabinDb = 0;              // 0 without cabin gain
    double totalDb = 0;              // response + cabin
    double splDb = kNoValue;         // at 1 m, half space, without cabin gain; with power
    double ventAirSpeed = kNoValue;  // m/s peak; with power, vented and band-pass
    double excursionMm = kNoValue;   // peak; with power and cone area
    double impedanceOhm = kNoValue;  // the whole load's magnitude; with a resistance
    double impedancePhaseDeg = kNoValue;
    double groupDelayMs = kNoValue;  // of the radiated pressure, with the amplifier's settings
    double maxSplDb = kNoValue;      // with power and Xmax or a vent limit
};

struct Extreme {
    double value = 0;
    double frequency = 0;
};

struct ResponseSummary {
    std::optional<double> spl1W;  // dB at 1 m for 1 W; absent without a physical driver
    double referenceDb = 0;       // 0, or the band-pass level at Fb (the shown Gain)
    std::optional<double> boxFrequency;
    std::optional<double> halfPowerLow;   // where the curve is 3.0103 dB below the reference
    std::optional<double> halfPowerHigh;  // band-pass only
    Extreme peak;                         // of the response over the analysed range
    std::optional<Extreme> totalPeak;     // of response + cabin, with cabin gain
    // The half-power points of response + cabin, which is the curve a car plays: solved as
    // for the response, the band-pass against its own level at Fb.
    std::optional<double> totalHalfPowerLow;
    std::optional<double> totalHalfPowerHigh;
    std::optional<Extreme> ventAirSpeed;  // the highest, with power (vented, band-pass)
    std::optional<Extreme> excursion;     // the largest, with power and cone area
    std::optional<Extreme> powerLimit;    // W at which the cone reaches Xmax, and where
    bool peakAtEnd = false;               // the curve only rises to the range's end
    std::optional<double> ripple;         // band-pass: peak minus the level at Fb
    bool ventBeyondLinear = false;        // the highest vent air speed is above kVentLinearLimit
    std::optional<double> spl283V;        // dB at 1 m for 2.83 V, with a resistance
    std::optional<double> reWired;        // ohm, the whole load at DC
    std::vector<Extreme> impedancePeaks;  // ohm, in order of frequency
    std::optional<Extreme> impedanceMin;  // the lowest above the first peak
    std::vector<double> ventResonances;   // Hz, each vent's first pipe resonance
    bool ventResonanceAudible = false;    // one lies where the driver still plays
};

class ResponseModel {
public:
    ResponseInputs Inputs() const { return m_in; }
    bool HasPower() const { return m_power > 0; }
    bool HasExcursion() const { return m_coneArea > 0; }
    bool HasVent() const { return m_in.type != EnclosureType::Sealed; }
    bool HasCabin() const { return m_cabinCorner > 0; }
    bool HasImpedance() const { return m_re > 0; }
    bool HasFilters() const { return m_highpass > 0 || m_lowpass > 0; }
    // Any of the amplifier's settings was given: text and table show their figures.
    bool AmplifierSide() const { return m_amplifierSide; }
    double Highpass() const { return m_highpass; }
    int HighpassOrder() const { return m_highpassOrder; }
    double Lowpass() const { return m_lowpass; }
    int LowpassOrder() const { return m_lowpassOrder; }
    bool HasMaxSpl() const { return m_power > 0 && (m_xmax > 0 || m_ventLimit > 0); }
    // Only with the amplifier's settings: the group delay costs two more evaluations a point.
    bool HasGroupDelay() const { return m_amplifierSide; }
    double QL() const { return m_ql; }
    double CabinCorner() const { return m_cabinCorner; }

    double ResponseDb(double frequency) const;
    double CabinDb(double frequency) const;
    ResponsePoint At(double frequency) const;

    // Scalars over [low, high] (the analysed range); extremes and crossings are solved for,
    // not read off a grid.
    ResponseSummary Summarise(double low, double high) const;

private:
    friend std::variant<ResponseModel, std::string> BuildResponseModel(const ResponseInputs&,
                                                                       const AnalysisSettings&);
    // Squared magnitudes relative to X0, the driver's free-air volume displacement at DC.
    struct Transfer {
        double radiated;  // |G|^2
        double cone;      // of the cone's volume displacement
        double vent;      // of the vent's volume displacement (0 for a sealed box)
    };
    Transfer Evaluate(double frequency) const;
    // The same as complex transfers (cone, vent, radiated G), with the inductance and the
    // filters; and the load's impedance in ohm.
    struct Phasors {
        std::complex<double> cone, vent, radiated, impedance;
    };
    Phasors EvaluateComplex(double frequency) const;
    double GroupDelayMs(double frequency) const;
    double MaxSplDb(const ResponsePoint& point) const;
    // The parts of Summarise, in its order; the grid is the scan of the analysed range.
    void SummariseHalfPower(ResponseSummary& summary) const;
    void SummariseCabinHalfPower(ResponseSummary& summary, double low) const;
    void SummariseMaxima(ResponseSummary& summary, const std::vector<double>& grid) const;
    void SummariseImpedance(ResponseSummary& summary, const std::vector<double>& grid) const;
    void SummariseVentResonance(ResponseSummary& summary, double high) const;

    ResponseInputs m_in;
    double m_ql = 0;          // +infinity: lossless
    double m_openLoss = 0;    // 1 / QL
    double m_boxRatio = 0;    // Vas / box volume (band-pass: the sealed chamber)
    double m_frontRatio = 0;  // Vas / front chamber
    double m_power = 0;
    double m_coneArea = 0;  // m^2, all drivers; 0 without a cone area
    double m_xmax = 0;      // mm
    double m_cabinCorner = 0;
    double m_cabinSlope = 0;
    bool m_physical = false;  // Qes above Qts
    double m_spl1W = 0;
    double m_splAtPower = 0;
    double m_ventSpeedFactor = 0;  // m/s per hertz and unit of vent displacement
    double m_excursionFactor = 0;  // mm per unit of cone displacement
    bool m_complex = false;        // filters or inductance: evaluated as phasors
    bool m_amplifierSide = false;
    double m_highpass = 0;
    int m_highpassOrder = 0;
    double m_lowpass = 0;
    int m_lowpassOrder = 0;
    double m_re = 0;          // ohm, one coil
    double m_leOverRe = 0;    // s
    double m_loadFactor = 1;  // the whole load over one coil's impedance
    double m_ventLimit = 0;   // m/s
};

// Valid settings assumed. Fails (the text says why) when power is asked for and Qes is not
// above Qts: no physical driver has that.
std::variant<ResponseModel, std::string> BuildResponseModel(const ResponseInputs& inputs,
                                                            const AnalysisSettings& settings);

struct Analysis {
    ResponseModel model;
    std::vector<ResponsePoint> points;
    ResponseSummary summary;
};

// The whole analysis of a completed design with valid settings, or the one-line reason
// why there is none.
std::variant<Analysis, std::string> Analyse(const DesignForm& form, const DesignValues& values,
                                            const AnalysisSettings& settings);

}  // namespace dovrek
