// CalculateDesign for each enclosure type, beside the same design in numbers and a floor:
// only the power, square-root and logarithm calls that the calculation has to make. Reading
// the texts and formatting the results is the difference between the first two; narrowing
// and the checks between the numbers and the floor.
#include <cmath>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/worked_example.h"
#include "engine/design.h"
#include "engine/enclosure.h"

namespace {

using dovrek::DesignForm;
using dovrek::EnclosureType;

void Calculate(benchmark::State& state, EnclosureType type) {
    DesignForm form = bench::WorkedExample(type);
    for (auto _ : state) {
        auto outcome = dovrek::CalculateDesign(form);
        benchmark::DoNotOptimize(outcome);
        benchmark::ClobberMemory();
    }
}

// The worked example in numbers, read from volatile storage like the floor's arguments.
volatile float vVas = 2.0f, vFs = 30.0f, vQes = 0.40f, vQtsSingle = 0.35f;

dovrek::Driver WorkedDriver() {
    return {vVas, vFs, vQes, vQtsSingle, 1, dovrek::DriverCoupling::None};
}

void DesignSealed(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(dovrek::DesignSealed(WorkedDriver(), {0.707f}));
    }
}

void DesignVented(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(dovrek::DesignVented(WorkedDriver(), {3.0f, 1, std::nullopt}));
    }
}

void DesignBandPass(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(dovrek::DesignBandPass(WorkedDriver(), {3.0f, 0.7f, 40.0f}));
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

// What the engine does beside the floor, per text: read one field, format one result.
void ReadText(benchmark::State& state) {
    const std::string text = "0.707";
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        const bool valid = dovrek::IsValidNumber(text, dovrek::NumberKind::Decimal);
        benchmark::DoNotOptimize(valid);
        benchmark::DoNotOptimize(static_cast<float>(dovrek::ConvertDecimal(text)));
    }
}

void FormatText(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(dovrek::FormatResult(vSum * 15.15));
    }
}

BENCHMARK_CAPTURE(Calculate, Sealed, EnclosureType::Sealed);
BENCHMARK(DesignSealed);
BENCHMARK(FloorSealed);
BENCHMARK_CAPTURE(Calculate, Vented, EnclosureType::Vented);
BENCHMARK(DesignVented);
BENCHMARK(FloorVented);
BENCHMARK_CAPTURE(Calculate, BandPass, EnclosureType::BandPass);
BENCHMARK(DesignBandPass);
BENCHMARK(FloorBandPass);
BENCHMARK(ReadText);
BENCHMARK(FormatText);

}  // namespace

BENCHMARK_MAIN();
