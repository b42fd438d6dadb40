/*
 * Smooths one curve of the graph window in three ways: a fixed 7-point filter, a plain moving
 * average, and a polynomial fitted anew around each point. The commands take their input column
 * from SubsetColumn, let CopyEnds fill both ends of column 2, overwrite the middle in rising order
 * and put raw minus smoothed into column 3. CopyEnds has to run before the loop, because its
 * ranges overlap the loop's and would put input values back over smoothed ones. The work runs
 * inside Trap, whose second function deals with an OrvelError; smoothedReady is set only when the
 * first one got through.
 */
#include "graph/Smoothing.h"

#include <cstdint>
#include <span>
#include <string>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Matrix.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "graph/GraphCurves.h"
#include "graph/Polynomial.h"
#include "graph/Treatment.h"

namespace orvel {

namespace {

constexpr int kSmoothed = 2;
constexpr int kRemoved = 3;

// Column 3 of point i: raw minus smoothed.
void SetRemoved(GraphCurves& curves, int i) {
    // Column 1 is the reference whatever subset is active, so smoothing column 2 again leaves here
    // the total difference from the raw data, not the last pass's share. Column 2 must already
    // hold its final value for the point.
    curves.y(kRemoved, i) = toSingle(double(curves.y(1, i)) - curves.y(kSmoothed, i));
}

// Column 3 at the points outside first..last, the range a smoothing loop has written.
void SetRemovedOutside(GraphCurves& curves, int first, int last) {
    // An empty range, last below first, selects every point: for a curve of 15 points the parabola
    // passes 8 and 7, and the whole of column 3 is set here.
    for (int i = 1; i <= curves.n; ++i)
        if (i < first || i > last) SetRemoved(curves, i);
}

// Column 2 of points 1..count and N − count + 1..N := the input values.
void CopyEnds(GraphCurves& curves, int column, int count) {
    const int n = curves.n;
    // Needs count <= n, or n - i + 1 drops below 1. On a short curve the two ranges overlap, and a
    // point reached twice gets the same input value both times. With column 2 as input each value
    // is copied onto itself.
    for (int i = 1; i <= count; ++i) {
        curves.y(kSmoothed, i) = curves.y(column, i);
        curves.y(kSmoothed, n - i + 1) = curves.y(column, n - i + 1);
    }
}

// An answer that must be a whole number within lo..hi, else the message in a box.
std::int16_t AskCount(Context& ctx, const std::string& prompt, const std::string& title,
                      const std::string& defaultAnswer, int lo, int hi, const char* refused) {
    const auto v = StrictNumberFromText<std::int16_t>(AskInput(ctx, prompt, defaultAnswer, title));
    if (v < lo || v > hi) Raise(err::InputCheck, refused);
    return v;
}

}  // namespace

bool mnuSmoothSavitzkyParabola_Click(Context& ctx, GraphCurves& curves, int activeSubset) {
    const bool ok = Trap(
        [&] {
            const int column = SubsetColumn(activeSubset);
            // The loop rewrites points 8, 9 and N − 8 of these copies, so the input values remain
            // in 1..7 and N − 7..N. With 9 to 15 points the loop has no turn and column 2 is a
            // plain copy of the input.
            CopyEnds(curves, column, 9);
            ctx.ports.busy.setBusy(true);
            const int n = curves.n;
            const std::span<const float> y = curves.yPoints(column);
            const std::span<float> smoothed = curves.yPoints(kSmoothed);
            const std::span<const float> raw = curves.yPoints(1);
            const std::span<float> removed = curves.yPoints(kRemoved);
            // y and smoothed are the same column when the smoothed curve is smoothed again:
            // y[j - 3..j - 1] then already hold their new values.
            for (int j = 8; j <= n - 8; ++j) {
                ctx.ports.events.letRepaint();
                // The weights add up to 21, hence the divisor: a flat stretch of 10 gives 210 / 21
                // = 10, and a lone 21 among zeros comes out as 7 when the input is another column.
                // They assume evenly spaced points, as x is not read.
                smoothed[j] =
                    toSingle((-2.0 * y[j - 3] + 3.0 * y[j - 2] + 6.0 * y[j - 1] + 7.0 * y[j] +
                              6.0 * y[j + 1] + 3.0 * y[j + 2] - 2.0 * y[j + 3]) /
                             21);
                removed[j] = toSingle(double(raw[j]) - smoothed[j]);
            }
            SetRemovedOutside(curves, 8, n - 8);
        },
        [&](const OrvelError& e) {
            // This command withdraws smoothedReady on an error and shows every description; the
            // other two leave the flag as it was and show InputCheck only.
            ctx.ports.busy.setBusy(false);
            curves.smoothedReady = false;
            ShowMessage(ctx, e.description());
        });
    if (!ok) return false;
    ctx.ports.busy.setBusy(false);
    curves.smoothedReady = true;
    return true;
}

bool mnuSmoothAdjacent_Click(Context& ctx, GraphCurves& curves, int activeSubset) {
    const bool ok = Trap(
        [&] {
            const int column = SubsetColumn(activeSubset);
            // Asked before CopyEnds, so a refused answer leaves columns 2 and 3 as they were.
            const int h = AskCount(ctx,
                                   "How many points <on each side> to be used for averaging "
                                   "(1-9)? \r\n<warning: too many will flat out the peaks>",
                                   "Orvel-Smooth adjacent", "1", 1, 9,
                                   "Accepted values: 1 to 9. Try again...");
            CopyEnds(curves, column, h + 1);
            const int n = curves.n;
            const std::span<const float> y = curves.yPoints(column);
            const std::span<float> smoothed = curves.yPoints(kSmoothed);
            // Take h = 1 and the input 0, 0, 9, 0, 0. From another column, points 2 to 4 become 3,
            // 3, 3. With column 2 as input the sums pick up values already averaged, and the same
            // points become 3, 4, 1.33.
            for (int k = h + 1; k <= n - h; ++k) {
                double sum = 0;
                for (int q = k - h; q <= k + h; ++q)
                    sum += y[q];
                smoothed[k] = static_cast<float>(sum / (2 * h + 1));
            }
            for (int l = 1; l <= n; ++l)
                SetRemoved(curves, l);
        },
        [&](const OrvelError& e) {
            if (e.number() == err::InputCheck) ShowMessage(ctx, e.description());
        });
    if (ok) curves.smoothedReady = true;
    return ok;
}

bool mnuGraphSmoothSG_Click(Context& ctx, GraphCurves& curves, int activeSubset) {
    static constexpr const char* kMovingWindowCommand = "mnuGraphSmoothSG";
    static constexpr const char* kFailed = "error in polynomial calculation, abort...";
    const bool ok = Trap(
        [&] {
            MessageRequest notice;
            notice.text =
                "Warning :This routine does not work well on some datasets (it depends on the "
                "peaks width).\r\nSmooth the data applying a p-degree polynomial interpolation "
                "(p=1 to 6) over 2*n+1 points. N points will be considered to both the left and "
                "the right of the point to be corrected. You have to choose N and P; take care "
                "in choosing these values to avoid 'massaging' the data. \r\nDepending on how "
                "many data you have this procedure may be very slow.";
            notice.title = std::string(kProgramTitle) + " - smooth";
            notice.buttons = MsgButtons::OkCancel;
            // Cancel on the notice ends the command, and the notice comes again next time.
            if (FirstUseThisRun(ctx, kMovingWindowCommand) &&
                ctx.ports.messages.show(notice) == MsgAnswer::Cancel) {
                // FirstUseThisRun set the mark before the box was shown, so it has to be taken out
                // again.
                ctx.noticesShown.erase(kMovingWindowCommand);
                // Not an InputCheck, so the handler below resets the pointer without a message.
                Raise(err::SilentStop);
            }

            const std::string title = "Orvel-Smooth ";
            const std::int16_t h =
                AskCount(ctx, "How many points to be used for smooth (n= 1 to 15; on each side) ?",
                         title, "2", 1, 15, "Accepted values: 1 to 15. Try again...");
            const std::int16_t w = static_cast<std::int16_t>(2 * h + 1);
            const std::int16_t p = AskCount(
                ctx,
                "Input the polynomial degree to be used over " + NumberText(w) + " points (1 to 6)",
                title, "2", 1, 6, "Accepted values 1 to 6. Try again...");
            // Degree p needs p + 1 coefficients: p = 3 over w = 3 points is refused. p = 2 over 3
            // points is accepted, but that parabola passes through all three and gives the input
            // back, apart from rounding.
            if (p + 1 > w)
                Raise(err::InputCheck, "Not enough points for this polynomial. Try again...");

            const int column = SubsetColumn(activeSubset);
            // The loop ends at n - h - 1, so point n - h keeps its copied value: h + 1 points stay
            // unsmoothed at the upper end, h at the lower.
            CopyEnds(curves, column, h + 1);
            SetBusyCursor(ctx, true);
            const int n = curves.n;
            Vector u(w), y(w), coef;
            for (int j = h + 1; j <= n - h - 1; ++j) {
                ctx.ports.events.letRepaint();
                // The window in units of its mean spacing, centred on point j: the powers stay
                // of order 1 whatever the 2θ, and the smoothed value is the constant term.
                const double xj = curves.x(1, j);
                const double spacing = (double(curves.x(1, j + h)) - curves.x(1, j - h)) / (2 * h);
                // Both ends of the window at the same x would make the division below fail; one
                // such window ends the whole command.
                if (spacing == 0) Raise(err::InputCheck, kFailed);
                for (int q = 1; q <= w; ++q) {
                    // With even steps and h = 2, u runs −2, −1, 0, 1, 2; uneven steps keep their
                    // proportions.
                    u(q) = (curves.x(1, j - h + q - 1) - xj) / spacing;
                    y(q) = curves.y(column, j - h + q - 1);
                }
                std::int16_t failed = 0;
                FitPolynomial(p, w, u, y, 1e-17, coef, failed);
                if (failed != 0) Raise(err::InputCheck, kFailed);
                curves.y(kSmoothed, j) = toSingle(coef(1));
                SetRemoved(curves, j);
            }
            SetRemovedOutside(curves, h + 1, n - h - 1);
        },
        [&](const OrvelError& e) {
            SetBusyCursor(ctx, false);
            if (e.number() == err::InputCheck) ShowMessage(ctx, e.description());
        });
    if (!ok) return false;
    SetBusyCursor(ctx, false);
    curves.smoothedReady = true;
    return true;
}

}  // namespace orvel
