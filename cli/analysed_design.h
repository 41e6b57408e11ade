// Run the design, analyse, report: the one path of every command that shows a response.
#pragma once

#include <optional>
#include <string>

#include "cli/design_job.h"
#include "engine/response.h"

namespace dovrek::cli {

struct AnalysedDesign {
    DesignRun run;
    std::optional<Analysis> analysis;  // absent when the design did not complete or has no response
    std::string problem;               // why a completed design has no response
};

// The design's response once it completed.
AnalysedDesign AnalyseDesign(DesignRun run, const AnalysisSettings& settings);

// Without a response: kIncomplete for a design that did not complete for want of a value,
// else kRejected.
int NoResponseStatus(const AnalysedDesign& design);

// A design without a response as the design command shows it, or else the analysis's problem
// on standard error; answers the exit status.
int ReportNoResponse(const AnalysedDesign& design, bool json);

}  // namespace dovrek::cli
