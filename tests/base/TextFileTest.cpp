#include "base/TextFile.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "support/ErrorOf.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

using test::errorOf;
using test::ReadBytes;

// The lines of bytes; the count of lines must agree with them.
std::vector<std::string> AllLines(std::string bytes) {
    const std::size_t counted = CountTextLines(bytes);
    TextReader in = TextReader::fromBytes(std::move(bytes));
    std::vector<std::string> lines;
    while (!in.atEnd())
        lines.push_back(ReadTextLine(in));
    EXPECT_EQ(errorOf([&] { ReadTextLine(in); }), err::InputPastEnd);
    EXPECT_EQ(counted, lines.size());
    return lines;
}

class TextFileOnDisk : public ::testing::Test {
  protected:
    std::string path(const char* name) const { return dir_.file(name); }
    test::TempFolder dir_;
};

TEST(TextFile, ReadTextLineEndsAtCrCrLfAndBareLf) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(AllLines("a\r\nb"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\rb\r"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\nb\n"), (Lines{"a", "b"}));  // bare line feeds end lines too
    EXPECT_EQ(AllLines("a\n\r\nb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(AllLines("a\r\rb"), (Lines{"a", "", "b"}));
    EXPECT_EQ(AllLines("\r\n"), (Lines{""}));
    EXPECT_EQ(AllLines(""), (Lines{}));
    EXPECT_EQ(AllLines(std::string("x\0\xff y\r\n", 7)), (Lines{std::string("x\0\xff y", 5)}));
    // Line ends at every position of the eight-byte words the search reads, next to bytes that
    // differ from CR and LF by one bit.
    for (const char* end : {"\r", "\n", "\r\n"}) {
        for (std::size_t n = 0; n <= 19; ++n) {
            const std::string line(n, n % 2 ? '\x0c' : '\x8d');
            EXPECT_EQ(AllLines(line + end + line + "\x0b"), (Lines{line, line + "\x0b"})) << n;
        }
    }
}

TEST(TextFile, FreeFormatNumbers) {
    struct Case {
        const char* bytes;
        std::vector<double> items;
    };
    const Case cases[] = {
        {"1.5 , 2.5", {1.5, 2.5}},
        {"1.5,2.5", {1.5, 2.5}},
        {"1.5 2.5", {1.5, 2.5}},
        {"1.5\t2.5", {1.5, 2.5}},  // a tab ends a number like a blank
        {"1.5\r\n2.5\r\n", {1.5, 2.5}},
        {"1.5\n2.5\n", {1.5, 2.5}},
        {"1.5\r2.5", {1.5, 2.5}},
        {"  \r\n\t 1\r\n\r\n 2", {1, 2}},
        {"1,,2", {1, 0, 2}},  // an empty item reads as 0
        {"1.5D3 -2E-1 &H10", {1500, -0.2, 16}},
        {"\"12\",3", {12, 3}},
        {"10 20\r\n30 40\r\n", {10, 20, 30, 40}},
    };
    for (const Case& c : cases) {
        TextReader in = TextReader::fromBytes(c.bytes);
        std::vector<double> got;
        for (std::size_t k = 0; k < c.items.size(); ++k)
            got.push_back(ReadFreeFormatItem<double>(in));
        EXPECT_EQ(got, c.items) << c.bytes;
        // A loop that stops at the end of the file ends right after the last item.
        EXPECT_TRUE(in.atEnd()) << c.bytes;
        EXPECT_EQ(errorOf([&] { ReadFreeFormatItem<double>(in); }), err::InputPastEnd) << c.bytes;
    }
    // Runs of separators of every length before items of every length, in the file and in a
    // line read in place, so that each falls at every position of an eight-byte word.
    for (std::size_t n = 0; n <= 17; ++n) {
        const std::string pad(n, ' ');
        const std::string bytes = pad + "12345678901.5" + pad + "\t" + pad + "-7\r\n" + pad +
                                  "\t 0.25" + pad + "," + pad + "123456789" + pad;
        const std::vector<double> items = {12345678901.5, -7, 0.25, 123456789};
        TextReader in = TextReader::fromBytes(bytes);
        std::size_t pos = 0;
        for (double item : items) {
            EXPECT_EQ(ReadFreeFormatItem<double>(in), item) << n;
            EXPECT_EQ(ReadFreeFormatItem<double>(bytes, pos), item) << n;
        }
        EXPECT_EQ(in.position(), bytes.size()) << n;
        EXPECT_EQ(pos, bytes.size()) << n;
    }
    // Blank lines after the last item make one more read fail.
    TextReader trailing = TextReader::fromBytes("1\r\n\r\n  \r\n");
    EXPECT_EQ(ReadFreeFormatItem<double>(trailing), 1);
    EXPECT_FALSE(trailing.atEnd());
    EXPECT_EQ(errorOf([&] { ReadFreeFormatItem<double>(trailing); }), err::InputPastEnd);
    // One comma or one line end goes with an item, not both: a line that ends in a comma keeps
    // its line end, and the next read finds only that.
    TextReader comma = TextReader::fromBytes("1,\r\n");
    EXPECT_EQ(ReadFreeFormatItem<double>(comma), 1);
    EXPECT_FALSE(comma.atEnd());
    EXPECT_EQ(errorOf([&] { ReadFreeFormatItem<double>(comma); }), err::InputPastEnd);
}

TEST(TextFile, FreeFormatNumbersTakeTheTargetsType) {
    TextReader in = TextReader::fromBytes("2.5 3.5 -2.5 40000 0.1 1e39 7");
    EXPECT_EQ(ReadFreeFormatItem<std::int16_t>(in), 2);
    EXPECT_EQ(ReadFreeFormatItem<std::int16_t>(in), 4);
    EXPECT_EQ(ReadFreeFormatItem<std::int32_t>(in), -2);
    EXPECT_EQ(errorOf([&] { ReadFreeFormatItem<std::int16_t>(in); }), err::Overflow);
    EXPECT_EQ(ReadFreeFormatItem<float>(in), 0.1f);
    EXPECT_EQ(errorOf([&] { ReadFreeFormatItem<float>(in); }), err::Overflow);
    EXPECT_EQ(ReadFreeFormatItem<std::int32_t>(in), 7);

    for (const char* bad : {"abc", "1.5x", "-", "1.2.3"}) {
        TextReader b = TextReader::fromBytes(bad);
        EXPECT_EQ(errorOf([&] { ReadFreeFormatItem<double>(b); }), err::TypeMismatch) << bad;
    }
}

TEST(TextFile, FreeFormatTexts) {
    TextReader in = TextReader::fromBytes(
        "  plain text  , \"quoted, with comma\" , next\r\n\"a\"\r\nlast one \n\"open\nx");
    EXPECT_EQ(ReadFreeFormatText(in), "plain text");  // blanks at the ends are not kept
    EXPECT_EQ(ReadFreeFormatText(in), "quoted, with comma");
    EXPECT_EQ(ReadFreeFormatText(in), "next");
    EXPECT_EQ(ReadFreeFormatText(in), "a");
    EXPECT_EQ(ReadFreeFormatText(in), "last one");
    EXPECT_EQ(ReadFreeFormatText(in), "open");  // an unclosed quote ends at the line end
    EXPECT_EQ(ReadFreeFormatText(in), "x");
    EXPECT_EQ(errorOf([&] { ReadFreeFormatText(in); }), err::InputPastEnd);

    // Texts and numbers mixed on one line.
    TextReader mixed = TextReader::fromBytes("\"Cu\", 1.54178, 2\r\n");
    EXPECT_EQ(ReadFreeFormatText(mixed), "Cu");
    EXPECT_EQ(ReadFreeFormatItem<double>(mixed), 1.54178);
    EXPECT_EQ(ReadFreeFormatItem<std::int16_t>(mixed), 2);
    EXPECT_TRUE(mixed.atEnd());
    // After a quoted item the blanks and the line end go with it.
    TextReader quoted = TextReader::fromBytes("\"last\"  \r\n");
    EXPECT_EQ(ReadFreeFormatText(quoted), "last");
    EXPECT_TRUE(quoted.atEnd());
}

TEST_F(TextFileOnDisk, ReaderAndWriterKeepBytesAndWriteCrLf) {
    const std::string p = path("out.txt");
    {
        TextWriter w = TextWriter::open(p);
        WriteLine(w, std::string("x\xe5\0y", 4));
        WriteLine(w, "");
        w.close();
    }
    EXPECT_EQ(ReadBytes(p), std::string("x\xe5\0y\r\n\r\n", 8));
    {
        TextWriter w = TextWriter::open(p, TextWriter::Mode::Append);
        WriteLine(w, "more");
        w.close();
    }
    EXPECT_EQ(ReadBytes(p), std::string("x\xe5\0y\r\n\r\nmore\r\n", 14));
    TextReader r = TextReader::open(p);
    EXPECT_EQ(ReadTextLine(r), std::string("x\xe5\0y", 4));
    EXPECT_EQ(ReadTextLine(r), "");
    EXPECT_EQ(ReadTextLine(r), "more");
    EXPECT_TRUE(r.atEnd());
    {
        TextWriter w = TextWriter::open(p);  // Create replaces the file
        w.close();
    }
    EXPECT_EQ(ReadBytes(p), "");
}

// The windows of a reader in windows, in order: each holds whole lines and they make up the file.
std::vector<std::string> Windows(TextReader& in) {
    std::vector<std::string> windows;
    in.seekOffset(0);
    std::uint64_t next = 0;
    do {
        EXPECT_EQ(in.windowStart(), next);
        next += in.size();
        windows.emplace_back(in.bytes());
    } while (in.nextWindow());
    EXPECT_EQ(in.bytes().data()[in.size()], ' ');  // the padding follows the last one too
    return windows;
}

TEST_F(TextFileOnDisk, WindowsHoldWholeLinesAndMakeUpTheFile) {
    const std::string inputs[] = {
        "",
        "a",
        "\r\n\r\n\r\n",
        "12 34\r\n5\r6\n\n\r\r\n78\r",
        "one line much longer than any window here\r\nx\r\ny",
        std::string(5, '\r') + std::string(5, '\n') + "\r\n\n\r",
    };
    const std::string p = path("w.txt");
    for (const std::string& bytes : inputs) {
        { std::ofstream(p, std::ios::binary) << bytes; }
        for (std::size_t window = 1; window <= 9; ++window) {
            SCOPED_TRACE("window " + std::to_string(window) + ", bytes \"" + bytes + "\"");
            TextReader fromFile = TextReader::open(p, window);
            TextReader inMemory = TextReader::fromBytes(bytes, window);
            const std::vector<std::string> windows = Windows(fromFile);
            EXPECT_EQ(Windows(inMemory), windows);
            std::string joined;
            for (std::size_t k = 0; k < windows.size(); ++k) {
                joined += windows[k];
                if (k + 1 == windows.size()) break;
                // Not the last: it ends after a line end, which is whole (no CR LF split).
                ASSERT_FALSE(windows[k].empty());
                const char end = windows[k].back();
                EXPECT_TRUE(end == '\n' || end == '\r');
                EXPECT_FALSE(end == '\r' && windows[k + 1].starts_with('\n'));
            }
            EXPECT_EQ(joined, bytes);
            EXPECT_EQ(fromFile.fileSize(), bytes.size());
            EXPECT_EQ(CountFileLines(fromFile), CountTextLines(bytes));
            // Lines are read on across windows; the reading may go back to an earlier place.
            fromFile.seekOffset(0);
            std::vector<std::string> lines;
            while (!fromFile.atEnd() || (fromFile.nextWindow() && !fromFile.atEnd()))
                lines.push_back(ReadTextLine(fromFile));
            EXPECT_EQ(lines, AllLines(bytes));
            fromFile.seekOffset(1);
            EXPECT_EQ(fromFile.offset(), std::min<std::size_t>(1, bytes.size()));
        }
    }
}

TEST_F(TextFileOnDisk, OpenFailuresRaiseTheSystemsErrors) {
    EXPECT_EQ(errorOf([&] { TextReader::open(path("missing.txt")); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { TextReader::open(path("no/such/dir/file.txt")); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { TextWriter::open(path("no/such/dir/file.txt")); }), err::PathNotFound);
    EXPECT_EQ(errorOf([&] { TextWriter::open(dir_.path()); }), err::PathFileAccess);
    EXPECT_EQ(errorOf([&] { TextReader::open(dir_.path()); }), err::PathFileAccess);
}

// Only regular files are read: a pipe (which would wait for a writer) and a device (which may
// never end) are refused at once.
TEST_F(TextFileOnDisk, PipesAndDevicesAreRefusedAtOnce) {
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    EXPECT_EQ(errorOf([&] { TextReader::open(path("pipe")); }), err::PathFileAccess);
    if (fs::exists("/dev/zero")) {
        EXPECT_EQ(errorOf([&] { TextReader::open("/dev/zero"); }), err::PathFileAccess);
    }
}

TEST(TextFile, AFullDiskIsReportedAsSuch) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TextWriter w = TextWriter::open("/dev/full", TextWriter::Mode::Append);
    EXPECT_EQ(errorOf([&] {
                  for (int k = 0; k < 20000; ++k)
                      WriteLine(w, "0123456789");
                  w.close();
              }),
              err::DiskFull);
}

TEST_F(TextFileOnDisk, WritePrintItemsJoinsItemsInZones) {
    using S = PrintItem::Sep;
    struct Case {
        std::vector<PrintItem> items;
        std::string line;
    };
    const Case cases[] = {
        {{{std::string("abcdefgh"), S::Semicolon},
          {std::string("ijklmnop"), S::Semicolon},
          {std::string("qrstuvwx"), S::Comma},
          {std::string("Title"), S::None}},
         "abcdefghijklmnopqrstuvwx    Title\r\n"},  // the title begins in column 29
        {{{123.0, S::None}}, " 123 \r\n"},
        {{{-4.5, S::None}}, "-4.5 \r\n"},
        {{{0.1f, S::Semicolon}, {7LL, S::None}}, " 0.1  7 \r\n"},
        {{{std::string("a"), S::Comma}, {std::string("b"), S::None}}, "a             b\r\n"},
        // Exactly at a zone start, "," still moves on to the next zone.
        {{{std::string(14, 'x'), S::Comma}, {std::string("y"), S::None}},
         std::string(14, 'x') + std::string(14, ' ') + "y\r\n"},
        {{{std::string(), S::Comma}, {std::string("z"), S::None}}, std::string(14, ' ') + "z\r\n"},
        {{{std::string("only"), S::None}}, "only\r\n"},
        {{}, "\r\n"},
    };
    for (const Case& c : cases) {
        const std::string p = path("items.txt");
        TextWriter w = TextWriter::open(p);
        WritePrintItems(w, c.items);
        w.close();
        EXPECT_EQ(ReadBytes(p), c.line);
    }
    // A trailing separator leaves the line open; the next items go on in the same line.
    const std::string p = path("open.txt");
    TextWriter w = TextWriter::open(p);
    WritePrintItems(w, {{std::string("ab"), S::Semicolon}});
    EXPECT_EQ(w.column(), 2u);
    WritePrintItems(w, {{std::string("cd"), S::Comma}});
    EXPECT_EQ(w.column(), 14u);
    WritePrintItems(w, {{std::string("ef"), S::None}});
    EXPECT_EQ(w.column(), 0u);
    w.close();
    EXPECT_EQ(ReadBytes(p), "abcd          ef\r\n");
}

}  // namespace
}  // namespace orvel
