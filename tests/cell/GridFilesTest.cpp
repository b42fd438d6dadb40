/*
 * Sends the grids through text files and back: exports, imports of whole rows, and single columns
 * read with a step. The fixture queues the file choice, runs a command and then compares grid
 * texts, the file in a temporary folder and the lines added to the pad. The number of lines to
 * skip is kept in the caption of the Ignore menu item, so setting it affects the imports that
 * follow. Row imports append from the first row that lacks an h or, in the standard grid, an
 * observed value, so what a grid already holds decides where the file's values land.
 */
#include "cell/GridFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Titles.h"
#include "cell/CellFixture.h"
#include "cell/DataType.h"
#include "cell/GridEditing.h"
#include "support/TempFolder.h"
#include "support/TextLines.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;
using test::CrLfLines;

struct GridFiles : test::CellTest {
    test::TempFolder folder;

    // Sets the lines the imports skip, as File > "&Ignore..." does.
    void ignore(const std::string& answer) {
        w.input.answer(answer);
        mnuIgnore_Click(w.ws, cell);
    }
    // Runs a command on a file chosen in the dialog (its path in the folder).
    void run(void (*command)(Context&, CellSession&), const std::string& name) {
        w.files.choose(folder.file(name));
        command(w.ws, cell);
    }
    // The report pad's lines from a given length of it on.
    Lines padFrom(std::size_t length) const { return CrLfLines(w.pad().substr(length)); }
};

