// One response of 100 frequencies for each enclosure type (the curve, its scalars, the
// absolute figures at 100 W with a cone area, cabin gain), beside writing the same
// analysis as CSV: the analysis should cost no more than its output.
#include <cmath>
#include <string>
#include <variant>

#include <benchmark/benchmark.h>

#include "bench/worked_example.h"
#include "cli/analysis_out.h"
#include "engine/design.h"
#include "engine/response.h"

namespace {

using dovrek::DesignForm;
using dovrek::EnclosureType;

struct Completed {
    DesignForm form;
    dovrek::CalcOutcome outcome;
};

Completed Design(EnclosureType type) {
    Completed d;
    d.form = bench::WorkedExample(type);
    d.outcome = dovrek::CalculateDesign(d.form);
    return d;
}

dovrek::AnalysisSettings Settings() {
    dovrek::AnalysisSettings s;
    s.power = 100;
    s.sd = 500;
    s.xmax = 12;
    s.cabinCorner = 57.5;
    for (int k = 0; k < 100; ++k) {
        s.frequencies.push_back(10.0 * std::exp2(k * std::log2(50.0) / 99));
    }
    return s;
}

void Response(benchmark::State& state, EnclosureType type) {
    const Completed d = Design(type);
    const dovrek::AnalysisSettings settings = Settings();
    for (auto _ : state) {
        auto analysis = dovrek::Analyse(d.form, d.outcome.values, settings);
        benchmark::DoNotOptimize(analysis);
    }
}

void Csv(benchmark::State& state, EnclosureType type) {
    const Completed d = Design(type);
    const auto analysis =
        std::get<dovrek::Analysis>(dovrek::Analyse(d.form, d.outcome.values, Settings()));
    std::string out;
    for (auto _ : state) {
        out.clear();
        dovrek::cli::AppendAnalysisCsv(out, analysis);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(Response, Sealed, EnclosureType::Sealed);
BENCHMARK_CAPTURE(Response, Vented, EnclosureType::Vented);
BENCHMARK_CAPTURE(Response, BandPass, EnclosureType::BandPass);
BENCHMARK_CAPTURE(Csv, Sealed, EnclosureType::Sealed);
BENCHMARK_CAPTURE(Csv, Vented, EnclosureType::Vented);
BENCHMARK_CAPTURE(Csv, BandPass, EnclosureType::BandPass);

}  // namespace

BENCHMARK_MAIN();
