// The reflection generation of a triclinic cell near the 32,767-record limit (31 · 31 · 33 =
// 31,713 triples) against a plain loop in the same run that computes the same d values and
// orders them with std::stable_sort. The generation also drops the repeats and builds and
// orders its final list a second time. Prints the ratio at the end (goal: at most 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "RatioReporter.h"
#include "cell/ReflectionGeneration.h"
#include "support/ScriptedPorts.h"

namespace {

using orvel::bench::PrintRatio;
using orvel::bench::RatioReporter;

constexpr double kDegree = 57.29577951307855;
constexpr double kLambda = 0.5594;  // Ag K alpha 1: most triples lie below the limit
constexpr float kLimit = 160.0f;
constexpr std::int16_t kH = 15, kK = 15, kL = 16;

// The reciprocal cell of a = 5, b = 6, c = 7 Å, α = 80°, β = 85°, γ = 95°.
const orvel::ReciprocalAxes kRecip{0.201864216586, 0.170165244335, 0.145855923716,
                                   100.523080344,  95.9848176422,  84.0151823578};

void BM_ReflectionGeneration(benchmark::State& state) {
    orvel::test::ScriptedWorld w;
    for (auto _ : state) {
        orvel::ReflectionTable table(w.ws, 6, kRecip, kLambda, kH, kK, kL);
        table.selectCandidates(kLimit);
        table.dropRepeats();
        table.dropForbidden('P');
        auto planes = table.planes();
        benchmark::DoNotOptimize(planes.data());
        state.counters["planes"] = static_cast<double>(planes.size());
    }
}

// The same d values in a plain loop, kept by the same limits and ordered by a stable sort.
void BM_PlainLoopAndStableSort(benchmark::State& state) {
    const double ca = std::cos(kRecip.alpha / kDegree), cb = std::cos(kRecip.beta / kDegree),
                 cg = std::cos(kRecip.gamma / kDegree);
    const double aa = kRecip.a * kRecip.a, bb = kRecip.b * kRecip.b, cc = kRecip.c * kRecip.c;
    const double ac = kRecip.c * kRecip.a * cb, bc = kRecip.c * kRecip.b * ca,
                 ab = kRecip.b * kRecip.a * cg;
    for (auto _ : state) {
        std::vector<float> d;
        d.reserve(31713);
        for (int l = kL; l >= -kL; --l)
            for (int k = kK; k >= -kK; --k)
                for (int h = kH; h >= -kH; --h) {
                    const double q = h * h * aa + k * k * bb + l * l * cc + 2 * h * l * ac +
                                     2 * k * l * bc + 2 * h * k * ab;
                    const double s = std::sqrt(kLambda * kLambda / 4 * q);
                    if (!(s < 1)) continue;
                    const float twoTheta = static_cast<float>(2 * std::asin(s) * kDegree);
                    if (!(twoTheta > 0) || !(twoTheta < kLimit)) continue;
                    d.push_back(static_cast<float>(kLambda / 2 / std::sin(twoTheta / 2 / kDegree)));
                }
        std::stable_sort(d.begin(), d.end(), [](float a, float b) { return a > b; });
        benchmark::DoNotOptimize(d.data());
        state.counters["planes"] = static_cast<double>(d.size());
    }
}

BENCHMARK(BM_ReflectionGeneration)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PlainLoopAndStableSort)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio(reporter, "reflection generation/plain loop and stable sort",
               "BM_ReflectionGeneration", "BM_PlainLoopAndStableSort");
    benchmark::Shutdown();
    return 0;
}
