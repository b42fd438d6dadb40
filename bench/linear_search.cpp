// The linear search of the grid-search refinement on a cubic and an orthorhombic cell, as
// reflection evaluations per second, against a plain loop in the same run that visits as many
// combinations and evaluates the same sine, 1/d² and squared difference for every reflection.
// Prints the ratio of the rates at the end (goal: at least 0.7).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "RatioReporter.h"
#include "refine/LinearSearch.h"
#include "support/ScriptedPorts.h"

namespace {

using orvel::bench::PrintRatio;
using orvel::bench::RatioReporter;

constexpr double kDegree = 57.29577951307855;
constexpr double kLambda = 1.540593;

struct Setup {
    int system;
    orvel::ParameterVector start;
    std::int16_t m;
    double w;
    orvel::Reflections reflections;
};

// The reflections of a cell with reciprocal axes a*, b*, c* (right angles), typed with the
// Bragg angles of a cell 0.4 % larger, so that the best combination lies inside the grid.
orvel::Reflections Reflections(double a, double b, double c) {
    const int hkl[][3] = {{1, 1, 1}, {2, 0, 0}, {2, 2, 0}, {3, 1, 1}, {2, 2, 2}, {4, 0, 0},
                          {3, 3, 1}, {4, 2, 0}, {4, 2, 2}, {5, 1, 1}, {4, 4, 0}, {5, 3, 1},
                          {1, 2, 3}, {3, 2, 1}, {0, 1, 4}, {2, 4, 1}};
    orvel::Reflections out;
    for (const auto& t : hkl) {
        const double q =
            (t[0] * t[0] * a * a + t[1] * t[1] * b * b + t[2] * t[2] * c * c) / 1.004 / 1.004;
        out.push_back({static_cast<std::int16_t>(t[0]), static_cast<std::int16_t>(t[1]),
                       static_cast<std::int16_t>(t[2]),
                       std::asin(kLambda / 2 * std::sqrt(q)) * kDegree, 1.0});
    }
    return out;
}

Setup Cubic() {
    const double a = 1 / 5.43;
    return {0, orvel::ParameterVector{a, a, a, 90, 90, 90, kLambda, 0}, 10, 0.03,
            Reflections(a, a, a)};
}

Setup Orthorhombic() {
    const double a = 1 / 5.0, b = 1 / 6.0, c = 1 / 7.0;
    return {2, orvel::ParameterVector{a, b, c, 90, 90, 90, kLambda, 0}, 4, 0.03,
            Reflections(a, b, c)};
}

const orvel::SearchFlags kAll{1, 1, 1, 1, 1, 1, 1, 1};

// The values of the searched elements, outermost first: the system's cell, λ, the zero.
std::vector<std::vector<double>> Ranges(const Setup& s) {
    std::vector<int> elements = s.system == 0 ? std::vector<int>{1} : std::vector<int>{1, 2, 3};
    elements.push_back(7);
    elements.push_back(8);
    std::vector<std::vector<double>> ranges;
    for (int e : elements)
        ranges.push_back(orvel::SearchValues(s.start(e), 1, s.w, s.m, e == 8));
    return ranges;
}

double Evaluations(const Setup& s) {
    double combinations = 1;
    for (const auto& r : Ranges(s))
        combinations *= static_cast<double>(r.size());
    return combinations * static_cast<double>(s.reflections.size());
}

void Search(benchmark::State& state, const Setup& s) {
    orvel::test::ScriptedWorld w;
    for (auto _ : state) {
        orvel::ParameterVector p = s.start;
        const orvel::LinearSearchResult r =
            orvel::LinearSearchCell(w.ws, s.system, p, kAll, s.m, s.w, s.reflections);
        benchmark::DoNotOptimize(r.best);
        benchmark::DoNotOptimize(p(1));
    }
    state.counters["evaluations/s"] =
        benchmark::Counter(Evaluations(s), benchmark::Counter::kIsIterationInvariantRate);
}

// The same combinations and sums in nested loops written out for the system.
void PlainLoop(benchmark::State& state, const Setup& s) {
    const auto ranges = Ranges(s);
    struct Row {
        double theta, weight, hh, kk, ll;
    };
    std::vector<Row> rows;
    for (const orvel::Reflection& r : s.reflections)
        rows.push_back(
            {r.position, r.weight, double(r.h * r.h), double(r.k * r.k), double(r.l * r.l)});
    const bool cubic = s.system == 0;
    const auto& as = ranges[0];
    const auto& bs = cubic ? ranges[0] : ranges[1];
    const auto& cs = cubic ? ranges[0] : ranges[2];
    const auto& lambdas = ranges[ranges.size() - 2];
    const auto& zeros = ranges.back();
    for (auto _ : state) {
        double best = 1.4E+34;
        for (std::size_t ia = 0; ia < as.size(); ++ia)
            for (std::size_t ib = 0; ib < (cubic ? 1 : bs.size()); ++ib)
                for (std::size_t ic = 0; ic < (cubic ? 1 : cs.size()); ++ic) {
                    const double a = as[ia], b = cubic ? a : bs[ib], c = cubic ? a : cs[ic];
                    for (double lambda : lambdas)
                        for (double z : zeros) {
                            double S = 0;
                            for (const Row& r : rows) {
                                const double sn = std::sin((z / 2 + r.theta) / kDegree);
                                const double qObs = 4 * sn * sn / lambda / lambda;
                                const double qCalc =
                                    cubic ? (r.hh + r.kk + r.ll) * a * a
                                          : r.hh * a * a + r.kk * b * b + r.ll * c * c;
                                const double d = r.weight * (qCalc - qObs);
                                S += d * d;
                            }
                            if (S < best) best = S;
                        }
                }
        benchmark::DoNotOptimize(best);
    }
    state.counters["evaluations/s"] =
        benchmark::Counter(Evaluations(s), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LinearSearchCubic(benchmark::State& state) {
    Search(state, Cubic());
}
void BM_PlainLoopCubic(benchmark::State& state) {
    PlainLoop(state, Cubic());
}
void BM_LinearSearchOrthorhombic(benchmark::State& state) {
    Search(state, Orthorhombic());
}
void BM_PlainLoopOrthorhombic(benchmark::State& state) {
    PlainLoop(state, Orthorhombic());
}

BENCHMARK(BM_LinearSearchCubic)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PlainLoopCubic)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LinearSearchOrthorhombic)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PlainLoopOrthorhombic)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Evaluations per second of the search over those of the plain loop: the loop's time over
    // the search's.
    PrintRatio(reporter, "cubic linear search/plain loop, evaluations per second",
               "BM_PlainLoopCubic", "BM_LinearSearchCubic");
    PrintRatio(reporter, "orthorhombic linear search/plain loop, evaluations per second",
               "BM_PlainLoopOrthorhombic", "BM_LinearSearchOrthorhombic");
    benchmark::Shutdown();
    return 0;
}
