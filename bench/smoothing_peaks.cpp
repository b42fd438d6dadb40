// The Savitzky-Golay smoothing and the second-derivative peak search on 32,700 points against
// scipy's savgol_filter and find_peaks on the same intensities, timed in the same run by
// bench/scipy_peer.sh. Prints each ratio (ours over scipy's) after the table. The smoothing lets
// events run once per point; it is timed also with a pump that costs nothing, to show what the
// pump's clock reads take.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "RatioReporter.h"
#include "graph/GraphCurves.h"
#include "graph/PeakSearch.h"
#include "graph/Smoothing.h"
#include "graph/Treatment.h"
#include "platform/posix/PosixProcess.h"
#include "support/ScriptedPorts.h"

namespace {

constexpr int kPoints = 32700;
constexpr double kStart = 10.0, kStep = 0.004;

// Letting events run as the program's pump does: the coarse monotonic clock is read on every
// call, and the events would run at most every 25 ms. The smoothing calls it once per point.
class ThrottledPump : public orvel::EventPumpPort {
  public:
    void letRepaint() override {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
        const long long now = static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
        if (now - last_ < 25) return;
        last_ = now;
        ++pumps;
    }
    void letAllEvents() override {}
    bool quitRequested() const override { return false; }
    long pumps = 0;

  private:
    long long last_ = 0;
};

// A measured-looking pattern: 80 pseudo-Voigt lines on a falling background, with counting noise.
orvel::GraphCurves Pattern() {
    std::mt19937_64 rng(20);
    std::uniform_real_distribution<double> where(kStart + 1, kStart + kStep * kPoints - 1);
    std::uniform_real_distribution<double> strength(200, 20000), width(0.06, 0.2);
    struct Line {
        double at, height, fwhm;
    };
    std::vector<Line> lines;
    for (int k = 0; k < 80; ++k)
        lines.push_back({where(rng), strength(rng), width(rng)});
    std::normal_distribution<double> noise(0, 1);
    orvel::GraphCurves c;
    c.reset(kPoints);
    for (int i = 1; i <= kPoints; ++i) {
        const double x = kStart + kStep * (i - 1);
        double y = 300 * std::exp(-x / 60) + 40;
        for (const Line& l : lines) {
            const double d = (x - l.at) / l.fwhm;
            if (std::fabs(d) < 60)
                y += l.height * (0.5 * std::exp(-2.7726 * d * d) + 0.5 / (1 + 4 * d * d));
        }
        c.x(1, i) = static_cast<float>(x);
        c.y(1, i) = static_cast<float>(y + std::sqrt(y) * noise(rng));
    }
    return c;
}

const orvel::GraphCurves& Shared() {
    static const orvel::GraphCurves curves = Pattern();
    return curves;
}

// A workspace whose pump reads the clock like the program's.
struct World {
    orvel::test::ScriptedWorld scripted;
    ThrottledPump pump;
    orvel::Workspace ws{orvel::Ports{scripted.messages, scripted.input, scripted.files,
                                     scripted.busy, pump, scripted.clock, scripted.desktop,
                                     scripted.processes, scripted.windowProbe}};
};

void SavitzkyGolay(benchmark::State& state, orvel::Workspace& ws) {
    orvel::GraphCurves c = Shared();
    for (auto _ : state) {
        if (!orvel::mnuSmoothSavitzkyParabola_Click(ws, c, orvel::kSubsetRaw))
            state.SkipWithError("failed");
        benchmark::DoNotOptimize(c.yColumns[2].data());
    }
}

void BM_SavitzkyGolay(benchmark::State& state) {
    World w;
    SavitzkyGolay(state, w.ws);
}

// The same with a pump that costs nothing (a counter): the smoothing's arithmetic alone.
void BM_SavitzkyGolayArithmetic(benchmark::State& state) {
    orvel::test::ScriptedWorld w;
    SavitzkyGolay(state, w.ws);
}

void BM_PeakSearch(benchmark::State& state) {
    World w;
    orvel::GraphCurves c = Shared();
    for (auto _ : state) {
        orvel::FindPeaksBySecondDerivative(w.ws, c, 1, 2.0f, kStep);
        benchmark::DoNotOptimize(c.peakCount);
    }
    state.counters["peaks"] = c.peakCount;
}

// Runs the scipy peer on the same intensities; its seconds per call by name (empty on failure).
std::map<std::string, double> ScipyTimes() {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path();
    const std::string data = (dir / "orvel_bench_smoothing.txt").string();
    const std::string result = (dir / "orvel_bench_smoothing_scipy.txt").string();
    {
        std::ofstream out(data);
        const orvel::GraphCurves& c = Shared();
        char buf[32];
        for (int i = 1; i <= kPoints; ++i) {
            std::snprintf(buf, sizeof buf, "%.9g\n", c.yColumns[1][static_cast<std::size_t>(i)]);
            out << buf;
        }
    }
    fs::remove(result);
    orvel::ProcessPort& processes = orvel::SystemProcesses();
    const auto started =
        processes.start("/bin/bash", {ORVEL_BENCH_DIR "/scipy_peer.sh", data, result}, "", 0);
    std::map<std::string, double> times;
    if (started.taskId == 0) return times;
    std::optional<std::int32_t> code;
    while (!(code = processes.exitCode(started.taskId)))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(result);
    std::string name;
    double seconds = 0;
    while (*code == 0 && in >> name >> seconds)
        times[name] = seconds;
    return times;
}

void PrintRatio(const orvel::bench::RatioReporter& rep, const char* label, const char* ours,
                const std::map<std::string, double>& scipy, const char* peer) {
    const auto a = rep.times.find(ours);
    const auto b = scipy.find(peer);
    if (a == rep.times.end() || b == scipy.end() || b->second <= 0) return;
    const double oursSeconds = a->second * 1e-6;  // the benchmarks report microseconds
    std::printf("%s: %.1f us, scipy %s %.1f us, ratio: %.2f\n", label, a->second, peer,
                b->second * 1e6, oursSeconds / b->second);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (auto* b :
         {benchmark::RegisterBenchmark("SavitzkyGolay", BM_SavitzkyGolay),
          benchmark::RegisterBenchmark("SavitzkyGolayArithmetic", BM_SavitzkyGolayArithmetic),
          benchmark::RegisterBenchmark("PeakSearch", BM_PeakSearch)})
        b->Unit(benchmark::kMicrosecond)->Repetitions(5);
    orvel::bench::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    const std::map<std::string, double> scipy = ScipyTimes();
    if (scipy.empty()) {
        std::printf("scipy peer not available (bench/scipy_peer.sh failed): no ratios\n");
        return 0;
    }
    PrintRatio(rep, "Savitzky-Golay, 32,700 points", "SavitzkyGolay", scipy, "savgol_filter");
    PrintRatio(rep, "Savitzky-Golay without the pump", "SavitzkyGolayArithmetic", scipy,
               "savgol_filter");
    PrintRatio(rep, "Peak search, 32,700 points", "PeakSearch", scipy, "find_peaks");
    return 0;
}
