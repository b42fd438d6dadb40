// What every subsystem needs of the application frame for the whole run: the ports, the report
// pad, the one file dialog and the names last chosen in it, the once-per-run notice marks and
// the program's folders. The Context (app/) holds one, beside each subsystem's own state.
#pragma once

#include <set>
#include <string>

#include "base/ReportPad.h"
#include "platform/Ports.h"

namespace orvel {

// The paths last chosen in the open and in the save dialog.
struct ChosenFiles {
    std::string inputFileName;
    std::string outputFileName;
};

struct Context {
    explicit Context(Ports p) : ports(p) {}
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Ports ports;
    ReportPad pad;
    CommonDialog dialog;  // the main window's one file dialog; keeps its last file name
    ChosenFiles chosen;

    std::set<std::string> noticesShown;  // commands that explained themselves once this run
    std::string programFolder;           // folder of the executable
    // The system's own current folder: outside programs started by a bare name start there and
    // relative names ("_hstdmp.dat") resolve there. Commands change it; the process's current
    // folder never changes. Empty: the process's current folder at the start.
    std::string currentFolder;
    std::string userDataFolder;  // the user's data folder: pad backup when the program
                                 // folder cannot be written
};

}  // namespace orvel
