// dovrek-calc response: a design, then what its box does.
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "cli/analysis_out.h"
#include "cli/args.h"
#include "cli/commands.h"
#include "cli/design_job.h"
#include "cli/driver_options.h"

namespace dovrek::cli {

int RunResponseCommand(std::span<const std::string_view> args) {
    std::vector<OptionDef> defs(DesignOptionDefs().begin(), DesignOptionDefs().end());
    defs.insert(defs.end(), AnalysisOptionDefs().begin(), AnalysisOptionDefs().end());
    defs.push_back({"csv", false});
    const ParsedArgs parsed = WithDriver(ParseArgs(args, defs));
    const EnclosureType type = EnclosureTypeArgument(parsed, "response");
    const bool json = parsed.Has("json");
    const bool csv = parsed.Has("csv");
    if (json && csv) {
        throw UsageError("--csv and --json cannot both be given");
    }
    const AnalysisSettings settings = AnalysisSettingsFromArgs(parsed);

    const DesignRun run = RunDesignFromArgs(type, parsed);
    if (run.outcome.status != CalcStatus::Completed) {
        return ReportDesign(run, json);
    }
    std::variant<Analysis, std::string> analysis = Analyse(run.form, run.outcome.values, settings);
    if (const std::string* problem = std::get_if<std::string>(&analysis)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return kRejected;
    }
    const Analysis& a = std::get<Analysis>(analysis);
    std::string out;
    if (json) {
        AppendAnalysisJson(out, a);
        out += '\n';
    } else if (csv) {
        AppendAnalysisCsv(out, a);
    } else {
        out = AnalysisText(a, settings);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kCompleted;
}

}  // namespace dovrek::cli
