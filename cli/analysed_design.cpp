#include "cli/analysed_design.h"

#include <utility>
#include <variant>

#include "cli/commands.h"

namespace dovrek::cli {

AnalysedDesign AnalyseDesign(DesignRun run, const AnalysisSettings& settings) {
    AnalysedDesign out{std::move(run), std::nullopt, {}};
    if (out.run.outcome.status != CalcStatus::Completed) {
        return out;
    }
    std::variant<Analysis, std::string> analysis =
        Analyse(out.run.form, out.run.outcome.values, settings);
    if (std::string* problem = std::get_if<std::string>(&analysis)) {
        out.problem = std::move(*problem);
    } else {
        out.analysis = std::move(std::get<Analysis>(analysis));
    }
    return out;
}

int NoResponseStatus(const AnalysedDesign& design) {
    return design.run.outcome.status == CalcStatus::Incomplete ? kIncomplete : kRejected;
}

int ReportNoResponse(const AnalysedDesign& design, bool json) {
    if (design.run.outcome.status != CalcStatus::Completed) {
        return ReportDesign(design.run, json);
    }
    Print(stderr, design.problem + "\n");
    return kRejected;
}

}  // namespace dovrek::cli
