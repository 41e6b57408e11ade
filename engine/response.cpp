// The response model. Every transfer function is written as polynomials in the normalised
// frequencies u = f/Fs and v = f/Fb, never as a quotient inside a quotient: the lossless
// vented and band-pass boxes have a zero of the vent factor at exactly Fb, where a nested
// form would divide by zero.
#include "engine/response.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <utility>

namespace dovrek {

namespace {

using Complex = std::complex<double>;

constexpr double kPi = std::numbers::pi;
constexpr double kCubicMetresPerCubicFoot = kLitresPerCubicFoot / 1000.0;
constexpr double kMetresPerInch = kCentimetresPerInch / 100.0;

bool Positive(double v) {
    return std::isfinite(v) && v > 0;
}

// f x 2^octaves, exact for whole octaves; scaling first keeps a tiny f from a premature
// overflow of the power (the smallest double times 2^1074 is 1).
double OctavesAbove(double f, double octaves) {
    const double whole = std::floor(octaves);
    return std::ldexp(f, static_cast<int>(whole)) * std::exp2(octaves - whole);
}

}  // namespace

std::optional<double>* AnalysisSettingValue(AnalysisSettings& s, AnalysisSetting setting) {
    switch (setting) {
        case AnalysisSetting::Ql:
            return &s.ql;
        case AnalysisSetting::Power:
            return &s.power;
        case AnalysisSetting::Sd:
            return &s.sd;
        case AnalysisSetting::Xmax:
            return &s.xmax;
        case AnalysisSetting::CabinCorner:
            return &s.cabinCorner;
        case AnalysisSetting::CabinLength:
            return &s.cabinLength;
        case AnalysisSetting::CabinSlope:
            return &s.cabinSlope;
        case AnalysisSetting::From:
            return &s.from;
        case AnalysisSetting::To:
            return &s.to;
        case AnalysisSetting::PointsPerOctave:
            return &s.pointsPerOctave;
        case AnalysisSetting::Highpass:
            return &s.highpass;
        case AnalysisSetting::HighpassOrder:
            return &s.highpassOrder;
        case AnalysisSetting::Lowpass:
            return &s.lowpass;
        case AnalysisSetting::LowpassOrder:
            return &s.lowpassOrder;
        case AnalysisSetting::Re:
            return &s.re;
        case AnalysisSetting::Le:
            return &s.le;
        case AnalysisSetting::Coils:
            return &s.coils;
        case AnalysisSetting::VentLimit:
            return &s.ventLimit;
        case AnalysisSetting::CoilWiring:
        case AnalysisSetting::DriverWiring:
        case AnalysisSetting::Freq:
            break;
    }
    return nullptr;
}

std::optional<Wiring>* AnalysisSettingWiring(AnalysisSettings& s, AnalysisSetting setting) {
    if (setting == AnalysisSetting::CoilWiring) {
        return &s.coilWiring;
    }
    return setting == AnalysisSetting::DriverWiring ? &s.driverWiring : nullptr;
}

std::string_view WiringName(Wiring wiring) {
    return wiring == Wiring::Series ? "series" : "parallel";
}

std::optional<Wiring> WiringNamed(std::string_view name) {
    if (name == "series") {
        return Wiring::Series;
    }
    if (name == "parallel") {
        return Wiring::Parallel;
    }
    return std::nullopt;
}

namespace {

struct GridShape {
    double from;
    double to;
    double perOctave;
};

GridShape GridOf(const AnalysisSettings& s) {
    return {s.from.value_or(kDefaultFrom), s.to.value_or(kDefaultTo),
            s.pointsPerOctave.value_or(kDefaultPointsPerOctave)};
}

// Points of from x 2^(k/N) up to to. Octaves as a difference of logarithms, which stays
// finite where to / from would overflow.
double PointCount(const GridShape& g, double perOctave) {
    return std::floor(perOctave * (std::log2(g.to) - std::log2(g.from)) + 1e-9) + 1.0;
}

// A point within rounding of to is to itself.
std::vector<double> Grid(const GridShape& g, double perOctave) {
    std::vector<double> out;
    const double count = PointCount(g, perOctave);
    out.reserve(static_cast<std::size_t>(count));
    for (double k = 0; k < count; ++k) {
        const double f = OctavesAbove(g.from, k / perOctave);
        out.push_back(std::fabs(f - g.to) <= 1e-9 * g.to ? g.to : std::min(f, g.to));
    }
    return out;
}

}  // namespace

std::optional<SettingProblem> ValidateAnalysisSettings(const AnalysisSettings& s) {
    const auto problem = [](AnalysisSetting which, std::string text) {
        return std::optional<SettingProblem>(SettingProblem{which, std::move(text)});
    };
    struct Entry {
        AnalysisSetting setting;
        const std::optional<double>* value;
    };
    const Entry positives[] = {
        {AnalysisSetting::Power, &s.power},
        {AnalysisSetting::Sd, &s.sd},
        {AnalysisSetting::Xmax, &s.xmax},
        {AnalysisSetting::CabinCorner, &s.cabinCorner},
        {AnalysisSetting::CabinLength, &s.cabinLength},
        {AnalysisSetting::CabinSlope, &s.cabinSlope},
        {AnalysisSetting::From, &s.from},
        {AnalysisSetting::To, &s.to},
        {AnalysisSetting::PointsPerOctave, &s.pointsPerOctave},
        {AnalysisSetting::Highpass, &s.highpass},
        {AnalysisSetting::HighpassOrder, &s.highpassOrder},
        {AnalysisSetting::Lowpass, &s.lowpass},
        {AnalysisSetting::LowpassOrder, &s.lowpassOrder},
        {AnalysisSetting::Re, &s.re},
        {AnalysisSetting::Le, &s.le},
        {AnalysisSetting::Coils, &s.coils},
        {AnalysisSetting::VentLimit, &s.ventLimit},
    };
    if (s.ql && !(*s.ql > 0)) {
        return problem(AnalysisSetting::Ql, "must be a number above 0, or inf");
    }
    for (const Entry& e : positives) {
        if (*e.value && !Positive(**e.value)) {
            return problem(e.setting, "must be a number above 0");
        }
    }
    if (s.pointsPerOctave && *s.pointsPerOctave != std::floor(*s.pointsPerOctave)) {
        return problem(AnalysisSetting::PointsPerOctave, "must be a whole number");
    }
    for (const double f : s.frequencies) {
        if (!Positive(f)) {
            return problem(AnalysisSetting::Freq, "must be a number above 0");
        }
    }
    for (const auto& [setting, order] :
         {std::pair{AnalysisSetting::HighpassOrder, &s.highpassOrder},
          std::pair{AnalysisSetting::LowpassOrder, &s.lowpassOrder}}) {
        if (*order && (**order != std::floor(**order) || **order > 4)) {
            return problem(setting, "must be a whole number from 1 to 4");
        }
    }
    if (s.coils && *s.coils != 1 && *s.coils != 2) {
        return problem(AnalysisSetting::Coils, "must be 1 or 2");
    }
    if (s.highpassOrder && !s.highpass) {
        return problem(AnalysisSetting::HighpassOrder, "needs a high-pass frequency");
    }
    if (s.lowpassOrder && !s.lowpass) {
        return problem(AnalysisSetting::LowpassOrder, "needs a low-pass frequency");
    }
    if (s.highpass && s.lowpass && !(*s.highpass < *s.lowpass)) {
        return problem(AnalysisSetting::Highpass, "must be below the low-pass frequency");
    }
    const std::pair<AnalysisSetting, bool> needResistance[] = {
        {AnalysisSetting::Le, s.le.has_value()},
        {AnalysisSetting::Coils, s.coils.has_value()},
        {AnalysisSetting::CoilWiring, s.coilWiring.has_value()},
        {AnalysisSetting::DriverWiring, s.driverWiring.has_value()},
    };
    for (const auto& [setting, given] : needResistance) {
        if (given && !s.re) {
            return problem(setting, "needs a voice-coil resistance");
        }
    }
    if (s.coilWiring && s.coils.value_or(1) != 2) {
        return problem(AnalysisSetting::CoilWiring, "needs two coils");
    }
    if (s.ventLimit && !s.power) {
        return problem(AnalysisSetting::VentLimit, "needs a power");
    }
    if (s.sd && !s.power) {
        return problem(AnalysisSetting::Sd, "needs a power");
    }
    if (s.xmax && !s.sd) {
        return problem(AnalysisSetting::Xmax, "needs a cone area");
    }
    if (s.cabinCorner && s.cabinLength) {
        return problem(AnalysisSetting::CabinLength, "and a cabin corner cannot both be given");
    }
    if (s.cabinSlope && !s.cabinCorner && !s.cabinLength) {
        return problem(AnalysisSetting::CabinSlope, "needs a cabin corner or a cabin length");
    }
    if (!s.frequencies.empty()) {
        if (s.pointsPerOctave) {
            return problem(AnalysisSetting::PointsPerOctave,
                           "and a list of frequencies cannot both be given");
        }
        if (s.from || s.to) {
            return problem(s.from ? AnalysisSetting::From : AnalysisSetting::To,
                           "and a list of frequencies cannot both be given");
        }
        if (s.frequencies.size() > kMaxAnalysisPoints) {
            return problem(AnalysisSetting::Freq, "lists more than 10000 frequencies");
        }
        return std::nullopt;
    }
    const GridShape g = GridOf(s);
    if (!(g.from < g.to)) {
        return s.from ? problem(AnalysisSetting::From, "must be below the highest frequency")
                      : problem(AnalysisSetting::To, "must be above the lowest frequency");
    }
    if (PointCount(g, g.perOctave) > static_cast<double>(kMaxAnalysisPoints)) {
        return problem(s.pointsPerOctave ? AnalysisSetting::PointsPerOctave : AnalysisSetting::From,
                       "gives more than 10000 frequencies");
    }
    return std::nullopt;
}

std::vector<double> AnalysisFrequencies(const AnalysisSettings& s) {
    if (!s.frequencies.empty()) {
        return s.frequencies;
    }
    const GridShape g = GridOf(s);
    return Grid(g, g.perOctave);
}

std::vector<double> TableFrequencies(const AnalysisSettings& s) {
    if (!s.frequencies.empty()) {
        return s.frequencies;
    }
    return Grid(GridOf(s), 3.0);
}

std::variant<ResponseInputs, std::string> ResponseInputsFromDesign(const DesignForm& form,
                                                                   const DesignValues& v) {
    ResponseInputs in;
    in.type = form.m_nEnclosureType;
    in.vas = v.vas;
    in.fs = v.fs;
    in.qes = v.qes;
    in.qts = v.qts;
    in.boxVolume = v.boxVolume;
    in.drivers = std::max<std::int16_t>(v.speakerCount, 1);
    if (in.type != EnclosureType::Sealed) {
        in.ventLength = v.ventLength;
        in.ventDiameter = v.ventDiameter;
        in.ventCount =
            in.type == EnclosureType::Vented ? std::max<std::int16_t>(v.ventCount, 1) : 1;
    }
    struct Check {
        std::string_view name;
        double value;
    };
    std::vector<Check> checks = {{"Vas", in.vas}, {"Fs", in.fs}, {"Qts", in.qts}};
    const double ventArea = kPi / 4.0 * double{v.ventDiameter} * v.ventDiameter;
    switch (in.type) {
        case EnclosureType::Sealed:
            checks.push_back({"Box Volume", in.boxVolume});
            break;
        case EnclosureType::Vented:
            in.boxFrequency = v.boxFrequency;
            in.ventArea = ventArea * std::max<std::int16_t>(v.ventCount, 1);
            checks.push_back({"Box Volume", in.boxVolume});
            checks.push_back({"Box Frequency", in.boxFrequency});
            checks.push_back({"Vent Diam.", in.ventArea});
            break;
        case EnclosureType::BandPass:
            in.boxFrequency = v.boxFrequency;
            in.frontBoxVolume = v.frontBoxVolume;
            in.ventArea = ventArea;
            checks.push_back({"Box Volume", in.boxVolume});
            checks.push_back({"Front Box Vol.", in.frontBoxVolume});
            checks.push_back({"Box Frequency", in.boxFrequency});
            checks.push_back({"Vent Diam.", in.ventArea});
            break;
    }
    for (const Check& c : checks) {
        if (!Positive(c.value)) {
            return "No response: the " + std::string(c.name) +
                   " of this design is zero, negative or not finite.";
        }
    }
    const std::int16_t count = std::max<std::int16_t>(v.speakerCount, 1);
    switch (count > 1 ? form.m_nCoupling : DriverCoupling::None) {
        case DriverCoupling::AcousticCoupled:
            in.coneAreas = count;
            break;
        case DriverCoupling::AcousticIsobaric:
            in.coneAreas = count / 2.0;
            break;
        case DriverCoupling::Isobaric:
        case DriverCoupling::None:
            in.coneAreas = 1;
            break;
    }
    return in;
}

namespace {

// A scan of the analysed range at this many points per octave finds each maximum to within
// one step, and a golden-section search then pins it down; a walk from the passband in
// quarter octaves finds each half-power crossing, and bisection pins that down.
constexpr double kScanPerOctave = 12.0;
constexpr double kWalkFactor = 1.189207115002721;  // 2^(1/4)
constexpr double kHalf = 0.5;                      // half power: half the squared magnitude
constexpr double kOctaveTolerance = 1e-10;

Complex Times(Complex x, Complex y) {
    // By hand: the library's complex product guards against infinities at several times the
    // cost, and no operand here can be infinite.
    return {x.real() * y.real() - x.imag() * y.imag(), x.real() * y.imag() + x.imag() * y.real()};
}

double Norm(Complex x) {
    return x.real() * x.real() + x.imag() * x.imag();
}

Complex Divide(Complex x, Complex y) {
    // By hand for the same reason; no denominator here is zero or near an overflow.
    const double n = Norm(y);
    return {(x.real() * y.real() + x.imag() * y.imag()) / n,
            (x.imag() * y.real() - x.real() * y.imag()) / n};
}

// The highest value of fn near grid[best], by golden-section search in log frequency
// between its neighbours.
template <typename Fn>
Extreme Refine(Fn fn, const std::vector<double>& grid, std::size_t best) {
    Extreme out{fn(grid[best]), grid[best]};
    double lo = std::log2(grid[best == 0 ? 0 : best - 1]);
    double hi = std::log2(grid[std::min(best + 1, grid.size() - 1)]);
    constexpr double kGolden = 0.6180339887498949;
    double x1 = hi - kGolden * (hi - lo);
    double x2 = lo + kGolden * (hi - lo);
    double f1 = fn(std::exp2(x1));
    double f2 = fn(std::exp2(x2));
    while (hi - lo > kOctaveTolerance) {
        if (f1 < f2) {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + kGolden * (hi - lo);
            f2 = fn(std::exp2(x2));
        } else {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - kGolden * (hi - lo);
            f1 = fn(std::exp2(x1));
        }
    }
    const double mid = std::exp2(0.5 * (lo + hi));
    if (const double v = fn(mid); v > out.value) {
        out = {v, mid};
    }
    return out;
}

// Walks from start by factor (below 1: downwards) until fn falls below level, then bisects
// the crossing in log frequency. None when the curve stays above level up to bound.
template <typename Fn>
std::optional<double> Crossing(Fn fn, double level, double start, double factor, double bound) {
    for (double inside = start;; inside *= factor) {
        const double next = inside * factor;
        // Among subnormals a step can round back to where it started: no progress, no crossing.
        if ((factor < 1 ? next < bound : next > bound) || !std::isfinite(next) || next == 0 ||
            next == inside) {
            return std::nullopt;
        }
        if (fn(next) < level) {
            double lo = std::log2(inside);
            double hi = std::log2(next);
            while (std::fabs(hi - lo) > kOctaveTolerance) {
                const double mid = 0.5 * (lo + hi);
                (fn(std::exp2(mid)) < level ? hi : lo) = mid;
            }
            return std::exp2(0.5 * (lo + hi));
        }
    }
}

// The scan for the summary's maxima: kScanPerOctave points an octave from low, high last.
std::vector<double> ScanGrid(double low, double high) {
    // A difference of logarithms stays finite where high / low would overflow: at most about
    // 2100 octaves between the smallest and the largest double.
    const double octaves = std::log2(high) - std::log2(low);
    const int steps = std::max(1, static_cast<int>(std::ceil(kScanPerOctave * octaves)));
    std::vector<double> grid;
    grid.reserve(static_cast<std::size_t>(steps) + 1);
    for (int k = 0; k < steps; ++k) {
        grid.push_back(OctavesAbove(low, octaves * k / steps));
    }
    grid.push_back(high);
    return grid;
}

}  // namespace

namespace {

// Butterworth's maximally flat filter at s = j f / fc: the normalised denominator is the
// product of s^2 + 2 sin((2k - 1) pi / 2N) s + 1 over the pole pairs, times s + 1 for an odd
// order (Butterworth 1930; tabulated in Zverev, "Handbook of Filter Synthesis", 1967).
Complex ButterworthDenominator(double x, int order) {
    Complex d = order % 2 == 1 ? Complex(1.0, x) : Complex(1.0, 0.0);
    for (int k = 1; k <= order / 2; ++k) {
        const double b = 2.0 * std::sin((2 * k - 1) * kPi / (2.0 * order));
        d = Times(d, {1.0 - x * x, b * x});
    }
    return d;
}

Complex PowerOfJ(double x, int order) {
    Complex out(1.0, 0.0);
    for (int k = 0; k < order; ++k) {
        out = Times(out, {0.0, x});
    }
    return out;
}

}  // namespace

ResponseModel::Phasors ResponseModel::EvaluateComplex(double frequency) const {
    const double u = frequency / m_in.fs;
    const double u2 = u * u;
    // The same circuits as Evaluate below, kept as phasors: den is the denominator of the cone
    // transfer multiplied through by the vent's factor, cone = ventFactor / den.
    Complex ventFactor(1.0, 0.0);
    Complex den;
    Complex radiated;
    if (m_in.type == EnclosureType::Sealed) {
        den = {1.0 + m_boxRatio - u2, u / m_in.qts};
        radiated = Divide({-u2, 0.0}, den);
    } else {
        const double v = frequency / m_in.boxFrequency;
        const double v2 = v * v;
        ventFactor = {1.0 - v2, v * m_openLoss};
        if (m_in.type == EnclosureType::Vented) {
            den = Times({1.0 - u2, u / m_in.qts}, ventFactor) - Complex(m_boxRatio * v2, 0.0);
            radiated = Divide({u2 * v2, 0.0}, den);
        } else {
            den = Times({1.0 + m_boxRatio - u2, u / m_in.qts}, ventFactor) -
                  Complex(m_frontRatio * v2, 0.0);
            radiated = Divide({-u2, -u2 * v * m_openLoss}, den);
        }
    }
    // Thiele (1961), Small (1972): the motional impedance is Re (ws/Qes) Mms / Zm, Zm the
    // mechanical impedance with the box; in these terms Re (j u/Qes) / (D - j u/Qes), D the
    // cone transfer's denominator with the electrical damping, here times the vent factor.
    const Complex electrical = Times({0.0, u / m_in.qes}, ventFactor);
    const Complex mechanical = den - electrical;
    Complex gain(1.0, 0.0);
    const Complex inductive(0.0, 2.0 * kPi * frequency * m_leOverRe);
    if (m_leOverRe > 0) {
        // Small's (1972) analogous circuit with Le in series with Re: under voltage drive the
        // force falls by (Re Zm + Bl^2) / ((Re + s Le) Zm + Bl^2).
        gain = Divide(den, den + Times(inductive, mechanical));
    }
    if (m_highpass > 0) {
        const double x = frequency / m_highpass;
        gain = Times(
            gain, Divide(PowerOfJ(x, m_highpassOrder), ButterworthDenominator(x, m_highpassOrder)));
    }
    if (m_lowpass > 0) {
        gain = Divide(gain, ButterworthDenominator(frequency / m_lowpass, m_lowpassOrder));
    }
    Phasors p;
    p.cone = Times(gain, Divide(ventFactor, den));
    p.vent = m_in.type == EnclosureType::Sealed ? Complex() : Divide(gain, den);
    p.radiated = Times(gain, radiated);
    if (m_re > 0) {
        // Far above resonance the motional part falls as 1/f (the moving mass outgrows the
        // rest). Where the circuit's terms overflow a double, take that limit of zero; where
        // only the divisor's square does, divide by scaled terms, not infinity by infinity.
        const auto finite = [](Complex c) {
            return std::isfinite(c.real()) && std::isfinite(c.imag());
        };
        Complex motional(0.0, 0.0);
        if (finite(electrical) && finite(mechanical)) {
            motional = Divide(electrical, mechanical);
            const double scale =
                std::max(std::fabs(mechanical.real()), std::fabs(mechanical.imag()));
            if (!finite(motional) && scale > 0) {
                motional = Divide(electrical / scale, mechanical / scale);
            }
        }
        p.impedance = m_loadFactor * m_re * (1.0 + inductive + motional);
    }
    return p;
}

double ResponseModel::GroupDelayMs(double frequency) const {
    // -d(phase)/d(omega) by a central difference; the phase of the quotient needs no
    // unwrapping.
    constexpr double kStep = 1e-5;
    const double lo = frequency * (1.0 - kStep);
    const double hi = frequency * (1.0 + kStep);
    const Complex a = EvaluateComplex(lo).radiated;
    const Complex b = EvaluateComplex(hi).radiated;
    const double turn = std::arg(Times(b, std::conj(a)));
    return -turn / (2.0 * kPi * (hi - lo)) * 1000.0;
}

double ResponseModel::MaxSplDb(const ResponsePoint& p) const {
    // Excursion and vent speed grow with the square root of the power.
    double power = m_power;
    if (m_xmax > 0 && p.excursionMm > 0) {
        power = std::min(power, m_power * (m_xmax / p.excursionMm) * (m_xmax / p.excursionMm));
    }
    if (m_ventLimit > 0 && p.ventAirSpeed > 0) {
        const double ratio = m_ventLimit / p.ventAirSpeed;
        power = std::min(power, m_power * ratio * ratio);
    }
    return p.splDb + 10.0 * std::log10(power / m_power);
}

ResponseModel::Transfer ResponseModel::Evaluate(double frequency) const {
    if (m_complex) {
        const Phasors p = EvaluateComplex(frequency);
        return {Norm(p.radiated), Norm(p.cone), Norm(p.vent)};
    }
    const double u = frequency / m_in.fs;
    const double u2 = u * u;
    if (m_in.type == EnclosureType::Sealed) {
        // Small, "Closed-Box Loudspeaker Systems" (1972): G = s^2 Tc^2 / (s^2 Tc^2 + s Tc/Qtc
        // + 1), here multiplied through by 1 + alpha (so in terms of Ts and Qts).
        const double d2 = Norm({1.0 + m_boxRatio - u2, u / m_in.qts});
        return {u2 * u2 / d2, 1.0 / d2, 0.0};
    }
    const double v = frequency / m_in.boxFrequency;
    const double v2 = v * v;
    const Complex vent(1.0 - v2, v * m_openLoss);
    if (m_in.type == EnclosureType::Vented) {
        // Small, "Vented-Box Loudspeaker Systems" (1973): G = s^4 Tb^2 Ts^2 / D(s), D the
        // fourth-order polynomial with a1, a2, a3 from h, alpha, Qt and QL, here factored as
        // the driver's and the vent's second-order terms plus the box coupling alpha s^2 Tb^2.
        const double d2 =
            Norm(Times({1.0 - u2, u / m_in.qts}, vent) - Complex(m_boxRatio * v2, 0.0));
        return {u2 * v2 * u2 * v2 / d2, Norm(vent) / d2, 1.0 / d2};
    }
    // Band-pass (sealed rear chamber, vented front chamber, sound from the vent): the rear
    // chamber makes the closed-box driver of Small (1972), fc = Fs sqrt(1 + Vas/Vr), which
    // loads the vented front chamber of Small (1973); G = s^2 Tc^2 (1 + s Tb/QL) / D'(s),
    // here multiplied through by 1 + Vas/Vr.
    const double d2 =
        Norm(Times({1.0 + m_boxRatio - u2, u / m_in.qts}, vent) - Complex(m_frontRatio * v2, 0.0));
    const double leak = v * m_openLoss;
    return {u2 * u2 * (1.0 + leak * leak) / d2, Norm(vent) / d2, 1.0 / d2};
}

double ResponseModel::ResponseDb(double frequency) const {
    // 10 log10 of a squared magnitude: 20 log10 of the magnitude.
    return 10.0 * std::log10(Evaluate(frequency).radiated);
}

double ResponseModel::CabinDb(double frequency) const {
    // Cabin pressure gain below the cabin's lowest mode: a constant slope per octave.
    return m_cabinCorner > 0 && frequency < m_cabinCorner
               ? m_cabinSlope * std::log2(m_cabinCorner / frequency)
               : 0.0;
}

ResponsePoint ResponseModel::At(double frequency) const {
    // One phasor evaluation serves the transfer and the impedance when both need one.
    std::optional<Phasors> phasors;
    if (m_complex || m_re > 0) {
        phasors = EvaluateComplex(frequency);
    }
    const Transfer t =
        m_complex ? Transfer{Norm(phasors->radiated), Norm(phasors->cone), Norm(phasors->vent)}
                  : Evaluate(frequency);
    ResponsePoint p;
    p.frequency = frequency;
    p.responseDb = 10.0 * std::log10(t.radiated);
    p.cabinDb = CabinDb(frequency);
    p.totalDb = p.responseDb + p.cabinDb;
    if (m_power > 0) {
        p.splDb = m_splAtPower + p.responseDb;
        if (HasVent()) {
            p.ventAirSpeed = m_ventSpeedFactor * frequency * std::sqrt(t.vent);
        }
        if (m_coneArea > 0) {
            p.excursionMm = m_excursionFactor * std::sqrt(t.cone);
        }
        if (HasMaxSpl()) {
            p.maxSplDb = MaxSplDb(p);
        }
    }
    if (m_re > 0) {
        const Complex z = phasors->impedance;
        p.impedanceOhm = std::abs(z);
        p.impedancePhaseDeg = std::arg(z) * 180.0 / kPi;
    }
    if (HasGroupDelay()) {
        p.groupDelayMs = GroupDelayMs(frequency);
    }
    return p;
}

ResponseSummary ResponseModel::Summarise(double low, double high) const {
    ResponseSummary s;
    if (m_physical) {
        s.spl1W = m_spl1W;
    }
    if (HasVent()) {
        s.boxFrequency = m_in.boxFrequency;
    }
    SummariseHalfPower(s);
    if (HasCabin()) {
        SummariseCabinHalfPower(s, low);
    }
    const std::vector<double> grid = ScanGrid(low, high);
    SummariseMaxima(s, grid);
    if (m_re > 0) {
        SummariseImpedance(s, grid);
    }
    if (m_in.ventLength > 0) {
        SummariseVentResonance(s, high);
    }
    return s;
}

void ResponseModel::SummariseHalfPower(ResponseSummary& s) const {
    const auto radiated = [this](double f) { return Evaluate(f).radiated; };
    if (m_in.type == EnclosureType::BandPass) {
        const double fb = m_in.boxFrequency;
        const double reference = radiated(fb);
        s.referenceDb = 10.0 * std::log10(reference);
        const double range = std::exp2(30.0);
        s.halfPowerLow = Crossing(radiated, kHalf * reference, fb, 1.0 / kWalkFactor, fb / range);
        s.halfPowerHigh = Crossing(radiated, kHalf * reference, fb, kWalkFactor, fb * range);
    } else {
        // Far above every corner of the box the curve is flat at 0 dB; the half-power point
        // is where it first falls below -3 dB on the way down. Low Q moves the upper corner
        // of an over-damped driver up by about 1/Q.
        // A subsonic filter set above the box's corners is the corner that counts.
        const double corner = std::max({m_in.fs * std::sqrt(1.0 + m_boxRatio),
                                        HasVent() ? m_in.boxFrequency : 0.0, m_highpass});
        double start = 1024.0 * corner / std::min(m_in.qts, 1.0);
        if (m_leOverRe > 0 || m_lowpass > 0) {
            // The inductance or a low-pass takes the top away: walk down from the passband's
            // highest level instead, found in quarter octaves above the box's corner.
            double best = -1;
            for (double f = corner; f < 1024.0 * corner; f *= kWalkFactor) {
                if (const double r = radiated(f); r > best) {
                    best = r;
                    start = f;
                }
            }
        }
        s.halfPowerLow =
            Crossing(radiated, kHalf, start, 1.0 / kWalkFactor, start * std::exp2(-60.0));
    }
}

void ResponseModel::SummariseCabinHalfPower(ResponseSummary& s, double low) const {
    const auto radiated = [this](double f) { return Evaluate(f).radiated; };
    const auto withCabin = [&](double f) {
        return radiated(f) * std::pow(10.0, CabinDb(f) / 10.0);
    };
    if (m_in.type == EnclosureType::BandPass) {
        const double fb = m_in.boxFrequency;
        const double reference = withCabin(fb);
        const double range = std::exp2(30.0);
        s.totalHalfPowerLow =
            Crossing(withCabin, kHalf * reference, fb, 1.0 / kWalkFactor, fb / range);
        s.totalHalfPowerHigh = Crossing(withCabin, kHalf * reference, fb, kWalkFactor, fb * range);
    } else if (s.halfPowerLow && *s.halfPowerLow >= m_cabinCorner) {
        s.totalHalfPowerLow = s.halfPowerLow;  // above the corner both curves are one
    } else if (s.halfPowerLow) {
        // Below the corner the gain rises as the box falls: the curve may dip and recover,
        // so walk from the corner down to the analysed range in twelfths of an octave.
        s.totalHalfPowerLow =
            Crossing(withCabin, kHalf, m_cabinCorner, std::exp2(-1.0 / 12.0), low);
    }
}

void ResponseModel::SummariseMaxima(ResponseSummary& s, const std::vector<double>& grid) const {
    const auto radiated = [this](double f) { return Evaluate(f).radiated; };
    // Each maximum is searched on a quantity that grows with it, free of logarithms.
    const auto total = [this](double f) { return ResponseDb(f) + CabinDb(f); };
    const auto ventSpeed = [this](double f) { return f * f * Evaluate(f).vent; };
    const auto cone = [this](double f) { return Evaluate(f).cone; };
    std::size_t bestRadiated = 0;
    std::size_t bestTotal = 0;
    std::size_t bestVent = 0;
    std::size_t bestCone = 0;
    double maxRadiated = -1;
    double maxTotal = -std::numeric_limits<double>::infinity();
    double maxVent = -1;
    double maxCone = -1;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const double f = grid[i];
        const Transfer t = Evaluate(f);
        const auto keep = [i](double value, double& best, std::size_t& where) {
            if (value > best) {
                best = value;
                where = i;
            }
        };
        keep(t.radiated, maxRadiated, bestRadiated);
        keep(f * f * t.vent, maxVent, bestVent);
        keep(t.cone, maxCone, bestCone);
        if (HasCabin()) {
            keep(total(f), maxTotal, bestTotal);
        }
    }
    const Extreme peak = Refine(radiated, grid, bestRadiated);
    s.peak = {10.0 * std::log10(peak.value), peak.frequency};
    s.peakAtEnd = bestRadiated + 1 == grid.size();
    if (m_in.type == EnclosureType::BandPass) {
        s.ripple = s.peak.value - s.referenceDb;
    }
    if (HasCabin()) {
        s.totalPeak = Refine(total, grid, bestTotal);
    }
    if (m_power > 0) {
        if (HasVent()) {
            const Extreme e = Refine(ventSpeed, grid, bestVent);
            s.ventAirSpeed = Extreme{m_ventSpeedFactor * std::sqrt(e.value), e.frequency};
            s.ventBeyondLinear = s.ventAirSpeed->value > kVentLinearLimit;
        }
        if (m_coneArea > 0) {
            const Extreme e = Refine(cone, grid, bestCone);
            s.excursion = Extreme{m_excursionFactor * std::sqrt(e.value), e.frequency};
            if (m_xmax > 0) {
                const double ratio = m_xmax / s.excursion->value;
                s.powerLimit = Extreme{m_power * ratio * ratio, s.excursion->frequency};
            }
        }
    }
}

