#include "cli/batch.h"

#include <optional>
#include <string>
#include <utility>

#include "cli/analysis_json.h"
#include "cli/design_job.h"
#include "cli/json_out.h"
#include "cli/stream_io.h"
#include "designio/design_reader.h"

namespace dovrek::cli {

namespace {

void AppendError(std::string& out, std::size_t lineNumber, std::string_view problem) {
    out += "{\"status\":\"error\",\"message\":";
    AppendJsonString(out, "line " + std::to_string(lineNumber) + ": " + std::string(problem));
    out += '}';
}

// What one line asks for besides its design.
struct LineExtras {
    std::optional<AnalysisSettings> analysis;
};

void CalculateLine(std::string& out, std::size_t lineNumber, designio::DesignReader& reader,
                   std::string_view line, LineExtras& extras, Units units) {
    DesignRequest request;
    extras = {};
    if (const designio::Problem problem = reader.Read(line, request, true)) {
        AppendError(out, lineNumber, *problem);
        return;
    }
    try {
        const DesignRun run = RunDesign(std::move(request), units);
        AppendDesignJson(out, run);
        if (extras.analysis) {
            out.pop_back();  // the design object's closing brace
            out += ",\"analysis\":";
            AppendBatchAnalysis(out, run, *extras.analysis);
            out += '}';
        }
    } catch (const CouplingRefused& e) {
        AppendError(out, lineNumber, e.what());
    }
}

// The line as it was, without blanks between tokens.
void EchoLine(std::string& out, std::size_t lineNumber, designio::DesignReader& reader,
              std::string_view line) {
    if (const designio::Problem problem = reader.Check(line, true)) {
        AppendError(out, lineNumber, *problem);
        return;
    }
    const std::size_t old = out.size();
    out.resize(old + line.size() + designio::kPadding);
    std::size_t written = 0;
    if (simdjson::minify(line.data(), line.size(), out.data() + old, written) !=
        simdjson::SUCCESS) {
        written = 0;
    }
    out.resize(old + written);
}

}  // namespace

int RunBatch(BatchMode mode, int inFd, int outFd, Units units) {
    OutputBuffer output(outFd);
    LineReader input(inFd, output, designio::kMaxInputBytes, designio::kPadding);
    designio::DesignReader reader;
    LineExtras extras;
    reader.Accept("analysis", [&extras](simdjson::dom::element value) -> designio::Problem {
        extras.analysis.emplace();
        return AnalysisSettingsFromJson(value, *extras.analysis);
    });
    std::string_view line;
    std::size_t lineNumber = 0;
    for (LineReader::Got got; (got = input.Next(line)) != LineReader::Got::End;) {
        ++lineNumber;
        std::string& out = output.Text();
        if (got == LineReader::Got::TooLong) {
            AppendError(out, lineNumber, designio::kTooLong);
        } else if (mode == BatchMode::Echo) {
            EchoLine(out, lineNumber, reader, line);
        } else {
            CalculateLine(out, lineNumber, reader, line, extras, units);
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
