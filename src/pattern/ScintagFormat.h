// Scintag text files: a seven-line header, then one line per point with 2θ, the count and its
// standard deviation. Also the maximum-and-mean helper that the Scintag and Siemens writers share.
#pragma once

#include <cstdint>
#include <vector>

namespace orvel {

struct Context;
struct PatternReader;
struct PatternSession;
class WriterRun;

// Mean of elements 1..n of y and their maximum, never below 0. failed is true when the
// computation failed (n = 0, an array shorter than n + 1); the maximum then keeps the value
// reached and mean is not assigned. Never raises.
void MaxAndMean(std::int32_t n, const std::vector<double>& y, double& mean, double& maximum,
                bool& failed);

// MaxAndMean of the store's intensities for a writer, reported as the Scintag and Siemens
// writers report them ("still trying" on failure, then the mean, 0 after a failure, and the
// maximum).
struct MeanAndMaximum {
    double mean = 0.0;
    double maximum = 0.0;
};
MeanAndMaximum ReportMaxAndMean(WriterRun& w);

extern const PatternReader kScintagReader;

void mnuScintag_Click(Context& ctx, PatternSession& pattern);      // Open > "Scintag data"
void mnuSaveScintag_Click(Context& ctx, PatternSession& pattern);  // Save as > "Scintag"

}  // namespace orvel
