#include "cli/batch.h"

#include <optional>
#include <string>
#include <utility>

#include "cli/analysis_json.h"
#include "cli/design_job.h"
#include "cli/driver_options.h"
#include "cli/json_out.h"
#include "cli/stream_io.h"
#include "designio/design_file.h"
#include "designio/design_reader.h"

namespace dovrek::cli {

namespace {

void AppendError(std::string& out, std::size_t lineNumber, std::string_view problem) {
    out += "{\"status\":\"error\",\"message\":";
    AppendJsonString(out, "line " + std::to_string(lineNumber) + ": " + std::string(problem));
    out += '}';
}

// One line on a fresh form, in storage kept from line to line.
class LineCalculator {
public:
    LineCalculator(Units units, const std::string& libraryPath)
        : m_units(units), m_drivers(libraryPath, units) {
        // Before the saved design's keys, whose "driver" takes only the record.
        m_drivers.AcceptIn(m_reader);
        // A saved design is a batch line with its two marks.
        designio::AcceptDesignFileKeys(m_reader);
        m_reader.Accept("analysis", [this](simdjson::dom::element value) -> designio::Problem {
            m_analysis.emplace();
            return AnalysisSettingsFromJson(value, *m_analysis);
        });
        // A line of a plot's design file is a batch line too: its legend text comes back.
        m_reader.Accept("label", [this](simdjson::dom::element value) -> designio::Problem {
            if (!value.is_string()) {
                return "\"label\" must be a text";
            }
            m_label = value.get_string().value_unsafe();
            return std::nullopt;
        });
    }
    LineCalculator(const LineCalculator&) = delete;  // the reader's decoder holds this
    LineCalculator& operator=(const LineCalculator&) = delete;

    void Calculate(std::string& out, std::size_t lineNumber, std::string_view line) {
        DesignForm& form = m_run.form;
        for (const FieldKey& f : kFieldKeys) {
            (form.*f.text).clear();
        }
        form.m_nEnclosureType = EnclosureType::Sealed;
        form.m_bBoxVolumeEdited = false;
        m_analysis.reset();
        m_drivers.StartLine();
        m_label.reset();
        std::optional<DriverCoupling> coupling;
        designio::Problem problem = m_reader.Read(line, form, coupling, true);
        if (!problem) {
            problem = m_drivers.Fill(m_reader, form);
        }
        if (problem) {
            AppendError(out, lineNumber, *problem);
            return;
        }
        try {
            if (m_units == Units::Form) {
                RunDesignInPlace(m_run, coupling);
            } else {
                m_run = RunDesign(DesignRequest{form, coupling}, m_units);
            }
            AppendDesignJson(out, m_run);
            if (m_label) {
                out.pop_back();
                out += ",\"label\":";
                AppendJsonString(out, *m_label);
                out += '}';
            }
            if (m_analysis) {
                out.pop_back();  // the design object's closing brace
                out += ",\"analysis\":";
                AppendBatchAnalysis(out, m_run, *m_analysis);
                out += '}';
            }
        } catch (const CouplingRefused& e) {
            AppendError(out, lineNumber, e.what());
        }
    }
    designio::DesignReader& Reader() { return m_reader; }

private:
    Units m_units;
    LineDrivers m_drivers;
    designio::DesignReader m_reader;
    DesignRun m_run;
    std::optional<AnalysisSettings> m_analysis;
    std::optional<std::string> m_label;
};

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

int RunBatch(BatchMode mode, int inFd, int outFd, Units units, const std::string& libraryPath) {
    OutputBuffer output(outFd);
    LineReader input(inFd, output, designio::kMaxInputBytes, designio::kPadding);
    LineCalculator calculator(units,
                              libraryPath.empty() ? designio::DefaultLibraryPath() : libraryPath);
    std::string_view line;
    std::size_t lineNumber = 0;
    for (LineReader::Got got; (got = input.Next(line)) != LineReader::Got::End;) {
        ++lineNumber;
        std::string& out = output.Text();
        if (got == LineReader::Got::TooLong) {
            AppendError(out, lineNumber, designio::kTooLong);
        } else if (mode == BatchMode::Echo) {
            EchoLine(out, lineNumber, calculator.Reader(), line);
        } else {
            calculator.Calculate(out, lineNumber, line);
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
