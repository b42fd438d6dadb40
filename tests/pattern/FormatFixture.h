// A test fixture for the format commands: a scripted world, a temporary folder, and short ways
// to fill the store, run a reader on given bytes and run a writer into a file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pattern/FormatTestSupport.h"
#include "support/ScriptedPorts.h"

namespace orvel::test {

struct FormatFixture : ::testing::Test {
    ScriptedWorld w;
    TempDir dir;
    PatternStore& s = w.ws.store;

    // Runs a reader on the file at path; returns the pad lines it wrote.
    std::vector<std::string> ReadFile(void (*reader)(Workspace&), const std::string& path) {
        w.ws.pad.replace("");
        w.files.choose(path);
        reader(w.ws);
        return CrLfLines(w.pad());
    }
    std::vector<std::string> Read(void (*reader)(Workspace&), const std::string& bytes) {
        return ReadFile(reader, dir.write("in.dat", bytes));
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
    bool NoFlags() const { return !(s.hasFullX || s.hasXRange || s.hasY || s.hasEsd); }
};

// n whole-number counts of a pattern-like shape, negative ones included when withNegative.
inline std::vector<double> Counts(std::size_t n, bool withNegative = false) {
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n; ++i)
        y[i] = static_cast<double>((i * 7919) % 99991) - (withNegative && i % 5 == 3 ? 5000 : 0);
    return y;
}

}  // namespace orvel::test
