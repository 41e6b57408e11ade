// The response model. Every transfer function is written as polynomials in the normalised
// frequencies a = j f/Fs and b = j f/Fb, never as a quotient inside a quotient: the
// lossless vented and band-pass boxes have a zero of the vent factor at exactly Fb, where
// a nested form would divide by zero.
#include "engine/response.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace dovrek {

namespace {

using Complex = std::complex<double>;

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPowerDb = 3.0102999566398120;  // 10 log10(2)
constexpr double kCubicMetresPerCubicFoot = kLitresPerCubicFoot / 1000.0;
constexpr double kMetresPerInch = kCentimetresPerInch / 100.0;

bool Positive(double v) {
    return std::isfinite(v) && v > 0;
}

double Db(double magnitude) {
    return 20.0 * std::log10(magnitude);
}

// The three complex quantities every figure is made of, each relative to X0, the driver's
// free-air volume displacement at DC for the same drive.
struct Transfer {
    Complex radiated;  // volume displacement of everything that radiates, times a^2 = G
    Complex cone;      // cone volume displacement / X0
    Complex vent;      // vent volume displacement / X0 (0 for a sealed box)
};

}  // namespace

std::string_view AnalysisSettingKey(AnalysisSetting setting) {
    switch (setting) {
        case AnalysisSetting::Ql:
            return "ql";
        case AnalysisSetting::Power:
            return "power";
        case AnalysisSetting::Sd:
            return "sd";
        case AnalysisSetting::Xmax:
            return "xmax";
        case AnalysisSetting::CabinCorner:
            return "cabin_corner";
        case AnalysisSetting::CabinLength:
            return "cabin_length";
        case AnalysisSetting::CabinSlope:
            return "cabin_slope";
        case AnalysisSetting::From:
            return "from";
        case AnalysisSetting::To:
            return "to";
        case AnalysisSetting::PointsPerOctave:
            return "points_per_octave";
        case AnalysisSetting::Freq:
            break;
    }
    return "freq";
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

// Points of from x 2^(k/N) up to to; a point within rounding of to is to itself.
double GridPointCount(const GridShape& g) {
    return std::floor(g.perOctave * std::log2(g.to / g.from) + 1e-9) + 1.0;
}

std::vector<double> Grid(const GridShape& g, double perOctave) {
    std::vector<double> out;
    const double count = std::floor(perOctave * std::log2(g.to / g.from) + 1e-9) + 1.0;
    out.reserve(static_cast<std::size_t>(count));
    for (double k = 0; k < count; ++k) {
        const double f = g.from * std::exp2(k / perOctave);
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
    if (GridPointCount(g) > static_cast<double>(kMaxAnalysisPoints)) {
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

Transfer Evaluate(const ResponseInputs& in, double ql, double f) {
    const Complex a(0.0, f / in.fs);
    const double openLoss = std::isinf(ql) ? 0.0 : 1.0 / ql;
    if (in.type == EnclosureType::Sealed) {
        // Small, "Closed-Box Loudspeaker Systems" (1972): G = s^2 Tc^2 / (s^2 Tc^2 + s Tc/Qtc + 1),
        // here multiplied through by 1 + alpha.
        const Complex d = a * a + a / in.qts + 1.0 + in.vas / in.boxVolume;
        return {a * a / d, 1.0 / d, 0.0};
    }
    const Complex b(0.0, f / in.boxFrequency);
    const Complex vent = b * b + b * openLoss + 1.0;
    if (in.type == EnclosureType::Vented) {
        // Small, "Vented-Box Loudspeaker Systems" (1973): G = s^4 Tb^2 Ts^2 / D(s), D the
        // fourth-order polynomial with a1, a2, a3 from h, alpha, Qt and QL, here factored as
        // the driver's and the vent's second-order terms plus the box coupling alpha s^2 Tb^2.
        const Complex d = (a * a + a / in.qts + 1.0) * vent + in.vas / in.boxVolume * b * b;
        return {a * a * b * b / d, vent / d, -1.0 / d};
    }
    // Band-pass (sealed rear chamber, vented front chamber, sound from the vent): the rear
    // chamber makes the closed-box driver of Small (1972), fc = Fs sqrt(1 + Vas/Vr), which
    // loads the vented front chamber of Small (1973); G = s^2 Tc^2 (1 + s Tb/QL) / D'(s),
    // here multiplied through by 1 + Vas/Vr.
    const Complex d = (a * a + a / in.qts + 1.0 + in.vas / in.boxVolume) * vent +
                      in.vas / in.frontBoxVolume * b * b;
    return {a * a * (1.0 + b * openLoss) / d, vent / d, 1.0 / d};
}

// The highest value of fn over [low, high]: a scan at 48 points per octave, then a
// golden-section search in log frequency around the best point.
template <typename Fn>
Extreme Maximum(Fn fn, double low, double high) {
    constexpr double kStep = 1.0 / 48.0;
    const double octaves = std::log2(high / low);
    const int steps = std::max(1, static_cast<int>(std::ceil(octaves / kStep)));
    const auto at = [&](int k) { return k >= steps ? high : low * std::exp2(octaves * k / steps); };
    int best = 0;
    double bestValue = fn(low);
    for (int k = 1; k <= steps; ++k) {
        const double v = fn(at(k));
        if (v > bestValue) {
            best = k;
            bestValue = v;
        }
    }
    double lo = std::log2(at(std::max(best - 1, 0)));
    double hi = std::log2(at(std::min(best + 1, steps)));
    constexpr double kGolden = 0.6180339887498949;
    double x1 = hi - kGolden * (hi - lo);
    double x2 = lo + kGolden * (hi - lo);
    double f1 = fn(std::exp2(x1));
    double f2 = fn(std::exp2(x2));
    for (int i = 0; i < 80 && hi - lo > 1e-13; ++i) {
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
    Extreme out{bestValue, at(best)};
    const double mid = std::exp2(0.5 * (lo + hi));
    if (const double v = fn(mid); v > out.value) {
        out = {v, mid};
    }
    return out;
}

// Walks from start by factor (below 1: downwards) until fn falls below level, then bisects
// the crossing in log frequency. None when the curve stays above level within the bounds.
template <typename Fn>
std::optional<double> Crossing(Fn fn, double level, double start, double factor, double bound) {
    double inside = start;
    for (int i = 0; i < 2000; ++i) {
        const double next = inside * factor;
        if ((factor < 1) ? next < bound : next > bound) {
            return std::nullopt;
        }
        if (fn(next) < level) {
            double lo = std::log2(inside);
            double hi = std::log2(next);
            for (int k = 0; k < 100; ++k) {
                const double mid = 0.5 * (lo + hi);
                (fn(std::exp2(mid)) < level ? hi : lo) = mid;
            }
            return std::exp2(0.5 * (lo + hi));
        }
        inside = next;
    }
    return std::nullopt;
}

}  // namespace

double ResponseModel::ResponseDb(double frequency) const {
    return Db(std::abs(Evaluate(m_in, m_ql, frequency).radiated));
}

double ResponseModel::CabinDb(double frequency) const {
    // Cabin pressure gain below the cabin's lowest mode: a constant slope per octave.
    return m_cabinCorner > 0 && frequency < m_cabinCorner
               ? m_cabinSlope * std::log2(m_cabinCorner / frequency)
               : 0.0;
}

ResponsePoint ResponseModel::At(double frequency) const {
    const Transfer t = Evaluate(m_in, m_ql, frequency);
    ResponsePoint p;
    p.frequency = frequency;
    p.responseDb = Db(std::abs(t.radiated));
    p.cabinDb = CabinDb(frequency);
    p.totalDb = p.responseDb + p.cabinDb;
    if (m_power > 0) {
        p.splDb = m_spl1W + 10.0 * std::log10(m_power) + p.responseDb;
        const double peak = std::numbers::sqrt2 * m_volumeDisplacement;
        if (HasVent()) {
            const double ventArea = m_in.ventArea * kMetresPerInch * kMetresPerInch;
            p.ventAirSpeed = 2.0 * kPi * frequency * peak * std::abs(t.vent) / ventArea;
        }
        if (m_coneArea > 0) {
            p.excursionMm = peak * std::abs(t.cone) / m_coneArea * 1000.0;
        }
    }
    return p;
}

ResponseSummary ResponseModel::Summarise(double low, double high) const {
    ResponseSummary s;
    if (m_physical) {
        s.spl1W = m_spl1W;
    }
    const auto response = [this](double f) { return ResponseDb(f); };
    const double lowest = std::min(m_in.fs, HasVent() ? m_in.boxFrequency : m_in.fs);
    const double highest = std::max(m_in.fs, HasVent() ? m_in.boxFrequency : m_in.fs);
    constexpr double kWalk = 1.0078125;  // about 1/89 octave
    if (m_in.type == EnclosureType::BandPass) {
        s.boxFrequency = m_in.boxFrequency;
        s.referenceDb = response(m_in.boxFrequency);
        const double level = s.referenceDb - kHalfPowerDb;
        s.halfPowerLow = Crossing(response, level, m_in.boxFrequency, 1.0 / kWalk, lowest * 1e-3);
        s.halfPowerHigh = Crossing(response, level, m_in.boxFrequency, kWalk, highest * 1e3);
    } else {
        if (HasVent()) {
            s.boxFrequency = m_in.boxFrequency;
        }
        // Far above the band the curve is flat at 0 dB; the half-power point is where it
        // first falls below -3 dB on the way down.
        s.halfPowerLow =
            Crossing(response, -kHalfPowerDb, highest * 1e3, 1.0 / kWalk, lowest * 1e-3);
    }
    s.peak = Maximum(response, low, high);
    if (HasCabin()) {
        s.totalPeak = Maximum([this](double f) { return ResponseDb(f) + CabinDb(f); }, low, high);
    }
    if (m_power > 0) {
        if (HasVent()) {
            s.ventAirSpeed = Maximum([this](double f) { return At(f).ventAirSpeed; }, low, high);
        }
        if (m_coneArea > 0) {
            s.excursion = Maximum([this](double f) { return At(f).excursionMm; }, low, high);
            if (m_xmax > 0) {
                const double ratio = m_xmax / s.excursion->value;
                s.powerLimit = Extreme{m_power * ratio * ratio, s.excursion->frequency};
            }
        }
    }
    return s;
}

std::variant<ResponseModel, std::string> BuildResponseModel(const ResponseInputs& in,
                                                            const AnalysisSettings& settings) {
    ResponseModel m;
    m.m_in = in;
    const double defaultQL = in.type == EnclosureType::Vented
                                 ? kDefaultVentedQL
                                 : std::numeric_limits<double>::infinity();
    m.m_ql = settings.ql.value_or(defaultQL);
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
        m.m_volumeDisplacement =
            std::sqrt(m.m_power * vas /
                      (kAirDensity * kSpeedOfSound * kSpeedOfSound * 2.0 * kPi * in.fs * in.qes));
        if (settings.sd) {
            m.m_coneArea = *settings.sd * 1e-4 * in.coneAreas;
            m.m_xmax = settings.xmax.value_or(0.0);
        }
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
