#include "pattern/PatternChecks.h"

#include <cmath>
#include <utility>

#include "app/Errors.h"
#include "app/ReportPad.h"
#include "app/TextRules.h"
#include "app/Workspace.h"
#include "pattern/Frames.h"

namespace orvel {

namespace {

constexpr const char* kNoRangeLine = "I don't have the X data range.";
constexpr const char* kNoRangeBox =
    "I don't have the x data range. You have to enter the start 2 theta value and step.";

MsgAnswer Box(Workspace& ws, std::string text, MsgButtons buttons, bool titled,
              int defaultButton = 1) {
    MessageRequest r;
    r.text = std::move(text);
    if (titled) r.title = kProgramTitle;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return ws.ports.messages.show(r);
}

std::string Ask(Workspace& ws, std::string prompt, std::string defaultAnswer) {
    InputRequest r;
    r.prompt = std::move(prompt);
    r.title = kProgramTitle;
    r.defaultAnswer = std::move(defaultAnswer);
    return ws.ports.input.ask(r);
}

// A number typed into the check: the whole answer must be a number; it keeps at most 15
// significant digits.
double AskNumber(Workspace& ws, const char* prompt, const std::string& defaultAnswer) {
    return Reduce15(StrictNumberFromText<double>(Ask(ws, prompt, defaultAnswer)));
}

// The range question; false when the user cancels.
bool AskRangeAllowed(Workspace& ws) {
    AppendToReportPad(ws, kNoRangeLine);
    return Box(ws, kNoRangeBox, MsgButtons::OkCancel, true) == MsgAnswer::Ok;
}

void SetEndFromRange(PatternStore& s) {
    s.endX = checkedFinite((static_cast<double>(s.nrPoints) - 1.0) * s.stepX + s.startX);
}

bool RangeUsable(const PatternStore& s) {
    return s.startX >= 0 && s.stepX != 0;
}

void ComputeX(PatternStore& s) {
    if (s.nrPoints < 0) Raise(err::SubscriptOutOfRange);
    s.xData.assign(static_cast<std::size_t>(s.nrPoints) + 1, 0.0);
    for (std::int32_t i = 1; i <= s.nrPoints; ++i)
        s.xData[static_cast<std::size_t>(i)] = (i - 1) * s.stepX + s.startX;
}

bool Check(Workspace& ws, bool cerex, bool cerefullx, bool cerey) {
    PatternStore& s = ws.store;
    if (cerey && !s.hasY) {
        AppendToReportPad(ws, "I don't have any data...");
        Box(ws, "I don't have any data. Read a data file and then try again.", MsgButtons::Ok,
            true);
        return false;
    }
    if (cerex && !s.hasXRange) {
        if (!AskRangeAllowed(ws)) return false;
        if (s.xData.size() >= 3) {
            s.startX = AskNumber(ws, "Enter initial 2 theta", NumberText(s.xData[1]));
            const double step = std::trunc((s.xData[2] - s.xData[1]) * 10000.0) / 10000.0;
            s.stepX = AskNumber(ws, "Enter step 2 theta", NumberText(checkedFinite(step)));
        } else {
            // No two X values to offer (intensities only, read first in the run): the range is
            // asked with the same defaults as when X values are computed, instead of failing
            // before the user can answer.
            s.startX = AskNumber(ws, "Enter initial 2 theta", "0");
            s.stepX = AskNumber(ws, "Enter step 2 theta", "0.02");
        }
        SetEndFromRange(s);
        if (!RangeUsable(s)) {
            Box(ws, "Incorrect values", MsgButtons::Ok, false);
            return false;
        }
        s.hasXRange = true;
    }
    if (cerefullx && !s.hasFullX) {
        if (s.hasXRange) {
            ComputeX(s);
            AppendToReportPad(ws, "Computing X values...");
        } else {
            if (!AskRangeAllowed(ws)) return false;
            s.startX = AskNumber(ws, "Enter initial 2 theta", "0");
            s.stepX = AskNumber(ws, "Enter step 2 theta", "0.02");
            SetEndFromRange(s);
            if (!RangeUsable(s)) {
                Box(ws, "Incorrect values", MsgButtons::Ok, false);
                return false;
            }
            ComputeX(s);
            s.hasFullX = true;
        }
    }
    if (s.nrPoints < 0) Raise(err::SubscriptOutOfRange);
    const std::size_t len = static_cast<std::size_t>(s.nrPoints) + 1;
    s.esdData.resize(len);
    if (!s.hasEsd) {
        if (s.yData.size() < len) Raise(err::SubscriptOutOfRange);
        for (std::size_t i = 1; i < len; ++i) {
            const double y = s.yData[i];
            s.esdData[i] = y > 0 ? std::sqrt(y) : 0.1;
        }
    }
    return true;
}

}  // namespace

bool verificadate(Workspace& ws, bool cerex, bool cerefullx, bool cerey) {
    bool ok = false;
    Trap([&] { ok = Check(ws, cerex, cerefullx, cerey); },
         [&](const OrvelError&) {
             ok = false;
             AppendToReportPad(
                 ws, "An error occured in CheckData routine. Have you inserted good values ?");
         });
    return ok;
}

void mnuSwap_Click(Workspace& ws) {
    AppendToReportPad(ws, kSeparatorLine);
    AppendToReportPad(ws, "Swap X, Y data. This is a strange option for X ray diffraction data. ");
    Trap(
        [&] {
            if (!verificadate(ws, false, true, true)) return;
            PatternStore& s = ws.store;
            const std::size_t len = static_cast<std::size_t>(s.nrPoints) + 1;
            if (s.xData.size() < len || s.yData.size() < len) Raise(err::SubscriptOutOfRange);
            for (std::size_t i = 1; i < len; ++i)
                std::swap(s.xData[i], s.yData[i]);
            AppendToReportPad(ws, "Done...\r\n" + NowText(ws));
            s.hasFullX = true;
            s.hasY = true;
        },
        [&](const OrvelError&) { AppendToReportPad(ws, "An error has occured."); });
}

void mnuTruncate_Click(Workspace& ws) {
    Trap(
        [&] {
            if (!verificadate(ws, false, true, true)) return;
            ws.ports.events.letRepaint();
            PatternStore& s = ws.store;
            if (Box(ws,
                    "This function truncate the data (you don't normally need this..). The data in "
                    "memory will be irreversibly lost. Continue ?",
                    MsgButtons::OkCancel, true, 2) != MsgAnswer::Ok)
                return;
            float lo = StrictNumberFromText<float>(
                Ask(ws, "Input initial 2theta you want to keep", NumberText(s.startX)));
            float hi = StrictNumberFromText<float>(
                Ask(ws, "Input final 2theta you want to keep", NumberText(s.endX)));
            if (!(lo < hi)) return;
            const std::int32_t n = s.nrPoints;
            const float first = toSingle(At(s.xData, 1));
            const float last = toSingle(At(s.xData, n));
            if (first > lo) lo = first;
            if (last < hi) hi = last;
            const std::size_t len = static_cast<std::size_t>(n) + 1;
            if (s.yData.size() < len || (s.hasEsd && s.esdData.size() < len))
                Raise(err::SubscriptOutOfRange);

            auto kept = [&](std::size_t i) {
                const float x = toSingle(s.xData[i]);
                return x >= lo && !(x > hi);
            };
            std::size_t k = 0;
            for (std::size_t i = 1; i < len; ++i)
                if (kept(i)) ++k;
            const std::string bounds = NumberText(lo) + " and " + NumberText(hi);
            if (k == 0) {
                AppendToReportPad(
                    ws, "Nothing to keep between " + bounds + "; the data are unchanged.");
                return;
            }
            std::size_t j = 0;
            for (std::size_t i = 1; i < len; ++i) {
                if (!kept(i)) continue;
                ++j;
                s.xData[j] = s.xData[i];
                s.yData[j] = s.yData[i];
                if (s.hasEsd) s.esdData[j] = s.esdData[i];
            }
            s.nrPoints = static_cast<std::int32_t>(k);
            s.startX = s.xData[1];
            s.endX = s.xData[k];
            s.hasXRange = true;
            AppendToReportPad(ws, kSeparatorLine);
            AppendToReportPad(ws, "Data truncated; kept only between " + bounds);
            AppendToReportPad(ws, kSeparatorLine);
        },
        [](const OrvelError&) {});
}

}  // namespace orvel
