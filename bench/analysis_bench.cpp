// After a Calculate the analysis window analyses each compared design, lays the charts out
// and paints them: four designs in every panel their settings fill, painted into a picture
// of the window's chart at its usual size: seven panels. The goal is one frame, 16 ms.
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
            d.form.m_strVentDiameter.assign(1, '4');  // a second vented box, wider vent
        }
        d.outcome = dovrek::CalculateDesign(d.form);
        out.push_back(std::move(d));
    }
    return out;
}

// range(0): 0 analyses and lays out only, 1 paints the whole chart too (an exported picture),
// 2 paints what the window shows of it at once (its chart area on a 1366 x 768 screen), 3
// paints the whole chart with every label laid out anew, as the first chart after start-up.
// The painter keeps only the labels' layouts (by text and face) from paint to paint; each
// iteration lays out and paints the rest afresh, as after a Calculate.
void BM_AnalyseLayOutAndPaintFourDesigns(benchmark::State& state) {
    const bool paint = state.range(0) != 0;
    const QRectF exposed = state.range(0) == 2 ? QRectF(0, 0, 800, 600) : QRectF();
    const bool freshLabels = state.range(0) == 3;
    const std::vector<Completed> designs = FourDesigns();
    dovrek::AnalysisSettings settings;
    settings.power = 500;
    settings.sd = 500;
    settings.xmax = 14;
    // The amplifier's side fills the impedance, group-delay and maximum-SPL panels.
    settings.highpass = 25;
    settings.re = 4;
    settings.le = 2;
    settings.ventLimit = 20;
    const auto layOut = [&] {
        std::vector<dovrek::cli::PlottedDesign> plotted;
        for (const Completed& d : designs) {
            auto analysis = dovrek::Analyse(d.form, d.outcome.values, settings);
            plotted.push_back(
                {"design", std::move(std::get<dovrek::Analysis>(analysis)), settings});
        }
        return dovrek::chart::LayoutChart(dovrek::cli::PlotContent(plotted));
    };
    // The whole chart, so that no panel falls outside the picture.
    QImage image(800, int(layOut().height) + 1, QImage::Format_ARGB32_Premultiplied);
    std::size_t panels = 0;
    for (auto _ : state) {
        const dovrek::chart::ChartLayout layout = layOut();
        panels = layout.panels.size();
        if (!paint) {
            benchmark::DoNotOptimize(layout.panels.data());
            continue;
        }
        if (freshLabels) {
            dovrek::analysis::ForgetLaidOutLabels();
        }
        QPainter painter(&image);
        dovrek::analysis::PaintChart(painter, layout, QRectF(0, 0, 800, layout.height), exposed);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["panels"] = double(panels);
}
BENCHMARK(BM_AnalyseLayOutAndPaintFourDesigns)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);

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
