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
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        if (!quiet) ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // in each benchmark's time unit
    bool quiet = false;                   // keep the times, print nothing
};

inline void PrintRatio(const RatioReporter& rep, const char* label, const std::string& ours,
                       const std::string& peer) {
    const auto a = rep.times.find(ours), b = rep.times.find(peer);
    if (a == rep.times.end() || b == rep.times.end() || b->second <= 0) return;
    std::printf("%s ratio: %.2f\n", label, a->second / b->second);
}

}  // namespace orvel::bench
