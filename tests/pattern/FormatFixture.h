// The helpers of the format tests: fixture files in a temporary folder, the lines of a CR LF
// text, the real instrument files, and a fixture that runs readers and writers through a
// scripted world (fill the store, read given bytes or a file, write into a file, round trips,
// xylib's reading of the same file).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "base/ReportPad.h"
#include "pattern/Frames.h"
#include "pattern/XylibPoints.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"
#include "support/TextLines.h"

namespace orvel::test {

// Writes a fixture file into dir and returns its path.
inline std::string Fixture(const TempFolder& dir, const std::string& name,
                           const std::string& bytes) {
    dir.write(name, bytes);
    return dir.file(name);
}

// The path of a real instrument file, relative to the real-data folder.
inline std::string RealFile(const std::string& relative) {
    return std::string(ORVEL_REALDATA_DIR) + "/" + relative;
}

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
    PatternStore& s = w.ws.pattern.store;

    using Command = void (*)(Context&, PatternSession&);

    // ---- Running the commands

    // Runs a reader on the file at path; returns the pad lines it wrote.
    std::vector<std::string> ReadFile(Command reader, const std::string& path) {
        w.ws.pad.replace("");
        w.files.choose(path);
        reader(w.ws, w.ws.pattern);
        return CrLfLines(w.pad());
    }
    // Runs a reader on a file holding bytes; returns the pad lines it wrote.
    std::vector<std::string> Read(Command reader, const std::string& bytes) {
        return ReadFile(reader, Fixture(dir, "in.dat", bytes));
    }
    // Runs a writer into dir/name; returns the pad lines (the file: WrittenLines()).
    std::vector<std::string> Write(Command writer, const std::string& name = "out.dat") {
        w.ws.pad.replace("");
        w.files.choose(dir.file(name));
        writer(w.ws, w.ws.pattern);
        return CrLfLines(w.pad());
    }
    std::vector<std::string> WrittenLines(const std::string& name = "out.dat") const {
        return CrLfLines(ReadBytes(dir.file(name)));
    }
    // Runs a writer into a fresh dir/name; returns the file's bytes.
    std::string WriteBytes(Command writer, const std::string& name = "out.dat") {
        std::remove(dir.file(name).c_str());
        Write(writer, name);
        return ReadBytes(dir.file(name));
    }

    // ---- Filling the store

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
    // A pattern with a range only: y(1..n), start, step and the title; no full X.
    void Store(const std::vector<double>& y, double start, double step,
               const std::string& title = "") {
        s.nrPoints = static_cast<std::int32_t>(y.size());
        s.yData = {0};
        s.yData.insert(s.yData.end(), y.begin(), y.end());
        s.startX = start;
        s.stepX = step;
        s.endX = start + (s.nrPoints - 1) * step;
        s.dataTitle = title;
        s.hasXRange = s.hasY = true;
        s.hasFullX = s.hasEsd = false;
    }
    // A fresh store of y values with their X (and deviations), without a known range.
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

    // ---- Looking at the results

    // The intensities 1..nrPoints of the store.
    std::vector<double> Ys() const {
        if (s.yData.empty()) return {};
        return std::vector<double>(s.yData.begin() + 1, s.yData.begin() + 1 + s.nrPoints);
    }
    bool NoFlags() const { return !(s.hasFullX || s.hasXRange || s.hasY || s.hasEsd); }
    std::vector<std::string> Pad() const { return CrLfLines(w.pad()); }
    bool PadHas(const std::string& line) const {
        for (const std::string& l : Pad())
            if (l == line) return true;
        return false;
    }
    // The pad's last append was tail.
    bool EndsWith(const std::string& tail) const { return w.pad().ends_with(tail + "\r\n"); }
    // The pad ends with a reader's error lines (tail) and, after them, the line that names the
    // cause of the error; that line begins with cause.
    bool EndsWithError(const std::string& tail, const std::string& cause = "The cause: ") const {
        const std::string& pad = w.pad();
        if (!pad.ends_with("\r\n")) return false;
        const std::size_t last = pad.rfind("\r\n", pad.size() - 3);
        const std::size_t from = last == std::string::npos ? 0 : last + 2;
        const std::string_view line = std::string_view(pad).substr(from, pad.size() - 2 - from);
        const bool named =
            line.starts_with("The cause: ") || line.starts_with("Reading stopped in line ");
        return named && line.starts_with(cause) &&
               std::string_view(pad).substr(0, from).ends_with(tail + "\r\n");
    }
    // "Done, " + date and time + line break + separator, one append.
    std::string DoneWithSeparator() const {
        return "Done, " + NowText(w.ws) + "\r\n" + kSeparatorLine;
    }

    // For 1, 7, 8, 9, 25 and 32,700 points: a scan from 5 in steps of 0.02 (its title "round
    // trip") written by writer and read back by reader gives the same counts and range and the
    // title wantTitle; xylib, when it is there and xylibFormat is given, reads the same counts
    // (from minXylibPoints on). The counts include negative ones when withNegative.
    void ExpectRoundTrips(Command writer, Command reader, const std::string& wantTitle,
                          const char* xylibFormat = nullptr, std::size_t minXylibPoints = 1,
                          bool withNegative = true);
};

inline void FormatFixture::ExpectRoundTrips(Command writer, Command reader,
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
