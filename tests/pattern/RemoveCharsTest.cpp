#include "pattern/RemoveChars.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/ReportPad.h"
#include "pattern/FormatFixture.h"
#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::CrLfLines;
using test::Fixture;
using test::ReadBytes;
using test::ScriptedWorld;
using test::TempFolder;

const std::string kReplacedLine =
    "All characters within the extended ascii code (and those with code smaller than 32) were "
    "replaced by space.";

struct RemoveCharsTest : ::testing::Test {
    ScriptedWorld w;
    TempFolder dir;
    std::string out = dir.file("clean.txt");

    std::string Run(const std::string& bytes) {
        const std::string in = Fixture(dir, "dirty.txt", bytes);
        w.files.choose(in);
        w.files.choose(out);
        w.ws.pattern.store.dataTitle = "Quartz";
        mnuRemovechars_Click(w.ws, w.ws.pattern);
        EXPECT_FALSE(w.busy.busy());
        EXPECT_EQ(w.ws.pattern.store.dataTitle, "");
        EXPECT_EQ(ReadBytes(in), bytes);  // the input is never changed
        return in;
    }
};

TEST_F(RemoveCharsTest, StrayBytesBecomeBlanksAndEmptyLinesGo) {
    std::string longLine(200, 'x');
    longLine[10] = '\t';
    longLine[100] = static_cast<char>(233);
    longLine[199] = static_cast<char>(233);
    std::string cleanLong(200, 'x');
    cleanLong[10] = cleanLong[100] = cleanLong[199] = ' ';
    const std::string control = {'\x01', '\x1f', '\x7f', '\x00', '\xff'};

    // CR LF, CR alone and LF alone all end a line; empty lines are dropped.
    const std::string in =
        longLine + "\r\n\r\n" + control + "\r" + "\r\n" + "unix one\nunix two\n\n" + "last";
    Run(in);
    const std::string bytes = ReadBytes(out);
    const std::vector<std::string> want = {cleanLong, "     ", "unix one", "unix two", "last"};
    EXPECT_EQ(CrLfLines(bytes), want);
    EXPECT_TRUE(bytes.ends_with("last\r\n"));
    EXPECT_TRUE(w.pad().ends_with("This new file has 5 line(s).\r\n" + kReplacedLine + "\r\n"));
}

TEST_F(RemoveCharsTest, TheReportNamesBothFiles) {
    const std::string in = Run("a\r\n");
    EXPECT_EQ(w.pad(),
              "Trying to remove strange characters..(other than standard DOS eol).\r\n"
              "This is useful only for some Unix files.\r\n"
              "This may be long. Please wait.\r\n" +
                  in + " open; this file will be preserved as it is. Choose the outputfile.\r\n" +
                  out + " open.\r\nThis new file has 1 line(s).\r\n" + kReplacedLine + "\r\n");
    EXPECT_EQ(w.files.shown.size(), 2u);
    EXPECT_EQ(w.files.shown[1].action, DialogAction::Save);
}

TEST_F(RemoveCharsTest, AnEmptyInputGivesAnEmptyFile) {
    Run("");
    EXPECT_EQ(ReadBytes(out), "");
    EXPECT_TRUE(std::filesystem::exists(out));
    EXPECT_TRUE(w.pad().ends_with("This new file has 0 line(s).\r\n" + kReplacedLine + "\r\n"));
}

TEST_F(RemoveCharsTest, CancelInEitherDialogWritesNothing) {
    const std::string in = Fixture(dir, "dirty.txt", "a\r\n");
    w.files.cancel();
    mnuRemovechars_Click(w.ws, w.ws.pattern);
    EXPECT_EQ(w.ws.chosen.inputFileName, "");
    EXPECT_FALSE(w.busy.busy());

    w.files.choose(in);
    w.files.cancel();
    w.ws.chosen.outputFileName = "old.txt";
    mnuRemovechars_Click(w.ws, w.ws.pattern);
    EXPECT_EQ(w.ws.chosen.outputFileName, "");
    EXPECT_FALSE(w.busy.busy());
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_TRUE(
        w.pad().ends_with(" open; this file will be preserved as it is. Choose the "
                          "outputfile.\r\n"));
}

TEST_F(RemoveCharsTest, FilesThatCannotBeReadOrWrittenAreTrapped) {
    for (const std::string& output : {out, std::string("/dev/full")}) {
        SCOPED_TRACE(output);
        w.files.choose(output == out ? dir.file("missing.txt")
                                     : Fixture(dir, "dirty.txt", "a\r\n"));
        w.files.choose(output);
        mnuRemovechars_Click(w.ws, w.ws.pattern);
        EXPECT_FALSE(w.busy.busy());
        EXPECT_TRUE(w.pad().ends_with(" open.\r\nAn error has occured.\r\n"));
    }
}

}  // namespace
}  // namespace orvel
