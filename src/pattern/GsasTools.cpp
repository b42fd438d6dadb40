/*
 * Converts two kinds of GSAS text output into new files, one by copying chosen lines and one by
 * rewriting records. Each command asks for its file names, reads through a TextReader and writes
 * to a SafeFile, which takes the place of the target only on commit. The work runs in the first
 * function given to Trap and errors are handled in the second. Reader and output are declared
 * outside both, so the error function can release them and tell from their state how far the work
 * got.
 */
#include "pattern/GsasTools.h"

#include <optional>
#include <string>
#include <string_view>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/SafeFile.h"
#include "base/Services.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/Frames.h"
#include "pattern/PatternStore.h"
#include "pattern/ShelxHkl.h"

namespace orvel {

namespace {

constexpr const char* kHstdmpCaptions =
    "Theta  I(obs)    I(cal)   Incdnt      BkGnd    Weight    Chwdt  Rf1  Rf2   ";

// The lines of the table that are not copied: blank starts, blank lines and the headings the
// listing repeats on every page.
bool LeftOutOfTable(std::string_view line) {
    // A line shorter than seven characters cannot match here. One of two to six blanks therefore
    // passes all the tests and is copied as an empty line.
    if (line.substr(0, 7) == "       ") return true;
    if (line.empty() || line == " ") return true;
    return line.find(" HSTDMP ") != std::string_view::npos ||
           line.find(" RecNo Code Theta") != std::string_view::npos;
}

}  // namespace

void mnuHstdmpold_Click(Context& ctx, PatternSession& pattern) {
    BusyPointerPort& busy = ctx.ports.busy;
    busy.setBusy(true);
    // Declared outside the two functions below so that the error function can close whatever was
    // open when the work stopped.
    std::optional<TextReader> in;
    std::optional<SafeFile> out;  // the extract replaces the old one once it is complete
    // Tells the error function which message fits: until this is set, a failure is reported as a
    // table that was not found; afterwards, as an extract that could not be written.
    bool copying = false;
    Trap(
        [&] {
            AppendToReportPad(ctx, kSeparatorLine);
            AppendToReportPad(ctx, "Trying to read a GSAS lst file.\r\nPlease wait...");
            ctx.chosen.inputFileName.clear();
            if (!ChooseToolFile(ctx, FileDialogMode::Open)) return;
            const std::string& path = ctx.chosen.inputFileName;
            AppendToReportPad(ctx, "The file is " + path);
            in.emplace(TextReader::open(path));
            // Opened before the search, so the branch for a missing table also has an extract to
            // commit.
            out.emplace(InCurrentFolder(ctx, kHstdmpFile));
            AppendToReportPad(ctx,
                              "Searching the lst file for \"Program HSTDMP\" statement. Please "
                              "wait...\r\n" +
                                  NowText(ctx));

            // Stops at the first line that holds the phrase. The result is kept in found because a
            // hit on the last line also leaves the reader at its end.
            bool found = false;
            while (!found && !in->atEnd())
                found = ReadTextLine(*in).find("Program HSTDMP") != std::string::npos;
            if (!found) {
                in.reset();
                out->commit();  // the extract holds no table
                AppendToReportPad(ctx, "HSTDMP data not found.");
                MessageRequest box;
                box.text = "Can not find HSTDMP data. Check the file";
                ctx.ports.messages.show(box);
                busy.setBusy(false);
                return;
            }
            // The ten lines after the phrase are passed over without a look at their content, so
            // this count fixes where the table may begin.
            for (int i = 1; i <= 10; ++i)
                ReadTextLine(*in);

            const std::string detected = "Program HSTDMP detected in the file: " + path;
            WriteLine(out->out(), detected);
            AppendToReportPad(ctx, detected);
            AppendToReportPad(
                ctx, std::string("Data saved in the file _hstdmp.dat as: \r\n") + kHstdmpCaptions);
            // Written once at the top, since LeftOutOfTable drops the headings that the listing
            // repeats.
            WriteLine(out->out(), kHstdmpCaptions);
            copying = true;

            // A kept line of 9 characters or fewer has nothing after its first 9: an empty line.
            while (!in->atEnd()) {
                const std::string line = ReadTextLine(*in);
                if (LeftOutOfTable(line)) continue;
                // Cuts the first 9 characters off each kept line: one of 30 characters is written
                // as its last 21.
                WriteLine(out->out(), line.size() > 9 ? std::string_view(line).substr(9) : "");
            }
            // The input is closed before the extract takes its final place, and success is
            // reported only after the commit has returned.
            in.reset();
            out->commit();
            out.reset();
            busy.setBusy(false);
            AppendToReportPad(ctx, path + " was succesfully converted to _hstdmp.dat");
        },
        [&](const OrvelError& e) {
            // Dropping the output without a commit discards the partial extract and leaves an
            // earlier one as it was.
            in.reset();
            out.reset();
            busy.setBusy(false);
            if (copying) {
                // The table was found but the extract could not be written completely.
                AppendToReportPad(ctx, "An error has occured.");
                AppendToReportPad(ctx, UnchangedFileLine(InCurrentFolder(ctx, kHstdmpFile), e));
                return;
            }
            MessageRequest box;
            box.text = "Can not find HSTDMP data";
            box.title = kProgramTitle;
            ctx.ports.messages.show(box);
            AppendToReportPad(ctx,
                              std::string("Can not find HSTDMP data, this is an error trapping "
                                          "routine. Check the file\r\n") +
                                  kSeparatorLine);
        });
}

// Asks for everything first (input, output, batch number) and opens the files only then, so a
// cancelled question leaves the output file untouched. The new lines follow those already in the
// chosen file.
void mnu_reflist_Click(Context& ctx, PatternSession& pattern) {
    BusyPointerPort& busy = ctx.ports.busy;
    std::optional<TextReader> in;
    std::optional<SafeFile> out;  // a copy of the old file with the new lines after it
    Trap(
        [&] {
            AppendToReportPad(ctx, kSeparatorLine);
            busy.setBusy(true);
            AppendToReportPad(ctx, "Trying to read a GSAS Reflection file.\r\nPlease wait...");
            AppendToReportPad(ctx, kGsasReflistWarning);
            AppendToReportPad(ctx, "Intended output: h, k, l, Fosq, esd(Fosq) and a batch number.");
            AppendToReportPad(ctx, kShelxOutputLine);

            ctx.chosen.inputFileName.clear();
            if (!ChooseToolFile(ctx, FileDialogMode::Open)) return;
            AppendToReportPad(ctx, "The input filename was " + ctx.chosen.inputFileName);

            // The save dialog keeps the flags and the initial filter of the open dialog.
            ctx.chosen.outputFileName.clear();
            // A reference to the shared dialog, not a copy: what is set here stays set for its
            // next user unless that one changes it.
            CommonDialog& d = ctx.dialog;
            d.filter = "show all (*.*) |*.*";
            d.fileName.clear();
            d.dialogTitle = std::string(kProgramTitle) + " - Output file";
            if (!ctx.ports.files.show(d, DialogAction::Save)) {
                busy.setBusy(false);
                return;
            }
            ctx.chosen.outputFileName = d.fileName;
            AppendToReportPad(ctx, "The output filename was " + ctx.chosen.outputFileName +
                                       "\r\n Warning: If the file exists the data will be merged.");

            // An empty answer stops the command, so a batch number of 0 has to be typed as 0.
            const std::string answer = AskInput(ctx, "Batch number for Shelx", "");
            if (answer.empty()) {
                AppendToReportPad(
                    ctx, "Reflist reading aborted at" + NowText(ctx) + "\r\n" + kSeparatorLine);
                busy.setBusy(false);
                return;
            }
            // Not constant, because a zero record changes it during the loop. It is held in 16
            // bits, as are the three indices below.
            std::int16_t batch = RoundHalfEven<std::int16_t>(ParseNumberPrefix(answer));

            in.emplace(TextReader::open(ctx.chosen.inputFileName));
            out.emplace(ctx.chosen.outputFileName, SafeFile::Start::WithTarget);
            // A 0 0 0 record is written as a line of zeros; from there on the batch is 0. Blank
            // lines after the last record end the list.
            while (!OnlyBlanksLeft(*in)) {
                // One record is read and one line written per pass, so the list is never held in
                // memory and the output keeps the order of the input.
                const GsasReflistRecord rec = ReadGsasReflistRecord(*in);
                if (rec.isZero()) batch = 0;
                WriteShelxHklLine(out->out(), RoundHalfEven<std::int16_t>(rec.h),
                                  RoundHalfEven<std::int16_t>(rec.k),
                                  RoundHalfEven<std::int16_t>(rec.l), rec.fo2, rec.sigma, batch);
            }
            // The commit comes after the last record, so an error anywhere in the loop leaves the
            // old file without any of the new lines.
            in.reset();
            out->commit();
            // Emptied after the commit so that a later error is not reported with the line about
            // an unchanged file.
            out.reset();
            AppendToReportPad(ctx, ctx.chosen.inputFileName + " was succesfully converted.\r\n" +
                                       NowText(ctx) + "\r\n" + kSeparatorLine);
            busy.setBusy(false);
        },
        [&](const OrvelError& e) {
            in.reset();
            // Has to be taken before the reset, which empties out. It is true when the output was
            // opened but not finished; an error while opening the input leaves it false.
            const bool written = out.has_value();
            out.reset();  // the output file stays as it was
            // This error carries its own description, which is logged as it is. Any other kind
            // gets the general text below.
            if (e.number() == err::InputCheck) {
                // A value too wide for its field: the reflection is named, nothing wrong written.
                AppendToReportPad(ctx, e.description());
            } else {
                AppendToReportPad(ctx,
                                  "Here is an error trap routine (location: mnu_reflist). \r\n"
                                  "Probably finished the job...");
            }
            if (written) AppendToReportPad(ctx, UnchangedFileLine(ctx.chosen.outputFileName, e));
            busy.setBusy(false);
        });
}

}  // namespace orvel
