/*
 * Moves a refinement between the window and the report pad by way of an eight-element vector: six
 * reciprocal cell elements, the wavelength and the zero. Setup validates the input, reports the
 * starting cell, folds the ticked boxes onto the leading elements of tied groups and leaves the
 * positions as θ. The result writer takes the finished vector and derives the direct cell and the
 * reflection table from it.
 */
#include "refine/ParameterVectorSteps.h"

#include <limits>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "cell/CellForm.h"
#include "cell/ReciprocalCell.h"

namespace orvel {

namespace {

// The flags of a tied group collapse onto its lead (a* for the lengths, α* for the angles).
void CollapseTies(CellTie tie, VectorFlags& flags) {
    // Ticking only b in a group led by a* clears flag 2 and sets flag 1, so the group is refined
    // once, through its lead.
    for (int e = 1; e <= 6; ++e) {
        const int lead = TieLead(tie, e);
        auto& flag = flags[static_cast<std::size_t>(e - 1)];
        if (lead != e && flag) {
            flags[static_cast<std::size_t>(lead - 1)] = 1;
            flag = 0;
        }
    }
}

}  // namespace

ParameterVector StartingVector(const Vector& recip, double lambda) {
    ParameterVector p(pv::kSize);
    for (int i = 1; i <= 6; ++i)
        p(i) = recip(i);
    p(pv::kLambda) = lambda;
    p(pv::kZeroShift) = 0;
    return p;
}

VectorFlags TickedFlags(const CellForm& form) {
    VectorFlags flags{};
    for (std::size_t j = 0; j < flags.size(); ++j)
        flags[j] = form.chkRefine[j].value ? 1 : 0;
    return flags;
}

int VectorLead(CellTie tie, int e) {
    return e <= 6 ? TieLead(tie, e) : e;
}

void ApplyTies(CellTie tie, ParameterVector& p) {
    // A lead maps to itself, so copying in place does not overwrite a value that a later element
    // still needs.
    for (int e = 1; e <= 6; ++e)
        p(e) = p(TieLead(tie, e));
}

std::vector<double> PositionsOf(const Reflections& reflections) {
    std::vector<double> theta;
    theta.reserve(reflections.size());
    for (const Reflection& r : reflections)
        theta.push_back(r.position);
    return theta;
}

VectorRefinement SetUpVectorRefinement(Context& ctx, CellForm& form, int noEmptyCount) {
    VectorRefinement run;
    SetBusyCursor(ctx, true);
    CheckStartingCell(form, "Incorrect starting cell parameters. Try again.");
    double lambda = 0;
    ReadWavelengthAndCycles(form, std::numeric_limits<std::int16_t>::max(), lambda, run.cycles);
    const std::int16_t n = CountReflections(form, noEmptyCount, "I don't have enough data... ...");
    run.reflections = ReadReflections(form, n);
    // Must come before PositionsToTheta: the correction is evaluated at the positions as typed, in
    // the units of the data column.
    ApplyCalibration(ctx, form, run.reflections);
    AppendToReportPad(ctx, kSeparatorLine);
    const StartingCells start =
        ReportStartingCell(ctx, form, "Direct and reciprocal values of the parameters:");
    if (TickedBoxes(form) < 1) Raise(err::InputCheck, "Nothing to do...No refinement selected...");

    run.startCell = start.cell;
    run.crystalSystem = form.cmbCellType.listIndex;
    run.tie = TieOfCrystalSystem(run.crystalSystem);
    VectorFlags flags = TickedFlags(form);
    CollapseTies(run.tie, flags);
    for (int e = 1; e <= pv::kSize; ++e)
        if (flags[static_cast<std::size_t>(e - 1)]) run.refined.push_back(e);
    run.p = StartingVector(start.recip, lambda);
    // d-spacings are converted once, with the starting wavelength. The stored θ does not follow a
    // λ that is refined later.
    PositionsToTheta(ctx, ReadDataType(form), lambda, run.reflections);
    return run;
}

void WriteVectorResults(Context& ctx, const ParameterVector& p, const Reflections& reflections,
                        Vector cell) {
    // Element 7 of p is the wavelength, whereas element 7 of a cell is its volume, so p cannot be
    // printed as a cell directly.
    const Vector recip = ReciprocalWithVolume(p);
    AppendToReportPad(ctx, kSeparatorLine);
    AppendToReportPad(ctx, "Results with minimum  sq. deviation:");
    std::int16_t err = 0;
    ReciprocalCell(ctx, recip, cell, err);
    // A failed conversion is only noted, and the rest of the report still follows.
    if (err) AppendToReportPad(ctx, "Error, can not compute the unit cell...");
    WriteCellAndReciprocal(ctx, cell, recip);
    AppendToReportPad(ctx, "lambda = " + NumberText(p(pv::kLambda)));
    AppendToReportPad(ctx, "zero error (2theta real - 2theta measured) = " +
                               FormatWithMask(p(pv::kZeroShift), "##0.0000"));
    WriteReflectionTable(ctx, p, p(pv::kLambda), p(pv::kZeroShift), reflections,
                         PositionsOf(reflections));
    CloseReport(ctx);
}

}  // namespace orvel
