/*
 * Refines the reciprocal cell, wavelength and zero shift as one non-linear least-squares problem,
 * linearised afresh in every cycle. Each cycle builds a weighted Jacobian and the negated
 * residuals at the current vector, solves for the shift of the refined elements, spreads the tied
 * values and records the resulting sum. The vector runs on from cycle to cycle even when the sum
 * grows; the history is what lets the end of the command go back to the best cycle.
 */
#include "refine/GaussNewtonCommand.h"

#include <cmath>
#include <vector>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Numerics.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "cell/CellForm.h"
#include "refine/ParameterVectorSteps.h"

namespace orvel {

namespace {

constexpr double kDerivativeStep = 0.0001;  // λ and the zero shift, by forward difference
constexpr double kPivotTolerance = 1E-12;

// The Jacobian's row of one reflection: the derivatives of its unweighted residual with respect
// to the eight elements, the cell's analytic (the angles per degree), λ and the zero shift's by
// forward difference.
std::array<double, pv::kSize + 1> JacobianRow(Context& ctx, const ParameterVector& p,
                                              const Reflection& r) {
    // Elements are numbered from 1 to match the parameter vector, so J[0] stays 0 and is not used.
    std::array<double, pv::kSize + 1> J{};
    J[8] = ResidualDerivative(ctx, kDerivativeStep, p, r.h, r.k, r.l, r.position, 8, 1);
    J[7] = ResidualDerivative(ctx, kDerivativeStep, p, r.h, r.k, r.l, r.position, 7, 1);
    // The vector keeps its angles in degrees, while the sines and cosines need radians.
    const double a = p(1), b = p(2), c = p(3);
    const double ra = p(4) / kDegreesPerRadian, rb = p(5) / kDegreesPerRadian,
                 rg = p(6) / kDegreesPerRadian;
    const double h2 = toInt16(2 * r.h), k2 = toInt16(2 * r.k), l2 = toInt16(2 * r.l);
    // Each product is narrowed in two stages, so the intermediate must fit 16 bits as well: k =
    // 100, l = 200 gives -200 and then -40000, which is outside the range.
    const double kl = toInt16(toInt16(-2 * r.k) * r.l);
    const double lh = toInt16(toInt16(-2 * r.l) * r.h);
    const double hk = toInt16(toInt16(-2 * r.h) * r.k);
    // The derivative of 1/d² by a*, the other two lengths following by exchange of indices. For 1
    // 1 1 with right angles and a* = b* = c* = 0.2 each of the three is 2 · 0.2 = 0.4.
    J[1] = h2 * (r.h * a + r.k * b * std::cos(rg) + r.l * c * std::cos(rb));
    J[2] = k2 * (r.k * b + r.l * c * std::cos(ra) + r.h * a * std::cos(rg));
    J[3] = l2 * (r.l * c + r.h * a * std::cos(rb) + r.k * b * std::cos(ra));
    // The derivative of a cosine brings the minus sign held in kl, lh and hk; the division by
    // degrees per radian turns the slope into one per degree, the unit in which the shift is later
    // added.
    J[4] = kl * b * c * std::sin(ra) / kDegreesPerRadian;
    J[5] = lh * c * a * std::sin(rb) / kDegreesPerRadian;
    J[6] = hk * a * b * std::sin(rg) / kDegreesPerRadian;
    return J;
}

// One row of the history: the sum of the cycle and the vector after it, element 8 the zero error.
struct CycleResult {
    double sum;
    ParameterVector p;
};

}  // namespace

void mnuLeastSquares_Click(Context& ctx, CellSession& cell) {
    CellForm& form = cell.frmRefine;
    RunRefinementCommand(
        ctx,
        [&] {
            ShowWeightNotice(ctx, form.gaussNewtonWeightNoticeShown);
            VectorRefinement run = SetUpVectorRefinement(ctx, form, form.grid.Rows() - 1);
            const Reflections& reflections = run.reflections;
            const std::vector<int>& refined = run.refined;
            ParameterVector& p = run.p;
            const std::int16_t n = toInt16(static_cast<long long>(reflections.size()));
            const std::int16_t nref = toInt16(static_cast<long long>(refined.size()));

            std::vector<CycleResult> history;
            for (int cycle = 1; cycle <= run.cycles; ++cycle) {
                Matrix A(n, nref);
                Vector y(n);
                for (int i = 1; i <= n; ++i) {
                    const Reflection& r = reflections[static_cast<std::size_t>(i - 1)];
                    const auto J = JacobianRow(ctx, p, r);
                    y(i) = -ReflectionResidual(ctx, p, r.weight, r.h, r.k, r.l, r.position);
                    // A tied group is refined through its lead, whose column is the sum of the
                    // group's columns.
                    for (int c = 1; c <= nref; ++c) {
                        // For a cubic cell the columns of a*, b* and c* add up: three times 0.4
                        // gives 1.2 for the reflection 1 1 1 at a* = 0.2, which is the slope 6a*
                        // of 3a*².
                        const int j = refined[static_cast<std::size_t>(c - 1)];
                        double column = 0;
                        for (int e = 1; e <= pv::kSize; ++e)
                            if (VectorLead(run.tie, e) == j)
                                column += J[static_cast<std::size_t>(e)];
                        // The row carries the weight just as the residual in y does; a weight of 0
                        // makes the row zero, so the reflection does not pull on the shift.
                        A(i, c) = r.weight * column;
                    }
                }
                Vector shift;
                std::int16_t solveErr = 0;
                PseudoInverse(n, nref, A, y, shift, kPivotTolerance, solveErr);
                for (int c = 1; c <= nref; ++c)
                    p(refined[static_cast<std::size_t>(c - 1)]) += shift(c);
                // Only the leads have been shifted so far. The tied elements must take their
                // leads' values before the sum is formed, or it would belong to a cell that breaks
                // the crystal system.
                ApplyReciprocalConstraints(run.crystalSystem, p, nullptr);

                const double S = SumOfSquaredResiduals(p, reflections);
                AppendToReportPad(ctx,
                                  "sq. dev. at cycle " + NumberText(cycle) + "  " + NumberText(S));
                // The sign is turned in the stored copy alone; p keeps the shift in the sense the
                // residuals use, which the next cycle needs.
                CycleResult row{S, p};
                row.p(pv::kZeroShift) = -p(pv::kZeroShift);
                history.push_back(row);
                // A solver error is reported but does not end the run: the shift has been applied
                // and the cycle competes for the smallest sum like the others.
                if (solveErr)
                    AppendToReportPad(ctx,
                                      "Unexpected error in PseudoInverse routine; still trying...");
            }
            AppendToReportPad(ctx, kSeparatorLine);

            // The cycle of smallest sum, the first of equal ones.
            const CycleResult* best = &history.front();
            // The starting vector has no row here, so a run in which each cycle worsens the fit
            // still ends with a refined vector, not with the start.
            for (const CycleResult& row : history)
                if (row.sum < best->sum) best = &row;
            WriteVectorResults(ctx, best->p, reflections, run.startCell);
        },
        "Unexpected error in mnuLeastSquares routine.");
}

}  // namespace orvel
