// The free-format text readers read their file in windows: every reading in small windows, whose
// edges then fall inside numbers, CR LF pairs, groups of values, ignored lines and lines longer
// than a window, against the reading of the whole file: the same report lines (the cause line
// and its line number among them) and the same store.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "pattern/FormatFixture.h"
#include "pattern/FreeFormats.h"
#include "support/PeakMemory.h"

namespace orvel::test {
namespace {

struct Reader {
    const char* name;
    const PatternReader& reader;
};
const Reader kReaders[] = {
    {"free Y", kFreeYReader}, {"free XY", kFreeXYReader}, {"free XYZ", kFreeXYZReader},
    {"line Y", kLineYReader}, {"line XY", kLineXYReader}, {"line XYZ", kLineXYZReader},
};

// Files of free-format values, good and bad.
const char* const kInputs[] = {
    "",
    " \r\n\t\r\n",
    "1037 -5.005\r\n12.345678901 1.234560e+03\r\n-2.5D-3 .25\r\n",
    "10 20 30\r\n40 50 60\r\n70 80 90\r\n\r\n   \r\n",
    "1 2\r\n3\r\n4 5 6\r\n7 8 9 10 11 12\r\n",  // groups across lines
    "1 2 3 4\r\n",                              // a last group cut short
    "1\n2\r3\r\n4\n\r5\r\r6\n\n7",              // mixed line ends, no last one
    "1,2,\r\n,3\r\n4 ,5\r\n 6 , 7\r\n",         // commas, empty items
    "\"1\" 2\r\n\"3\r\n4 \"5\"\r\n",            // quoted items, one unclosed
    "1 2\r\n3 x\r\n5 6\r\n",                    // a value that is none
    "header line one\r\nheader two\r\n1 2 3\r\n4 5 6\r\n",
    "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30\r\n31 32\r\n",
    "                                                           1\r\n"
    "                                                                    2 3\r\n",
    "&H10 1E400 -0 00012.5000\r\n1e-400 7\r\n",
    "1 2 3\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n4 5 6",
};

struct Reading {
    std::vector<std::string> pad;
    PatternStore store;
};

struct ReadingInWindows : FormatFixture {
    // The reader's reading of the file at path, in windows of window bytes (0: whole).
    Reading Run(const PatternReader& reader, std::size_t window, const std::string& path) {
        PatternReader r = reader;
        r.setup.window = window;
        w.ws.pad.replace("");
        w.ws.pattern.store = PatternStore{};
        w.files.choose(path);
        RunReader(w.ws, w.ws.pattern, r);
        return {CrLfLines(w.pad()), s};
    }
};

void ExpectSameStore(const PatternStore& a, const PatternStore& b) {
    EXPECT_EQ(a.nrPoints, b.nrPoints);
    EXPECT_EQ(a.hasFullX, b.hasFullX);
    EXPECT_EQ(a.hasY, b.hasY);
    EXPECT_EQ(a.hasEsd, b.hasEsd);
    EXPECT_EQ(a.startX, b.startX);
    EXPECT_EQ(a.stepX, b.stepX);
    const auto points = [&a](const std::vector<double>& v) {
        return std::vector<double>(
            v.begin(),
            v.begin() + std::min<std::size_t>(
                            v.size(), static_cast<std::size_t>(std::max(a.nrPoints + 1, 0))));
    };
    EXPECT_EQ(points(a.xData), points(b.xData));
    EXPECT_EQ(points(a.yData), points(b.yData));
    EXPECT_EQ(points(a.esdData), points(b.esdData));
}

TEST_F(ReadingInWindows, ReadsAsTheWholeFileIsRead) {
    const std::size_t windows[] = {1, 2, 3, 4, 5, 7, 8, 11, 16, 64};
    for (const char* input : kInputs) {
        const std::string path = Fixture(dir, "in.dat", input);
        for (std::int16_t ignore = 0; ignore <= 2; ++ignore) {
            w.ws.pattern.readerOptions.ignoreLines = ignore;
            for (const Reader& r : kReaders) {
                const Reading whole = Run(r.reader, 0, path);
                for (const std::size_t window : windows) {
                    SCOPED_TRACE(std::string(r.name) + ", window " + std::to_string(window) + ", " +
                                 std::to_string(ignore) + " ignored, input \"" + input + "\"");
                    const Reading part = Run(r.reader, window, path);
                    EXPECT_EQ(part.pad, whole.pad);
                    ExpectSameStore(part.store, whole.store);
                }
            }
        }
    }
}

TEST_F(ReadingInWindows, ThePointCapStopsTheReadingAcrossWindows) {
    // The value beyond the cap lies windows away from the last one read (after blank lines).
    const std::string path = Fixture(dir, "in.dat", "1 2\r\n\r\n\r\n   \r\n\r\n3 4\r\n5 6\r\n");
    w.ws.pattern.pointCap = 2;
    for (const Reader& r : {kReaders[0], kReaders[1]}) {
        const Reading whole = Run(r.reader, 0, path);
        ASSERT_TRUE(whole.pad.back().starts_with("The cause: A pattern has at most 2 points"))
            << testing::PrintToString(whole.pad);
        for (const std::size_t window : {1, 3, 6}) {
            const Reading part = Run(r.reader, window, path);
            EXPECT_EQ(part.pad, whole.pad) << r.name << ", window " << window;
            ExpectSameStore(part.store, whole.store);
        }
    }
}

TEST_F(ReadingInWindows, BytesInMemoryAreReadInWindowsToo) {
    const std::string bytes = "skip\r\n1 2\r\n3 4 5\r\n6\r\n";
    for (const Reader& r : kReaders) {
        PatternSession whole, part;
        whole.readerOptions.ignoreLines = part.readerOptions.ignoreLines = 1;
        ReadingLog log;
        const auto wholeError = ReadPatternBytes(r.reader, bytes, whole, log);
        PatternReader windowed = r.reader;
        windowed.setup.window = 2;
        const auto partError = ReadPatternBytes(windowed, bytes, part, log);
        EXPECT_EQ(wholeError.has_value(), partError.has_value()) << r.name;
        if (wholeError && partError) {
            EXPECT_EQ(wholeError->number(), partError->number());
        }
        ExpectSameStore(part.store, whole.store);
    }
}

#ifndef __SANITIZE_ADDRESS__  // the sanitizer's own bookkeeping takes memory too
TEST_F(ReadingInWindows, AReadingHoldsAWindowOfTheFileNotAllOfIt) {
    // 32 MB of blanks around a few values: the store is small, the file is not.
    const std::string path = dir.file("wide.dat");
    {
        std::ofstream out(path, std::ios::binary);
        const std::string blanks(1 << 20, ' ');
        for (int i = 0; i < 32; ++i)
            out << i << blanks << "\r\n";
    }
    for (const Command c : {mnuY_Click, mnuAscii1_Click}) {
        std::vector<std::string> pad;
        const auto growth = PeakGrowth([&] { pad = ReadFile(c, path); });
        EXPECT_EQ(s.nrPoints, 32);
        EXPECT_EQ(s.yData[32], 31);
        if (growth) {
            EXPECT_LT(*growth, 8ll << 20);
        }
    }
}
#endif

}  // namespace
}  // namespace orvel::test
