#include "pattern/RemoveChars.h"

#include <optional>

#include "app/Errors.h"
#include "app/ReportPad.h"
#include "app/Services.h"
#include "app/TextFile.h"
#include "app/TextRules.h"
#include "app/Workspace.h"
#include "pattern/Frames.h"

namespace orvel {

void BlankStrayCharacters(std::string& line) {
    for (char& c : line) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code > 126) c = ' ';
    }
}

void mnuRemovechars_Click(Workspace& ws) {
    BusyPointerPort& busy = ws.ports.busy;
    std::optional<TextReader> in;
    std::optional<TextWriter> out;
    Trap(
        [&] {
            ws.store.dataTitle.clear();
            busy.setBusy(true);
            AppendToReportPad(
                ws, "Trying to remove strange characters..(other than standard DOS eol).");
            AppendToReportPad(ws, "This is useful only for some Unix files.");
            AppendToReportPad(ws, "This may be long. Please wait.");
            if (!ChooseToolFile(ws, 1)) return;
            AppendToReportPad(ws, ws.chosen.inputFileName +
                                      " open; this file will be preserved as it is. Choose the "
                                      "outputfile.");
            if (!ChooseToolFile(ws, 2)) return;
            AppendToReportPad(ws, ws.chosen.outputFileName + " open.");

            in.emplace(TextReader::open(ws.chosen.inputFileName));
            out.emplace(TextWriter::open(ws.chosen.outputFileName));
            while (!in->atEnd()) {
                ws.ports.events.letRepaint();
                std::string line = ReadTextLine(*in);
                if (line.empty()) continue;
                BlankStrayCharacters(line);
                WriteLine(*out, line);
            }
            in.reset();
            out->close();
            busy.setBusy(false);
            AppendToReportPad(ws, "This new file has " +
                                      NumberText(numar_linii(ws.chosen.outputFileName)) +
                                      " line(s).");
            AppendToReportPad(ws,
                              "All characters within the extended ascii code (and those with "
                              "code smaller than 32) were replaced by space.");
        },
        [&](const OrvelError&) {
            in.reset();
            out.reset();
            busy.setBusy(false);
            AppendToReportPad(ws, "An error has occured.");
        });
}

}  // namespace orvel
