/*
 * Refines the free elements of the cell vector with the Davidon-Fletcher-Powell minimiser. The
 * command takes the set-up, copies the free elements of p into x and gives the minimiser an
 * objective that writes each trial point back into that same p. Afterwards it constrains p and
 * reports from it, so p, not x, carries the result into the final tables.
 */
#include "refine/VariableMetricCommand.h"

#include <vector>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "cell/CellForm.h"
#include "refine/DavidonFletcherPowell.h"
#include "refine/ParameterVectorSteps.h"

namespace orvel {

namespace {

// Added to an element in that element's own unit, be it 1/Å, degrees or Å. It must not be 0, as
// the derivative divides by it.
constexpr double kDerivativeStep = 1E-5;
constexpr double kTolerance = 0.0001;
constexpr double kSmallestValueEstimate = 1E-9;

}  // namespace

void CellObjectiveAndGradient(Context& ctx, const std::vector<int>& free, CellTie tie,
                              const Reflections& reflections, ParameterVector& p, const Vector& x,
                              double& F, Vector& g) {
    F = 0;
    const bool ok = Trap(
        [&] {
            // free counts from 0 and x from 1: with free = {1, 4, 8}, x(1), x(2) and x(3) go to
            // p(1), p(4) and p(8).
            for (std::size_t j = 0; j < free.size(); ++j)
                p(free[j]) = x(static_cast<int>(j) + 1);
            // Must come before the residuals, which read the whole cell from p and not just its
            // free elements.
            ApplyTies(tie, p);
            for (int m = 1; m <= g.size(); ++m)
                g(m) = 0;

            std::vector<double> residuals;
            residuals.reserve(reflections.size());
            for (const Reflection& r : reflections)
                residuals.push_back(
                    checkedFinite(WeightedResidual(p, r.weight, r.h, r.k, r.l, r.position)));
            for (std::size_t j = 0; j < free.size(); ++j) {
                double& gm = g(static_cast<int>(j) + 1);
                // Tied elements move together, so their derivatives add up: where element 2
                // follows element 1, g(1) collects the terms of both.
                for (int e = 1; e <= pv::kSize; ++e) {
                    if (VectorLead(tie, e) != free[j]) continue;
                    for (std::size_t i = 0; i < reflections.size(); ++i) {
                        const Reflection& r = reflections[i];
                        // The derivative of r² is 2·r·r': a residual of 0.02 with a derivative of
                        // 30 adds 1.2. Both factors already hold the weight, so it enters squared,
                        // as it does in F.
                        gm += 2 * residuals[i] *
                              ResidualDerivative(ctx, kDerivativeStep, p, r.h, r.k, r.l, r.position,
                                                 static_cast<std::int16_t>(e), r.weight);
                    }
                }
                checkedFinite(gm);
            }
            for (double r : residuals)
                F += r * r;
            checkedFinite(F);
        },
        [](const OrvelError&) {});
    if (!ok) AppendToReportPad(ctx, "error in the function evaluation-conjugated gradients");
}

void mnuDavidonFletcher_Click(Context& ctx, CellSession& cell) {
    CellForm& form = cell.frmRefine;
    RunRefinementCommand(
        ctx,
        [&] {
            VectorRefinement run = SetUpVectorRefinement(ctx, form, 0);
            const Reflections& reflections = run.reflections;
            const std::vector<int>& free = run.refined;
            ParameterVector& p = run.p;
            Vector x(static_cast<int>(free.size()));
            for (std::size_t j = 0; j < free.size(); ++j)
                x(static_cast<int>(j) + 1) = p(free[j]);

            double F = 0;
            // p, free and the reflections are captured by reference, so each evaluation overwrites
            // the elements of p that are refined or tied.
            const Objective objective = [&](const Vector& at, double& value, Vector& g) {
                CellObjectiveAndGradient(ctx, free, run.tie, reflections, p, at, value, g);
            };
            DavidonFletcherPowell(ctx, objective, x, F, kTolerance, kSmallestValueEstimate,
                                  run.cycles);
            AppendToReportPad(ctx, "la iesire din fp, functia este " + NumberText(F));
            for (int j = 1; j <= x.size(); ++j)
                AppendToReportPad(ctx, "solutie" + NumberText(x(j)));

            ApplyReciprocalConstraints(run.crystalSystem, p, nullptr);
            // Taken before the sign change below, because the residual expects the shift as
            // measured − real.
            AppendToReportPad(
                ctx, "sq. dev. at cycle   " + NumberText(SumOfSquaredResiduals(p, reflections)));
            AppendToReportPad(ctx, kSeparatorLine);
            // The report wants the zero error, real − measured: a shift of 0.04 is passed on as
            // -0.04.
            p(pv::kZeroShift) = -p(pv::kZeroShift);
            WriteVectorResults(ctx, p, reflections, run.startCell);
        },
        "Unexpected error in mnuDavidonFletcher routine.");
}

}  // namespace orvel
