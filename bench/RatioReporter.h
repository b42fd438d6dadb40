// The console reporter of the benchmarks that keeps each run's time, so that the ratio of ours
// to the peer's can be printed after the table.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace orvel::bench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    bool ReportContext(const Context& context) override {
        return quiet || ConsoleReporter::ReportContext(context);
    }
    // Of a benchmark run several times (repetitions), the fastest run is kept: on a shared
    // machine the other runs only add what other work took from it.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration) continue;
            const std::string name = r.run_name.function_name;
            const double t = r.GetAdjustedRealTime();
            const auto it = times.find(name);
            if (it == times.end() || t < it->second) times[name] = t;
        }
        if (!quiet) ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // by benchmark name, in each benchmark's time unit
    bool quiet = false;                   // keep the times, print nothing
};

inline void PrintRatio(const RatioReporter& rep, const char* label, const std::string& ours,
                       const std::string& peer) {
    const auto a = rep.times.find(ours), b = rep.times.find(peer);
    if (a == rep.times.end() || b == rep.times.end() || b->second <= 0) return;
    std::printf("%s ratio: %.2f\n", label, a->second / b->second);
}

}  // namespace orvel::bench
