// The "analysis" object of a batch line: the response command's settings under their batch
// keys ("power", "cabin_corner", "freq": [...]), and the analysis written into the line's
// answer.
#pragma once

#include <simdjson.h>

#include <optional>
#include <string>

#include "cli/design_job.h"
#include "engine/response.h"

namespace dovrek::cli {

// The settings of the object, checked as the options are; or what is wrong with it.
std::optional<std::string> AnalysisSettingsFromJson(simdjson::dom::element value,
                                                    AnalysisSettings& settings);

// The line's "analysis" value: null for a design that did not complete, the status
// "rejected" with its message where the design has no response, else the response
// command's JSON object.
void AppendBatchAnalysis(std::string& out, const DesignRun& run, const AnalysisSettings& settings);

}  // namespace dovrek::cli
