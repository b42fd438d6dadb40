/*
 * Moves numbers between text files and the two grids: groups appended to a grid, one column filled
 * from a file, and a grid written out. An import asks for the file, gets the number of lines to
 * skip from the menu caption, lets OpenSkipping pass them, then reads item by item until only
 * blanks are left. The grid's cursor row serves as the write position, and rows are added as the
 * data comes in so that the next one exists. The chosen path travels through ctx.chosen, so it is
 * read only after the dialog call succeeds.
 */
#include "cell/GridFiles.h"

#include <cstdint>
#include <string_view>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Grid.h"
#include "base/ReportPad.h"
#include "base/SafeFile.h"
#include "base/Services.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "cell/CellForm.h"
#include "pattern/Frames.h"

namespace orvel {

namespace {

constexpr int kTheoretical = 0;  // the standard grid's columns
constexpr int kObserved = 1;

std::string SkipLine(int skip) {
    return NumberText(skip) + " line(s) will be ignored.";
}

int SkipCount(const CellSession& cell) {
    return SkipCountOf(cell.frmRefine.menus.mnuIgnoreCaption);
}

// The chosen file, open past the lines the window skips (a shorter file is read to its end).
TextReader OpenSkipping(const std::string& path, int skip) {
    TextReader in = TextReader::open(path);
    for (int i = 0; i < skip && !in.atEnd(); ++i)
        ReadTextLine(in);
    return in;
}

// The first of rows 1 .. last whose cell in column col is empty; last when none is.
int FirstEmptyRow(const Grid& g, int col, int last) {
    // Row last is returned without being looked at, so callers pass the lowest row where writing
    // may begin.
    for (int r = 1; r < last; ++r)
        if (g.cell(r, col).empty()) return r;
    return last;
}

void ImportDataGrid(Context& ctx, CellSession& cell, bool withWeight) {
    EnsureLoaded(ctx, cell);
    if (!ChooseToolFile(ctx, FileDialogMode::Open)) return;
    const std::string path = ctx.chosen.inputFileName;
    const int skip = SkipCount(cell);
    AppendToReportPad(ctx, kSeparatorLine);
    AppendToReportPad(ctx, path + " open; this file must have h,k,l and d, theta or 2theta" +
                               (withWeight ? ", weigth" : ""));
    AppendToReportPad(ctx, SkipLine(skip));
    AppendToReportPad(ctx, "One data set per line is expected, without the intensity.");
    AppendToReportPad(ctx, "The data will be appended to grid.");
    Grid& g = cell.frmRefine.grid;
    Trap(
        [&] {
            // With last = Rows − 2, writing starts above the spare row at the latest. The search
            // looks only for the start; the groups then fill consecutive rows, whatever those
            // held.
            g.setRow(FirstEmptyRow(g, datagrid::kH, g.Rows() - 2));
            TextReader in = OpenSkipping(path, skip);
            // Blank lines at the end of the file do not start another group, which would fail for
            // want of values.
            while (!OnlyBlanksLeft(in)) {
                // The whole group first: a group cut short writes nothing.
                const std::int16_t h = ReadFreeFormatItem<std::int16_t>(in);
                const std::int16_t k = ReadFreeFormatItem<std::int16_t>(in);
                const std::int16_t l = ReadFreeFormatItem<std::int16_t>(in);
                // Positions and weights are read as doubles and keep every digit of the file.
                const std::string position = NumberText(ReadFreeFormatItem<double>(in));
                const std::string weight =
                    withWeight ? NumberText(ReadFreeFormatItem<double>(in)) : "1";
                // Every group adds one row and moves the cursor down one, so its distance from the
                // end of the grid stays the same and the spare row is not used up. Column 0 is not
                // written here.
                g.setRows(g.Rows() + 1);
                const int r = g.Row();
                g.setCell(r, datagrid::kH, NumberText(h));
                g.setCell(r, datagrid::kK, NumberText(k));
                g.setCell(r, datagrid::kL, NumberText(l));
                g.setCell(r, datagrid::kPosition, position);
                g.setCell(r, datagrid::kWeight, weight);
                g.setRow(r + 1);
            }
        },
        [&](const OrvelError&) { AppendToReportPad(ctx, kGridFileError); });
}

// Writes the header and the rows of an export, after the dialog; "Done..." once the file is in
// place. A failed export leaves an old file as it was, and says so.
template <class Body>
void Export(Context& ctx, const char* what, Body&& body) {
    AppendToReportPad(ctx, kSeparatorLine);
    AppendToReportPad(ctx, what);
    if (!ChooseFile(ctx, FileDialogMode::Save)) return;
    AppendToReportPad(ctx, "The file is " + ctx.chosen.outputFileName);
    Trap(
        [&] {
            WriteFileSafely(ctx.chosen.outputFileName, body);
            AppendToReportPad(ctx, "Done...");
        },
        [&](const OrvelError& e) {
            AppendToReportPad(ctx, kGridFileError);
            AppendToReportPad(ctx, UnchangedFileLine(ctx.chosen.outputFileName, e));
        });
}

// What sets the two callers of ReadIntoColumn apart. An answer a stands for grid column
// firstColumn + a − 1: 4 is column 4 of the data grid, where firstColumn is kH, while 1 is column
// 0 of the standard grid.
struct ColumnInput {
    const char* prompt;
    const char* defaultAnswer;
    int highestAnswer;  // answers 1 .. highestAnswer
    int firstColumn;    // the column of answer 1
};

// Fills one column downwards from row 1 over what it held; the other columns are not written. With
// n = 2 and a file 10 20 30 40 50 60 70 whose 10 is accepted, rows 1 to 3 get 10, 40 and 70.
void ReadIntoColumn(Context& ctx, CellSession& cell, Grid& g, const ColumnInput& input) {
    EnsureLoaded(ctx, cell);
    bool fileOpen = false;
    Trap(
        [&] {
            const int answer = StrictNumberFromText<std::int16_t>(
                AskInput(ctx, input.prompt, input.defaultAnswer));
            if (answer < 1 || answer > input.highestAnswer)
                Raise(err::InputCheck, "Try again later...");
            const int n = StrictNumberFromText<std::int16_t>(
                AskInput(ctx, "Read one data, skip n... Insert n (0 if you want all data):", "0"));
            if (n < 0 || n > 100)
                Raise(err::InputCheck, "Try again later, incorrect value <0 to 100>...");
            if (!ChooseToolFile(ctx, FileDialogMode::Open)) return;
            const std::string path = ctx.chosen.inputFileName;
            const int skip = SkipCount(cell);
            AppendToReportPad(ctx, kSeparatorLine);
            AppendToReportPad(ctx, path + " open; read one data, skip " + NumberText(n));
            AppendToReportPad(ctx, SkipLine(skip));
            g.setCol(input.firstColumn + answer - 1);
            g.setRow(1);
            // Set before the open itself, so that a file that cannot be opened is reported,
            // whereas an error in the questions above, other than InputCheck, ends the command
            // silently.
            fileOpen = true;
            TextReader in = OpenSkipping(path, skip);
            const auto passOver = [&] {
                for (int i = 0; i < n; ++i)
                    ReadFreeFormatItem<float>(in);
            };

            float v = 0;
            while (!OnlyBlanksLeft(in)) {
                v = ReadFreeFormatItem<float>(in);
                MessageRequest box;
                box.text = NumberText(v) + "\r\nThis is the first data you want ?";
                box.title = kProgramTitle;
                box.buttons = MsgButtons::YesNoCancel;
                // The second button is No, so pressing Enter goes on to the file's next value.
                box.defaultButton = 2;
                const MsgAnswer chosen = ctx.ports.messages.show(box);
                if (chosen == MsgAnswer::Yes) break;
                if (chosen == MsgAnswer::Cancel) Raise(err::InputCheck, "Cancel...");
            }
            ctx.ports.events.letRepaint();
            g.setText(NumberText(v));
            g.setRow(g.Row() + 1);
            ctx.ports.events.letRepaint();
            passOver();
            // The value goes into the current row first; the row added afterwards makes sure that
            // the next one exists. The grid thus grows by one row for each value after the first.
            while (!OnlyBlanksLeft(in)) {
                g.setText(NumberText(ReadFreeFormatItem<float>(in)));
                g.setRows(g.Rows() + 1);
                g.setRow(g.Row() + 1);
                passOver();
            }
        },
        [&](const OrvelError& e) {
            if (e.number() == err::InputCheck) {
                ShowMessage(ctx, e.description());
            } else if (fileOpen && e.number() != err::InputPastEnd) {
                // The end of the file while passing over values is the end of the data.
                AppendToReportPad(ctx, kGridFileError);
            }
        });
}

}  // namespace

// The tests rest on the exact lengths of the captions mnuIgnore_Click writes: "&Ignore : none" has
// 14 characters and "&Ignore first line" has 18. In "&Ignore the first 12 lines" the text after 17
// characters is " 12 lines", which reads as 12. Rewording a caption means changing these numbers
// too.
int SkipCountOf(const std::string& caption) {
    if (caption.size() <= 14) return 0;
    if (caption.size() <= 18) return 1;
    return RoundHalfEven<std::int16_t>(ParseNumberPrefix(std::string_view(caption).substr(17)));
}

void mnuIgnore_Click(Context& ctx, CellSession& cell) {
    EnsureLoaded(ctx, cell);
    std::int16_t n = 0;
    const bool answered = Trap(
        [&] {
            n = StrictNumberFromText<std::int16_t>(
                AskInput(ctx, "How many lines want to ignore ?", "1"));
        },
        [](const OrvelError&) {});
    std::string& caption = cell.frmRefine.menus.mnuIgnoreCaption;
    // answered is false when Trap caught an error, so a cancelled box resets an earlier count
    // instead of keeping it.
    if (!answered || n == 0)
        caption = "&Ignore : none";
    else if (n == 1)
        caption = "&Ignore first line";
    else
        caption = "&Ignore the first " + NumberText(n) + " lines";
    ShowControls(cell);
}

void mnuImportascii_Click(Context& ctx, CellSession& cell) {
    ImportDataGrid(ctx, cell, false);
}

void mnuImport5_Click(Context& ctx, CellSession& cell) {
    ImportDataGrid(ctx, cell, true);
}

void mnuImportStd_Click(Context& ctx, CellSession& cell) {
    EnsureLoaded(ctx, cell);
    AppendToReportPad(ctx, "2 columns of data are expected");
    if (!ChooseToolFile(ctx, FileDialogMode::Open)) return;
    const std::string path = ctx.chosen.inputFileName;
    const int skip = SkipCount(cell);
    AppendToReportPad(ctx, kSeparatorLine);
    AppendToReportPad(ctx, path + " open; this file must have internal standard data.");
    AppendToReportPad(ctx, SkipLine(skip));
    AppendToReportPad(ctx, "The data will be added to standard grid.");
    Grid& g = cell.frmRefine.grid1;
    Trap(
        [&] {
            // Unlike in the data grid, the last row may be the start. A row with a theoretical but
            // no observed value counts as free, and the import overwrites both its cells.
            g.setRow(FirstEmptyRow(g, kObserved, g.Rows() - 1));
            TextReader in = OpenSkipping(path, skip);
            while (!OnlyBlanksLeft(in)) {
                // Both values are read before the grid changes, so a pair cut short by the end of
                // the file writes nothing.
                const std::string theoretical = NumberText(ReadFreeFormatItem<double>(in));
                const std::string observed = NumberText(ReadFreeFormatItem<double>(in));
                g.setRows(g.Rows() + 1);
                g.setCell(g.Row(), kTheoretical, theoretical);
                g.setCell(g.Row(), kObserved, observed);
                g.setRow(g.Row() + 1);
            }
        },
        [&](const OrvelError&) { AppendToReportPad(ctx, kGridFileError); });
}

void mnuExport_Click(Context& ctx, CellSession& cell) {
    EnsureLoaded(ctx, cell);
    const Grid& g = cell.frmRefine.grid;
    Export(ctx, "Export data from grid....", [&](TextWriter& out) {
        const ParsedMask eight("@@@@@@@@");  // right-aligned in eight columns
        const auto line = [&](std::string first, int row) {
            for (int c = datagrid::kK; c <= datagrid::kWeight; ++c)
                first += " " + FormatWithMask(g.cell(row, c), eight);
            return first;
        };
        // Row 0 gives the headings, so the file's first line also records the data type from
        // column 4. Reading the file back with mnuImport5_Click needs that line skipped, since H
        // is not a number.
        WriteLine(out, line("H", 0));
        // A row without an h ends the export even if it has a position, so peaks without indices
        // are not written.
        for (int r = 1; r < g.Rows() && !g.cell(r, datagrid::kH).empty(); ++r)
            WriteLine(out, line(g.cell(r, datagrid::kH), r));
    });
}

void mnuExportStdGridToAscii_Click(Context& ctx, CellSession& cell) {
    EnsureLoaded(ctx, cell);
    const Grid& g = cell.frmRefine.grid1;
    Export(ctx, "Export standard data from grid....", [&](TextWriter& out) {
        WriteLine(out, "theoretical    observed");
        const ParsedMask eight("@@@@@@@@");  // right-aligned in eight columns
        for (int r = 1; r < g.Rows() && !g.cell(r, kTheoretical).empty(); ++r)
            WriteLine(out,
                      g.cell(r, kTheoretical) + " " + FormatWithMask(g.cell(r, kObserved), eight));
    });
}

void mnuReadColumn_Click(Context& ctx, CellSession& cell) {
    ReadIntoColumn(ctx, cell, cell.frmRefine.grid,
                   {"Which column in grid you want to modify (H is in 1) :", "4", 5, datagrid::kH});
}

void mnuInputStdData_Click(Context& ctx, CellSession& cell) {
    ReadIntoColumn(ctx, cell, cell.frmRefine.grid1,
                   {"In which column you want to input data (1 or 2) :", "1", 2, kTheoretical});
}

}  // namespace orvel
