// The graph window's peak list (entries 1..peakCount of curveX column 2, the 2θ, and curveY
// column 9, the intensity: the Y at which its marker is drawn and the weight it is exported
// with): filling it, editing it by hand and writing it to a text file.
#pragma once

#include <vector>

namespace orvel {

struct Context;
struct GraphCurves;

struct Peak {
    float position = 0;   // 2θ, degrees
    float intensity = 0;  // the marker's height
};

// The list becomes peaks, in order. The list holds at most N peaks: beyond that, subscript out
// of range (9), peakCount then counting the entries written.
void ReplacePeakList(GraphCurves& curves, const std::vector<Peak>& peaks);

// "Add peaks (manually)": inverts the item's check mark (addPeaksChecked) and explains the
// adding mode the first time it is used in a run.
void mnuInsertPeak_Click(Context& ctx, bool& addPeaksChecked);

// A double click on the chart while "Add peaks (manually)" is checked: asks whether to add a
// peak, its 2θ (within X(1)..X(N)) and its marker height, and puts it after the first peak j
// with 2θ(j) < 2θ < 2θ(j + 1), else at the end. Any refusal or failure changes nothing and shows
// nothing. True when a peak was added: the window then redraws.
bool AddPeakOnDoubleClick(Context& ctx, GraphCurves& curves, bool addPeaksChecked);

// A click on marker k: peak k is removed after a question. Another index (a simulated peak's
// marker) is ignored. True when a peak was removed: the window then redraws.
bool RemovePeakOnMarkerPick(Context& ctx, GraphCurves& curves, int marker);

// "Ascii file <2theta values, weight>": with two peaks or more, asks whether to write the
// intensities too and for a file name, and writes a title line and one line per peak. Failures
// end the command without a message.
void exportDI_Click(Context& ctx, GraphCurves& curves);

}  // namespace orvel
