// A scripted world with a temporary folder, for the tests of the range-header formats: run a
// reader on bytes or a real file, fill the store and run a writer, and read a file with xylib.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ReportPad.h"
#include "pattern/FormatTestSupport.h"
#include "pattern/Frames.h"
#include "support/ScriptedPorts.h"

#ifdef ORVEL_HAVE_XYLIB
#include <xylib/xylib.h>
#endif

namespace orvel::test {

struct ReaderFixture : ::testing::Test {
    ScriptedWorld w;
    TempFolder dir;
    PatternStore& s = w.ws.store;

    using Command = void (*)(Workspace&);

    // Runs a reader on the file at path; returns the pad lines it wrote.
    std::vector<std::string> ReadFile(Command reader, const std::string& path) {
        w.ws.pad.replace("");
        w.files.choose(path);
        reader(w.ws);
        return CrLfLines(w.pad());
    }
    std::vector<std::string> Read(Command reader, const std::string& bytes) {
        return ReadFile(reader, Fixture(dir, "in.dat", bytes));
    }
    // A pattern with a range: y(1..n), start, step.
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
    // Runs a writer into a file; returns the file's bytes.
    std::string Write(Command writer, const std::string& name = "out.dat") {
        w.ws.pad.replace("");
        w.files.choose(dir.file(name));
        writer(w.ws);
        return ReadBytes(dir.file(name));
    }
    std::vector<std::string> Pad() const { return CrLfLines(w.pad()); }
    // The pad's last append was tail.
    bool EndsWith(const std::string& tail) const { return w.pad().ends_with(tail + "\r\n"); }
    // "Done, " + date and time + line break + separator, one append.
    std::string DoneWithSeparator() const {
        return "Done, " + NowText(w.ws) + "\r\n" + kSeparatorLine;
    }
};

inline std::string RealFile(const std::string& relative) {
    return std::string(ORVEL_REALDATA_DIR) + "/" + relative;
}

#ifdef ORVEL_HAVE_XYLIB
// The (x, y) points of the first block of a file as xylib reads it in the given format.
inline std::vector<std::pair<double, double>> XylibPoints(const std::string& path,
                                                          const std::string& format) {
    std::unique_ptr<xylib::DataSet> ds(xylib::load_file(path, format));
    const xylib::Block* b = ds->get_block(0);
    const xylib::Column& x = b->get_column(1);
    const xylib::Column& y = b->get_column(2);
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < b->get_point_count(); ++i)
        points.emplace_back(x.get_value(i), y.get_value(i));
    return points;
}
#endif

}  // namespace orvel::test
