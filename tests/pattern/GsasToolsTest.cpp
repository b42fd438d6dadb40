/*
 * Drives two menu commands through scripted dialogs: one copies the HSTDMP table of a GSAS listing
 * into an extract in the current folder, the other appends a reflection list to an output file as
 * fixed-width SHELX lines. A test first queues the file choices, typed answers and message
 * replies, then clicks, then compares the report pad, the recorded dialogs and the bytes on disk.
 * The replies must be queued before the click because the command asks for them while it runs.
 * Failure tests also check that an output file written earlier keeps its contents.
 */
#include "pattern/GsasTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

const std::string kSep = kSeparatorLine;
// The reports are compared as whole text, so this must equal the time that the scripted world
// gives to the commands.
const std::string kNow = "2026-12-18 17:53:14";

// ---- HSTDMP extraction -------------------------------------------------------------------------

// The extract goes into the current folder: each test runs inside its own temporary folder.
struct HstdmpTest : ::testing::Test {
    ScriptedWorld w;
    // The order of these two members matters: here is initialised from dir, and since members are
    // destroyed in reverse order it is also gone before the folder is.
    TempFolder dir;
    test::ScopedCurrentFolder here{dir.path()};

    // Returns the path of the listing because both the extract and the report quote it. A test
    // that expects a message box must queue its reply before calling this, as the click happens
    // inside.
    std::string Run(const std::string& listing) {
        const std::string path = Fixture(dir, "run.lst", listing);
        w.files.choose(path);
        mnuHstdmpold_Click(w.ws, w.ws.pattern);
        EXPECT_FALSE(w.busy.busy());
        return path;
    }
    std::string Extract() const { return ReadBytes(dir.file(kHstdmpFile)); }
};

// Ends exactly where the table begins: the marker line is followed by the ten lines that the
// extraction passes over, so text appended to the result is the first table row.
std::string Marker(const std::string& eol) {
    std::string s = "GSAS listing" + eol + " Program HSTDMP Version Win32" + eol;
    for (int i = 1; i <= 10; ++i)
        s += "skipped line " + std::to_string(i) + eol;
    return s;
}

TEST_F(HstdmpTest, CopiesTheTableWithoutItsFirstNineCharactersAndTheRepeatedHeadings) {
    for (const std::string eol : {"\r\n", "\n"}) {
        SCOPED_TRACE(eol.size());
        // The lower-case line must not count as the marker. Of the rows after the first, five
        // leave nothing in the extract: the one starting with seven blanks, the repeated heading,
        // the page line naming HSTDMP, the empty line and the single blank. "123456789" has
        // exactly nine characters, so cutting nine leaves an empty line. The last row has no line
        // ending and must still be copied.
        const std::string listing = "program hstdmp in lower case" + eol + Marker(eol) +
                                    "123456789 10.020 1234.5" + eol + "       7 blanks first" +
                                    eol + " RecNo Code Theta  Iobs" + eol +
                                    "page 2 HSTDMP listing" + eol + eol + " " + eol + "short" +
                                    eol + "123456789" + eol + "abcdefghi 10.040 1300.0";
        const std::string path = Run(listing);
        const std::vector<std::string> want = {
            "Program HSTDMP detected in the file: " + path,
            "Theta  I(obs)    I(cal)   Incdnt      BkGnd    Weight    Chwdt  Rf1  Rf2   ",
            " 10.020 1234.5",
            "",  // "short": fewer than 9 characters, and the copy goes on
            "",
            " 10.040 1300.0"};
        EXPECT_EQ(CrLfLines(Extract()), want);
        // The extract ends its lines with CR LF whichever ending the listing uses, even after a
        // last row that had none.
        EXPECT_TRUE(Extract().ends_with("\r\n"));
        EXPECT_TRUE(w.pad().ends_with(
            "Program HSTDMP detected in the file: " + path +
            "\r\nData saved in the file _hstdmp.dat as: \r\nTheta  I(obs)    I(cal)   Incdnt      "
            "BkGnd    Weight    Chwdt  Rf1  Rf2   \r\n" +
            path + " was succesfully converted to _hstdmp.dat\r\n"));
    }
}

TEST_F(HstdmpTest, TheReportBeforeTheSearch) {
    const std::string path = Run(Marker("\r\n"));
    EXPECT_TRUE(w.pad().starts_with(
        kSep + "\r\nTrying to read a GSAS lst file.\r\nPlease wait...\r\nThe file is " + path +
        "\r\nSearching the lst file for \"Program HSTDMP\" statement. Please wait...\r\n" + kNow +
        "\r\n"));
    // The listing stops right after the tenth skipped line, which is a table without rows and not
    // a failure. Stopping earlier, among the skipped lines, goes to the trap instead.
    EXPECT_EQ(CrLfLines(Extract()).size(), 2u);  // an empty table: the two heading lines
}

