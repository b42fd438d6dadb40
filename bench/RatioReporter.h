// A console reporter that keeps each benchmark's time, so that a benchmark program can print the
// ratio of ours to a peer measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace orvel::bench {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints "ours / peer: ratio" when both ran.
    void printRatio(const std::string& ours, const std::string& peer) {
        if (times.count(ours) && times.count(peer) && times[peer] > 0)
            std::printf("%s / %s: %.2f\n", ours.c_str(), peer.c_str(), times[ours] / times[peer]);
    }
    std::map<std::string, double> times;
};

}  // namespace orvel::bench
