/*
 * Changes how later reads treat the top of a file by setting two values in the session's
 * readerOptions. One command asks for a number and returns the caption that shows it, the other
 * flips a flag; neither reads a file.
 */
#include "pattern/HeaderMenu.h"

#include <cstdint>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "pattern/PatternStore.h"

namespace orvel {

std::string mnuIgnore_Click(Context& ctx, PatternSession& pattern) {
    std::string caption = kIgnoreStartCaption;
    Trap(
        [&] {
            // The answer must be a number that fits 16 bits. A refused one leaves through the
            // error function before anything is stored.
            const auto n = StrictNumberFromText<std::int16_t>(
                AskInput(ctx, "How many lines want to ignore (less than 32700) ?", "1"));
            pattern.readerOptions.ignoreLines = n;
            if (n == 0) {
                caption = "&Ignore : none";
                AppendToReportPad(ctx, "All file to read.");
            } else if (n == 1) {
                caption = "&Ignore the first line";
                AppendToReportPad(ctx, "The first line will be ignored.");
            } else {
                caption = "&Ignore the first " + NumberText(n) + " lines";
                AppendToReportPad(ctx, "The first " + NumberText(n) + " lines will be ignored.");
            }
        },
        [&](const OrvelError&) {
            // The number chosen earlier is not kept: the option goes back to 0 so that it agrees
            // with the start caption.
            pattern.readerOptions.ignoreLines = 0;
            caption = kIgnoreStartCaption;
        });
    return caption;
}

void mnuWithout_Click(Context& ctx, PatternSession& pattern) {
    pattern.readerOptions.noHeader = !pattern.readerOptions.noHeader;
    ctx.ports.events.letRepaint();
    if (pattern.readerOptions.noHeader) AppendToReportPad(ctx, "No header in the inputfile.");
}

}  // namespace orvel
