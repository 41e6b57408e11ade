// The response analysis on the command line: its options, and the analysis written for
// people, as CSV and as JSON.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/args.h"
#include "engine/response.h"

namespace dovrek::cli {

// --ql, --power, --sd, --xmax, --cabin-corner, --cabin-length, --cabin-slope, --from, --to,
// --points-per-octave and the repeatable --freq.
std::span<const OptionDef> AnalysisOptionDefs();

// The settings the options give, checked; throws UsageError naming the option.
AnalysisSettings AnalysisSettingsFromArgs(const ParsedArgs& parsed);

// A setting's value from its text: a decimal number, or "inf" for the leakage Q. Nothing
// when the text is no such number.
std::optional<double> SettingNumber(AnalysisSetting setting, std::string_view text);

// One line on what the response of a vented box does to its vent, or nothing.
std::string_view VentNotice(const ResponseSummary& summary);

// The scalars, then a table at the table frequencies (third-octave points of the grid).
std::string AnalysisText(const Analysis& analysis, const AnalysisSettings& settings);

// A header, then one row per frequency.
void AppendAnalysisCsv(std::string& out, const Analysis& analysis);

// One object (without a line break): the scalars, then one array per column.
void AppendAnalysisJson(std::string& out, const Analysis& analysis);

}  // namespace dovrek::cli
