#include "cli/batch.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "cli/analysis_json.h"
#include "cli/design_job.h"
#include "cli/json_out.h"
#include "cli/stream_io.h"

namespace dovrek::cli {

namespace {

using Json = nlohmann::json;

void AppendError(std::string& out, std::size_t lineNumber, const std::string& problem) {
    out += "{\"status\":\"error\",\"message\":";
    AppendJsonString(out, "line " + std::to_string(lineNumber) + ": " + problem);
    out += '}';
}

// Reads the design of one line, or answers what is wrong with its shape.
std::optional<std::string> ReadRequest(const Json& line, DesignRequest& request,
                                       std::optional<AnalysisSettings>& analysis) {
    if (!line.is_object()) {
        return "not a design object";
    }
    bool hasType = false;
    bool hasFields = false;
    for (const auto& [key, value] : line.items()) {
        if (key == "type") {
            const std::optional<EnclosureType> type =
                value.is_string() ? EnclosureTypeNamed(value.get_ref<const std::string&>())
                                  : std::nullopt;
            if (!type) {
                return "\"type\" must be \"sealed\", \"vented\" or \"bandpass\"";
            }
            request.form.m_nEnclosureType = *type;
            hasType = true;
        } else if (key == "coupling") {
            if (value.is_null()) {
                continue;
            }
            request.coupling = value.is_string()
                                   ? CouplingNamed(value.get_ref<const std::string&>())
                                   : std::nullopt;
            if (!request.coupling) {
                return "\"coupling\" must be " + std::string(kCouplingChoices);
            }
        } else if (key == "box_volume_edited") {
            if (!value.is_boolean()) {
                return "\"box_volume_edited\" must be true or false";
            }
            request.form.m_bBoxVolumeEdited = value.get<bool>();
        } else if (key == "fields") {
            if (!value.is_object()) {
                return "\"fields\" must be an object";
            }
            for (const auto& [fieldKey, text] : value.items()) {
                const FieldKey* field = nullptr;
                for (const FieldKey& f : kFieldKeys) {
                    if (f.key == fieldKey) {
                        field = &f;
                        break;
                    }
                }
                if (field == nullptr) {
                    return "unknown field \"" + fieldKey + "\"";
                }
                if (!text.is_string()) {
                    return "field \"" + fieldKey + "\" must be a text";
                }
                request.form.*field->text = text.get<std::string>();
            }
            hasFields = true;
        } else if (key == "analysis") {
            // The settings are read by the same code as the strict reader's lines will be.
            static simdjson::dom::parser parser;
            simdjson::dom::element element;
            const std::string text = value.dump();
            if (parser.parse(text).get(element) != simdjson::SUCCESS) {
                return "\"analysis\" is not valid JSON";
            }
            analysis.emplace();
            if (std::optional<std::string> problem = AnalysisSettingsFromJson(element, *analysis)) {
                return problem;
            }
        } else {
            return "unknown key \"" + key + "\"";
        }
    }
    if (!hasType) {
        return "\"type\" is missing";
    }
    if (!hasFields) {
        return "\"fields\" is missing";
    }
    return std::nullopt;
}

void CalculateLine(std::string& out, std::size_t lineNumber, const Json& line, Units units) {
    DesignRequest request;
    request.units = units;
    std::optional<AnalysisSettings> analysis;
    if (const std::optional<std::string> problem = ReadRequest(line, request, analysis)) {
        AppendError(out, lineNumber, *problem);
        return;
    }
    try {
        const DesignRun run = RunDesign(std::move(request));
        AppendDesignJson(out, run);
        if (analysis) {
            out.pop_back();  // the design object's closing brace
            out += ",\"analysis\":";
            AppendBatchAnalysis(out, run, *analysis);
            out += '}';
        }
    } catch (const CouplingRefused& e) {
        AppendError(out, lineNumber, e.what());
    }
}

// Writing JSON back recurses once per level of nesting; a line nested deeper than any design
// would exhaust the stack.
bool NestedTooDeeply(std::string_view line) {
    constexpr std::ptrdiff_t kMaxDepth = 1000;
    if (std::count(line.begin(), line.end(), '[') + std::count(line.begin(), line.end(), '{') <=
        kMaxDepth) {
        return false;
    }
    std::ptrdiff_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) {
                return true;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

}  // namespace

int RunBatch(BatchMode mode, int inFd, int outFd, Units units) {
    OutputBuffer output(outFd);
    LineReader input(inFd, output);
    std::string_view line;
    std::size_t lineNumber = 0;
    while (input.Next(line)) {
        ++lineNumber;
        std::string& out = output.Text();
        Json parsed = Json::parse(line, nullptr, false);
        if (parsed.is_discarded()) {
            AppendError(out, lineNumber, "not valid JSON");
        } else if (mode == BatchMode::Echo) {
            if (NestedTooDeeply(line)) {
                AppendError(out, lineNumber, "nested too deeply");
            } else {
                out += parsed.dump();
            }
        } else {
            CalculateLine(out, lineNumber, parsed, units);
        }
        out += '\n';
        output.FlushIfLarge();
        if (output.Failed()) {
            break;
        }
    }
    output.Flush();
    return input.Failed() || output.Failed() ? 4 : 0;
}

}  // namespace dovrek::cli
