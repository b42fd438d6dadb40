/*
 * Streams a chosen text file into a second chosen file one line at a time, replacing unprintable
 * bytes by blanks on the way. The output goes through a SafeFile, so its contents take the place
 * of an old file only at the commit, after the input has been read to its end. Errors raised on
 * the way reach the second function given to Trap, which lets go of both files and the busy
 * pointer before it reports.
 */
#include "pattern/RemoveChars.h"

#include <optional>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/SafeFile.h"
#include "base/Services.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/Frames.h"
#include "pattern/PatternStore.h"

namespace orvel {

void BlankStrayCharacters(std::string& line) {
    for (char& c : line) {
        const auto code = static_cast<unsigned char>(c);
        // A tab (9) and a DEL (127) become blanks, while 32 and 126 stay. The test works on bytes,
        // so a character stored as two bytes above 126 becomes two blanks.
        if (code < 32 || code > 126) c = ' ';
    }
}

void mnuRemovechars_Click(Context& ctx, PatternSession& pattern) {
    BusyPointerPort& busy = ctx.ports.busy;
    std::optional<TextReader> in;
    std::optional<SafeFile> out;  // the copy replaces an old file once it is complete
    Trap(
        [&] {
            pattern.store.dataTitle.clear();
            busy.setBusy(true);
            AppendToReportPad(
                ctx, "Trying to remove strange characters..(other than standard DOS eol).");
            AppendToReportPad(ctx, "This is useful only for some Unix files.");
            AppendToReportPad(ctx, "This may be long. Please wait.");
            if (!ChooseToolFile(ctx, FileDialogMode::Open)) return;
            AppendToReportPad(ctx, ctx.chosen.inputFileName +
                                       " open; this file will be preserved as it is. Choose the "
                                       "outputfile.");
            if (!ChooseToolFile(ctx, FileDialogMode::Save)) return;
            AppendToReportPad(ctx, ctx.chosen.outputFileName + " open.");

            in.emplace(TextReader::open(ctx.chosen.inputFileName));
            out.emplace(ctx.chosen.outputFileName);
            while (!in->atEnd()) {
                ctx.ports.events.letRepaint();
                std::string line = ReadTextLine(*in);
                // The test comes before the blanking, so only lines that arrive empty are dropped;
                // a line of nothing but control characters is kept as a line of blanks.
                if (line.empty()) continue;
                BlankStrayCharacters(line);
                WriteLine(out->out(), line);
            }
            in.reset();
            out->commit();
            out.reset();
            busy.setBusy(false);
            // The lines are counted in the finished file by its name, so this has to follow the
            // commit.
            AppendToReportPad(ctx, "This new file has " +
                                       NumberText(numar_linii(ctx.chosen.outputFileName)) +
                                       " line(s).");
            AppendToReportPad(ctx,
                              "All characters within the extended ascii code (and those with "
                              "code smaller than 32) were replaced by space.");
        },
        [&](const OrvelError& e) {
            in.reset();
            // Taken before the reset, which would make it false. It is true only if the output had
            // been opened, so an error in a dialog or in opening the input says nothing about the
            // output file.
            const bool written = out.has_value();
            out.reset();
            busy.setBusy(false);
            AppendToReportPad(ctx, "An error has occured.");
            if (written) AppendToReportPad(ctx, UnchangedFileLine(ctx.chosen.outputFileName, e));
        });
}

}  // namespace orvel
