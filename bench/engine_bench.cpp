// CalculateDesign for each enclosure type, beside a floor: only the power, square-root and
// logarithm calls that the same calculation has to make. The engine's own work (reading
// the texts, narrowing, formatting the results) is the difference between the two.
#include <cmath>
#include <string>
#include <utility>

#include <benchmark/benchmark.h>

#include "engine/design.h"

namespace {

using dovrek::DesignForm;
using dovrek::EnclosureType;

DesignForm Driver(EnclosureType type) {
    DesignForm f;
    f.m_nEnclosureType = type;
    const std::pair<std::string DesignForm::*, const char*> texts[] = {
        {&DesignForm::m_strVas, "2.0"},        {&DesignForm::m_strFs, "30"},
        {&DesignForm::m_strQes, "0.40"},       {&DesignForm::m_strQts, "0.35"},
        {&DesignForm::m_strSpeakerCount, "1"}, {&DesignForm::m_strQtc, "0.707"},
        {&DesignForm::m_strVentDiameter, "3"}, {&DesignForm::m_strVentCount, "1"},
        {&DesignForm::m_strSValue, "0.7"},     {&DesignForm::m_strF3L, "40"},
    };
    for (const auto& [field, text] : texts) {
        f.*field = std::string(text);
    }
    return f;
}

void Calculate(benchmark::State& state, EnclosureType type) {
    DesignForm form = Driver(type);
    dovrek::SuitabilityData suitability;
    for (auto _ : state) {
        auto outcome = dovrek::CalculateDesign(form, suitability);
        benchmark::DoNotOptimize(outcome);
        benchmark::ClobberMemory();
    }
}

// The arguments are read from volatile storage on every iteration, so no call is folded
// or hoisted out of the loop; a power with exponent 2.0 becomes a multiplication here
// just as it does in the engine. The values are those of the calculation above.
volatile double vRatio = 2.02, vQtc = 0.707, vB = 0.0006, vSum = 4.0000004, vC = 1.0003;
volatile double vQts = 0.35, vVolumeRatio = 1.2346, vFb = 32.02, vRadius = 1.5, vArg = 0.934;
volatile double vProduct = 0.5449, vGainRatio = 1.0424;

void FloorSealed(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::pow(vRatio, 2.0));
        benchmark::DoNotOptimize(std::pow(vQtc, 2.0));
        benchmark::DoNotOptimize(std::pow(vB, 2.0));
        benchmark::DoNotOptimize(std::pow(vSum, 0.5));
        benchmark::DoNotOptimize(std::pow(vC, 0.5));
    }
}

void FloorVented(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::pow(vQts, 2.78));
        benchmark::DoNotOptimize(std::pow(vQts, -1.4));
        benchmark::DoNotOptimize(std::pow(vVolumeRatio, 0.31));
        benchmark::DoNotOptimize(std::pow(vFb, 2.0));
        benchmark::DoNotOptimize(std::pow(vRadius, 2.0));
        benchmark::DoNotOptimize(std::log(vArg) / std::log(10.0));
    }
}

void FloorBandPass(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::sqrt(vProduct));
        benchmark::DoNotOptimize(std::log10(vGainRatio));
    }
}

BENCHMARK_CAPTURE(Calculate, Sealed, EnclosureType::Sealed);
BENCHMARK(FloorSealed);
BENCHMARK_CAPTURE(Calculate, Vented, EnclosureType::Vented);
BENCHMARK(FloorVented);
BENCHMARK_CAPTURE(Calculate, BandPass, EnclosureType::BandPass);
BENCHMARK(FloorBandPass);

}  // namespace

BENCHMARK_MAIN();
