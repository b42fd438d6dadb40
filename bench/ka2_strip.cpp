// The two K-alpha-2 strippings on a pattern of 32,700 points, against one Kalpha2Angle per point
// in the same run: the Rachinger walk makes one such call per point, Ladell/Dong one arcsine per
// slice. Prints each as nanoseconds per point and as a ratio to the Kalpha2Angle loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "RatioReporter.h"
#include "graph/GraphCurves.h"
#include "graph/LadellDong.h"
#include "graph/Polynomial.h"
#include "graph/Rachinger.h"
#include "support/ScriptedPorts.h"

namespace {

using orvel::bench::PrintRatio;
using orvel::bench::RatioReporter;

// Measures how long two stripping methods take on a synthetic pattern, with a plain loop of angle
// calls as the yardstick. All benchmarks share one set of curves, built on first use and held in a
// static; the strippings are given curve 1, and their result is looked at in curve 6. Times are
// registered in microseconds, which the conversion to nanoseconds per point relies on. After the
// run main looks up each time by its registered name and prints it alone and over the yardstick.
constexpr std::int32_t kPoints = 32700;
constexpr double kStart = 10, kStep = 0.0035;

// Copper doublets every 4° on a flat background.
orvel::GraphCurves& Pattern() {
    static orvel::GraphCurves curves = [] {
        orvel::GraphCurves c;
        c.reset(kPoints);
        for (std::int32_t i = 1; i <= kPoints; ++i) {
            const double x = kStart + (i - 1) * kStep;
            // The distance from the nearest peak centre, from -2 up to 2. The centres lie at 12,
            // 16, 20 and so on: x = 13 gives 3 - 2 = 1.
            const double offset = std::fmod(x - kStart, 4.0) - 2.0;
            // 114.59 is 360 / pi, so the tangent is taken of half of x in radians. The shift grows
            // with the angle, from about 0.0003 at x = 12 to about 0.003 at x = 100.
            const double ka2 = offset - 0.0025 * std::tan(x / 114.59);  // near enough for timing
            c.x(1, i) = static_cast<float>(x);
            // The second peak is half as high as the first. At x = 12 they nearly coincide, and
            // the sum is about 100 + 1000 + 500 = 1600.
            c.y(1, i) = static_cast<float>(100 + 1000 * std::exp(-offset * offset / 0.0018) +
                                           500 * std::exp(-ka2 * ka2 / 0.0018));
        }
        return c;
    }();
    return curves;
}

void BM_Kalpha2Angle(benchmark::State& state) {
    orvel::test::ScriptedWorld world;
    orvel::GraphCurves& c = Pattern();
    for (auto _ : state) {
        // Summing the angles and handing the sum to DoNotOptimize keeps the compiler from dropping
        // calls whose results would otherwise go unused.
        double sum = 0;
        for (std::int32_t i = 1; i <= kPoints; ++i) {
            double angle = 0;
            std::int16_t err = 0;
            orvel::Kalpha2Angle(world.ws, 1.54056, 1.54439, c.x(1, i), angle, err);
            sum += angle;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_Rachinger(benchmark::State& state) {
    orvel::test::ScriptedWorld world;
    orvel::GraphCurves& c = Pattern();
    for (auto _ : state) {
        orvel::RachingerStrip(world.ws, c, 1, orvel::kKalphaPairTable[0], 0.5, 0);
        benchmark::DoNotOptimize(c.y(6, kPoints / 2));
    }
}

void BM_LadellDong(benchmark::State& state, int n) {
    orvel::test::ScriptedWorld world;
    orvel::GraphCurves& c = Pattern();
    // The slice table is fetched before the loop, so only the stripping itself is timed.
    const auto slices = orvel::Ka2HistogramTable(n);
    for (auto _ : state) {
        orvel::LadellDongStrip(world.ws, c, 1, slices, 0.5, kStep);
        benchmark::DoNotOptimize(c.y(6, kPoints / 2));
    }
}

BENCHMARK(BM_Kalpha2Angle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rachinger)->Unit(benchmark::kMicrosecond);
// The capture's name becomes part of the benchmark's name, "BM_LadellDong/slices7", which is the
// key main has to use.
BENCHMARK_CAPTURE(BM_LadellDong, slices7, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LadellDong, slices25, 25)->Unit(benchmark::kMicrosecond);

void PrintPerPoint(const RatioReporter& rep, const char* label, const std::string& name) {
    const auto it = rep.times.find(name);
    if (it == rep.times.end()) return;
    // The stored time is in microseconds for the whole pattern: 327 would print as 327 * 1000 /
    // 32700 = 10.0 ns.
    std::printf("%s: %.1f ns per point\n", label, it->second * 1000 / kPoints);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // An argument that the library does not know ends the program before anything is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Builds the shared curves now, so that the first benchmark does not do it.
    Pattern();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintPerPoint(reporter, "Kalpha2Angle", "BM_Kalpha2Angle");
    PrintPerPoint(reporter, "Rachinger", "BM_Rachinger");
    PrintPerPoint(reporter, "Ladell/Dong, 7 slices", "BM_LadellDong/slices7");
    PrintPerPoint(reporter, "Ladell/Dong, 25 slices", "BM_LadellDong/slices25");
    PrintRatio(reporter, "Rachinger/Kalpha2Angle", "BM_Rachinger", "BM_Kalpha2Angle");
    PrintRatio(reporter, "Ladell/Dong 7 slices/Kalpha2Angle", "BM_LadellDong/slices7",
               "BM_Kalpha2Angle");
    PrintRatio(reporter, "Ladell/Dong 25 slices/Kalpha2Angle", "BM_LadellDong/slices25",
               "BM_Kalpha2Angle");
    benchmark::Shutdown();
    return 0;
}