TEST_F(HstdmpTest, AListingWithoutTheMarkerLeavesAnEmptyExtract) {
    w.messages.answer(MsgAnswer::Ok);
    Run("program hstdmp\r\nno table here\r\n");
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Can not find HSTDMP data. Check the file");
    EXPECT_FALSE(w.messages.shown[0].title.has_value());
    EXPECT_TRUE(w.pad().ends_with("\r\nHSTDMP data not found.\r\n"));
    // Existence is asserted on its own, so that the empty text read next is known to come from a
    // file that was written.
    ASSERT_TRUE(std::filesystem::exists(dir.file(kHstdmpFile)));
    EXPECT_EQ(Extract(), "");
}

TEST_F(HstdmpTest, AListingEndingAmongTheSkippedLinesOrMissingIsTrapped) {
    const std::string trapLine =
        "Can not find HSTDMP data, this is an error trapping routine. Check the file\r\n" + kSep +
        "\r\n";
    w.messages.answer(MsgAnswer::Ok);
    // Five lines follow the marker where ten are to be skipped, so the end of the file comes in
    // the middle of the skipping. This box carries the program title, unlike the one for a listing
    // without the marker.
    Run("x\r\nProgram HSTDMP\r\n1\r\n2\r\n3\r\n4\r\n5\r\n");
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Can not find HSTDMP data");
    EXPECT_EQ(w.messages.shown[0].title, std::optional<std::string>(kProgramTitle));
    EXPECT_TRUE(w.pad().ends_with(trapLine));
    EXPECT_EQ(Extract(), "");

    // Clears the folder for the second half; remove returns false and does not throw when there is
    // no such file.
    std::filesystem::remove(dir.file(kHstdmpFile));
    w.messages.answer(MsgAnswer::Ok);
    // Run can't be used here, since it would create the file. The trap line must come directly
    // after the file name, so the line announcing the search is not reached.
    w.files.choose(dir.file("missing.lst"));
    mnuHstdmpold_Click(w.ws, w.ws.pattern);
    EXPECT_EQ(w.messages.shown.size(), 2u);
    EXPECT_TRUE(w.pad().ends_with("missing.lst\r\n" + trapLine));
    EXPECT_FALSE(w.busy.busy());
}

TEST_F(HstdmpTest, AFailedExtractionLeavesTheOldExtract) {
    const std::string old = "an older extract\r\n";
    dir.write(kHstdmpFile, old);
    w.messages.answer(MsgAnswer::Ok);
    Run("x\r\nProgram HSTDMP\r\n1\r\n2\r\n");  // ends among the skipped lines
    EXPECT_EQ(Extract(), old);
    // Counting the folder entries shows that the failed run leaves no partly written file beside
    // the old extract.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);  // the listing and the extract
}

TEST_F(HstdmpTest, CancelEndsWithoutAnExtract) {
    w.files.cancel();
    // A name left from an earlier command, so that the empty name expected below proves that
    // Cancel clears it.
    w.ws.chosen.inputFileName = "old.lst";
    mnuHstdmpold_Click(w.ws, w.ws.pattern);
    EXPECT_EQ(w.ws.chosen.inputFileName, "");
    EXPECT_FALSE(w.busy.busy());
    EXPECT_FALSE(std::filesystem::exists(dir.file(kHstdmpFile)));
    EXPECT_EQ(w.pad(), kSep + "\r\nTrying to read a GSAS lst file.\r\nPlease wait...\r\n");
}

// ---- Reflection list to SHELX lines ------------------------------------------------------------

struct ReflistTest : ::testing::Test {
    ScriptedWorld w;
    TempFolder dir;
    std::string out = dir.file("out.hkl");

    // One run: the list, the output file and the batch answer.
    void Run(const std::string& list, const std::string& batch = "1") {
        // The two choices are taken in order, first by the open dialog and then by the save
        // dialog; swapping them would make the command read the output file.
        w.files.choose(Fixture(dir, "list.rfl", list));
        w.files.choose(out);
        w.input.answer(batch);
        mnu_reflist_Click(w.ws, w.ws.pattern);
        EXPECT_FALSE(w.busy.busy());
    }
};

// A full record is eleven numbers: h, k, l, four that are not written out, Fosq, its esd and two
// more that are not written out. A record starting 0 0 0 ends after those three, so the next
// number already belongs to the following reflection.
const char* kOneLinePerReflection =
    "1 -2 3 0 0 0 0 1234.56 12.3 0 0\r\n"
    "0 0 0\r\n"
    "2 0 0 1 1 1 1 55.5 6.5 1 1\r\n";
