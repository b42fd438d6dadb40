// A test fixture for the format commands: a scripted world, a temporary folder, and short ways
// to fill the store, run a reader on given bytes and run a writer into a file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pattern/FormatTestSupport.h"
#include "pattern/XylibPoints.h"
#include "support/ScriptedPorts.h"

namespace orvel::test {

// n whole-number counts of a pattern-like shape, negative ones included when withNegative.
inline std::vector<double> Counts(std::size_t n, bool withNegative = false) {
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n; ++i)
        y[i] = static_cast<double>((i * 7919) % 99991) - (withNegative && i % 5 == 3 ? 5000 : 0);
    return y;
}

struct FormatFixture : ::testing::Test {
    ScriptedWorld w;
    TempFolder dir;
    PatternStore& s = w.ws.store;

    // Runs a reader on the file at path; returns the pad lines it wrote.
    std::vector<std::string> ReadFile(void (*reader)(Workspace&), const std::string& path) {
        w.ws.pad.replace("");
        w.files.choose(path);
        reader(w.ws);
        return CrLfLines(w.pad());
    }
    std::vector<std::string> Read(void (*reader)(Workspace&), const std::string& bytes) {
        return ReadFile(reader, Fixture(dir, "in.dat", bytes));
    }
    // Runs a writer into dir/name; returns the pad lines (the file: WrittenLines()).
    std::vector<std::string> Write(void (*writer)(Workspace&),
                                   const std::string& name = "out.dat") {
        w.ws.pad.replace("");
        w.files.choose(dir.file(name));
        writer(w.ws);
        return CrLfLines(w.pad());
    }
    std::vector<std::string> WrittenLines(const std::string& name = "out.dat") const {
        return CrLfLines(ReadBytes(dir.file(name)));
    }
    // A store of y values at start, start + step, ...: full X and the range both set.
    void Scan(double start, double step, const std::vector<double>& y) {
        const auto n = static_cast<std::int32_t>(y.size());
        s.nrPoints = n;
        s.xData.assign(1, 0.0);
        for (std::int32_t i = 1; i <= n; ++i)
            s.xData.push_back(start + (i - 1) * step);
        s.yData = {0};
        s.yData.insert(s.yData.end(), y.begin(), y.end());
        s.startX = start;
        s.stepX = step;
        s.endX = start + (n - 1) * step;
        s.hasFullX = s.hasXRange = s.hasY = true;
        s.hasEsd = false;
    }
    // The intensities 1..nrPoints of the store.
    std::vector<double> Ys() const {
        if (s.yData.empty()) return {};
        return std::vector<double>(s.yData.begin() + 1, s.yData.begin() + 1 + s.nrPoints);
    }
    // For 1, 7, 8, 9, 25 and 32,700 points: a scan from 5 in steps of 0.02 (its title "round
    // trip") written by writer and read back by reader gives the same counts and range and the
    // title wantTitle; xylib, when it is there and xylibFormat is given, reads the same counts
    // (from minXylibPoints on). The counts include negative ones when withNegative.
    void ExpectRoundTrips(void (*writer)(Workspace&), void (*reader)(Workspace&),
                          const std::string& wantTitle, const char* xylibFormat = nullptr,
                          std::size_t minXylibPoints = 1, bool withNegative = true);
    bool NoFlags() const { return !(s.hasFullX || s.hasXRange || s.hasY || s.hasEsd); }
};

inline void FormatFixture::ExpectRoundTrips(void (*writer)(Workspace&), void (*reader)(Workspace&),
                                            const std::string& wantTitle, const char* xylibFormat,
                                            std::size_t minXylibPoints, bool withNegative) {
    for (std::size_t n : {1, 7, 8, 9, 25, 32700}) {
        const std::vector<double> y = Counts(n, withNegative);
        Scan(5, 0.02, y);
        s.dataTitle = "round trip";
        Write(writer);
        Read(reader, ReadBytes(dir.file("out.dat")));
        EXPECT_EQ(Ys(), y) << n;
        EXPECT_EQ(s.startX, 5) << n;
        EXPECT_EQ(s.stepX, 0.02) << n;
        EXPECT_NEAR(s.endX, 5 + static_cast<double>(n - 1) * 0.02, 1e-9) << n;
        EXPECT_TRUE(s.hasXRange && s.hasY) << n;
        EXPECT_EQ(s.dataTitle, wantTitle) << n;
#ifdef ORVEL_HAVE_XYLIB
        if (xylibFormat && n >= minXylibPoints) {
            const XylibPoints xy = LoadWithXylib(dir.file("out.dat"), xylibFormat);
            EXPECT_EQ(xy.y, y) << xylibFormat << " " << n;
            ASSERT_EQ(xy.x.size(), n) << xylibFormat;
            EXPECT_NEAR(xy.x.front(), s.startX, 1e-9) << xylibFormat << " " << n;
            EXPECT_NEAR(xy.x.back(), s.endX, 1e-9) << xylibFormat << " " << n;
        }
#endif
    }
}

}  // namespace orvel::test
