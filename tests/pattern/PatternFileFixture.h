// What the Siemens, Scintag, WPPF and MAC Science tests add to the shared format fixture: a
// writer run that returns the file's bytes, a store of points with deviations, and a look-up of
// one pad line.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "pattern/FormatFixture.h"

namespace orvel::test {

struct PatternFileTest : FormatFixture {
    using Command = void (*)(Workspace&);

    // Runs a writer into a fresh file; returns the file's bytes.
    std::string WriteBytes(Command writer) {
        std::remove(dir.file("out.dat").c_str());
        Write(writer);
        return ReadBytes(dir.file("out.dat"));
    }
    // A store of y values with their X (and deviations), without a known range.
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
    bool PadHas(const std::string& line) const {
        for (const std::string& l : CrLfLines(w.pad()))
            if (l == line) return true;
        return false;
    }
};

}  // namespace orvel::test
