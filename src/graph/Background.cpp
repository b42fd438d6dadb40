/*
 * Estimates a smooth background under one curve and subtracts it; both modes end in
 * WriteBackground, which fills the two result columns. The automatic command collects three
 * numbers and passes them to AutomaticBackground. The manual command loops around the view's wait,
 * during which mnuSetPoint_Click and mnuSelectDone_Click set the two flags in GraphCurves that the
 * loop reads; PickingState clears them again. Errors raised on the way are absorbed by Trap, so
 * each command returns true only when it has run through to its last statement.
 */
#include "graph/Background.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "graph/GraphCurves.h"
#include "graph/Polynomial.h"
#include "graph/Treatment.h"

namespace orvel {

namespace {

constexpr const char* kAutomaticNotice =
    "This procedure is based on the method of Sonneveld and Visser - Technisch Physische Dienst "
    "TNO-TH, Delft.\r\n You have to input the sampling interval (usually 20) and a broadening "
    "coefficient (usually 0.3).  These values should be changed to fit your data";

// The limits in this text repeat the degree check in mnuBackgroundManual_Click and
// kMaxPickedPoints, so they have to change together.
constexpr const char* kDegreePrompt =
    "Input the degree of the interpolation polynomial to be used (1-9)\r\nLater, you have to "
    "select the points on the graph (max. 100). At least n+1 points are required, where n is the "
    "polynomial degree.\r\nClick on <Done> when finished.";

// Writes the background of every point into column 5 and the curve minus it into column 4.
void WriteBackground(GraphCurves& curves, int column, const std::vector<float>& background) {
    // Points count from 1, so the vector must hold n + 1 elements, with element 0 unused.
    for (std::int32_t i = 1; i <= curves.n; ++i) {
        const float in = curves.y(column, i);  // read first: column may be 4 itself
        curves.y(5, i) = background[static_cast<std::size_t>(i)];
        // The difference is taken in double precision and rounded to single once.
        curves.y(4, i) =
            toSingle(static_cast<double>(in) - background[static_cast<std::size_t>(i)]);
    }
}

// The window's picking state for one run of the manual mode; every way out restores the
// picking signals, the menus and the cursor.
class PickingState {
  public:
    // The cursor stays off here because the degree is still to be asked; cursorOn follows once it
    // has been accepted.
    PickingState(GraphCurves& curves, BackgroundPickingView& view) : curves_(curves), view_(view) {
        view_.setSetPointCaption(SetPointCaption(1));
        view_.setPickingMenus(true);
    }
    // A copy would run end() a second time from its own destructor, with its own ended_ flag, and
    // could reset the window in the middle of a run.
    PickingState(const PickingState&) = delete;
    PickingState& operator=(const PickingState&) = delete;
    ~PickingState() { end(); }

    void cursorOn() {
        view_.setPointCursor(true);
        cursor_ = true;
    }

    // Runs once, however often it is called. The manual mode calls it before fitting, so that its
    // messages appear with the normal menus; on an early return or an error the destructor does
    // the work instead. Clearing pickDone also lets the next run enter its picking loop.
    void end() {
        if (ended_) return;
        ended_ = true;
        curves_.pickDone = false;
        curves_.pickPointRequested = false;
        view_.setPickingMenus(false);
        if (cursor_) view_.setPointCursor(false);
    }

