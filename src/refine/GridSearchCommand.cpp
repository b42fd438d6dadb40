/*
 * Refines a cell by repeated grid searches around the current parameter vector, after a one-time
 * confirmation and checks of the inputs. Each cycle narrows the search width, lets the search
 * update the vector, converts the result to a direct cell for the report and stores the sum with
 * the vector. After the last cycle one stored vector is picked from the course of the sums and
 * used for the reflection table. Positions must be calibrated first and then turned into θ before
 * the first search.
 */
#include "refine/GridSearchCommand.h"

#include "base/Context.h"
#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "cell/CellForm.h"
#include "cell/ReciprocalCell.h"
#include "platform/Ports.h"
#include "refine/LinearSearch.h"
#include "refine/ParameterVectorSteps.h"
#include "refine/RefineSetup.h"

namespace orvel {

namespace {

constexpr const char* kQuestion =
    "This routine is intended for educational purposes (manual indexations, simple search for "
    "h,k,l correspondence, etc...). It may take a lot of time especially for low symmetry. Are "
    "you sure you want to do this ?";
constexpr const char* kUnexpected = "Unexpected error in mnuSearchparam routine.";

// Asks until the answer is Yes, once in the window's life: true to go on.
bool Confirmed(Context& ctx, CellForm& form) {
    // Only a Yes is remembered; after a No the command ends and the question comes back at the
    // next call.
    if (form.gridSearchConfirmed) return true;
    MessageRequest question;
    question.text = kQuestion;
    question.title = "Linear search";
    question.buttons = MsgButtons::YesNo;
    // The second button of a Yes/No box is No, so a hasty Enter does not start a long search.
    question.defaultButton = 2;
    form.gridSearchConfirmed = ctx.ports.messages.show(question) == MsgAnswer::Yes;
    return form.gridSearchConfirmed;
}

// One row of the history: the search's best sum and the vector after it.
struct CycleResult {
    double best;
    ParameterVector p;
};

// The reflection table of the grid search. Its vector's element 8 is the zero error (2θ real −
// 2θ measured), as the search fits it, and its diff.d is d exp. − d calc.; a reflection that
// cannot be evaluated stops the command.
void WriteSearchTable(Context& ctx, const ParameterVector& p, const Reflections& reflections) {
    AppendToReportPad(ctx, kReflectionTableHeader);
    const ReflectionTableColumns columns;
    for (const Reflection& r : reflections) {
        // The zero error is read from the vector itself, so the vector passed in must carry it in
        // the sense of the search.
        CalcObs c = CompareCalcObs(p, p(pv::kLambda), p(pv::kZeroShift), r, r.position);
        if (c.failed) Raise(err::InvalidCall);
        // The comparison gives d calc. − d exp.; the sign is turned for this table's column.
        c.dDiff = -c.dDiff;
        AppendToReportPad(ctx, ReflectionTableRow(r, r.position, c, columns));
    }
}

}  // namespace

std::size_t ChosenSearchCycle(const std::vector<double>& sums) {
    // Sums that never grow leave this start value, the last cycle. An empty list gives 0, which is
    // not a valid index, so the caller has to test for it.
    std::size_t chosen = sums.empty() ? 0 : sums.size() - 1;
    // Later rises overwrite earlier ones, so the result need not be the smallest sum: 5, 3, 4, 2,
    // 6 gives index 3, but 1, 2, 5, 4 gives index 1 although index 0 is smaller. Equal neighbours
    // do not count as a rise.
    for (std::size_t o = 0; o + 1 < sums.size(); ++o)
        if (sums[o] < sums[o + 1]) chosen = o;
    return chosen;
}

void mnuSearchparam_Click(Context& ctx, CellSession& cell) {
    CellForm& form = cell.frmRefine;
    if (!Confirmed(ctx, form)) return;
    RunRefinementCommand(
        ctx,
        [&] {
            SetBusyCursor(ctx, true);
            CheckStartingCell(form, "Incorrect cell parameters. Try again.");
            const double lambda = ParseNumberPrefix(form.txt.text);
            const double width = ParseNumberPrefix(form.txtDetails[0].text);
            const std::int16_t refinements =
                StrictNumberFromText<std::int16_t>(form.txtDetails[2].text);
            const std::int16_t steps = StrictNumberFromText<std::int16_t>(form.txtDetails[1].text);
            if (lambda <= 0 || lambda > 5) Raise(err::InputCheck, "Wrong wavelength...");
            if (refinements < 0 || refinements > 100)
                Raise(err::InputCheck,
                      "Refine value is invalid, a positive integer less than 100 is suitable.");
            // A width of 0 would make the search's steps 0.
            if (width <= 0 || width > 500)
                Raise(err::InputCheck, "Width search domain is invalid. ");
            if (steps < 1) Raise(err::InputCheck, "Inconsistent value in the Steps field...");
            const VectorFlags flags = TickedFlags(form);

            // The minimum of 0 lets a grid with too few rows through at this point, so that the
            // starting cell can still be reported; the command stops at the second test of n
            // below.
            const std::int16_t n = CountReflections(form, form.grid.Rows() - 1, "", 0);
            if (n < 2)
                AppendToReportPad(
                    ctx, "I don't have any data... I will compute only the reciprocal values ...");
            Reflections reflections =
                ReadReflections(form, n, WeightRule::EmptyToOneNotPositiveToZero);
            ApplyCalibration(ctx, form, reflections);
            const StartingCells start =
                ReportStartingCell(ctx, form, "Direct and reciprocal values of the parameters:");
            // Placed after the report of the starting cell, so the user has the direct and
            // reciprocal values even when no search is possible.
            if (n < 2) Raise(err::InputCheck, "I can't compute more than this...");
            if (TickedBoxes(form) < 1)
                Raise(err::InputCheck, "Nothing to do...No refinement selected...");

            // The search fits element 8 as the zero error, 2θ real − 2θ measured, from 0.
            ParameterVector p = StartingVector(start.recip, lambda);
            PositionsToTheta(ctx, ReadDataType(form), lambda, reflections);

            // The field holds a percentage; the search takes a fraction.
            double w = width / 100;
            std::vector<CycleResult> history;
            for (int k = 1; k <= refinements; ++k) {
                ctx.ports.events.letRepaint();
                // The division accumulates, so cycle k works with the width divided by k
                // factorial: 10 percent gives 0.1, 0.05, 0.016667 and 0.0041667 in the first four
                // cycles.
                w /= k;
                // The search changes p in place, so each cycle is centred on the result of the one
                // before.
                const LinearSearchResult search = LinearSearchCell(ctx, form.cmbCellType.listIndex,
                                                                   p, flags, steps, w, reflections);
                if (search.failed) Raise(err::InvalidCall);
                ctx.ports.events.letRepaint();

                const Vector recip = ReciprocalWithVolume(p);
                AppendToReportPad(ctx, kSeparatorLine);
                AppendToReportPad(ctx, "Results obtained after " + NumberText(k) + " cycle(s) :");
                Vector direct = start.cell;
                std::int16_t err = 0;
                ReciprocalCell(ctx, recip, direct, err);
                // A reciprocal cell without a direct cell ends the command here, before the cycle
                // enters the history and before the reflection table is written.
                if (err) {
                    AppendToReportPad(ctx, "Error, can not compute the unit cell...");
                    Raise(err::InvalidCall);
                }
                WriteCellAndReciprocal(ctx, direct, recip);
                AppendToReportPad(ctx, "lambda = " + NumberText(p(pv::kLambda)));
                AppendToReportPad(ctx, "zero error (2theta real - 2theta measured) = " +
                                           FormatWithMask(p(pv::kZeroShift), "##0.0000"));
                AppendToReportPad(ctx, "Overall squared deviation :" + NumberText(search.best));
                AppendToReportPad(ctx, kSeparatorLine);
                history.push_back({search.best, p});
            }
            // With 0 refinements, which the input check allows, the history is empty and the table
            // below shows the starting vector.
            if (!history.empty()) {
                std::vector<double> sums;
                for (const CycleResult& row : history)
                    sums.push_back(row.best);
                p = history[ChosenSearchCycle(sums)].p;
            }

            WriteSearchTable(ctx, p, reflections);
            AppendToReportPad(ctx, kSeparatorLine);
            // The fraction goes back to percent: a width of 10 after three cycles is shown as
            // 1.66667. The figure belongs to the last cycle run, even if the table uses an earlier
            // one.
            AppendToReportPad(ctx, "The step at the end of refinement was " +
                                       FormatWithMask(w * 100, "##0.00000") + " percent");
            CloseReport(ctx);
        },
        kUnexpected);
}

}  // namespace orvel