// SkipCountOf must undo what mnuIgnore_Click writes, so each caption is parsed back. "none" reads
// as 0 with or without the space before the colon; an empty answer, a text and 40000, which is
// beyond 16 bits, fall back to it.
TEST_F(GridFiles, TheSkipCountLivesInTheCaptionOfIgnore) {
    EXPECT_EQ(form.menus.mnuIgnoreCaption, "&Ignore: none");
    const struct {
        const char* answer;
        const char* caption;
        int skip;
    } cases[] = {
        {"0", "&Ignore : none", 0},
        {"1", "&Ignore first line", 1},
        {"5", "&Ignore the first 5 lines", 5},
        {"-2", "&Ignore the first -2 lines", -2},
        {"", "&Ignore : none", 0},
        {"x", "&Ignore : none", 0},
        {"40000", "&Ignore : none", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ignore(c.answer);
        EXPECT_EQ(form.menus.mnuIgnoreCaption, c.caption);
        EXPECT_EQ(SkipCountOf(c.caption), c.skip);
    }
    EXPECT_EQ(w.input.asked[0].prompt, "How many lines want to ignore ?");
    EXPECT_EQ(w.input.asked[0].defaultAnswer, "1");
    EXPECT_EQ(SkipCountOf("&Ignore: none"), 0);
}

TEST_F(GridFiles, TheDataGridGoesToAFileAndComesBackPastTheSkippedHeader) {
    Put(grid, 1, {"1", "1", "0", "28.442", "1"});
    Put(grid, 2, {"2", "0", "0", "3.5", "2.25"});
    Put(grid, 3, {"", "", "", "12", "3"});  // no h: the export ends here
    run(mnuExport_Click, "grid.txt");
    // After h, the values end nine characters apart: "   28.442" and "        1" both fill nine.
    EXPECT_EQ(folder.read("grid.txt"),
              "H        K        L     d /A   weigth\r\n"
              "1        1        0   28.442        1\r\n"
              "2        0        0      3.5     2.25\r\n");
    EXPECT_EQ(CrLfLines(w.pad()), (Lines{kSeparatorLine, "Export data from grid....",
                                         "The file is " + folder.file("grid.txt"), "Done..."}));
    EXPECT_EQ(w.ws.chosen.outputFileName, folder.file("grid.txt"));

    // Empties the grid, so texts found later must have come from the file. It also sets 100 rows,
    // the base for the 102 below.
    mnuErase_Click(w.ws, cell);
    const std::size_t before = w.pad().size();
    run(mnuImport5_Click, "grid.txt");  // the header is no number: nothing is read
    EXPECT_EQ(grid.Rows(), 100);
    EXPECT_EQ(RowText(grid, 1), "||||");
    EXPECT_EQ(LastLine(), kGridFileError);

    ignore("1");
    // Taken after ignore("1"), so the slice starts with the first line the import itself writes.
    const std::size_t from = w.pad().size();
    run(mnuImport5_Click, "grid.txt");
    EXPECT_EQ(padFrom(from),
              (Lines{kSeparatorLine,
                     folder.file("grid.txt") +
                         " open; this file must have h,k,l and d, theta or 2theta, weigth",
                     "1 line(s) will be ignored.",
                     "One data set per line is expected, without the intensity.",
                     "The data will be appended to grid."}));
    EXPECT_EQ(RowText(grid, 1), "1|1|0|28.442|1");
    EXPECT_EQ(RowText(grid, 2), "2|0|0|3.5|2.25");
    EXPECT_EQ(RowText(grid, 3), "||||");
    EXPECT_EQ(grid.Rows(), 102) << "one row more for each group";
    EXPECT_EQ(w.ws.chosen.inputFileName, folder.file("grid.txt"));
    EXPECT_GT(from, before);
}

TEST_F(GridFiles, ImportsAppendFromTheFirstRowWithoutAnH) {
    // Spaces, a comma and line ends separate the values. The twelve values make three groups of
    // four, the third one spread over two lines.
    folder.write("four.txt", "3 1 1 2.123456789\r\n2 2 2, 2.25\r\n 4 0 0\r\n 1.75 \r\n\r\n");
    Put(grid, 1, {"", "", "", "20.5", "1000"});  // peaks from the graph: no h, k, l
    // Row 1 has a position but no h, so the export stops before it and writes just its heading
    // line.
    run(mnuExport_Click, "peaks.txt");
    EXPECT_EQ(folder.read("peaks.txt"), "H        K        L     d /A   weigth\r\n");

    Put(grid, 2, {"1", "0", "0", "9", "9"});
    Put(grid, 4, {"5", "0", "0", "8", "8"});
    // From row 1 on, row after row, over what the rows held; a group may run over lines.
    run(mnuImportascii_Click, "four.txt");
    // Row 1 is the first without an h, and the rows from there are overwritten: the 9s of row 2
    // go, while row 4 is out of reach of three groups. A file of four columns gives a weight of 1,
    // which replaces the 1000.
    EXPECT_EQ(RowText(grid, 1), "3|1|1|2.123456789|1") << "every digit of the file";
    EXPECT_EQ(RowText(grid, 2), "2|2|2|2.25|1");
    EXPECT_EQ(RowText(grid, 3), "4|0|0|1.75|1");
    EXPECT_EQ(RowText(grid, 4), "5|0|0|8|8");
    EXPECT_EQ(grid.Rows(), 23);
    EXPECT_EQ(LastLine(), "The data will be appended to grid.") << "no error at the end";
}

TEST_F(GridFiles, AFailedImportOrExportWritesOneLineAndKeepsWhatCameBefore) {
    folder.write("cut.txt", "1 1 0 28.4 1\r\n2 0 0\r\n");
    folder.write("bad.txt", "1 1 0 28.4 1 2 0 0 abc 1\r\n");
    folder.write("wide.txt", "70000 0 0 1 1\r\n");
    const struct {
        const char* file;
        const char* row1;
    } cases[] = {
        {"cut.txt", "1|1|0|28.4|1"},  // a group cut short by the end of the file
        {"bad.txt", "1|1|0|28.4|1"},  // a value that is no number
        {"wide.txt", "||||"},         // an h beyond 16 bits
        {"missing.txt", "||||"},      // a file that cannot be opened
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Without this the row left by one case would move the start of the next import.
        mnuErase_Click(w.ws, cell);
        run(mnuImport5_Click, c.file);
        EXPECT_EQ(RowText(grid, 1), c.row1);
        // A group is written whole or not at all: the "2 0 0" cut short leaves row 2 blank, even
        // its h.
        EXPECT_EQ(RowText(grid, 2), "||||");
        EXPECT_EQ(LastLine(), kGridFileError);
    }

    grid.setCell(1, 1, "1");
    w.files.choose(folder.file("no-such-folder/grid.txt"));
    mnuExport_Click(w.ws, cell);
    // A failed export leaves two lines, the general error and below it the path that could not be
    // written.
    EXPECT_EQ(CrLfLines(w.pad()).end()[-2], kGridFileError);
    EXPECT_EQ(LastLine(), "Path not found: nothing was written to " +
                              folder.file("no-such-folder/grid.txt") + ".");

    // A cancelled import adds nothing to the pad, whereas the export announces itself before its
    // dialog, so that line stays.
    const std::string pad = w.pad();
    w.files.cancel();
    mnuImportascii_Click(w.ws, cell);
    EXPECT_EQ(w.pad(), pad) << "a cancelled import writes nothing";
    EXPECT_EQ(w.ws.chosen.inputFileName, "");
    w.files.cancel();
    mnuExport_Click(w.ws, cell);
    EXPECT_EQ(LastLine(), "Export data from grid....");
}

TEST_F(GridFiles, TheStandardGridGoesToAFileAndComesBack) {
    grid1.setCell(1, 0, "3.135");
    grid1.setCell(1, 1, "3.137");
    grid1.setCell(2, 0, "2.5");
    run(mnuExportStdGridToAscii_Click, "std.txt");
    EXPECT_EQ(folder.read("std.txt"),
              "theoretical    observed\r\n3.135    3.137\r\n2.5         \r\n");
    // The export passes on 3.13543219 in full, and the import brings the same digits back.
    grid1.setCell(1, 0, "3.13543219");  // more digits than a single holds
    run(mnuExportStdGridToAscii_Click, "std.txt");
    EXPECT_EQ(CrLfLines(w.pad())[1], "Export standard data from grid....");

    ignore("1");
    const std::size_t from = w.pad().size();
    run(mnuImportStd_Click, "std.txt");  // the last line lacks its observed value
    // The file's first pair goes to row 2, over the 2.5 standing there. The lone 2.5 that follows
    // ends the import with an error, and row 3 stays blank. One completed pair makes 21 rows.
    EXPECT_EQ(padFrom(from),
              (Lines{"2 columns of data are expected", kSeparatorLine,
                     folder.file("std.txt") + " open; this file must have internal standard data.",
                     "1 line(s) will be ignored.", "The data will be added to standard grid.",
                     kGridFileError}));
    // From the first row without an observed value: row 2.
    EXPECT_EQ(RowText(grid1, 2, 0, 1), "3.13543219|3.137");
    EXPECT_EQ(RowText(grid1, 1, 0, 1), "3.13543219|3.137");
    EXPECT_EQ(RowText(grid1, 3, 0, 1), "|");
    EXPECT_EQ(grid1.Rows(), 21);
}

struct ColumnInput : GridFiles {
    void SetUp() override {
        GridFiles::SetUp();
        // Seven values on three lines, with spaces and a comma between them, so reading has to run
        // on across line ends.
        folder.write("seven.txt", "1 2 3\r\n4, 5\r\n6 7\r\n");
    }
    // "Input data in column" into column col with step n, the first-value answers given.
    void read(const std::string& col, const std::string& n, std::vector<MsgAnswer> answers) {
        w.input.answer(col);
        w.input.answer(n);
        for (MsgAnswer a : answers)
            w.messages.answer(a);
        run(mnuReadColumn_Click, "seven.txt");
    }
};

// Step 1 takes 1, passes over 2, takes 3 and so on, which puts 1, 3, 5, 7 in rows 1 to 4 and
// leaves row 5 alone.
TEST_F(ColumnInput, OneValueIsTakenAndNPassedOver) {
    grid.setCell(5, 4, "keep");
    read("4", "1", {MsgAnswer::Yes});
    EXPECT_EQ(Column(grid, 4, 5), (Lines{"1", "3", "5", "7", "keep"}));
    EXPECT_EQ(grid.Rows(), 23) << "a row more for each value after the first";
    ASSERT_EQ(w.messages.shown.size(), 1u);
    const MessageRequest& box = w.messages.shown[0];
    EXPECT_EQ(box.text, "1\r\nThis is the first data you want ?");
    EXPECT_EQ(box.title, "Orvel v3.beta");
    EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(box.defaultButton, 2);
    const Lines pad = CrLfLines(w.pad());
    EXPECT_EQ(Lines(pad.end() - 2, pad.end()),
              (Lines{folder.file("seven.txt") + " open; read one data, skip 1",
                     "0 line(s) will be ignored."}));

    // No to the 1 moves the start on to 2. The rows are filled from row 1 again over the first
    // result, where row 4 already holds 7.
    read("4", "1", {MsgAnswer::No, MsgAnswer::Yes});
    EXPECT_EQ(Column(grid, 4, 5), (Lines{"2", "4", "6", "7", "keep"}));
    EXPECT_EQ(w.messages.shown.back().text, "2\r\nThis is the first data you want ?");
}

// The answer 2 means grid column 1, since the grid counts from 0. With step 0 no value is passed
// over, so 4, 5, 6, 7 land in rows 1 to 4.
TEST_F(ColumnInput, TheStandardGridTakesItsColumnOneOrTwo) {
    ignore("1");  // "1 2 3" skipped
    w.input.answer("2");
    w.input.answer("0");
    w.messages.answer(MsgAnswer::Yes);
    run(mnuInputStdData_Click, "seven.txt");
    EXPECT_EQ(Column(grid1, 1, 5), (Lines{"4", "5", "6", "7", ""}));
    EXPECT_EQ(Column(grid1, 0, 1), (Lines{""}));
    // Question 0 was the one asked by ignore("1"), so the column question is number 1.
    EXPECT_EQ(w.input.asked[1].prompt, "In which column you want to input data (1 or 2) :");
    EXPECT_EQ(w.input.asked[1].defaultAnswer, "1");
}

// A column or step out of range is refused before the file dialog. Step 100 is still allowed: 1 is
// taken, and the file ends while values are passed over. Seven times No runs through the seven
// values, and the last one shown, 7, is written.
TEST_F(ColumnInput, RefusalsAndTheEndsOfTheChoice) {
    const struct {
        const char* what;
        Lines answers;  // column, step
        // False where the command ends before it asks for a file; a choice queued there would be
        // left over for the next case.
        bool dialog;
        std::vector<MsgAnswer> choice;
        const char* message;  // none: no box after the choice
        Lines column4;
    } cases[] = {
        {"column 6", {"6"}, false, {}, "Try again later...", {"", ""}},
        {"step 101",
         {"4", "101"},
         false,
         {},
         "Try again later, incorrect value <0 to 100>...",
         {"", ""}},
        {"step -1",
         {"4", "-1"},
         false,
         {},
         "Try again later, incorrect value <0 to 100>...",
         {"", ""}},
        {"Cancel of the column", {""}, false, {}, nullptr, {"", ""}},
        {"Cancel of the choice",
         {"4", "0"},
         true,
         {MsgAnswer::No, MsgAnswer::Cancel},
         "Cancel...",
         {"", ""}},
        {"step 100", {"4", "100"}, true, {MsgAnswer::Yes}, nullptr, {"1", ""}},
        {"no value taken: the last one shown",
         {"4", "0"},
         true,
         std::vector<MsgAnswer>(7, MsgAnswer::No),
         nullptr,
         {"7", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mnuErase_Click(w.ws, cell);
        // Empties the record, so that back() finds a box of this case.
        w.messages.shown.clear();
        for (const std::string& a : c.answers)
            w.input.answer(a);
        if (c.dialog) w.files.choose(folder.file("seven.txt"));
        for (MsgAnswer a : c.choice)
            w.messages.answer(a);
        if (c.message) w.messages.answer(MsgAnswer::Ok);
        mnuReadColumn_Click(w.ws, cell);
        EXPECT_EQ(Column(grid, 4, 2), c.column4);
        if (c.message) {
            EXPECT_EQ(w.messages.shown.back().text, c.message);
            EXPECT_FALSE(w.messages.shown.back().title.has_value());
        }
        // Running into the end of the file, as with step 100, is not reported as an error.
        EXPECT_NE(LastLine(), kGridFileError);
    }
}

}  // namespace
}  // namespace orvel
