#include "cli/analysis_out.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "cli/design_job.h"
#include "designio/analysis_keys.h"
#include "designio/json_writer.h"

namespace dovrek::cli {

namespace {

std::string OptionName(AnalysisSetting setting) {
    std::string name(designio::AnalysisSettingKey(setting));
    for (char& c : name) {
        c = c == '_' ? '-' : c;
    }
    return name;
}

const std::vector<std::string>& OptionNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const AnalysisSetting s : kAnalysisSettings) {
            out.push_back(OptionName(s));
        }
        return out;
    }();
    return names;
}

// Two decimals as the results show them; a value that rounds to zero from below is 0.00.
std::string Number(double value) {
    return HundredthsText(value);
}

// A figure of the JSON output, null when none.
void WriteNumber(designio::JsonWriter& json, double value) {
    std::isfinite(value) ? json.Raw(Number(value)) : json.Null();
}

void WriteOptional(designio::JsonWriter& json, std::string_view key,
                   const std::optional<double>& v) {
    json.Key(key);
    WriteNumber(json, v.value_or(kNoValue));
}

void WriteExtreme(designio::JsonWriter& json, std::string_view key, const std::optional<Extreme>& e,
                  std::string_view valueUnit) {
    WriteOptional(json, std::string(key).append("_").append(valueUnit),
                  e ? std::optional<double>(e->value) : std::nullopt);
    WriteOptional(json, std::string(key).append("_hz"),
                  e ? std::optional<double>(e->frequency) : std::nullopt);
}

// A text, null when empty.
void WriteNotice(designio::JsonWriter& json, std::string_view key, std::string_view notice) {
    json.Key(key);
    notice.empty() ? json.Null() : json.String(notice);
}

struct Column {
    std::string_view csv;   // CSV header and JSON key
    std::string_view head;  // table heading for people
    double ResponsePoint::*value;
};

constexpr Column kFrequency{"frequency_hz", "Frequency Hz", &ResponsePoint::frequency};
constexpr Column kResponse{"response_db", "Response dB", &ResponsePoint::responseDb};
constexpr Column kCabin{"cabin_db", "Cabin dB", &ResponsePoint::cabinDb};
constexpr Column kTotal{"total_db", "Total dB", &ResponsePoint::totalDb};
constexpr Column kSpl{"spl_db", "SPL dB", &ResponsePoint::splDb};
constexpr Column kVent{"vent_air_speed_m_s", "Vent m/s", &ResponsePoint::ventAirSpeed};
constexpr Column kExcursion{"excursion_mm", "Excursion mm", &ResponsePoint::excursionMm};
constexpr Column kMaxSpl{"max_spl_db", "Max SPL dB", &ResponsePoint::maxSplDb};
constexpr Column kImpedance{"impedance_ohm", "Impedance ohm", &ResponsePoint::impedanceOhm};
constexpr Column kPhase{"impedance_phase_deg", "Phase deg", &ResponsePoint::impedancePhaseDeg};
constexpr Column kDelay{"group_delay_ms", "Delay ms", &ResponsePoint::groupDelayMs};

// The columns of today's analysis, then with the amplifier's side maximum SPL, impedance and
// group delay.
std::vector<Column> ColumnsOf(const ResponseModel& m) {
    const bool amplifierSide = m.AmplifierSide();
    std::vector<Column> out = {kFrequency, kResponse};
    if (m.HasCabin()) {
        out.insert(out.end(), {kCabin, kTotal});
    }
    if (m.HasPower()) {
        out.push_back(kSpl);
        if (m.HasVent()) {
            out.push_back(kVent);
        }
        if (m.HasExcursion()) {
            out.push_back(kExcursion);
        }
    }
    if (amplifierSide) {
        if (m.HasMaxSpl()) {
            out.push_back(kMaxSpl);
        }
        if (m.HasImpedance()) {
            out.insert(out.end(), {kImpedance, kPhase});
        }
        out.push_back(kDelay);
    }
    return out;
}

std::string FilterText(double frequency, int order) {
    return Number(frequency) + " Hz, " + std::to_string(6 * order) + " dB/octave";
}

std::string ResonanceText(const std::vector<double>& resonances) {
    std::string text = Number(resonances.front()) + " Hz";
    if (resonances.size() > 1) {
        text += " (each of " + std::to_string(resonances.size()) + " vents)";
    }
    return text;
}

std::string QLText(double ql) {
    return std::isinf(ql) ? std::string("inf") : Number(ql);
}

std::string At(const Extreme& e, std::string_view unit) {
    return Number(e.value) + " " + std::string(unit) + " at " + Number(e.frequency) + " Hz";
}

}  // namespace

std::span<const OptionDef> AnalysisOptionDefs() {
    static const std::vector<OptionDef> defs = [] {
        std::vector<OptionDef> out;
        const std::vector<std::string>& names = OptionNames();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const bool list = kAnalysisSettings[i] == AnalysisSetting::Freq;
            out.push_back({names[i], true, list});
        }
        return out;
    }();
    return defs;
}