// Three indices of 4 columns, Fosq and esd of 8 with a closing point, and a batch of 4. Halves go
// up here: 55.5 gives 56. and 6.5 gives 7. The batch typed as 1 turns to 0 at the zero record and
// stays 0 for the reflection after it.
const std::vector<std::string> kConverted = {"   1  -2   3   1235.     12.   1",
                                             "   0   0   0      0.      0.   0",
                                             "   2   0   0     56.      7.   0"};

TEST_F(ReflistTest, ConvertsEveryRecordAndAZeroRecordSetsTheBatchToZero) {
    // Written here to learn the path that the report must quote; Run writes the same text under
    // the same name again.
    const std::string list = Fixture(dir, "list.rfl", kOneLinePerReflection);
    Run(kOneLinePerReflection);
    EXPECT_EQ(CrLfLines(ReadBytes(out)), kConverted);
    EXPECT_TRUE(ReadBytes(out).ends_with("\r\n"));
    EXPECT_EQ(w.pad(),
              kSep + "\r\nTrying to read a GSAS Reflection file.\r\nPlease wait...\r\n" +
                  "Warning: the file must be saved with the option R/ascii in Reflist program\r\n"
                  "Intended output: h, k, l, Fosq, esd(Fosq) and a batch number.\r\n"
                  "The output format is for Shelx .hkl file\r\n"
                  "The input filename was " +
                  list + "\r\nThe output filename was " + out +
                  "\r\n Warning: If the file exists the data will be merged.\r\n" + list +
                  " was succesfully converted.\r\n" + kNow + "\r\n" + kSep + "\r\n");
    ASSERT_EQ(w.input.asked.size(), 1u);
    EXPECT_EQ(w.input.asked[0].prompt, "Batch number for Shelx");
    EXPECT_EQ(w.input.asked[0].title, std::optional<std::string>(kProgramTitle));
    EXPECT_EQ(w.input.asked[0].defaultAnswer, "");
    // The save dialog keeps the open dialog's flags and initial filter.
    ASSERT_EQ(w.files.shown.size(), 2u);
    const CommonDialog& save = w.files.shown[1].dialog;
    EXPECT_EQ(w.files.shown[1].action, DialogAction::Save);
    EXPECT_EQ(save.filter, "show all (*.*) |*.*");
    EXPECT_EQ(save.fileName, "");
    EXPECT_EQ(save.dialogTitle, "Orvel v3.beta - Output file");
    EXPECT_EQ(save.flags, 6148);
    EXPECT_EQ(save.filterIndex, 4);
    EXPECT_EQ(w.ws.chosen.outputFileName, out);
}

TEST_F(ReflistTest, RecordsSpreadOverSeveralLinesConvertTheSame) {
    // Numbers are taken one after another across line ends, a comma and a bare LF. Of the five
    // zeros after 12.3, two complete the first record and three form the zero record.
    Run("1 -2 3\r\n0 0 0 0\r\n1234.56, 12.3\r\n0 0 0\n0\r\n0\r\n2 0 0 1 1 1 1 55.5\r\n6.5 1 1");
    EXPECT_EQ(CrLfLines(ReadBytes(out)), kConverted);
    EXPECT_TRUE(w.pad().find("was succesfully converted.") != std::string::npos);
}

TEST_F(ReflistTest, TwoRunsAppendToOneFile) {
    std::ofstream(out, std::ios::binary) << "kept\r\n";
    Run(kOneLinePerReflection);
    // The batch of 0 that the first run ended with must not carry over: this run starts from its
    // own answer, 2.
    Run("5 5 5 0 0 0 0 10 1 0 0\r\n", "2");
    std::vector<std::string> want = {"kept"};
    want.insert(want.end(), kConverted.begin(), kConverted.end());
    want.push_back("   5   5   5     10.      1.   2");
    EXPECT_EQ(CrLfLines(ReadBytes(out)), want);
}

// Ties go to the even number, so 3.5 gives 4 and 2.5 gives 2. Text without a leading number counts
// as 0, which is a valid batch and does not end the command.
TEST_F(ReflistTest, TheBatchAnswerIsItsNumberPrefixRoundedHalfEven) {
    const std::pair<const char*, const char*> cases[] = {
        {"3.5", "   4"}, {"2.5", "   2"}, {"abc", "   0"}, {" 7 apples", "   7"}, {"-12", " -12"}};
    for (const auto& [answer, field] : cases) {
        SCOPED_TRACE(answer);
        // Runs append, so without this the lines of the earlier cases would still be in the file.
        std::filesystem::remove(out);
        Run("1 1 1 0 0 0 0 10 1 0 0\r\n", answer);
        EXPECT_EQ(ReadBytes(out), std::string("   1   1   1     10.      1.") + field + "\r\n");
    }
}

