// The free readers on instrument files written by other programs, and against xylib's text
// reader on the same files.
#include <gtest/gtest.h>

#include <memory>

#include "pattern/FormatFixture.h"
#include "pattern/Frames.h"
#include "pattern/FreeFormats.h"

#ifdef ORVEL_HAVE_XYLIB
#include <xylib/xylib.h>
#endif

namespace orvel {
namespace {

// One reader run on one file with the results to expect. A file may appear more than once, with
// different readers.
struct RealFile {
    const char* path;  // under the real-data folder
    void (*reader)(Context&, PatternSession&);
    std::int16_t ignoreLines;
    int values;  // per point
    std::int32_t points;
    // X, intensity and deviation in that order. Files with two values a point leave the third at
    // 0, and it is not compared.
    double first[3];
    double last[3];
};

const RealFile kFiles[] = {
    {"xy_free/xy_text.txt", mnuXY_Click, 0, 2, 4001, {20.0, 49}, {100.0, 29}},
    {"xy_free/nacl01.dat", mnuXY_Click, 0, 2, 840, {19.9143, 31}, {52.3751, 104}},
    {"xyz_free/Example.xye", mnuXYZ_Click, 1, 3, 9751, {5.0, 81.96, 10.952}, {44.0, 68.28, 3.54}},
    // The Line readers read the same files, one point a line.
    {"xy_free/xy_text.txt", mnuAscii2_Click, 0, 2, 4001, {20.0, 49}, {100.0, 29}},
    {"xy_free/nacl01.dat", mnuAscii2_Click, 0, 2, 840, {19.9143, 31}, {52.3751, 104}},
    {"xyz_free/Example.xye",
     mnuAscii3_Click,
     1,
     3,
     9751,
     {5.0, 81.96, 10.952},
     {44.0, 68.28, 3.54}},
};

std::string PathOf(const RealFile& f) {
    // The qualifier is needed: inside this namespace RealFile is the struct above, not the helper
    // that builds the path.
    return test::RealFile(f.path);
}

// Column 0 is X, 1 the intensity and any other the deviation; i counts from 1 as in the store.
double Value(const PatternStore& s, int column, std::int32_t i) {
    const auto k = static_cast<std::size_t>(i);
    return column == 0 ? s.xData[k] : column == 1 ? s.yData[k] : s.esdData[k];
}

void ReadReal(test::ScriptedWorld& w, const RealFile& f) {
    // Set before the command runs, because the reader takes the number of lines to skip from the
    // session.
    w.ws.pattern.readerOptions.ignoreLines = f.ignoreLines;
    w.files.choose(PathOf(f));
    f.reader(w.ws, w.ws.pattern);
}

TEST(FreeFormatsRealData, CountsAndEndValuesOfEveryFile) {
    for (const RealFile& f : kFiles) {
        // A new world for each file, so neither points nor pad lines of the file before can
        // satisfy a check.
        test::ScriptedWorld w;
        ReadReal(w, f);
        const PatternStore& s = w.ws.pattern.store;
        // Stops the test on a wrong count, since f.points is used as an index below.
        ASSERT_EQ(s.nrPoints, f.points) << f.path;
        EXPECT_EQ(w.ws.pad.text().find("An error"), std::string::npos) << f.path;
        EXPECT_NE(w.ws.pad.text().find("Done...\r\n" + NowText(w.ws)), std::string::npos) << f.path;
        for (int c = 0; c < f.values; ++c) {
            EXPECT_DOUBLE_EQ(Value(s, c, 1), f.first[c]) << f.path << " column " << c;
            EXPECT_DOUBLE_EQ(Value(s, c, f.points), f.last[c]) << f.path << " column " << c;
        }
    }
}

#ifdef ORVEL_HAVE_XYLIB
TEST(FreeFormatsRealData, EveryPointAgreesWithXylib) {
    for (const RealFile& f : kFiles) {
        test::ScriptedWorld w;
        ReadReal(w, f);
        const PatternStore& s = w.ws.pattern.store;
        // xylib hands over ownership of the data set, so the pointer here frees it after each
        // file.
        std::unique_ptr<xylib::DataSet> ds(xylib::load_file(PathOf(f), "text"));
        ASSERT_TRUE(ds) << f.path;
        const xylib::Block* b = ds->get_block(0);
        ASSERT_EQ(b->get_point_count(), s.nrPoints) << f.path;
        ASSERT_GE(b->get_column_count(), f.values) << f.path;
        for (int c = 0; c < f.values; ++c) {
            // Column 0 in xylib is the point index, so the file's first column is number 1. Its
            // points count from 0 and the store's from 1, hence i - 1 below.
            const xylib::Column& col = b->get_column(c + 1);
            for (std::int32_t i = 1; i <= s.nrPoints; ++i)
                ASSERT_DOUBLE_EQ(Value(s, c, i), col.get_value(i - 1))
                    << f.path << " column " << c << " point " << i;
        }
    }
}
#endif

}  // namespace
}  // namespace orvel
