#include "pattern/HeaderMenu.h"

#include <cstdint>

#include "app/Errors.h"
#include "app/ReportPad.h"
#include "app/TextRules.h"
#include "app/Workspace.h"

namespace orvel {

std::string mnuIgnore_Click(Workspace& ws) {
    std::string caption = kIgnoreStartCaption;
    Trap(
        [&] {
            InputRequest r;
            r.prompt = "How many lines want to ignore (less than 32700) ?";
            r.title = kProgramTitle;
            r.defaultAnswer = "1";
            const auto n = StrictNumberFromText<std::int16_t>(ws.ports.input.ask(r));
            ws.readerOptions.ignoreLines = n;
            if (n == 0) {
                caption = "&Ignore : none";
                AppendToReportPad(ws, "All file to read.");
            } else if (n == 1) {
                caption = "&Ignore the first line";
                AppendToReportPad(ws, "The first line will be ignored.");
            } else {
                caption = "&Ignore the first " + NumberText(n) + " lines";
                AppendToReportPad(ws, "The first " + NumberText(n) + " lines will be ignored.");
            }
        },
        [&](const OrvelError&) {
            ws.readerOptions.ignoreLines = 0;
            caption = kIgnoreStartCaption;
        });
    return caption;
}

void mnuWithout_Click(Workspace& ws) {
    ws.readerOptions.noHeader = !ws.readerOptions.noHeader;
    ws.ports.events.letRepaint();
    if (ws.readerOptions.noHeader) AppendToReportPad(ws, "No header in the inputfile.");
}

}  // namespace orvel
