// The graph window's working copy of the pattern, on which every treatment of the window works,
// and the simulated-peak table that the unit-cell window fills for the graph.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/Errors.h"

namespace orvel {

// Columns of curveX (0..3) and curveY (0..10); points 0..N of each, point 0 unused.
//   X 1: 2θ of point i            X 2: 2θ of peak i (i = 1..peakCount)
//   Y 1: raw intensity            Y 2: smoothed          Y 3: removed by smoothing
//   Y 4: background stripped      Y 5: background        Y 6: K-alpha-2 stripped
//   Y 7: K-alpha-2 contribution   Y 9: intensity of peak i (i = 1..peakCount)
struct GraphCurves {
    static constexpr int kXColumns = 4;
    static constexpr int kYColumns = 11;
    static constexpr int kPeakX = 2;  // curveX column of the peak list's 2θ
    static constexpr int kPeakY = 9;  // curveY column of its intensities

    std::array<std::vector<float>, kXColumns> xColumns;
    std::array<std::vector<float>, kYColumns> yColumns;
    std::int32_t n = 0;  // points of each curve (the store's nrPoints after the load)
    std::int16_t peakCount = 0;

    bool smoothedReady = false;    // Y 2 and 3 hold a smoothing result
    bool backgroundReady = false;  // Y 4 and 5 hold a background removal result
    bool ka2Ready = false;         // Y 6 and 7 hold a K-alpha-2 stripping result
    bool peaksReady = false;       // a peak search has filled the peak list
    bool rawDataEdited = false;    // a correction has changed X 1 or Y 1
    bool pickDone = false;         // the manual background picking's two signals
    bool pickPointRequested = false;

    // Every column sized to points 0..points, all zero; n = points.
    void reset(std::int32_t points) {
        n = points;
        for (auto& c : xColumns)
            c.assign(static_cast<std::size_t>(points) + 1, 0.0f);
        for (auto& c : yColumns)
            c.assign(static_cast<std::size_t>(points) + 1, 0.0f);
    }

    // Point i of a column; a column or point outside the table: subscript out of range (9).
    float& x(int column, long long i) { return At(xColumns, column, i); }
    float& y(int column, long long i) { return At(yColumns, column, i); }

    // Points 0..n of a column, for loops over whole curves; a column outside the table, or not
    // sized to n points: subscript out of range (9).
    std::span<float> xPoints(int column) { return Points(xColumns, column); }
    std::span<float> yPoints(int column) { return Points(yColumns, column); }

  private:
    template <std::size_t C>
    static std::vector<float>& Column(std::array<std::vector<float>, C>& columns, int column) {
        if (column < 0 || static_cast<std::size_t>(column) >= C) Raise(err::SubscriptOutOfRange);
        return columns[static_cast<std::size_t>(column)];
    }
    template <std::size_t C>
    static float& At(std::array<std::vector<float>, C>& columns, int column, long long i) {
        std::vector<float>& c = Column(columns, column);
        if (i < 0 || static_cast<unsigned long long>(i) >= c.size())
            Raise(err::SubscriptOutOfRange);
        return c[static_cast<std::size_t>(i)];
    }
    template <std::size_t C>
    std::span<float> Points(std::array<std::vector<float>, C>& columns, int column) const {
        std::vector<float>& c = Column(columns, column);
        if (n < 0 || c.size() < static_cast<std::size_t>(n) + 1) Raise(err::SubscriptOutOfRange);
        return {c.data(), static_cast<std::size_t>(n) + 1};
    }
};

// One reflection drawn by the graph window as a labelled marker.
struct SimulatedPeak {
    std::int16_t h = 0, k = 0, l = 0;
    float twoTheta = 0.0f;
    float intensity = 0.0f;
};

// Entries 1..1000, written by the unit-cell window and drawn by the graph window.
struct SimulatedPeaks {
    static constexpr int kCapacity = 1000;
    std::array<SimulatedPeak, kCapacity + 1> entries{};
    std::int16_t count = 0;
    bool ready = false;  // set once the table has been filled; never reset in a run
};

// The graph subsystem's state for the whole run.
struct GraphSession {
    GraphCurves curves;
    SimulatedPeaks simulated;
};

}  // namespace orvel
