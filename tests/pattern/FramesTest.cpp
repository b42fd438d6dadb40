/*
 * Tests the small text helpers of the readers and writers, then the frames RunReader and
 * RunWriter, with short lambdas in the place of a format's body. A frame test chooses a file or a
 * cancel in the scripted world, queues an answer where a message box will come, runs the frame and
 * then looks at the store, the pad and the folder. Preload fills the store first, so that kept
 * values can be told from replaced ones. An error raised in a body does not reach the test as an
 * exception; it shows as lines in the pad.
 */
#include "pattern/Frames.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <iterator>

#include "base/TextRules.h"
#include "pattern/FormatFixture.h"
#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using test::CrLfLines;
using test::ScriptedWorld;
using test::TempFolder;

TEST(NumarLinii, CountsLinesAsTheLineReaderSplitsThem) {
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t lines;
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\nc\r\n", 3},
        {"no final line end", "a\r\nb\r\nc", 3},
        {"CR only", "a\rb\rc\r", 3},
        {"LF only", "a\nb\nc\n", 3},
        {"empty lines count", "\r\n\r\n1\r\n", 3},
        {"empty file", "", 0},
    };
    TempFolder dir;
    for (const Case& c : cases)
        EXPECT_EQ(numar_linii(test::Fixture(dir, "f.txt", c.bytes)), c.lines) << c.name;
    // Starts at 7 to show that a missing file sets the count to 0 and does not merely leave it
    // alone.
    std::int32_t n = 7;
    numar_linii(dir.file("missing.txt"), n);
    EXPECT_EQ(n, 0);
}

TEST(RemoveSpaces, CollapsesRunsOfBlanksOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"BANK  1   2000    400", "BANK 1 2000 400"},
        {" a ", " a "},
        {"   ", " "},
        {"a\t\tb  \t c", "a\t\tb \t c"},
        {"", ""},
    };
    for (const auto& [in, want] : cases) {
        // Both outputs start with wrong values, so the checks fail if the call leaves either one
        // untouched.
        std::string text = in, result = "old";
        bool failed = true;
        remove_spaces(text, result, failed);
        EXPECT_EQ(result, want) << '"' << in << '"';
        // The text passed in is collapsed too, not only the result.
        EXPECT_EQ(text, want);
        EXPECT_FALSE(failed);
    }
}

TEST(OnlyBlanksLeft, SeesBlanksTabsAndLineEndsOnly) {
    TextReader in = TextReader::fromBytes("1 \t\r\n\n  ");
    EXPECT_FALSE(OnlyBlanksLeft(in));
    // Takes the "1", after which only blanks, a tab and line ends remain.
    in.get();
    EXPECT_TRUE(OnlyBlanksLeft(in));
    // The character 0x1A is not a blank, so a file with it at the end still has something left.
    EXPECT_FALSE(OnlyBlanksLeft(TextReader::fromBytes("\r\n\x1a")));
}

TEST(MaskedField, ReducesMasksAndAlignsWithoutCutting) {
    // "10.020" has 6 characters and gets 7 blanks in front to fill the width of 13.
    EXPECT_EQ(MaskedField(10.02, "######0.000##", 13), "       10.020");
    EXPECT_EQ(MaskedField(1234.567891, "######0.000##", 13), "   1234.56789");
    // 16 characters do not fit into 13; the number is written whole and the column grows.
    EXPECT_EQ(MaskedField(123456789012.5, "######0.000##", 13), "123456789012.500");
    EXPECT_EQ(MaskedField(-2.5, "##########0.000##"), "-2.500");
}

// A store holding an earlier pattern, to see what a reader replaces.
void Preload(PatternStore& s) {
    // Four elements hold three points, and each array has its own value, so a mix-up between them
    // would show.
    s.xData.assign(4, 1.0);
    s.yData.assign(4, 2.0);
    s.esdData.assign(4, 3.0);
    s.nrPoints = 3;
    s.startX = 5;
    s.stepX = 0.5;
    // The end agrees with the rest of the range: 5 + 2 * 0.5 = 6.
    s.endX = 6;
    s.dataTitle = "old";
    s.hasFullX = s.hasXRange = s.hasY = s.hasEsd = true;
}

struct ReaderFrameTest : ::testing::Test {
    ScriptedWorld w;
    TempFolder dir;
    // Refers into w, so w has to be declared before it.
    PatternStore& s = w.ws.pattern.store;
    void SetUp() override { Preload(s); }
};

