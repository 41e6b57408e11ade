#include "cli/analysis_json.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <variant>

#include "cli/analysis_out.h"
#include "cli/json_out.h"

namespace dovrek::cli {

namespace {

std::string Named(AnalysisSetting setting) {
    return "analysis \"" + std::string(AnalysisSettingKey(setting)) + "\"";
}

// A JSON number, or for the leakage Q also the text "inf".
std::optional<double> NumberOf(AnalysisSetting setting, simdjson::dom::element value) {
    if (value.is_number()) {
        return value.get_double().value_unsafe();
    }
    if (setting == AnalysisSetting::Ql && value.is_string() &&
        value.get_string().value_unsafe() == "inf") {
        return std::numeric_limits<double>::infinity();
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> AnalysisSettingsFromJson(simdjson::dom::element value,
                                                    AnalysisSettings& settings) {
    if (!value.is_object()) {
        return std::string("\"analysis\" must be an object");
    }
    // value_unsafe() hands out the result's own member: keep it before iterating.
    const simdjson::dom::object object = value.get_object().value_unsafe();
    for (const simdjson::dom::key_value_pair field : object) {
        const AnalysisSetting* setting = nullptr;
        for (const AnalysisSetting& s : kAnalysisSettings) {
            if (AnalysisSettingKey(s) == field.key) {
                setting = &s;
            }
        }
        if (setting == nullptr) {
            return "unknown analysis setting \"" + std::string(field.key) + "\"";
        }
        if (*setting == AnalysisSetting::Freq) {
            if (!field.value.is_array()) {
                return Named(*setting) + " must be a list of numbers";
            }
            const simdjson::dom::array list = field.value.get_array().value_unsafe();
            for (const simdjson::dom::element f : list) {
                const std::optional<double> number = NumberOf(*setting, f);
                if (!number) {
                    return Named(*setting) + " must be a list of numbers";
                }
                settings.frequencies.push_back(*number);
            }
            continue;
        }
        if (std::optional<Wiring>* wiring = AnalysisSettingWiring(settings, *setting)) {
            if (field.value.is_string()) {
                *wiring = WiringNamed(field.value.get_string().value_unsafe());
            }
            if (!*wiring) {
                return Named(*setting) + " must be \"series\" or \"parallel\"";
            }
            continue;
        }
        const std::optional<double> number = NumberOf(*setting, field.value);
        if (!number) {
            return Named(*setting) + (*setting == AnalysisSetting::Ql
                                          ? " must be a number or \"inf\""
                                          : " must be a number");
        }
        *AnalysisSettingValue(settings, *setting) = *number;
    }
    if (const std::optional<SettingProblem> problem = ValidateAnalysisSettings(settings)) {
        return Named(problem->setting) + " " + problem->problem;
    }
    return std::nullopt;
}

void AppendBatchAnalysis(std::string& out, const DesignRun& run, const AnalysisSettings& settings) {
    if (run.outcome.status != CalcStatus::Completed) {
        out += "null";
        return;
    }
    const std::variant<Analysis, std::string> analysis =
        Analyse(run.form, run.outcome.values, settings);
    if (const std::string* problem = std::get_if<std::string>(&analysis)) {
        out += "{\"status\":\"rejected\",\"message\":";
        AppendJsonString(out, *problem);
        out += '}';
        return;
    }
    AppendAnalysisJson(out, std::get<Analysis>(analysis));
}

}  // namespace dovrek::cli
