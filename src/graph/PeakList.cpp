/*
 * Keeps the peak list that the chart's markers and the text export are drawn from. The list lives
 * in two parallel rows of the curve arrays, and peakCount alone decides how many entries count, so
 * position and intensity must move together and the count must follow each change. The manual
 * edits ask the user first and return whether anything changed.
 */
#include "graph/PeakList.h"

#include <string>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/SafeFile.h"
#include "base/Services.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "graph/GraphCurves.h"
#include "graph/Treatment.h"
#include "pattern/Frames.h"

namespace orvel {

namespace {

// Any answer other than Yes counts as a refusal.
bool AskYesNo(Context& ctx, const char* question) {
    MessageRequest q;
    q.text = question;
    q.title = kProgramTitle;
    q.buttons = MsgButtons::YesNo;
    return ctx.ports.messages.show(q) == MsgAnswer::Yes;
}

}  // namespace

// Vector element k becomes list entry k + 1. The count is raised only after both values of an
// entry are stored, and an empty vector leaves an empty list.
void ReplacePeakList(GraphCurves& curves, const std::vector<Peak>& peaks) {
    curves.peakCount = 0;
    for (std::size_t k = 0; k < peaks.size(); ++k) {
        const auto entry = static_cast<long long>(k) + 1;
        curves.x(GraphCurves::kPeakX, entry) = peaks[k].position;
        curves.y(GraphCurves::kPeakY, entry) = peaks[k].intensity;
        curves.peakCount = toInt16(entry);
    }
}

void mnuInsertPeak_Click(Context& ctx, bool& addPeaksChecked) {
    addPeaksChecked = !addPeaksChecked;
    // The check mark has already changed by now, whether or not the explanation is shown.
    if (FirstUseThisRun(ctx, "mnuInsertPeak"))
        ShowMessage(
            ctx,
            "You can manually add peaks on the graph (if you already searched them automatically). "
            "When this menu is Checked, a double click on the graph adds a new peak. However, if "
            "you "
            "automatically search the peaks these values will be lost.");
}

bool AddPeakOnDoubleClick(Context& ctx, GraphCurves& curves, bool addPeaksChecked) {
    ctx.ports.events.letRepaint();
    if (!addPeaksChecked) return false;
    bool added = false;
    Trap(
        [&] {
            if (!AskYesNo(ctx, "Do you want to add a peak ?")) return;
            const std::string title = std::string(kProgramTitle) + " - Insert peak";
            const auto position = StrictNumberFromText<float>(AskInput(
                ctx, "Enter the 2theta value at which you want to insert the peak:", "", title));
            // Both ends of the curve are accepted. The negated form also refuses a position that
            // is not a number.
            if (!(curves.x(1, 1) <= position && position <= curves.x(1, curves.n))) return;
            const auto intensity = StrictNumberFromText<float>(AskInput(
                ctx, "Enter the Y position where you'd like to see the marker ", "", title));
            ctx.ports.events.letRepaint();

            // Read after the questions are answered, so the place is worked out from the list as
            // it stands then.
            const int count = curves.peakCount;
            if (count >= curves.n) return;  // the list holds at most N peaks
            // Between two listed peaks keeps a sorted list sorted; anywhere else, at the end.
            int place = count + 1;
            // With peaks at 20, 30 and 40, a new one at 35 matches j = 2 and takes place 3. One at
            // 10, or at exactly 30, matches no gap and goes to place 4. A list of one peak has no
            // gap to test.
            for (int j = 1; j <= count - 1; ++j) {
                if (curves.x(GraphCurves::kPeakX, j) < position &&
                    position < curves.x(GraphCurves::kPeakX, j + 1)) {
                    place = j + 1;
                    break;
                }
            }
            // Runs from the end down so that each entry is copied before it is overwritten; for a
            // place at the end it does nothing.
            for (int k = count; k >= place; --k) {
                curves.x(GraphCurves::kPeakX, k + 1) = curves.x(GraphCurves::kPeakX, k);
                curves.y(GraphCurves::kPeakY, k + 1) = curves.y(GraphCurves::kPeakY, k);
            }
            curves.x(GraphCurves::kPeakX, place) = position;
            curves.y(GraphCurves::kPeakY, place) = intensity;
            curves.peakCount = toInt16(count + 1);
            added = true;
        },
        [](const OrvelError&) {});
    return added;
}

bool RemovePeakOnMarkerPick(Context& ctx, GraphCurves& curves, int marker) {
    const int count = curves.peakCount;
    // Valid markers are 1 to peakCount; the check comes before the question, so other markers do
    // not prompt the user.
    if (marker < 1 || marker > count) return false;
    if (!AskYesNo(ctx, "Do you want to remove this peak ?")) return false;
    return Trap(
        [&] {
            // Runs upwards, the opposite of insertion, closing the gap from the left: removing 2
            // of 4 moves 3 to 2 and 4 to 3. The old entry 4 stays in the arrays but lies beyond
            // the new count.
            for (int k = marker; k < count; ++k) {
                curves.x(GraphCurves::kPeakX, k) = curves.x(GraphCurves::kPeakX, k + 1);
                curves.y(GraphCurves::kPeakY, k) = curves.y(GraphCurves::kPeakY, k + 1);
            }
            curves.peakCount = toInt16(count - 1);
        },
        [](const OrvelError&) {});
}

void exportDI_Click(Context& ctx, GraphCurves& curves) {
    if (curves.peakCount < 2) return;
    // Answering No only leaves out the second column; the export still goes on.
    const bool withIntensity = AskYesNo(ctx, "Do you want to export the peak intensity also ?");
    if (!ChooseFile(ctx, FileDialogMode::Save)) return;
    // A failed export leaves an old file as it was, and says so.
    Trap(
        [&] {
            WriteFileSafely(ctx.chosen.outputFileName, [&](TextWriter& out) {
                WriteLine(out, std::string(kProgramTitle) + " peaks " + NowText(ctx));
                // The masks are parsed once, ahead of the loop, and reused for each peak.
                const ParsedMask position("##0.0000"), intensity("#######0.##");
                std::string line;
                for (int k = 1; k <= curves.peakCount; ++k) {
                    line.clear();
                    AppendMaskedField(line, curves.x(GraphCurves::kPeakX, k), position, 8);
                    if (withIntensity)
                        AppendMaskedField(line, curves.y(GraphCurves::kPeakY, k), intensity, 12);
                    WriteLine(out, line);
                }
            });
        },
        [&](const OrvelError& e) {
            // The failure goes to the report pad only, with no message box.
            AppendToReportPad(ctx, UnchangedFileLine(ctx.chosen.outputFileName, e));
        });
}

}  // namespace orvel
