// A fixture for the reader and writer tests: scripted ports, a temporary folder, and helpers to
// run a reader on bytes, a writer into a file, and to fill the store.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Workspace.h"
#include "pattern/FormatTestSupport.h"
#include "support/ScriptedPorts.h"

namespace orvel::test {

struct PatternFileTest : ::testing::Test {
    using Command = void (*)(Workspace&);

    ScriptedWorld w;
    TempDir dir;
    PatternStore& s = w.ws.store;

    // Runs a reader on a file holding bytes; returns the pad lines it wrote.
    std::vector<std::string> Read(Command reader, const std::string& bytes) {
        return ReadFile(reader, dir.write("in.dat", bytes));
    }
    std::vector<std::string> ReadFile(Command reader, const std::string& path) {
        w.ws.pad.replace("");
        w.files.choose(path);
        reader(w.ws);
        return CrLfLines(w.pad());
    }
    // Runs a writer into a file; returns the file's bytes.
    std::string Write(Command writer) {
        w.ws.pad.replace("");
        const std::string path = dir.file("out.dat");
        std::remove(path.c_str());
        w.files.choose(path);
        writer(w.ws);
        return ReadBytes(path);
    }
    // A store of n points from start in steps of step with the given intensities (and X).
    void StoreRange(double start, double step, const std::vector<double>& y) {
        s = PatternStore{};
        s.nrPoints = static_cast<std::int32_t>(y.size());
        s.startX = start;
        s.stepX = step;
        s.endX = start + (s.nrPoints - 1) * step;
        s.yData = {0};
        s.yData.insert(s.yData.end(), y.begin(), y.end());
        s.hasXRange = s.hasY = true;
    }
    void StorePoints(const std::vector<double>& x, const std::vector<double>& y,
                     const std::vector<double>& esd = {}) {
        s = PatternStore{};
        s.nrPoints = static_cast<std::int32_t>(y.size());
        s.xData = {0};
        s.xData.insert(s.xData.end(), x.begin(), x.end());
        s.yData = {0};
        s.yData.insert(s.yData.end(), y.begin(), y.end());
        s.hasFullX = s.hasY = true;
        if (!esd.empty()) {
            s.esdData = {0};
            s.esdData.insert(s.esdData.end(), esd.begin(), esd.end());
            s.hasEsd = true;
        }
    }
    bool NoFlags() const { return !(s.hasFullX || s.hasXRange || s.hasY || s.hasEsd); }
    bool PadHas(const std::string& line) const {
        for (const std::string& l : CrLfLines(w.pad()))
            if (l == line) return true;
        return false;
    }
};

// Intensities for the round trips: whole counts, some large, one zero.
inline std::vector<double> Counts(int n) {
    std::vector<double> y;
    for (int i = 1; i <= n; ++i)
        y.push_back(i % 11 == 0 ? 0.0 : static_cast<double>((i * 7919) % 99991));
    return y;
}

}  // namespace orvel::test
