#include "graph/PeakSearch.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Matrix.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "graph/GraphCurves.h"
#include "graph/Polynomial.h"
#include "graph/Treatment.h"
#include "pattern/Frames.h"

namespace orvel {

namespace {

constexpr std::size_t kMaxCandidates = 1998;

struct Candidate {
    float position;
    float height;
    float lobeArea;
};

// The 2θ of the derivative's minimum near point m: the lowest of sixteen samples of the
// parabola through points m − 1, m, m + 1, from halfway to x(m − 1) to a quarter step beyond
// x(m). Where the parabola is undetermined (equal abscissae) the point's own 2θ stands.
double MinimumPosition(std::span<const float> x, const std::vector<double>& d, int m) {
    const Vector px{x[m - 1], x[m], x[m + 1]};
    const Vector pd{d[m - 1], d[m], d[m + 1]};
    Vector c(3);
    std::int16_t failed = 0;
    ParabolaThrough3Points(px, pd, c, failed);
    double best = x[m];
    if (failed != 0) return best;
    double lowest = 0;
    for (int k = 10; k <= 25; ++k) {
        const double u = x[m - 1] + k * (double(x[m]) - x[m - 1]) / 20;
        double v = 0;
        EvalPolynomial(2, c, u, v, failed);
        if (failed == 0 && v < lowest) {
            lowest = v;
            best = u;
        }
    }
    return best;
}

}  // namespace

std::vector<double> SecondDerivative(std::span<const float> y) {
    const long long n = static_cast<long long>(y.size()) - 1;
    std::vector<double> d(y.size(), 0.0);
    for (long long i = 4; i <= n - 4; ++i)
        d[i] = (5.0 * y[i - 3] + 0.0 * y[i - 2] - 3.0 * y[i - 1] - 4.0 * y[i] - 3.0 * y[i + 1] +
                0.0 * y[i + 2] + 5.0 * y[i + 3]) /
               42;
    return d;
}

void SmoothDerivativeInPlace(std::vector<double>& d) {
    const long long n = static_cast<long long>(d.size()) - 1;
    for (long long i = 4; i <= n - 4; ++i) {
        float s = toSingle(7 * d[i]);
        s = toSingle(6 * (d[i - 1] + d[i + 1]) + s + 3 * (d[i - 2] + d[i + 2]) -
                     2 * (d[i - 3] + d[i + 3]));
        d[i] = s / 21.0;
    }
}

void MergeClosePeaks(std::vector<Peak>& peaks, float mergeDistance) {
    // One forward pass finds the same pairs as a scan restarted from the start after every
    // merge: a merge changes only the pairs at and after the one merged.
    std::vector<char> dropped(peaks.size(), 0);
    for (std::size_t k = 0; k + 1 < peaks.size(); ++k) {
        if (dropped[k] || dropped[k + 1]) continue;
        if (std::fabs(double(peaks[k + 1].position) - peaks[k].position) < mergeDistance)
            dropped[peaks[k].intensity > peaks[k + 1].intensity ? k + 1 : k] = 1;
    }
    std::size_t kept = 0;
    for (std::size_t k = 0; k < peaks.size(); ++k)
        if (!dropped[k] && peaks[k].intensity > 0) peaks[kept++] = peaks[k];
    peaks.resize(kept);
}

void FindPeaksBySecondDerivative(Context& ctx, GraphCurves& curves, int column, float p,
                                 double stepX) {
    float t = toSingle(p * 1.41);
    const float mergeDistance = toSingle(3 * stepX);
    SetBusyCursor(ctx, true);
    t = toSingle(t / 100.0);

    const int n = curves.n;
    const std::span<const float> x = curves.xPoints(1);
    const std::span<const float> y = curves.yPoints(column);
    ctx.ports.events.letRepaint();

    std::vector<double> d = SecondDerivative(y);
    SmoothDerivativeInPlace(d);

    double maxIntensity = 0;
    double lowest = 0;
    for (int i = 1; i <= n; ++i) {
        if (y[i] > maxIntensity) maxIntensity = y[i];
        if (d[i] < lowest) lowest = d[i];
    }
    const float minDerivative = toSingle(lowest);
    const float level = toSingle(double(t) * minDerivative);

    // Each candidate is a run of the derivative below the level: its minimum m, and its own lobe
    // area, summed from the point after its start to the point after m.
    std::vector<Candidate> table;
    float maxLobeArea = 0;
    int i = 4;
    while (i <= n - 4) {
        if (!(d[i] < level)) {
            ++i;
            continue;
        }
        float lobeArea = 0;
        do {
            if (i >= n) Raise(err::SubscriptOutOfRange);
            ++i;
            lobeArea = toSingle(double(lobeArea) - d[i]);
        } while (!(d[i] > d[i - 1]));
        const int m = --i;
        if (table.size() == kMaxCandidates)
            Raise(err::InputCheck,
                  "two thousand peaks detected ???...Are you sure you have smoothed and removed "
                  "the background ?");
        if (lobeArea > maxLobeArea) maxLobeArea = lobeArea;
        table.push_back(
            {toSingle(MinimumPosition(x, d, m)), toSingle(y[m] + 0.025 * maxIntensity), lobeArea});
        // Up the lobe's far side to where the derivative falls again; the scan goes on after it.
        while (i <= n - 4) {
            ++i;
            if (d[i] < d[i - 1]) break;
        }
        ++i;
    }

    std::vector<Peak> peaks;
    for (const Candidate& c : table)
        if (c.lobeArea > double(t) * maxLobeArea && c.height > double(t) * maxIntensity)
            peaks.push_back({c.position, c.height});
    MergeClosePeaks(peaks, mergeDistance);
    if (peaks.empty()) Raise(err::InputCheck, "No peaks detected under these conditions...");
    ReplacePeakList(curves, peaks);
}

bool mnuGraphPeaks_Click(Context& ctx, GraphCurves& curves, int activeSubset, double stepX) {
    const bool ok = Trap(
        [&] {
            if (FirstUseThisRun(ctx, "mnuGraphPeaks"))
                ShowMessage(
                    ctx,
                    "If you use this function on noisy data or with high curvature background you "
                    "will get too many peaks.  Smooth and/or remove the background before "
                    "attempting "
                    "a peak hunt.\r\nThis routine uses the second derivative to determine the peak "
                    "position. You need to input only one parameter: minimum intensity in %\r\n"
                    "Warning: if the intensity values are very high or very low this routine may "
                    "not "
                    "work. If the peaks are not displayed try to adjust the intensity by using "
                    "<Data/Apply Ontensity Correction Factor> menu. ");

            const auto p = StrictNumberFromText<float>(AskInput(
                ctx, " Input the the minimum height for a peak to be considered (given in percent)",
                "2", std::string(kProgramTitle) + "-peak hunt"));
            if (p < 0.01f || p > 90.0f)
                Raise(err::InputCheck,
                      "The threshold should be higher than 0.01 percent and smaller than 90%");

            // The old list goes only now, so that a refused threshold keeps a hand-edited one.
            curves.peakCount = 0;
            curves.peaksReady = false;
            FindPeaksBySecondDerivative(ctx, curves, SubsetColumn(activeSubset), p, stepX);
            curves.peaksReady = true;
        },
        [&](const OrvelError& e) {
            if (e.number() == err::InputCheck) ShowMessage(ctx, e.description());
            AppendToReportPad(
                ctx, NowText(ctx) + "  - here is the error trap routine in mnuGraphPeaks.");
        });
    SetBusyCursor(ctx, false);
    return ok;
}

}  // namespace orvel