TEST_F(ReflistTest, CancelOrAnEmptyBatchEndsBeforeAnythingIsWritten) {
    // Cancel in the output dialog: no batch question, no line after the announcement.
    w.files.choose(Fixture(dir, "list.rfl", kOneLinePerReflection));
    w.files.cancel();
    mnu_reflist_Click(w.ws, w.ws.pattern);
    EXPECT_FALSE(w.busy.busy());
    EXPECT_TRUE(w.input.asked.empty());
    EXPECT_TRUE(w.pad().ends_with("The input filename was " + dir.file("list.rfl") + "\r\n"));

    // Cancel in the input dialog.
    w.files.cancel();
    mnu_reflist_Click(w.ws, w.ws.pattern);
    EXPECT_TRUE(w.pad().ends_with("The output format is for Shelx .hkl file\r\n"));
    EXPECT_EQ(w.ws.chosen.inputFileName, "");

    // An empty batch answer (Cancel gives it too).
    Run(kOneLinePerReflection, "");
    EXPECT_TRUE(w.pad().ends_with("Reflist reading aborted at" + kNow + "\r\n" + kSep + "\r\n"));
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(ReflistTest, AValueTooWideStopsAtItsReflectionLeavingTheFileAsItWas) {
    std::ofstream(out, std::ios::binary) << "kept\r\n";
    // With its closing point 12345678 takes nine characters, one more than the column has. The
    // first reflection is valid but must not reach the file either: the output changes as a whole
    // or not at all. The report gives the reason alone and then again with the note about the old
    // file.
    Run("1 1 1 0 0 0 0 10 1 0 0\r\n1 -2 3 0 0 0 0 12345678 1 0 0\r\n2 2 2 0 0 0 0 10 1 0 0\r\n");
    EXPECT_EQ(ReadBytes(out), "kept\r\n");
    const std::string tooWide =
        "Reflection 1 -2 3: Fosq 1.234568E+07 does not fit the 8 columns of a Shelx .hkl line";
    EXPECT_TRUE(w.pad().ends_with("The output filename was " + out +
                                  "\r\n Warning: If the file exists the data will be merged.\r\n" +
                                  tooWide + "\r\n" + tooWide + ": the old file " + out +
                                  " is unchanged.\r\n"));
}

TEST_F(ReflistTest, BlankLinesAfterTheLastRecordEndTheList) {
    Run("1 1 1 0 0 0 0 10 1 0 0\r\n\r\n  \r\n");
    EXPECT_EQ(ReadBytes(out), "   1   1   1     10.      1.   1\r\n");
    EXPECT_NE(w.pad().find("was succesfully converted."), std::string::npos);
}

TEST_F(ReflistTest, OtherFailuresEndInTheTrapLeavingTheFileAsItWas) {
    const std::string trap =
        "Here is an error trap routine (location: mnu_reflist). \r\nProbably finished the "
        "job...\r\n";
    struct Case {
        const char* list;
        const char* batch;
        const char* unchanged;  // the line after the trap's; empty: none (nothing opened)
    };
    // The first list ends after five of the eleven numbers of its second record. In the others
    // 40000 is above 32767, the largest 16-bit value. A bad batch fails before the output is
    // opened, so no line about the old file follows the trap.
    const Case cases[] = {
        // The end of the file inside a record.
        {"1 1 1 0 0 0 0 10 1 0 0\r\n2 2 2 0 0\r\n", "1", "Input past end of file"},
        // An index beyond 16 bits.
        {"1 1 1 0 0 0 0 10 1 0 0\r\n40000 0 0 0 0 0 0 1 1 0 0\r\n", "1", "Overflow"},
        // A batch number beyond 16 bits: nothing opened.
        {"1 1 1 0 0 0 0 10 1 0 0\r\n", "40000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Opening the stream this way truncates the file, so each case starts from the same old
        // contents.
        std::ofstream(out, std::ios::binary) << "kept\r\n";
        Run(c.list, c.batch);
        const std::string unchanged =
            *c.unchanged ? std::string(c.unchanged) + ": the old file " + out + " is unchanged.\r\n"
                         : "";
        EXPECT_TRUE(w.pad().ends_with(trap + unchanged));
        EXPECT_EQ(ReadBytes(out), "kept\r\n");
    }
}

TEST_F(ReflistTest, AMissingListIsTrapped) {
    w.files.choose(dir.file("missing.rfl"));
    w.files.choose(out);
    w.input.answer("1");
    mnu_reflist_Click(w.ws, w.ws.pattern);
    // The pad ends with the trap's own text, so a list that can't be opened adds no line about an
    // old output file.
    EXPECT_TRUE(w.pad().ends_with("Probably finished the job...\r\n"));
    EXPECT_FALSE(w.busy.busy());
}

}  // namespace
}  // namespace orvel
