// After a Calculate the analysis window analyses each compared design, lays the charts out
// and paints them: four designs in every panel their settings fill, painted into a picture
// of the window's chart at its usual size. The goal is one frame, 16 ms.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <variant>
#include <vector>

#include <benchmark/benchmark.h>

#include "analysis/chart_painter.h"
#include "bench/worked_example.h"
#include "cli/plot.h"
#include "engine/design.h"

namespace {

using dovrek::EnclosureType;

struct Completed {
    dovrek::DesignForm form;
    dovrek::CalcOutcome outcome;
};

std::vector<Completed> FourDesigns() {
    std::vector<Completed> out;
    for (const EnclosureType type : {EnclosureType::Sealed, EnclosureType::Vented,
                                     EnclosureType::BandPass, EnclosureType::Vented}) {
        Completed d{bench::WorkedExample(type), {}};
        if (out.size() == 3) {
            d.form.m_strVentDiameter = "4";  // a second vented box with a wider vent
        }
        dovrek::SuitabilityData suitability;
        d.outcome = dovrek::CalculateDesign(d.form, suitability);
        out.push_back(std::move(d));
    }
    return out;
}

// range(0): 0 analyses and lays out only, 1 paints too.
void BM_AnalyseLayOutAndPaintFourDesigns(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    const std::vector<Completed> designs = FourDesigns();
    dovrek::AnalysisSettings settings;
    settings.power = 500;
    settings.sd = 500;
    settings.xmax = 14;
    QImage image(800, 1400, QImage::Format_ARGB32_Premultiplied);
    std::size_t panels = 0;
    for (auto _ : state) {
        std::vector<dovrek::cli::PlottedDesign> plotted;
        for (const Completed& d : designs) {
            auto analysis = dovrek::Analyse(d.form, d.outcome.values, settings);
            plotted.push_back(
                {"design", std::move(std::get<dovrek::Analysis>(analysis)), settings});
        }
        const dovrek::chart::ChartLayout layout =
            dovrek::chart::LayoutChart(dovrek::cli::PlotContent(plotted));
        panels = layout.panels.size();
        if (!paint) {
            benchmark::DoNotOptimize(layout.panels.data());
            continue;
        }
        QPainter painter(&image);
        dovrek::analysis::PaintChart(painter, layout, QRectF(0, 0, 800, layout.height));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["panels"] = double(panels);
}
BENCHMARK(BM_AnalyseLayOutAndPaintFourDesigns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Text needs fonts, and fonts need a platform; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
