// Appending to the report pad against appending to a plain string, in the same run. The ratio
// must stay flat as the pad grows: it is printed for the first and the last 2,000 of 20,000
// appends of 60-character lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "base/ReportPad.h"
#include "support/ScriptedPorts.h"

namespace {

constexpr int kAppends = 20000;
constexpr int kWindow = 2000;
const std::string kLine(60, 'x');

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Times the first and the last kWindow of kAppends calls of append(i).
template <class Append>
std::pair<double, double> TimeWindows(Append append) {
    Clock::time_point marks[4];
    for (int i = 0; i < kAppends; ++i) {
        if (i == 0) marks[0] = Clock::now();
        if (i == kWindow) marks[1] = Clock::now();
        if (i == kAppends - kWindow) marks[2] = Clock::now();
        append();
    }
    marks[3] = Clock::now();
    return {Seconds(marks[0], marks[1]), Seconds(marks[2], marks[3])};
}

void BM_ReportPadAppends(benchmark::State& state) {
    double padFirst = 0, padLast = 0, plainFirst = 0, plainLast = 0;
    for (auto _ : state) {
        orvel::test::ScriptedWorld w;
        std::size_t viewBytes = 0;
        w.ws.pad.setListener([&](std::string_view s, bool) { viewBytes += s.size(); });
        auto [pf, pl] = TimeWindows([&] { orvel::AppendToReportPad(w.ws, kLine); });
        std::string plain;
        auto [sf, sl] = TimeWindows([&] {
            plain.append(kLine);
            plain.append("\r\n");
            benchmark::ClobberMemory();
        });
        padFirst += pf, padLast += pl, plainFirst += sf, plainLast += sl;
        benchmark::DoNotOptimize(viewBytes);
        if (plain != w.pad()) state.SkipWithError("pad and plain string differ");
    }
    const double firstRatio = padFirst / plainFirst, lastRatio = padLast / plainLast;
    state.counters["ratio_first_2000"] = firstRatio;
    state.counters["ratio_last_2000"] = lastRatio;
    std::printf("report pad / plain string, first 2000 appends ratio: %.2f\n", firstRatio);
    std::printf("report pad / plain string, last 2000 appends ratio: %.2f\n", lastRatio);
}
BENCHMARK(BM_ReportPadAppends)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
