/*
 * Builds binary scan files in memory, a 1024-byte text header followed by pairs of 32-bit
 * integers, and reads them with one command for each byte order. Start, end and step come from
 * header keywords and set the expected number of points, while the X and Y values come from the
 * records; header values and X are stored in units of 1/10000. The tests then check the store, its
 * flags and the report lines.
 */
#include "pattern/MacScienceFormats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "base/ReportPad.h"
#include "pattern/FormatFixture.h"
#include "pattern/Frames.h"

namespace orvel {
namespace {

using test::FormatFixture;

using Records = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The cast to unsigned keeps the bit pattern of negative values for the shifts. 100000 is
// 0x000186A0, so it is appended as 00 01 86 A0 in big-endian order and as A0 86 01 00 otherwise.
void Put(std::string& b, std::int32_t v, bool bigEndian) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int j = 0; j < 4; ++j) {
        const int shift = bigEndian ? 24 - 8 * j : 8 * j;
        b.push_back(static_cast<char>((u >> shift) & 0xFF));
    }
}

// A 1024-byte header holding text (the rest zeros), then the records in the byte order.
std::string MacFile(const std::string& header, const Records& records, bool bigEndian) {
    std::string b = header;
    // The records must start at byte 1024, so the header text has to be shorter than that; resize
    // would cut a longer one.
    b.resize(1024, '\0');
    for (const auto& [x, y] : records) {
        Put(b, x, bigEndian);
        Put(b, y, bigEndian);
    }
    return b;
}

// 100000, 100800 and 200 stand for 10, 10.08 and 0.02, which makes five points. The mixed case and
// line ends show that neither hides a keyword.
const char* const kHeader = "MXP18 scan\nSTART: 100000\r\nstopa: 100800 stepw: 200\n";

struct MacScienceTest : FormatFixture {
    struct Reader {
        void (*command)(Context&, PatternSession&);
        bool bigEndian;
        const char* name;
    };
    static constexpr Reader kReaders[] = {{mnumxp18_Click, true, "MXP18"},
                                          {mnuMacScience_Click, false, "MAC Science"}};
};

TEST_F(MacScienceTest, BothByteOrdersGiveTheSameScan) {
    const Records records = {{100000, 1000}, {100200, -1}, {100400, 0}, {100600, 7}, {100800, 2}};
    for (const Reader& r : kReaders) {
        // Leftovers of an earlier pattern, which a read must clear.
        s.dataTitle = "old";
        s.hasEsd = true;
        Read(r.command, MacFile(kHeader, records, r.bigEndian));
        EXPECT_EQ(s.startX, 10) << r.name;
        EXPECT_EQ(s.endX, 10.08) << r.name;
        EXPECT_EQ(s.stepX, 0.02) << r.name;
        ASSERT_EQ(s.nrPoints, 5) << r.name;
        EXPECT_EQ(s.xData, (std::vector<double>{0, 10, 10.02, 10.04, 10.06, 10.08})) << r.name;
        EXPECT_EQ(Ys(), (std::vector<double>{1000, -1, 0, 7, 2})) << r.name;
        EXPECT_TRUE(s.hasXRange && s.hasFullX && s.hasY) << r.name;
        EXPECT_FALSE(s.hasEsd) << r.name;
        EXPECT_EQ(s.dataTitle, "") << r.name;
    }
}

TEST_F(MacScienceTest, ReportLines) {
    struct Case {
        void (*reader)(Context&, PatternSession&);
        std::vector<std::string> opening;
        const char* openText;
    };
    const Case cases[] = {
        {mnumxp18_Click,
         {std::string(kSeparatorLine) + "MAC Science - MXP 18, rotating anode instrument - UNIX "},
         " open; this file is supposed to be a - MXP unix, binary file"},
        {mnuMacScience_Click,
         {kSeparatorLine, "MAC Science - binary file - Windows NT file system."},
         " open; this file is supposed to be a binary file"},
    };
    for (const Case& c : cases) {
        // Both commands get the same big-endian file: the report lines depend on the number of
        // records and not on their values.
        const auto pad = Read(c.reader, MacFile(kHeader, {{100000, 1}}, true));
        std::vector<std::string> want = c.opening;
        for (const std::string& line :
             {w.ws.chosen.inputFileName + c.openText,
              std::string("Read header file for some info..."),
              std::string("Please wait, it may be slow..."), std::string("Number of points: 1"),
              std::string("Done..."), NowText(w.ws)})
            want.push_back(line);
        EXPECT_EQ(pad, want);
    }
}

TEST_F(MacScienceTest, TheOrderOfTheBytesMatters) {
    std::string b(1024, ' ');
    const std::string header = "start: 100000 stopa: 100000 stepw: 1";
    b.replace(0, header.size(), header);
    // The explicit length is needed because the bytes contain zeros, at which a plain literal
    // would end. Read in the other order, 00 01 86 A0 becomes 0xA0860100, which is -1601830656 as
    // a signed number.
    b += std::string("\x00\x01\x86\xA0\x00\x00\x03\xE8", 8);
    Read(mnumxp18_Click, b);
    EXPECT_EQ(s.xData[1], 10);
    EXPECT_EQ(s.yData[1], 1000);
    Read(mnuMacScience_Click, b);
    EXPECT_EQ(s.xData[1], -1601830656 / 10000.0);
    EXPECT_EQ(s.yData[1], -402456576);
}