std::optional<double> SettingNumber(AnalysisSetting setting, std::string_view text) {
    if (setting == AnalysisSetting::Ql && text == "inf") {
        return std::numeric_limits<double>::infinity();
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

AnalysisSettings AnalysisSettingsFromArgs(const ParsedArgs& parsed) {
    AnalysisSettings settings;
    const auto read = [](AnalysisSetting setting, const std::string& text) {
        const std::optional<double> value = SettingNumber(setting, text);
        if (!value) {
            throw UsageError("--" + OptionName(setting) + ": " + Quoted(text) + " is not a number");
        }
        return *value;
    };
    for (const AnalysisSetting s : kAnalysisSettings) {
        std::optional<double>* value = AnalysisSettingValue(settings, s);
        const std::optional<std::string> text = parsed.Value(OptionName(s));
        if (value && text) {
            *value = read(s, *text);
        }
        if (std::optional<Wiring>* wiring = AnalysisSettingWiring(settings, s); wiring && text) {
            *wiring = WiringNamed(*text);
            if (!*wiring) {
                throw UsageError("--" + OptionName(s) + ": " + Quoted(*text) +
                                 " is not series or parallel");
            }
        }
    }
    for (const std::string& text : parsed.Values(OptionName(AnalysisSetting::Freq))) {
        settings.frequencies.push_back(read(AnalysisSetting::Freq, text));
    }
    if (const std::optional<SettingProblem> problem = ValidateAnalysisSettings(settings)) {
        throw UsageError("--" + OptionName(problem->setting) + " " + problem->problem);
    }
    return settings;
}

std::string VentResonanceNotice(const ResponseSummary& summary) {
    if (!summary.ventResonanceAudible) {
        return {};
    }
    return "Vent pipe resonance at " + Number(summary.ventResonances.front()) +
           " Hz, where the driver still plays: low-pass an octave below it, or shorten the "
           "vent.";
}

std::string_view VentNotice(const ResponseSummary& summary) {
    if (!summary.ventAirSpeed) {
        return {};
    }
    if (summary.ventAirSpeed->value > kVentLoudSpeed) {
        return "Vent air speed above 34 m/s: the vent will be loud; give it more area.";
    }
    if (summary.ventAirSpeed->value > kVentNoiseSpeed) {
        return "Vent air speed above 17 m/s: the vent may be heard.";
    }
    return {};
}

std::string AnalysisText(const Analysis& a, const AnalysisSettings& settings) {
    const ResponseModel& m = a.model;
    const ResponseSummary& s = a.summary;
    std::string out;
    const auto line = [&out](std::string_view label, const std::string& text) {
        out.append(label).append(": ").append(text).append("\n");
    };
    if (m.HasVent()) {  // a sealed box has no leakage of its own in this model
        line("QL", QLText(m.QL()));
    }
    line("SPL 1 W 1 m", s.spl1W ? Number(*s.spl1W) + " dB" : "none (Qes not above Qts)");
    if (s.spl283V) {
        line("SPL 2.83 V 1 m", Number(*s.spl283V) + " dB into " + Number(*s.reWired) + " ohm");
    }
    if (m.Highpass() > 0) {
        line("High-pass", FilterText(m.Highpass(), m.HighpassOrder()));
    }
    if (m.Lowpass() > 0) {
        line("Low-pass", FilterText(m.Lowpass(), m.LowpassOrder()));
    }
    if (m.Inputs().type == EnclosureType::BandPass) {
        line("Level at Fb", Number(s.referenceDb) + " dB at " + Number(*s.boxFrequency) + " Hz");
    }
    std::string halfPower = s.halfPowerLow ? Number(*s.halfPowerLow) + " Hz" : "none";
    if (m.Inputs().type == EnclosureType::BandPass) {
        halfPower += s.halfPowerHigh ? " and " + Number(*s.halfPowerHigh) + " Hz" : " and none";
    }
    line("Half power", halfPower);
    std::string peak = s.peakAtEnd ? std::string("none") : At(s.peak, "dB");
    if (s.ripple) {
        peak += ", ripple " + Number(*s.ripple) + " dB";
    }
    line("Peak", peak);
    if (m.HasImpedance()) {
        line("Wired DC resistance", Number(*s.reWired) + " ohm");
        std::string peaks;
        for (const Extreme& e : s.impedancePeaks) {
            peaks += (peaks.empty() ? "" : ", ") + At(e, "ohm");
        }
        line("Impedance peaks", peaks.empty() ? "none" : peaks);
        line("Lowest impedance", At(*s.impedanceMin, "ohm"));
    }
    if (m.AmplifierSide() && !s.ventResonances.empty()) {
        line("Vent pipe resonance", ResonanceText(s.ventResonances));
        if (const std::string notice = VentResonanceNotice(s); !notice.empty()) {
            out.append(notice).append("\n");
        }
    }
    if (m.HasCabin()) {
        line("Cabin gain", Number(settings.cabinSlope.value_or(kDefaultCabinSlope)) +
                               " dB/octave below " + Number(m.CabinCorner()) + " Hz");
        line("Peak with cabin gain", At(*s.totalPeak, "dB"));
    }
    if (m.HasPower()) {
        line("Power", Number(*settings.power) + " W");
        if (s.ventAirSpeed && s.ventBeyondLinear) {
            line("Highest vent air speed", "above " + Number(kVentLinearLimit) + " m/s at " +
                                               Number(s.ventAirSpeed->frequency) +
                                               " Hz, beyond what the linear model holds");
        } else if (s.ventAirSpeed) {
            line("Highest vent air speed", At(*s.ventAirSpeed, "m/s"));
        }
        if (s.ventAirSpeed) {
            if (const std::string_view notice = VentNotice(s); !notice.empty()) {
                out.append(notice).append("\n");
            }
        }
        if (s.excursion) {
            line("Largest excursion", At(*s.excursion, "mm"));
        }
        if (s.powerLimit) {
            line("Power limit", Number(s.powerLimit->value) + " W (Xmax reached at " +
                                    Number(s.powerLimit->frequency) + " Hz)");
        }
    }

    const std::vector<Column> columns = ColumnsOf(m);
    out += '\n';
    for (const Column& c : columns) {
        out.append(&c == &columns.front() ? "" : "  ").append(c.head);
    }
    out += '\n';
    for (const double f : TableFrequencies(settings)) {
        const ResponsePoint p = m.At(f);
        for (const Column& c : columns) {
            const std::string text = Number(p.*c.value);
            out.append(&c == &columns.front() ? "" : "  ");
            out.append(c.head.size() > text.size() ? c.head.size() - text.size() : 0, ' ');
            out.append(text);
        }
        out += '\n';
    }
    return out;
}

void AppendAnalysisCsv(std::string& out, const Analysis& a) {
    const std::vector<Column> columns = ColumnsOf(a.model);
    for (const Column& c : columns) {
        out.append(&c == &columns.front() ? "" : ",").append(c.csv);
    }
    out += '\n';
    for (const ResponsePoint& p : a.points) {
        for (const Column& c : columns) {
            if (&c != &columns.front()) {
                out += ',';
            }
            out += Number(p.*c.value);
        }
        out += '\n';
    }
}

void AppendAnalysisJson(std::string& out, const Analysis& a) {
    const ResponseModel& m = a.model;
    const ResponseSummary& s = a.summary;
    designio::JsonWriter json(out);
    json.BeginObject().Key("status").String("completed");
    json.Key("type").String(designio::EnclosureTypeName(m.Inputs().type)).Key("ql");
    if (!m.HasVent()) {
        json.Null();
    } else if (std::isinf(m.QL())) {
        json.String("inf");
    } else {
        WriteNumber(json, m.QL());
    }
    WriteOptional(json, "spl_1w_db", s.spl1W);
    WriteOptional(json, "reference_db", s.referenceDb);
    WriteOptional(json, "box_frequency_hz", s.boxFrequency);
    WriteOptional(json, "half_power_low_hz", s.halfPowerLow);
    WriteOptional(json, "half_power_high_hz", s.halfPowerHigh);
    WriteExtreme(json, "peak", s.peak, "db");
    WriteOptional(json, "cabin_corner_hz",
                  m.HasCabin() ? std::optional<double>(m.CabinCorner()) : std::nullopt);
    WriteExtreme(json, "total_peak", s.totalPeak, "db");
    WriteExtreme(json, "vent_air_speed_max", s.ventAirSpeed, "m_s");
    WriteNotice(json, "vent_notice", VentNotice(s));
    WriteExtreme(json, "excursion_max", s.excursion, "mm");
    WriteExtreme(json, "power_limit", s.powerLimit, "w");
    json.Key("peak_at_range_end").Bool(s.peakAtEnd);
    WriteOptional(json, "ripple_db", s.ripple);
    json.Key("vent_air_speed_beyond_model");
    s.ventAirSpeed ? json.Bool(s.ventBeyondLinear) : json.Null();
    WriteOptional(json, "spl_2_83v_db", s.spl283V);
    WriteOptional(json, "re_wired_ohm", s.reWired);
    WriteExtreme(json, "impedance_min", s.impedanceMin, "ohm");
    json.Key("impedance_peaks");
    if (!m.HasImpedance()) {
        json.Null();
    } else {
        json.BeginArray();
        for (const Extreme& e : s.impedancePeaks) {
            json.BeginObject().Key("ohm");
            WriteNumber(json, e.value);
            json.Key("hz");
            WriteNumber(json, e.frequency);
            json.EndObject();
        }
        json.EndArray();
    }
    json.Key("vent_resonance_hz");
    if (s.ventResonances.empty()) {
        json.Null();
    } else {
        json.BeginArray();
        for (const double f : s.ventResonances) {
            WriteNumber(json, f);
        }
        json.EndArray();
    }
    WriteNotice(json, "vent_resonance_notice", VentResonanceNotice(s));
    for (const Column& c : ColumnsOf(m)) {
        json.Key(c.csv).BeginArray();
        for (const ResponsePoint& p : a.points) {
            WriteNumber(json, p.*c.value);
        }
        json.EndArray();
    }
    json.EndObject();
}

}  // namespace dovrek::cli
