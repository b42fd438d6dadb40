/*
 * Completes the pattern store before another command uses it, and carries out two Tools commands
 * that change the store's points. verificadate runs Check inside Trap: Check tests for
 * intensities, then settles the range, then the X values and last the deviations, so a later step
 * can use what an earlier one stored. Presence flags in the store decide which steps ask the user
 * or compute. Swap and Truncate both start with this check and then work in place on elements
 * 1..nrPoints, since element 0 is unused.
 */
#include "pattern/PatternChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "pattern/Frames.h"
#include "pattern/PatternStore.h"

namespace orvel {

namespace {

constexpr const char* kNoRangeLine = "I don't have the X data range.";
constexpr const char* kNoRangeBox =
    "I don't have the x data range. You have to enter the start 2 theta value and step.";

MsgAnswer Box(Context& ctx, std::string text, MsgButtons buttons, bool titled,
              int defaultButton = 1) {
    MessageRequest r;
    r.text = std::move(text);
    if (titled) r.title = kProgramTitle;
    r.buttons = buttons;
    r.defaultButton = defaultButton;
    return ctx.ports.messages.show(r);
}

// A number typed into the check: the whole answer must be a number; it keeps at most 15
// significant digits.
double AskNumber(Context& ctx, const char* prompt, const std::string& defaultAnswer) {
    return Reduce15(StrictNumberFromText<double>(AskInput(ctx, prompt, defaultAnswer)));
}

// The range question; false when the user cancels.
bool AskRangeAllowed(Context& ctx) {
    AppendToReportPad(ctx, kNoRangeLine);
    return Box(ctx, kNoRangeBox, MsgButtons::OkCancel, true) == MsgAnswer::Ok;
}

// A number's text as NumberText writes it (up to 15 digits, maybe an exponent) as a whole number
// of units of 10^exponent; false for any other text ("Infinity").
bool DecimalOf(const std::string& text, long long& units, int& exponent) {
    // Digits gather in units without regard to the point, and each digit after the point lowers
    // the exponent by one. "10.02" gives 1002 and -2; "-1.5E-7" gives -15 and -8. The limit of 17
    // digits keeps units below 10^17, well inside a long long.
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    units = 0;
    exponent = 0;
    int digits = 0;
    bool point = false;
    for (; i < text.size() && text[i] != 'E'; ++i) {
        if (text[i] == '.' && !point) {
            point = true;
        } else if (text[i] >= '0' && text[i] <= '9' && digits < 17) {
            units = units * 10 + (text[i] - '0');
            ++digits;
            if (point) --exponent;
        } else {
            return false;
        }
    }
    if (digits == 0) return false;
    // The loop stopped at the "E", so atoi reads the signed exponent just after it and adds it to
    // the count of decimals.
    if (i < text.size()) exponent += std::atoi(text.c_str() + i + 1);
    if (negative) units = -units;
    return true;
}

// The range question's default step: the difference of the first two X, cut to four decimals
// toward zero. The difference is taken of the X values as the text rules print them (15
// significant digits), in decimal, not of their binary forms: for X 10 and 10.02 it is 0.02 (the
// binary difference, 0.0199999999999996, would give 0.0199). Values too far apart in magnitude
// for that, or too large, take the binary difference.
double DefaultStep(double x1, double x2) {
    long long u1 = 0, u2 = 0;
    int e1 = 0, e2 = 0;
    if (DecimalOf(NumberText(x1), u1, e1) && DecimalOf(NumberText(x2), u2, e2)) {
        // For 10 and 10.02 the pairs are (10, 0) and (1002, -2), so e is -2 and the difference is
        // 1002 - 1000 = 2. With e + 4 = 2 it becomes 200 ten-thousandths, that is 0.02.
        const int e = std::min(e1, e2);  // the unit both are whole numbers of
        const auto pow10 = [](int n) {
            __int128 p = 1;
            while (n-- > 0)
                p *= 10;
            return p;
        };
        // A unit count below 10^17 times at most 10^20 stays below 10^37, which __int128 holds;
        // the lower limit keeps the divisor at 10^36 or less. The division of whole numbers is
        // what cuts toward zero.
        if (e1 - e <= 20 && e2 - e <= 20 && e + 4 <= 18 && e + 4 >= -36) {
            const __int128 difference = u2 * pow10(e2 - e) - u1 * pow10(e1 - e);
            const __int128 tenThousandths =
                e + 4 >= 0 ? difference * pow10(e + 4) : difference / pow10(-(e + 4));
            // Up to 2^53 a double holds every whole number exactly, so only the division by 10000
            // rounds.
            if (tenThousandths >= -(__int128{1} << 53) && tenThousandths <= (__int128{1} << 53))
                return static_cast<double>(tenThousandths) / 10000.0;
        }
    }
    return std::trunc((x2 - x1) * 10000.0) / 10000.0;
}

void SetEndFromRange(PatternStore& s) {
    // The first point lies at startX, so n points span n - 1 steps: 101 points from 10 by 0.02 end
    // at 12.
    s.endX = checkedFinite((static_cast<double>(s.nrPoints) - 1.0) * s.stepX + s.startX);
}

bool RangeUsable(const PatternStore& s) {
    // A step of 0 would put every point at the same X. A negative step passes, and a start that is
    // not a number fails the comparison.
    return s.startX >= 0 && s.stepX != 0;
}

void ComputeX(PatternStore& s) {
    // A negative count cast to size_t would ask for an enormous array, so it is refused first.
    // Each X is then computed from its index, not from the X before it, so rounding errors do not
    // add up along the scan.
    if (s.nrPoints < 0) Raise(err::SubscriptOutOfRange);
    s.xData.assign(static_cast<std::size_t>(s.nrPoints) + 1, 0.0);
    for (std::int32_t i = 1; i <= s.nrPoints; ++i)
        s.xData[static_cast<std::size_t>(i)] = (i - 1) * s.stepX + s.startX;
}

bool Check(Context& ctx, PatternSession& pattern, bool cerex, bool cerefullx, bool cerey) {
    PatternStore& s = pattern.store;
    // The count is tested as well as the flag, because hasY may be set in a store without points.
    if (cerey && (!s.hasY || s.nrPoints < 1)) {
        AppendToReportPad(ctx, "I don't have any data...");
        Box(ctx, "I don't have any data. Read a data file and then try again.", MsgButtons::Ok,
            true);
        return false;
    }
    if (cerex && !s.hasXRange) {
        if (!AskRangeAllowed(ctx)) return false;
        // Element 0 is unused, so three elements are the least that hold a first and a second X.
        // They serve only as default answers, as the array may hold an earlier pattern's values
        // while its flag is clear.
        if (s.xData.size() >= 3) {
            s.startX = AskNumber(ctx, "Enter initial 2 theta", NumberText(s.xData[1]));
            const double step = DefaultStep(s.xData[1], s.xData[2]);
            s.stepX = AskNumber(ctx, "Enter step 2 theta", NumberText(checkedFinite(step)));
        } else {
            // No two X values to offer (intensities only, read first in the run): the range is
            // asked with the same defaults as when X values are computed, instead of failing
            // before the user can answer.
            s.startX = AskNumber(ctx, "Enter initial 2 theta", "0");
            s.stepX = AskNumber(ctx, "Enter step 2 theta", "0.02");
        }
        SetEndFromRange(s);
        // The answers are already in the store here; after a refusal they stay there, but
        // hasXRange is still false, so the next check that needs the range asks again.
        if (!RangeUsable(s)) {
            Box(ctx, "Incorrect values", MsgButtons::Ok, false);
            return false;
        }
        s.hasXRange = true;
    }
    if (cerefullx && !s.hasFullX) {
        // A range accepted in the step above has set hasXRange, so a caller that wants both range
        // and X values is asked only once.
        if (s.hasXRange) {
            ComputeX(s);
            AppendToReportPad(ctx, "Computing X values...");
        } else {
            if (!AskRangeAllowed(ctx)) return false;
            s.startX = AskNumber(ctx, "Enter initial 2 theta", "0");
            s.stepX = AskNumber(ctx, "Enter step 2 theta", "0.02");
            SetEndFromRange(s);
            if (!RangeUsable(s)) {
                Box(ctx, "Incorrect values", MsgButtons::Ok, false);
                return false;
            }
            ComputeX(s);
            s.hasFullX = true;
        }
    }
    if (s.nrPoints < 0) Raise(err::SubscriptOutOfRange);
    const std::size_t len = static_cast<std::size_t>(s.nrPoints) + 1;
    // This part runs whatever the caller asked for. The resize gives deviations read from a file
    // one element per point too, and keeps their values up to that length.
    s.esdData.resize(len);
    if (!s.hasEsd) {
        if (s.yData.size() < len) Raise(err::SubscriptOutOfRange);
        for (std::size_t i = 1; i < len; ++i) {
            // An intensity of 25 gives 5; 0 or -3 gives 0.1, so no deviation is zero or the root
            // of a negative number. hasEsd stays false, so the next check works them out again
            // from the intensities of that moment.
            const double y = s.yData[i];
            s.esdData[i] = y > 0 ? std::sqrt(y) : 0.1;
        }
    }
    return true;
}

}  // namespace

bool verificadate(Context& ctx, PatternSession& pattern, bool cerex, bool cerefullx, bool cerey) {
    bool ok = false;
    // An error raised in Check, such as the one for too few intensities, ends here as a report
    // line and the result false, so callers need to test only the result.
    Trap([&] { ok = Check(ctx, pattern, cerex, cerefullx, cerey); },
         [&](const OrvelError&) {
             ok = false;
             AppendToReportPad(
                 ctx, "An error occured in CheckData routine. Have you inserted good values ?");
         });
    return ok;
}

void mnuSwap_Click(Context& ctx, PatternSession& pattern) {
    AppendToReportPad(ctx, kSeparatorLine);
    AppendToReportPad(ctx, "Swap X, Y data. This is a strange option for X ray diffraction data. ");
    Trap(
        [&] {
            if (!verificadate(ctx, pattern, false, true, true)) return;
            PatternStore& s = pattern.store;
            const std::size_t len = static_cast<std::size_t>(s.nrPoints) + 1;
            // Both lengths are tested before the first exchange, so an error cannot leave the
            // arrays half swapped.
            if (s.xData.size() < len || s.yData.size() < len) Raise(err::SubscriptOutOfRange);
            for (std::size_t i = 1; i < len; ++i)
                std::swap(s.xData[i], s.yData[i]);
            AppendToReportPad(ctx, "Done...\r\n" + NowText(ctx));
            // Without this flag the next check would compute X from the range and overwrite the
            // swapped values.
            s.hasFullX = true;
            s.hasY = true;
        },
        [&](const OrvelError&) { AppendToReportPad(ctx, "An error has occured."); });
}

void mnuTruncate_Click(Context& ctx, PatternSession& pattern) {
    Trap(
        [&] {
            if (!verificadate(ctx, pattern, false, true, true)) return;
            ctx.ports.events.letRepaint();
            PatternStore& s = pattern.store;
            // The last argument makes the second button the default for this irreversible step.
            if (Box(ctx,
                    "This function truncate the data (you don't normally need this..). The data in "
                    "memory will be irreversibly lost. Continue ?",
                    MsgButtons::OkCancel, true, 2) != MsgAnswer::Ok)
                return;
            float lo = StrictNumberFromText<float>(
                AskInput(ctx, "Input initial 2theta you want to keep", NumberText(s.startX)));
            float hi = StrictNumberFromText<float>(
                AskInput(ctx, "Input final 2theta you want to keep", NumberText(s.endX)));
            // Written as a negation so that a bound that is not a number also ends the command;
            // equal or reversed bounds do too.
            if (!(lo < hi)) return;
            const std::int32_t n = s.nrPoints;
            // Bounds and X are compared in single precision, so a typed 10.02 matches a stored
            // 10.02. Bounds outside the data move to its first and last X: for data from 10 to 50,
            // the answers 5 and 30 become 10 and 30. This relies on ascending X.
            const float first = toSingle(At(s.xData, 1));
            const float last = toSingle(At(s.xData, n));
            if (first > lo) lo = first;
            if (last < hi) hi = last;
            const std::size_t len = static_cast<std::size_t>(n) + 1;
            if (s.yData.size() < len || (s.hasEsd && s.esdData.size() < len))
                Raise(err::SubscriptOutOfRange);

            // Both bounds are inclusive.
            auto kept = [&](std::size_t i) {
                const float x = toSingle(s.xData[i]);
                return x >= lo && !(x > hi);
            };
            // The points are counted before anything moves, so an empty selection can leave the
            // store as it was.
            std::size_t k = 0;
            for (std::size_t i = 1; i < len; ++i)
                if (kept(i)) ++k;
            const std::string bounds = NumberText(lo) + " and " + NumberText(hi);
            if (k == 0) {
                AppendToReportPad(
                    ctx, "Nothing to keep between " + bounds + "; the data are unchanged.");
                return;
            }
            // j never passes i, so each value is copied down before its place is needed, and the
            // order is kept. With X 10, 20, 30, 40 and bounds 20 and 30, elements 2 and 3 move to
            // 1 and 2.
            std::size_t j = 0;
            for (std::size_t i = 1; i < len; ++i) {
                if (!kept(i)) continue;
                ++j;
                s.xData[j] = s.xData[i];
                s.yData[j] = s.yData[i];
                if (s.hasEsd) s.esdData[j] = s.esdData[i];
            }
            // Only the count shrinks; the arrays keep their length, and elements beyond k hold
            // leftover values. Start and end come from the kept points, not from the typed bounds.
            s.nrPoints = static_cast<std::int32_t>(k);
            s.startX = s.xData[1];
            s.endX = s.xData[k];
            s.hasXRange = true;
            AppendToReportPad(ctx, kSeparatorLine);
            AppendToReportPad(ctx, "Data truncated; kept only between " + bounds);
            AppendToReportPad(ctx, kSeparatorLine);
        },
        [](const OrvelError&) {});
}

}  // namespace orvel
