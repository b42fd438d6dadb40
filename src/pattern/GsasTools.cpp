#include "pattern/GsasTools.h"

#include <optional>
#include <string>
#include <string_view>

#include "app/Errors.h"
#include "app/ReportPad.h"
#include "app/Services.h"
#include "app/TextFile.h"
#include "app/TextRules.h"
#include "app/Workspace.h"
#include "pattern/Frames.h"
#include "pattern/ShelxHkl.h"

namespace orvel {

namespace {

constexpr const char* kHstdmpCaptions =
    "Theta  I(obs)    I(cal)   Incdnt      BkGnd    Weight    Chwdt  Rf1  Rf2   ";

// The lines of the table that are not copied: blank starts, blank lines and the headings the
// listing repeats on every page.
bool LeftOutOfTable(std::string_view line) {
    if (line.substr(0, 7) == "       ") return true;
    if (line.empty() || line == " ") return true;
    return line.find(" HSTDMP ") != std::string_view::npos ||
           line.find(" RecNo Code Theta") != std::string_view::npos;
}

}  // namespace

void mnuHstdmpold_Click(Workspace& ws) {
    BusyPointerPort& busy = ws.ports.busy;
    busy.setBusy(true);
    std::optional<TextReader> in;
    std::optional<TextWriter> out;
    bool copying = false;
    Trap(
        [&] {
            AppendToReportPad(ws, kSeparatorLine);
            AppendToReportPad(ws, "Trying to read a GSAS lst file.\r\nPlease wait...");
            ws.chosen.inputFileName.clear();
            if (!ChooseToolFile(ws, 1)) return;
            const std::string& path = ws.chosen.inputFileName;
            AppendToReportPad(ws, "The file is " + path);
            in.emplace(TextReader::open(path));
            out.emplace(TextWriter::open(kHstdmpFile));
            AppendToReportPad(ws,
                              "Searching the lst file for \"Program HSTDMP\" statement. Please "
                              "wait...\r\n" +
                                  NowText(ws));

            bool found = false;
            while (!found && !in->atEnd())
                found = ReadTextLine(*in).find("Program HSTDMP") != std::string::npos;
            if (!found) {
                in.reset();
                out->close();
                AppendToReportPad(ws, "HSTDMP data not found.");
                MessageRequest box;
                box.text = "Can not find HSTDMP data. Check the file";
                ws.ports.messages.show(box);
                busy.setBusy(false);
                return;
            }
            for (int i = 1; i <= 10; ++i)
                ReadTextLine(*in);

            const std::string detected = "Program HSTDMP detected in the file: " + path;
            WriteLine(*out, detected);
            AppendToReportPad(ws, detected);
            AppendToReportPad(
                ws, std::string("Data saved in the file _hstdmp.dat as: \r\n") + kHstdmpCaptions);
            WriteLine(*out, kHstdmpCaptions);
            copying = true;

            // A kept line of 9 characters or fewer has nothing after its first 9: an empty line.
            while (!in->atEnd()) {
                const std::string line = ReadTextLine(*in);
                if (LeftOutOfTable(line)) continue;
                WriteLine(*out, line.size() > 9 ? std::string_view(line).substr(9) : "");
            }
            in.reset();
            out->close();
            busy.setBusy(false);
            AppendToReportPad(ws, path + " was succesfully converted to _hstdmp.dat");
        },
        [&](const OrvelError& e) {
            in.reset();
            out.reset();
            busy.setBusy(false);
            if (copying) {
                // The table was found but the extract could not be written completely.
                AppendToReportPad(ws, "An error has occured. " + e.description());
                return;
            }
            MessageRequest box;
            box.text = "Can not find HSTDMP data";
            box.title = kProgramTitle;
            ws.ports.messages.show(box);
            AppendToReportPad(ws, std::string("Can not find HSTDMP data, this is an error trapping "
                                              "routine. Check the file\r\n") +
                                      kSeparatorLine);
        });
}

void mnu_reflist_Click(Workspace& ws) {
    BusyPointerPort& busy = ws.ports.busy;
    std::optional<TextReader> in;
    std::optional<TextWriter> out;
    Trap(
        [&] {
            AppendToReportPad(ws, kSeparatorLine);
            busy.setBusy(true);
            AppendToReportPad(ws, "Trying to read a GSAS Reflection file.\r\nPlease wait...");
            AppendToReportPad(ws, kGsasReflistWarning);
            AppendToReportPad(ws, "Intended output: h, k, l, Fosq, esd(Fosq) and a batch number.");
            AppendToReportPad(ws, kShelxOutputLine);

            ws.chosen.inputFileName.clear();
            if (!ChooseToolFile(ws, 1)) return;
            AppendToReportPad(ws, "The input filename was " + ws.chosen.inputFileName);

            // The save dialog keeps the flags and the initial filter of the open dialog.
            ws.chosen.outputFileName.clear();
            CommonDialog& d = ws.dialog;
            d.filter = "show all (*.*) |*.*";
            d.fileName.clear();
            d.dialogTitle = std::string(kProgramTitle) + " - Output file";
            if (!ws.ports.files.show(d, DialogAction::Save)) {
                busy.setBusy(false);
                return;
            }
            ws.chosen.outputFileName = d.fileName;
            AppendToReportPad(ws, "The output filename was " + ws.chosen.outputFileName +
                                      "\r\n Warning: If the file exists the data will be merged.");

            InputRequest ask;
            ask.prompt = "Batch number for Shelx";
            ask.title = kProgramTitle;
            const std::string answer = ws.ports.input.ask(ask);
            if (answer.empty()) {
                AppendToReportPad(
                    ws, "Reflist reading aborted at" + NowText(ws) + "\r\n" + kSeparatorLine);
                busy.setBusy(false);
                return;
            }
            std::int16_t batch = RoundHalfEven<std::int16_t>(ParseNumberPrefix(answer));

            in.emplace(TextReader::open(ws.chosen.inputFileName));
            out.emplace(TextWriter::open(ws.chosen.outputFileName, TextWriter::Mode::Append));
            // A 0 0 0 record is written as a line of zeros; from there on the batch is 0.
            while (!in->atEnd()) {
                const GsasReflistRecord rec = ReadGsasReflistRecord(*in);
                if (rec.isZero()) batch = 0;
                WriteShelxHklLine(*out, RoundHalfEven<std::int16_t>(rec.h),
                                  RoundHalfEven<std::int16_t>(rec.k),
                                  RoundHalfEven<std::int16_t>(rec.l), rec.fo2, rec.sigma, batch);
            }
            in.reset();
            out->close();
            AppendToReportPad(ws, ws.chosen.inputFileName + " was succesfully converted.\r\n" +
                                      NowText(ws) + "\r\n" + kSeparatorLine);
            busy.setBusy(false);
        },
        [&](const OrvelError& e) {
            in.reset();
            out.reset();  // the lines written so far stay in the file
            if (e.number() == err::InputCheck) {
                // A value too wide for its field: the reflection is named, nothing wrong written.
                AppendToReportPad(ws, e.description());
            } else {
                AppendToReportPad(ws,
                                  "Here is an error trap routine (location: mnu_reflist). \r\n"
                                  "Probably finished the job...");
            }
            busy.setBusy(false);
        });
}

}  // namespace orvel
