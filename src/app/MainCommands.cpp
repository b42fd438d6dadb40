/*
 * Carries out the main window's commands on the shared Workspace and logs progress and failures in
 * its report pad. Loading, writing the pad to a file and opening the help page run inside Trap,
 * whose second function turns a raised error into pad lines. An error there skips the remaining
 * steps of the trapped block. The web and editor commands work from a success flag instead and try
 * a fallback or tell the user.
 */
#include "app/MainCommands.h"

#include <filesystem>
#include <system_error>

#include "app/Workspace.h"
#include "base/Errors.h"
#include "base/ProcessRunner.h"
#include "base/ReportPad.h"
#include "base/SafeFile.h"
#include "base/Services.h"
#include "base/TextFile.h"
#include "base/TextRules.h"

namespace orvel {

namespace {

std::string Now(Workspace& ws) {
    return GeneralDateText(ws.ports.clock.now());
}

// No CR LF follows the last line, because AppendToReportPad adds one. For n = 2 the result is
// line, CR LF, line; for 0 it is empty.
std::string Separators(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i > 0) s += "\r\n";
        s += kSeparatorLine;
    }
    return s;
}

}  // namespace

void MainFormLoad(Workspace& ws, const std::function<void()>& fillRadiationList) {
    Trap(
        [&] {
            AppendToReportPad(ws, std::string(kProgramTitle) + " loaded.\r\n" + kVersionLine +
                                      "\r\n" + kSeparatorLine + "\r\n" + Now(ws));
            // An empty function is skipped, since calling an empty std::function throws
            // std::bad_function_call.
            if (fillRadiationList) fillRadiationList();
            ws.pattern.readerOptions.ignoreLines = 0;
            AppendToReportPad(ws,
                              "If the ASCII file is from Unix/linux systems or you have received "
                              "the file by e-mail as an attachment you may have an extra character "
                              "for the EOL position.");
            AppendToReportPad(ws,
                              "If you get an error when trying to read a file, check the data file "
                              "in question with a standard DOS editor like PFE or Edit. You must "
                              "not have empty lines in the data file. If this is the case use the "
                              "function Tools/Remove strange characters in Orvel. ");
            AppendToReportPad(ws,
                              "You may try it before actually reading the data. The use of this "
                              "function is harmless...");
            AppendToReportPad(ws, kSeparatorLine);
            AppendToReportPad(ws,
                              "This program uses dinamic memory allocations; it will first search "
                              "how many data points are listed in the file.  All errors will be "
                              "listed here. Most of the errors listed in this report pad are "
                              "benign trapped errors (for instance reaching the EOF).");
            AppendToReportPad(ws,
                              "It is advisable to carefully check all the output of this program.");
            AppendToReportPad(ws, Separators(2));
            AppendToReportPad(ws,
                              "Note that the treatment of the data (smooth, peak find, etc.) might "
                              "be dependent of the values of the intensity.  You may need to scale "
                              "the intensity if the values are either very small or very large "
                              "(see the Graphic/Edit menu).");
        },
        [&](const OrvelError& e) {
            AppendToReportPad(ws, "error encountered, " + e.description());
        });
}

void ClearReport(Workspace& ws) {
    // replace adds no line end, unlike AppendToReportPad, so the CR LF is written here; without it
    // the next entry would run on in the same line.
    ws.pad.replace("report deleted " + Now(ws) + "\r\n");
}

void SaveReportPad(Workspace& ws) {
    // Logged before the file is chosen, so this line stays in the pad when ChooseFile returns
    // false. After a choice, both log lines are part of the saved text.
    AppendToReportPad(ws, std::string(kSeparatorLine) + "\r\nSaving report");
    if (!ChooseFile(ws, FileDialogMode::Save)) return;
    AppendToReportPad(ws, "The file is " + ws.chosen.outputFileName);
    Trap(
        [&] {
            WriteFileSafely(ws.chosen.outputFileName,
                            [&](TextWriter& out) { WriteLine(out, ws.pad.text()); });
        },
        [&](const OrvelError& e) {
            AppendToReportPad(ws, "An error has occured.");
            AppendToReportPad(ws, UnchangedFileLine(ws.chosen.outputFileName, e));
        });
}

void HelpContents(Workspace& ws) {
    static constexpr const char* kFailure =
        "An error has occured : no registered browser or ovl2hlp.html is missing ? ";
    Trap(
        [&] {
            namespace fs = std::filesystem;
            std::error_code ec;
            // The error_code overload returns false instead of throwing a std::filesystem
            // exception, so a missing folder is raised as the program's own error for the handler
            // below. The current folder changes only after this check.
            if (!fs::is_directory(ws.programFolder, ec)) Raise(err::PathNotFound);
            ws.currentFolder = ws.programFolder;
            AppendToReportPad(
                ws, "reading the OVL2HLP.html file, it should be located in :" + ws.programFolder);
            const fs::path page = fs::path(ws.programFolder) / kHelpFileName;
            // The desktop is asked only when the page is a regular file. A missing page and a
            // refused opening end in the same message.
            if (!fs::is_regular_file(page, ec) || !ws.ports.desktop.openDocument(page.string())) {
                AppendToReportPad(ws, std::string(kFailure) + " ");
                AppendToReportPad(ws, kSeparatorLine);
            }
        },
        [&](const OrvelError& e) {
            AppendToReportPad(ws, kFailure + e.description());
            AppendToReportPad(ws, kSeparatorLine);
        });
    ws.ports.events.letRepaint();
}

void OpenAuthorPage(Workspace& ws, const std::string& authorPageAddress) {
    // Stops at the first address that opens. The fixed fallback is tried once, and the browser is
    // mentioned in the pad only when both fail.
    if (ws.ports.desktop.openDocument(authorPageAddress)) return;
    AppendToReportPad(ws,
                      "An error has occured.\r\nThe file where this address should be stored is, "
                      "_OvlInternalData.txt\r\nTrying again, at the address internally stored.");
    if (ws.ports.desktop.openDocument(kAuthorFallbackAddress)) return;
    AppendToReportPad(ws, "An error occured. You don't have a browser ?..\r\n" + Now(ws));
}

void OpenOutsideSite(Workspace& ws) {
    // Unlike the author page, the second try uses the same address; when it fails too, the address
    // goes into the pad for the user to type.
    if (ws.ports.desktop.openDocument(kOutsideSiteAddress)) return;
    AppendToReportPad(ws, "An error has occured.\r\n" + Now(ws));
    if (ws.ports.desktop.openDocument(kOutsideSiteAddress)) return;
    AppendToReportPad(ws, std::string("An error occured. You don't have a browser ?..Try inserting "
                                      "the address ") +
                              kOutsideSiteAddress + " in your browser\r\n" + Now(ws));
}

void ShellToNotepad(Workspace& ws) {
    // The message box appears only when StartTextEditor returns false; nothing is logged here.
    if (StartTextEditor(ws)) return;
    MessageRequest request;
    request.text = kTextEditorMissing;
    ws.ports.messages.show(request);
}

bool ConfirmQuit(Workspace& ws) {
    // The 2 makes the second button, Cancel, the default, so a hasty Enter does not quit.
    return ConfirmOkCancel(ws, kQuitQuestion, kProgramTitle, 2);
}

}  // namespace orvel