void ResponseModel::SummariseVentResonance(ResponseSummary& s, double high) const {
    // The first resonance of a pipe open at both ends, c / (2 L'), L' its length with the
    // end corrections 0.85 a (flanged) and 0.61 a (free) of Beranek, "Acoustics" (1954),
    // the 1.463 a that the vent length formula takes off.
    const double radius = 0.5 * m_in.ventDiameter;
    const double effective = (m_in.ventLength + 1.463 * radius) * kMetresPerInch;
    const double resonance = kSpeedOfSound / (2.0 * effective);
    s.ventResonances.assign(std::size_t(std::max(m_in.ventCount, 1)), resonance);
    // The box-builders' rule: keep the pipe resonance an octave above the low-pass, or
    // out of the analysed band when nothing filters the top.
    s.ventResonanceAudible = resonance < (m_lowpass > 0 ? 2.0 * m_lowpass : high);
}

void ResponseModel::SummariseImpedance(ResponseSummary& s, const std::vector<double>& grid) const {
    s.reWired = m_loadFactor * m_re;
    if (s.spl1W) {
        // Voltage drive: 2.83 V into the wired resistance is 2.83^2 / R watts.
        s.spl283V = *s.spl1W + 10.0 * std::log10(2.83 * 2.83 / *s.reWired);
    }
    const auto magnitude = [this](double f) { return std::abs(EvaluateComplex(f).impedance); };
    std::vector<double> z(grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        z[i] = magnitude(grid[i]);
    }
    std::size_t first = 0;
    for (std::size_t i = 1; i + 1 < grid.size(); ++i) {
        if (z[i] > z[i - 1] && z[i] >= z[i + 1]) {
            s.impedancePeaks.push_back(Refine(magnitude, grid, i));
            first = first == 0 ? i : first;
        }
    }
    std::size_t lowest = first;
    for (std::size_t i = first; i < grid.size(); ++i) {
        lowest = z[i] < z[lowest] ? i : lowest;
    }
    const Extreme e = Refine([&](double f) { return -magnitude(f); }, grid, lowest);
    s.impedanceMin = Extreme{-e.value, e.frequency};
}