TEST_F(ReaderFrameTest, CancelLeavesTheStoreAsItWasAndNoFurtherLine) {
    ReaderSetup setup;
    setup.title = "T";
    setup.kind = ReaderKind::Binary;  // whose reset would also clear the range
    setup.beforeDialog = {kSeparatorLine, "ident"};
    w.ws.chosen.inputFileName = "earlier.txt";
    w.files.cancel();
    bool ran = false;
    RunReader(w.ws, w.ws.pattern, setup, [&](ReaderRun&) { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(s.hasFullX && s.hasXRange && s.hasY && s.hasEsd);
    EXPECT_EQ(s.dataTitle, "old");
    EXPECT_EQ(s.nrPoints, 3);
    EXPECT_EQ(s.startX, 5);
    EXPECT_EQ(s.yData, std::vector<double>(4, 2.0));
    // Cancel clears the input name, whereas the writer frame keeps its earlier output name.
    EXPECT_EQ(w.ws.chosen.inputFileName, "");
    // The lines of beforeDialog are already in the pad when the dialog opens, so they stay after
    // Cancel.
    EXPECT_EQ(w.pad(), std::string(kSeparatorLine) + "\r\nident\r\n");
    ASSERT_EQ(w.files.shown.size(), 1u);
    EXPECT_EQ(w.files.shown[0].action, DialogAction::Open);
}

TEST_F(ReaderFrameTest, CountsBeyondTheFileOrTheCapAreRefusedBeforeSizing) {
    struct Case {
        const char* name;
        // A double, so that 4e9 and NaN, which no 32-bit integer can hold, reach the check
        // unchanged.
        double count;
        long long canHold;  // -1: what the file holds
    };
    const Case cases[] = {
        {"more values than bytes", 11, -1},
        {"a corrupt header count", 4e9, -1},
        {"negative", -1, -1},
        {"not a number", std::nan(""), -1},
        {"beyond the cap", 50'000'001, LLONG_MAX},
    };
    // Ten bytes, so 11 is the smallest count that the file must refuse.
    const std::string path = test::Fixture(dir, "ten.txt", "1234567890");
    for (const Case& c : cases) {
        // Needed in each round, because the round before has cleared the flags.
        Preload(s);
        w.files.choose(path);
        bool sized = false;
        RunReader(w.ws, w.ws.pattern, {}, [&](ReaderRun& r) {
            r.open();
            if (c.canHold < 0)
                r.size(c.count, kX | kY);
            else
                r.size(c.count, kX | kY, c.canHold);
            sized = true;
        });
        EXPECT_FALSE(sized) << c.name;
        // A refused count leaves the old arrays and the old number of points in place; only the
        // flags are gone, so the old values no longer pass for data.
        EXPECT_EQ(s.yData.size(), 4u) << c.name;
        EXPECT_EQ(s.nrPoints, 3) << c.name;
        EXPECT_FALSE(s.hasY || s.hasFullX) << c.name;
        const std::vector<std::string> pad = CrLfLines(w.pad());
        EXPECT_EQ(pad.end()[-2], "An error has occured.") << c.name;
        EXPECT_TRUE(pad.back().starts_with("The cause: ")) << c.name;
    }
    // The cap is reported as the cap, the file's room as the file's.
    EXPECT_EQ(CrLfLines(w.pad()).back(),
              "The cause: A pattern has at most 50000000 points (reading stopped in line 1)");
    w.files.choose(path);
    RunReader(w.ws, w.ws.pattern, {}, [&](ReaderRun& r) { r.open(), r.size(11, kY); });
    EXPECT_EQ(CrLfLines(w.pad()).back(),
              "The cause: The file cannot hold 11 points (reading stopped in line 1)");
    // What the file holds is accepted.
    w.files.choose(path);
    // The body sizes without calling open first, which the frame allows. Ten values in ten bytes
    // is the limit and still passes.
    RunReader(w.ws, w.ws.pattern, {}, [&](ReaderRun& r) { r.size(10, kY); });
    EXPECT_EQ(s.nrPoints, 10);
    EXPECT_EQ(s.yData.size(), 11u);
    EXPECT_TRUE(s.hasY);
    EXPECT_FALSE(s.hasFullX);
}

TEST_F(ReaderFrameTest, AFileEndingEarlyKeepsThePointsReadAndRecomputesTheEnd) {
    w.files.choose(test::Fixture(dir, "short.txt", "1 2 3"));
    RunReader(w.ws, w.ws.pattern, {}, [&](ReaderRun& r) {
        TextReader& in = r.open();
        s.startX = 10;
        s.stepX = 0.5;
        s.endX = 12;
        s.hasXRange = true;
        // Five points are accepted because the file has five bytes, although it holds only three
        // numbers; the fourth read raises.
        const std::int32_t n = r.size(5, kY);
        for (std::int32_t i = 1; i <= n; ++i) {
            s.yData[i] = ReadFreeFormatItem<double>(in);
            // Called after the value is in the array: when the read for i = 4 raises, the last
            // point reported is 3, and that becomes the count.
            r.stored(i);
        }
    });
    EXPECT_EQ(s.nrPoints, 3);
    // The end follows the points kept: 10 + 2 * 0.5 = 11, no longer the 12 set above.
    EXPECT_DOUBLE_EQ(s.endX, 11.0);
    EXPECT_EQ(s.yData[3], 3.0);
    EXPECT_TRUE(s.hasY);
    EXPECT_TRUE(w.pad().ends_with(
        "An error has occured.\r\nThe cause: Input past end of file (reading stopped in line "
        "1)\r\n"));
}

TEST_F(ReaderFrameTest, AnErrorLeavesNoFlagWithoutItsData) {
    w.files.choose(test::Fixture(dir, "h.txt", "header"));
    RunReader(w.ws, w.ws.pattern, {}, [&](ReaderRun& r) {
        s.hasFullX = true;  // as a format that flags X before it sizes
        // The count now exceeds the four elements of xData, so a flag left set would promise X
        // values that are not there.
        s.nrPoints = 10;    // a count taken from a header
        r.size(4e9, kX | kY);
    });
    EXPECT_FALSE(s.hasFullX);
    EXPECT_EQ(s.xData.size(), 4u);
}

TEST_F(ReaderFrameTest, BinaryReadersCheckWholeRecordsAndIgnoreTheOptions) {
    // Both options are set to values that would show if a binary reader took them over.
    w.ws.pattern.readerOptions.ignoreLines = 5;
    w.ws.pattern.readerOptions.noHeader = true;
    // 47 bytes: 16 before the data, three records of 8 and 7 left over. (47 - 16) / 8 gives 3
    // whole records, and the rest does not count as a fourth.
    const std::string path = test::Fixture(dir, "b.bin", std::string(16 + 3 * 8 + 7, '\0'));
    ReaderSetup setup;
    setup.kind = ReaderKind::Binary;
    setup.recordSize = 8;
    setup.dataOffset = 16;
    setup.errorLine = "binary failed: ";
    setup.withDescription = true;
    // The first round is accepted, the second is one record too many and must leave the count at
    // 3.
    for (double n : {3.0, 4.0}) {
        w.files.choose(path);
        RunReader(w.ws, w.ws.pattern, setup, [&](ReaderRun& r) {
            EXPECT_EQ(r.ignoreLines(), 0);
            EXPECT_FALSE(r.noHeader());
            // Preload had set 5, 0.5 and 6; the reset for binary readers has cleared them before
            // the body runs.
            EXPECT_EQ(s.startX, 0);
            EXPECT_EQ(s.stepX, 0);
            EXPECT_EQ(s.endX, 0);
            EXPECT_EQ(r.fileCanHold(), 3);
            r.size(n, kY);
        });
    }
    EXPECT_EQ(s.nrPoints, 3);
    EXPECT_EQ(CrLfLines(w.pad()).back(), "binary failed: The file cannot hold 4 points");
}

TEST_F(ReaderFrameTest, TheTrapResetsThePointerAndCanShowTheDescription) {
    ReaderSetup setup;
    setup.busyPointer = true;
    setup.descriptionBox = true;
    setup.errorLine = "Please check the file";
    w.files.choose(test::Fixture(dir, "e.txt", ""));
    // Queued before the run, because the box appears while RunReader is still working.
    w.messages.answer(MsgAnswer::Ok);
    RunReader(w.ws, w.ws.pattern, setup, [&](ReaderRun& r) {
        EXPECT_TRUE(w.busy.busy());
        // The file is empty, so the first line read raises InputPastEnd while the pointer is busy.
        ReadTextLine(r.open());
    });
    EXPECT_FALSE(w.busy.busy());
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, ErrorDescription(err::InputPastEnd));
    EXPECT_FALSE(w.messages.shown[0].title.has_value());
    // The box does not replace the pad's report: the error line is still written, with the line
    // for the cause after it.
    EXPECT_EQ(CrLfLines(w.pad()).end()[-2], "Please check the file");
}

TEST_F(ReaderFrameTest, SkipsIgnoredLinesWholeAndLeavesTheLoopCounter) {
    // The commas in the first line show that whole lines are skipped: skipping two comma-separated
    // items would stop at "c" instead of "third".
    const std::string path = test::Fixture(dir, "s.txt", "a,b,c\nsecond\r\nthird\r\n");
    for (std::int16_t ignore : {std::int16_t{-2}, std::int16_t{0}, std::int16_t{2}}) {
        w.ws.pattern.readerOptions.ignoreLines = ignore;
        w.files.choose(path);
        RunReader(w.ws, w.ws.pattern, {}, [&](ReaderRun& r) {
            r.open();
            r.skipIgnoredLines();
            // The counter ends one past the last line skipped, as after a counting loop: 3 for two
            // lines, and 1 when the option is 0 or negative and the loop does not run.
            EXPECT_EQ(r.loopCounter, ignore > 0 ? ignore + 1 : 1);
            EXPECT_EQ(ReadTextLine(r.file()), ignore == 2 ? "third" : "a,b,c");
        });
    }
}

struct WriterFrameTest : ::testing::Test {
    ScriptedWorld w;
    TempFolder dir;
    PatternStore& s = w.ws.pattern.store;
    void SetUp() override {
        Preload(s);
        s.hasEsd = false;
    }
};

TEST_F(WriterFrameTest, ARefusedCheckOrACancelledDialogWritesNothing) {
    WriterSetup setup;
    setup.startLines = {"start"};
    setup.doneLine = "done";
    // Without intensities the check refuses with a message box, and the file dialog must not open
    // at all.
    s.hasY = false;
    w.messages.answer(MsgAnswer::Ok);
    RunWriter(w.ws, w.ws.pattern, setup,
              [](WriterRun&) { ADD_FAILURE() << "written without data"; });
    EXPECT_TRUE(w.files.shown.empty());

    s.hasY = true;
    w.ws.chosen.outputFileName = "kept.txt";
    w.files.cancel();
    RunWriter(w.ws, w.ws.pattern, setup,
              [](WriterRun&) { ADD_FAILURE() << "written after Cancel"; });
    EXPECT_EQ(w.ws.chosen.outputFileName, "kept.txt");
    // The start line comes before the dialog and stays after Cancel; the done line must not follow
    // it.
    EXPECT_EQ(CrLfLines(w.pad()).back(), "start");
    EXPECT_EQ(w.files.shown.back().action, DialogAction::Save);
}

TEST_F(WriterFrameTest, WritesThenReportsTheFileTheDoneLineAndTheDate) {
    WriterSetup setup;
    setup.fileLine = "The file is ";
    setup.doneLine = "written";
    // Longer than the new content, so bytes left over from the old file would show in the
    // comparison.
    const std::string path = test::Fixture(dir, "out.txt", "old content that is longer");
    for (bool sameAppend : {true, false}) {
        // The option only changes how the date is appended; the text of the pad has to be the same
        // either way.
        setup.dateInSameAppend = sameAppend;
        w.ws.pad.replace("");
        w.files.choose(path);
        RunWriter(w.ws, w.ws.pattern, setup, [](WriterRun& r) { r.line("one"); });
        EXPECT_EQ(test::ReadBytes(path), "one\r\n");
        EXPECT_EQ(w.pad(), "The file is " + path + "\r\nwritten\r\n" + NowText(w.ws) + "\r\n");
    }
}

TEST_F(WriterFrameTest, AFailedSaveLeavesTheOldFileAsItWasAndSaysSo) {
    WriterSetup setup;
    setup.doneLine = "written";
    const std::string path = test::Fixture(dir, "old.txt", "old bytes\r\n");
    w.files.choose(path);
    RunWriter(w.ws, w.ws.pattern, setup, [](WriterRun& r) {
        r.line("first");
        // Raised after a line has been written, so the old file survives only if the output does
        // not go straight into it.
        Raise(err::Overflow);
    });
    EXPECT_EQ(test::ReadBytes(path), "old bytes\r\n");
    // The old file is the only entry in the folder, so the failed save has left no partial file
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    std::vector<std::string> pad = CrLfLines(w.pad());
    EXPECT_EQ(pad.end()[-2], "An error has occured.");
    EXPECT_EQ(pad.back(), "Overflow: the old file " + path + " is unchanged.");

    w.files.choose(dir.file("new.txt"));
    RunWriter(w.ws, w.ws.pattern, setup, [](WriterRun& r) {
        r.line("first");
        Raise(err::Overflow);
    });
    // With no earlier file there is nothing to keep, so the name must not exist, and the message
    // says so in other words.
    EXPECT_FALSE(fs::exists(dir.file("new.txt")));
    EXPECT_EQ(CrLfLines(w.pad()).back(),
              "Overflow: nothing was written to " + dir.file("new.txt") + ".");

    w.files.choose(dir.file("missing-folder/x.txt"));
    // Here the body raises nothing; the missing folder alone makes the save fail, and the report
    // has the same form.
    RunWriter(w.ws, w.ws.pattern, setup, [](WriterRun& r) { r.line("x"); });
    pad = CrLfLines(w.pad());
    EXPECT_EQ(pad.end()[-2], "An error has occured.");
    EXPECT_EQ(pad.back(),
              "Path not found: nothing was written to " + dir.file("missing-folder/x.txt") + ".");
}

}  // namespace
}  // namespace orvel
