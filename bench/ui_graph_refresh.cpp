// The graph window's refresh of seven curves of 32,700 points through the chart port, against
// a bare QCustomPlot given the same data and replotted, in the same run; the ratio is printed.
#include <benchmark/benchmark.h>

#include <qcustomplot.h>
#include <QApplication>
#include <cmath>

#include "RatioReporter.h"
#include "graph/GraphCurves.h"
#include "graph/GraphForm.h"
#include "platform/qt/QtChart.h"
#include "support/ScriptedPorts.h"
#include "support/StepPattern.h"

namespace {

constexpr int kPoints = 32700;
constexpr int kCurves = 7;
constexpr int kWidth = 1000, kHeight = 700;

// Intensity of curve c at point i: a few peaks over a sloping background.
double Value(int c, int i) {
    // x runs from 0.01 to 327, and fmod repeats the peak every 3,700 points, first at i = 1800.
    // There curve 1 gives 100 + 50 + 36 + 800 = 986.
    const double x = i / 100.0;
    return 100 + 50 * c + 2 * x + 800 * std::exp(-std::pow(std::fmod(x, 37.0) - 18, 2));
}

void BM_PortRefresh(benchmark::State& state) {
    orvel::test::ScriptedWorld w;
    orvel::QtChart chart;
    chart.resize(kWidth, kHeight);
    chart.show();
    orvel::GraphForm form(w.ws, w.ws.pattern, w.ws.graph, chart);
    orvel::test::FillStepPattern(w.ws.pattern.store, kPoints);
    form.Form_Load();
    orvel::GraphCurves& curves = w.ws.graph.curves;
    for (int c = 1; c <= kCurves; ++c)
        for (int i = 1; i <= kPoints; ++i)
            curves.y(c, i) = static_cast<float>(Value(c, i));
    curves.smoothedReady = curves.backgroundReady = curves.ka2Ready = true;
    // Delivers the pending show and resize events now, so that their cost stays out of the first
    // timed iteration.
    QApplication::processEvents();
    for (auto _ : state) {
        form.mnuGraphRefresh_Click();
        benchmark::DoNotOptimize(chart.graphCount());
    }
    // Checked once, outside the timing. The count comes first, so graph(6) is asked for only when
    // seven graphs exist.
    if (chart.graphCount() != kCurves || chart.graph(6)->dataCount() != kPoints)
        state.SkipWithError("the port did not show seven curves");
}

void BM_BareReplot(benchmark::State& state) {
    QCustomPlot plot;
    plot.resize(kWidth, kHeight);
    plot.show();
    plot.legend->setVisible(true);
    QVector<double> keys(kPoints);
    std::vector<QVector<double>> values(kCurves, QVector<double>(kPoints));
    for (int i = 0; i < kPoints; ++i) {
        // Keys run from 10.00 to 663.98, rounded through float as the values are.
        keys[i] = static_cast<float>(10.0 + i * 0.02);
        // The + 1 turns indices from 0 into Value's counting from 1, so both benchmarks plot the
        // same intensities.
        for (int c = 0; c < kCurves; ++c)
            values[static_cast<std::size_t>(c)][i] = static_cast<float>(Value(c + 1, i + 1));
    }
    for (int c = 0; c < kCurves; ++c)
        plot.addGraph()->setPen(QPen(QColor(40 * c, 128, 0)));
    QApplication::processEvents();
    for (auto _ : state) {
        // true tells QCustomPlot that the keys are already sorted, so it skips sorting; the keys
        // must therefore stay ascending.
        for (int c = 0; c < kCurves; ++c)
            plot.graph(c)->setData(keys, values[static_cast<std::size_t>(c)], true);
        plot.rescaleAxes();
        plot.replot();
    }
}

}  // namespace

// main passes these two function names as strings to PrintRatio, so a renaming must change both
// places.
BENCHMARK(BM_PortRefresh)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_BareReplot)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin on construction. A value
    // already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    orvel::bench::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    orvel::bench::PrintRatio(rep, "refresh of 7 x 32700 points, port / bare QCustomPlot",
                             "BM_PortRefresh", "BM_BareReplot");
    return 0;
}
