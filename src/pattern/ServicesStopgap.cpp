/*
 * Runs the workspace's shared file dialog and switches its busy pointer. ChooseFile keeps an
 * accepted name in ws.chosen, where input and output names have separate places.
 */
#include "pattern/ServicesStopgap.h"

#include "app/ReportPad.h"
#include "app/Workspace.h"

namespace orvel::stopgap {

// Mode 1 asks for an input file and mode 2 for an output file; another mode shows no dialog and
// returns false. A cancelled dialog also returns false and leaves the name chosen earlier.
bool ChooseFile(Workspace& ws, int mode) {
    CommonDialog& d = ws.dialog;
    bool ok = false;
    if (mode == 1) {
        d.filter =
            "text file (*.txt) |*.txt|data file (*.dat) |*.dat|GSAS lst file (*.lst) |*.lst|show "
            "all (*.*) |*.*";
        d.filterIndex = 4;
        d.flags = 6148;
        d.dialogTitle = std::string(kProgramTitle) + " - Input file";
        if (ws.ports.files.show(d, DialogAction::Open)) {
            ws.chosen.inputFileName = d.fileName;
            ok = true;
        }
    } else if (mode == 2) {
        d.filter = "text file (*.txt) |*.txt|data file (*.dat) |*.dat|show all (*.*) |*.*";
        d.filterIndex = 3;
        // The dialog object is shared, so an input name left in it would otherwise be offered as
        // the output.
        d.fileName.clear();
        d.flags = 2055;
        d.dialogTitle = std::string(kProgramTitle) + " - Output file";
        if (ws.ports.files.show(d, DialogAction::Save)) {
            ws.chosen.outputFileName = d.fileName;
            ok = true;
        }
    }
    return ok;
}

void SetBusyCursor(Workspace& ws, bool busy) {
    // Switched off in both cases, so that a busy pointer starts from the off state.
    ws.ports.busy.setBusy(false);
    if (busy) ws.ports.busy.setBusy(true);
    ws.ports.events.letRepaint();
}

}  // namespace orvel::stopgap
