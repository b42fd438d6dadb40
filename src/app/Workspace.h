// What lives for the whole run: the pattern store, the chosen file names, the reader options,
// the report pad, the simulated-peak table, the once-per-run notice marks, and the ports.
// Windows and commands get it by reference; tests build a fresh one with scripted ports.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>

#include "app/ReportPad.h"
#include "pattern/PatternStore.h"
#include "platform/Ports.h"
#include "platform/Process.h"

namespace orvel {

// The paths last chosen in the open and in the save dialog.
struct ChosenFiles {
    std::string inputFileName;
    std::string outputFileName;
};

// One reflection drawn by the graph window as a labelled marker.
struct SimulatedPeak {
    std::int16_t h = 0, k = 0, l = 0;
    float twoTheta = 0.0f;
    float intensity = 0.0f;
};

struct Workspace {
    explicit Workspace(Ports p) : ports(p) {}

    Ports ports;
    ReportPad pad;
    CommonDialog dialog;  // the main window's one file dialog; keeps its last file name
    ChosenFiles chosen;
    PatternStore store;
    ReaderOptions readerOptions;

    std::array<SimulatedPeak, 1001> simulatedPeaks{};  // entries 1..1000
    std::int16_t simulatedPeakCount = 0;
    bool simulatedPeaksReady = false;

    std::set<std::string> noticesShown;  // commands that explained themselves once this run
    std::string programFolder;           // folder of the executable
    std::string userDataFolder;          // the user's data folder: pad backup when the program
                                         // folder cannot be written

    // Outside programs and their windows; whoever builds the workspace may put others in.
    ProcessPort* processes = &SystemProcesses();
    WindowProbePort* windowProbe = &SystemWindowProbe();
};

}  // namespace orvel