TEST_F(MacScienceTest, TheRecordsTheFileHoldsCapTheScan) {
    // 10 to 10.08 in steps of 0.02 is five points.
    for (std::size_t held : {0u, 3u, 5u, 7u}) {
        Records records;
        // Seven records are cut to the five of the header. Three leave the end at 10.04 and not at
        // the header's 10.08. None at all still ends with "Done...", with zero points.
        for (std::size_t i = 0; i < held; ++i)
            records.push_back({100000 + 200 * static_cast<std::int32_t>(i), 5});
        const auto pad = Read(mnuMacScience_Click, MacFile(kHeader, records, false));
        const auto n = static_cast<std::int32_t>(std::min<std::size_t>(held, 5));
        EXPECT_EQ(s.nrPoints, n) << held;
        // The end is that of the points there are.
        if (n > 0) {
            EXPECT_DOUBLE_EQ(s.endX, 10 + (n - 1) * 0.02) << held;
        }
        EXPECT_EQ(pad.end()[-2], "Done...") << held;
    }
    // A file shorter than its header.
    const auto pad = Read(mnuMacScience_Click, std::string(kHeader));
    EXPECT_EQ(pad.end()[-2], "An error has occured...");
    EXPECT_EQ(pad.back(), "The cause: Input past end of file");
    EXPECT_TRUE(NoFlags());
}

TEST_F(MacScienceTest, HeaderKeywords) {
    struct Case {
        const char* header;
        double start;
        bool range;
    };
    // The control character is in a literal of its own because the digits after it would otherwise
    // join the hex escape. One blank before the equals sign is accepted, two give 0. Blanks inside
    // a number are dropped, so "100000 25" is 10000025, or 1000.0025. Without its keyword the
    // start is read after the first six characters, and a step equal to the start leaves no range.
    const Case cases[] = {
        {"start:\x01"
         "100000 stopa: 200000 stepw: 200",
         10, true},  // a control character
        {"start = 100000 stopa: 200000 stepw: 200", 10, true},
        {"start  = 100000 stopa: 200000 stepw: 200", 0, true},
        {"start: 100000 25 stopa: 200000000 stepw: 200", 1000.0025, true},
        {"xxxxxx 300 stopa: 200000 stepw: 300", 0.03, false},  // step equal to start
    };
    for (const Case& c : cases) {
        Read(mnumxp18_Click, MacFile(c.header, {{1, 1}}, true));
        EXPECT_EQ(s.startX, c.start) << c.header;
        EXPECT_EQ(s.hasXRange, c.range) << c.header;
        EXPECT_EQ(s.nrPoints, 1) << c.header;
    }
}

TEST_F(MacScienceTest, AHeaderWithoutKeywords) {
    // All three values are read from the same place.
    Read(mnumxp18_Click, MacFile("      123400", {{1, 1}, {2, 2}}, true));
    EXPECT_EQ(s.startX, 12.34);
    EXPECT_EQ(s.endX, 12.34);
    EXPECT_EQ(s.stepX, 12.34);
    EXPECT_FALSE(s.hasXRange);
    EXPECT_EQ(s.nrPoints, 1);
    EXPECT_TRUE(s.hasFullX && s.hasY);

    // Nothing to read: a step of 0.
    const auto pad = Read(mnumxp18_Click, MacFile("", {{1, 1}}, true));
    EXPECT_EQ(pad.back(), "An error has occured, location: mnuMxp18, Division by zero");
    EXPECT_TRUE(NoFlags());
    EXPECT_EQ(s.stepX, 0);
}

TEST_F(MacScienceTest, ABackwardsRangeIsRefusedAndAHugeOneCapped) {
    // From 20 down to 10 in steps of 0.02 gives a negative number of points, which must fail
    // without leaving a flag set.
    auto pad = Read(mnuMacScience_Click,
                    MacFile("start: 200000 stopa: 100000 stepw: 200", {{1, 1}}, false));
    EXPECT_EQ(pad.end()[-2], "An error has occured...");
    EXPECT_EQ(pad.back(), "The cause: Subscript out of range");
    EXPECT_TRUE(NoFlags());
    // The header asks for about 10^12 points, more than a 32-bit count can hold; the single record
    // present must limit it.
    pad = Read(mnuMacScience_Click,
               MacFile("start: 0 stopa: 999999999999 stepw: 1", {{1, 1}}, false));
    EXPECT_EQ(pad.end()[-2], "Done...");
    EXPECT_EQ(s.nrPoints, 1);
}

}  // namespace
}  // namespace orvel
