/*
 * Changes the raw curve by one typed constant, with the three corrections described as rows of a
 * table instead of separate code. ApplyCorrection picks the row, checks the answer against its
 * limits, computes the new column aside and then stores it. A refused value travels as an error
 * carrying the row's message, which the handler at the end shows.
 */
#include "graph/Corrections.h"

#include <vector>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "graph/GraphCurves.h"
#include "graph/Treatment.h"

namespace orvel {

namespace {

struct CorrectionRow {
    const char* prompt;
    float lowest, highest;  // both accepted
    const char* refused;
    bool onX;       // curveX column 1, else curveY column 1
    bool multiply;  // v × value, else v + value
};

// The enumerator's value is the index, so the rows must stay in the order in which Correction
// declares them.
const CorrectionRow& RowOf(Correction which) {
    static const CorrectionRow rows[] = {
        {"Multiply Y data with the value: ", 0, 1000, "Invalid value. Try again...", false, true},
        {"Add to Y the value: ", -1500, 1500,
         "Invalid value (accepted: -1500 to 1500). Try again...", false, false},
        {"Add to X the value: ", -15, 15, "Invalid value (accepted: -15 to 15). Try again...", true,
         false},
    };
    return rows[static_cast<int>(which)];
}

}  // namespace

bool ApplyCorrection(Context& ctx, GraphCurves& curves, Correction which) {
    const CorrectionRow& row = RowOf(which);
    return Trap(
        [&] {
            const auto v = StrictNumberFromText<float>(AskInput(ctx, row.prompt, ""));
            if (v < row.lowest || v > row.highest) Raise(err::InputCheck, row.refused);

            // Every point is computed before any is stored, so that a value beyond single
            // precision leaves the curve as it was.
            const int n = curves.n;
            std::vector<float> changed(static_cast<std::size_t>(n) + 1);
            for (int i = 1; i <= n; ++i) {
                // Widening to double means the result is rounded to single only once, by toSingle.
                // A zero shift of -0.5 turns 30 into 29.5; a factor of 0 is accepted and clears
                // the curve.
                const double old = row.onX ? curves.x(1, i) : curves.y(1, i);
                changed[i] = toSingle(row.multiply ? v * old : v + old);
            }
            for (int i = 1; i <= n; ++i)
                (row.onX ? curves.x(1, i) : curves.y(1, i)) = changed[i];
            // Reached only after the whole column has been stored, so a failed correction does not
            // mark the data as edited.
            curves.rawDataEdited = true;
        },
        [&](const OrvelError& e) {
            // Only the range refusal has a text for the user; other errors end here without a
            // message.
            if (e.number() == err::InputCheck) ShowMessage(ctx, e.description());
        });
}

}  // namespace orvel