  private:
    GraphCurves& curves_;
    BackgroundPickingView& view_;
    bool cursor_ = false;
    bool ended_ = false;
};

}  // namespace

// ---- Automatic mode ---------------------------------------------------------------------------

void AutomaticBackground(GraphCurves& curves, int column, std::int16_t interval, float curvature,
                         std::int16_t iterations) {
    const std::int32_t n = curves.n;
    const std::int32_t e = interval;
    // With n at least e, the index n - k + 1 below never drops under 1. With e at least 1, the
    // sampling loop advances and the slope has a nonzero divisor.
    if (e < 1 || n < e) Raise(err::SubscriptOutOfRange);

    // Sample m (from 1) is point 2 + (m - 1)·e; element 0 is unused.
    std::vector<float> s(1, 0.0f);
    // For n = 100 and e = 20 this takes points 2, 22, 42, 62 and 82, so m is 5. A curve of fewer
    // than three points yields no sample, and the steps that use samples are then skipped.
    for (std::int32_t k = 2; k <= n - 1; k += e)
        s.push_back(curves.y(column, k));
    const std::int32_t m = static_cast<std::int32_t>(s.size()) - 1;
    std::vector<float> threshold(s.size(), curvature);

    // The sweep works in place from left to right: s[j - 1] already has this sweep's value, s[j +
    // 1] still that of the sweep before. Samples 1, 2 and m are never lowered and act as fixed
    // ends.
    for (int sweep = 0; sweep < iterations; ++sweep)
        for (std::int32_t j = 3; j <= m - 1; ++j) {
            const float mean = static_cast<float>((s[j - 1] + s[j] + s[j + 1]) * (1.0 / 3));
            // A sample of 40 between two of 10 has a mean of 20; with a threshold of 0.3 it drops
            // to 20. Its threshold is then 0, so later sweeps lower it as soon as it stands above
            // the mean at all, while a sample that never exceeds the mean by the curvature is left
            // alone.
            if (s[j] >= mean + threshold[j]) {
                s[j] = mean;
                threshold[j] = 0.0f;
            }
        }

    // The curve's own values at both ends, the straight lines between the samples inside; the
    // last sample, which no line reaches, is its own background.
    std::vector<float> background(static_cast<std::size_t>(n) + 1, 0.0f);
    // A first fill, mostly overwritten by the lines below. For n = 100 and e = 20 only point 1 and
    // points 83 to 100 keep the curve's own value, which makes column 4 zero there.
    for (std::int32_t k = 1; k <= e; ++k) {
        background[k] = curves.y(column, k);
        background[n - k + 1] = curves.y(column, n - k + 1);
    }
    // Segment j begins on its own sample and stops one point before the next, which segment j + 1
    // writes. Samples 50 and 30 with e = 20 give a slope of -1, so the point at q = 5 gets 45.
    for (std::int32_t j = 1; j <= m - 1; ++j) {
        const double slope = (static_cast<double>(s[j + 1]) - s[j]) / e;
        for (std::int32_t q = 0; q <= e - 1; ++q)
            background[2 + (j - 1) * e + q] = static_cast<float>(s[j] + slope * q);
    }
    if (m >= 1) background[2 + (m - 1) * e] = s[m];

    WriteBackground(curves, column, background);
}

bool mnuBackgroundAutomatic_Click(Context& ctx, GraphCurves& curves, int activeSubset) {
    bool written = false;
    Trap(
        [&] {
            if (FirstUseThisRun(ctx, "mnuBackgroundAutomatic")) {
                MessageRequest notice;
                notice.text = kAutomaticNotice;
                notice.title = std::string(kProgramTitle) + " - background";
                notice.buttons = MsgButtons::OkCancel;
                ctx.ports.messages.show(notice);
            }
            // Each answer is checked as typed, before rounding, so the 16-bit conversion stays in
            // range; 50.4 is refused although it would round to 50.
            const float e = StrictNumberFromText<float>(
                AskInput(ctx, "enter the sampling interval <5, 50>", "20"));
            if (e < 5.0f || e > 50.0f) return;
            const float curvature = StrictNumberFromText<float>(
                AskInput(ctx, "enter the curvature constant <0.1, 3>", "0.3"));
            if (curvature < 0.1f || curvature > 3.0f) return;
            const float iterations = StrictNumberFromText<float>(
                AskInput(ctx, "enter the number of iterations <1, 100>", "25"));
            if (iterations < 1.0f || iterations > 100.0f) return;

            AutomaticBackground(curves, SubsetColumn(activeSubset), RoundHalfEven<std::int16_t>(e),
                                curvature, RoundHalfEven<std::int16_t>(iterations));
            curves.backgroundReady = true;
            written = true;
        },
        [](const OrvelError&) {});
    return written;
}

// ---- Manual mode ------------------------------------------------------------------------------

std::string SetPointCaption(int k) {
    return "&Set point: " + NumberText(k) + " <ALT+S>";
}

void PolynomialBackground(GraphCurves& curves, int column, std::int16_t degree, const Vector& coef,
                          double centre, double scale) {
    std::vector<float> background(static_cast<std::size_t>(curves.n) + 1, 0.0f);
    // All points are evaluated before WriteBackground stores any, so an error in the sum leaves
    // both columns as they were. With degree 2, coefficients 5, 1, 2 and u = 0.5, b goes 5, 5.5,
    // 6.
    for (std::int32_t i = 1; i <= curves.n; ++i) {
        const double x = (curves.x(1, i) - centre) / scale;
        float b = toSingle(coef(1));
        for (int j = 2; j <= degree + 1; ++j)
            b = toSingle(checkedFinite(std::pow(x, j - 1) * coef(j) + b));
        background[static_cast<std::size_t>(i)] = b;
    }
    WriteBackground(curves, column, background);
}

bool mnuBackgroundManual_Click(Context& ctx, GraphCurves& curves, int activeSubset,
                               BackgroundPickingView& view) {
    bool written = false;
    Trap(
        [&] {
            // Declared inside the trapped function, so that its destructor restores the window on
            // returns and raised errors alike.
            PickingState picking(curves, view);
            const int column = SubsetColumn(activeSubset);
            const auto degree = StrictNumberFromText<std::int16_t>(
                AskInput(ctx, kDegreePrompt, "3", std::string(kProgramTitle) + " - Background"));
            if (degree < 1 || degree > 9) return;

            picking.cursorOn();
            std::vector<double> xs, ys;
            while (!curves.pickDone) {
                if (!view.waitForPick()) return;  // the window closes: nothing is fitted
                // The wait also ends on "Done"; without a requested point the loop condition is
                // tested again and ends the picking.
                if (!curves.pickPointRequested) continue;
                curves.pickPointRequested = false;
                // The view counts from 0 and the curve from 1, so the view's -1 becomes 0 and
                // fails the range test.
                const long long i = view.cursorPointIndex() + 1;
                if (i < 1 || i > curves.n) continue;  // no point of the curve under the cursor
                xs.push_back(curves.x(1, i));
                ys.push_back(curves.y(column, i));
                const int next = static_cast<int>(xs.size()) + 1;
                view.setSetPointCaption(SetPointCaption(next));
                // After the 100th point next is 101, which ends the picking without "Done".
                if (next > kMaxPickedPoints) curves.pickDone = true;
            }
            picking.end();

            const auto m = static_cast<std::int16_t>(xs.size());
            // A degree of 3 has four coefficients and needs four points. This test also ensures
            // that the lists are not empty when their extremes are dereferenced below.
            if (m < degree + 1) {
                ShowMessage(ctx, "not enough data points...try again");
                return;
            }
            // The polynomial in u = (2θ − centre) / scale, u from −1 to 1 over the picked points:
            // the same background in exact arithmetic, but in powers of 2θ itself the normal
            // equations of the higher degrees lose every digit at high angles.
            const auto [lowest, highest] = std::minmax_element(xs.begin(), xs.end());
            const double centre = (*lowest + *highest) / 2;
            // Picks from 20 to 80 give centre 50 and scale 30, so 20 maps to -1 and 80 to 1. If
            // all picks share one position the half-width is 0, and 1 avoids dividing by it.
            const double scale = *highest > *lowest ? (*highest - *lowest) / 2 : 1.0;
            Vector x(m), y(m), coef;
            for (int r = 1; r <= m; ++r) {
                x(r) = (xs[static_cast<std::size_t>(r - 1)] - centre) / scale;
                y(r) = ys[static_cast<std::size_t>(r - 1)];
            }
            std::int16_t fault = 0;
            FitPolynomial(degree, m, x, y, 1e-10, coef, fault);
            if (fault != 0) {
                ShowMessage(ctx, "Error in the Inverse routine...");
                return;
            }
            // The same centre and scale must go along, since the coefficients hold only for u.
            PolynomialBackground(curves, column, degree, coef, centre, scale);
            curves.backgroundReady = true;
            written = true;
        },
        [](const OrvelError&) {});
    return written;
}

// Only leaves a request; the loop in mnuBackgroundManual_Click takes the point when its wait
// returns, and clears the flag.
void mnuSetPoint_Click(GraphCurves& curves) {
    curves.pickPointRequested = true;
}

void mnuSelectDone_Click(Context& ctx, GraphCurves& curves) {
    curves.pickDone = true;
    ctx.ports.events.letRepaint();
}

}  // namespace orvel