std::variant<ResponseModel, std::string> BuildResponseModel(const ResponseInputs& in,
                                                            const AnalysisSettings& settings) {
    ResponseModel m;
    m.m_in = in;
    const double defaultQL = in.type == EnclosureType::Vented
                                 ? kDefaultVentedQL
                                 : std::numeric_limits<double>::infinity();
    m.m_ql = settings.ql.value_or(defaultQL);
    m.m_openLoss = std::isinf(m.m_ql) ? 0.0 : 1.0 / m.m_ql;
    m.m_boxRatio = in.vas / in.boxVolume;
    m.m_frontRatio = in.type == EnclosureType::BandPass ? in.vas / in.frontBoxVolume : 0.0;
    if (settings.cabinCorner || settings.cabinLength) {
        m.m_cabinCorner = settings.cabinCorner ? *settings.cabinCorner
                                               : kSpeedOfSound / (2.0 * *settings.cabinLength);
        m.m_cabinSlope = settings.cabinSlope.value_or(kDefaultCabinSlope);
    }
    // Qts = Qes Qms / (Qes + Qms) lies below Qes for every real driver.
    const bool physical = in.qes > in.qts;
    if (settings.power && !physical) {
        return "No sound pressure, excursion or vent air speed: Qes must be above Qts, as it "
               "is for every real driver.";
    }
    if (settings.re && !physical) {
        return "No impedance: Qes must be above Qts, as it is for every real driver.";
    }
    if (settings.highpass) {
        m.m_highpass = *settings.highpass;
        m.m_highpassOrder = int(settings.highpassOrder.value_or(kDefaultFilterOrder));
    }
    if (settings.lowpass) {
        m.m_lowpass = *settings.lowpass;
        m.m_lowpassOrder = int(settings.lowpassOrder.value_or(kDefaultFilterOrder));
    }
    if (settings.re) {
        m.m_re = *settings.re;
        m.m_leOverRe = settings.le.value_or(0.0) * 1e-3 / m.m_re;
        // One driver's coils, then the drivers, in series (sum) or in parallel (quotient).
        const bool twoCoils = settings.coils.value_or(1) == 2;
        const double coils = !twoCoils ? 1.0 : settings.coilWiring == Wiring::Series ? 2.0 : 0.5;
        const double drivers =
            settings.driverWiring == Wiring::Series ? in.drivers : 1.0 / in.drivers;
        m.m_loadFactor = coils * drivers;
    }
    m.m_amplifierSide = settings.AmplifierSide();
    m.m_complex = m.m_highpass > 0 || m.m_lowpass > 0 || m.m_leOverRe > 0;
    const double vas = in.vas * kCubicMetresPerCubicFoot;
    m.m_physical = physical;
    if (physical) {
        // Small (1972): reference efficiency eta0 = 4 pi^2 Fs^3 Vas / (c^3 Qes).
        const double eta0 = 4.0 * kPi * kPi * in.fs * in.fs * in.fs * vas /
                            (kSpeedOfSound * kSpeedOfSound * kSpeedOfSound * in.qes);
        // Acoustic power eta0 x 1 W spread over a half sphere of 1 m radius.
        m.m_spl1W = 10.0 * std::log10(kAirDensity * kSpeedOfSound * eta0 /
                                      (2.0 * kPi * kReferencePressure * kReferencePressure));
    }
    if (settings.power) {
        m.m_power = *settings.power;
        // Small (1972): the free-air volume displacement at DC, X0 = sqrt(P Vas / (rho c^2 ws
        // Qes)).
        const double displacement =
            std::sqrt(m.m_power * vas /
                      (kAirDensity * kSpeedOfSound * kSpeedOfSound * 2.0 * kPi * in.fs * in.qes));
        const double peak = std::numbers::sqrt2 * displacement;
        m.m_splAtPower = m.m_spl1W + 10.0 * std::log10(m.m_power);
        m.m_ventSpeedFactor = 2.0 * kPi * peak / (in.ventArea * kMetresPerInch * kMetresPerInch);
        if (settings.sd) {
            m.m_coneArea = *settings.sd * 1e-4 * in.coneAreas;
            m.m_excursionFactor = peak / m.m_coneArea * 1000.0;
            m.m_xmax = settings.xmax.value_or(0.0);
        }
        m.m_ventLimit = settings.ventLimit.value_or(0.0);
    }
    return m;
}

std::variant<Analysis, std::string> Analyse(const DesignForm& form, const DesignValues& values,
                                            const AnalysisSettings& settings) {
    auto inputs = ResponseInputsFromDesign(form, values);
    if (auto* problem = std::get_if<std::string>(&inputs)) {
        return std::move(*problem);
    }
    auto built = BuildResponseModel(std::get<ResponseInputs>(inputs), settings);
    if (auto* problem = std::get_if<std::string>(&built)) {
        return std::move(*problem);
    }
    Analysis out{std::get<ResponseModel>(built), {}, {}};
    const std::vector<double> frequencies = AnalysisFrequencies(settings);
    out.points.reserve(frequencies.size());
    for (const double f : frequencies) {
        out.points.push_back(out.model.At(f));
    }
    const auto [low, high] = std::minmax_element(frequencies.begin(), frequencies.end());
    out.summary = out.model.Summarise(*low, *high);
    return out;
}

}  // namespace dovrek
