/*
 * Two commands share one least-squares path here, one for angular or spacing data at a real
 * wavelength, the other for energy-dispersive data mapped onto a fixed pseudo-wavelength. Both
 * read and calibrate the grid, report the starting cell, bring positions to θ in degrees and hand
 * them to the engine. The result is then converted to report units, tied by crystal system and
 * turned into a direct cell with deviations. The engine leaves positions in radians, so the tables
 * written afterwards must convert them back.
 */
#include "refine/LeastSquaresCommand.h"

#include <cmath>
#include <functional>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Numerics.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "cell/CellForm.h"
#include "cell/ReciprocalCell.h"
#include "cell/UnitConversions.h"
#include "platform/Ports.h"
#include "refine/CellLeastSquares.h"
#include "refine/RefineSetup.h"

namespace orvel {

namespace {

// From an angle θ in radians to 2θ in degrees: 0.001 rad becomes 0.1146°.
constexpr double kDegrees2ThetaPerRadianTheta = 2 * kDegreesPerRadian;
constexpr double kPseudoWavelength = 1.54;  // Å, the energy-dispersive command's fixed λ

// The refined values in report units: R(1..6) the constrained reciprocal cell (1/Å, degrees),
// R(7) λ, R(8) the zero error (2θ real − 2θ measured, degrees); E their standard deviations,
// E(1..6) replaced by those of the direct cell; cell(1..7) the refined direct cell.
struct Refined {
    // The sizes are set here because the elements are written one by one by index; cell(7) is the
    // volume.
    Vector R{Vector(8)}, E{Vector(8)}, cell{Vector(7)};
};

// Runs the engine on the reflections (θ in degrees, radians on return) and brings its result to
// the direct cell. False when the engine failed or the refined cell has no direct cell; the
// command then writes no results.
bool RefineAndConvert(Context& ctx, int crystalSystem, Vector& param, RefineFlags& flags,
                      std::int16_t cycles, Reflections& reflections, Refined& out) {
    // param goes in holding the direct cell and the whole wavelength, and comes back holding the
    // reciprocal cell in radians and half the wavelength, so it must not be fed to a second run as
    // it stands.
    Vector esd(8);
    if (!CellLeastSquares(ctx, TieOfCrystalSystem(crystalSystem), cycles, param, esd, flags,
                          reflections))
        return false;

    Vector& R = out.R;
    Vector& E = out.E;
    // The engine's zero has the opposite sense to the reported zero error, hence the minus; the
    // deviation below is a magnitude and keeps its sign.
    R(8) = -param(lsq::kZero) * kDegrees2ThetaPerRadianTheta;
    E(8) = esd(lsq::kZero) * kDegrees2ThetaPerRadianTheta;
    R(7) = 2 * param(lsq::kLambda);
    E(7) = 2 * esd(lsq::kLambda);
    for (int i = 1; i <= 6; ++i) {
        // The engine keeps zero and wavelength in front of the cell, so cell element i sits at i +
        // 2 there.
        R(i) = param(i + 2);
        E(i) = esd(i + 2);
    }
    for (int i = 4; i <= 6; ++i) {
        R(i) *= kDegreesPerRadian;
        E(i) *= kDegreesPerRadian;
    }
    // Elements that were not refined get no deviation. This comes before the constraints, which
    // also receive E, so that a tied element does not end with the zero of its own flag.
    for (int i = 1; i <= 6; ++i)
        if (!flags(i + 2)) E(i) = 0;
    if (!flags(lsq::kLambda)) E(7) = 0;
    if (!flags(lsq::kZero)) E(8) = 0;
    ApplyReciprocalConstraints(crystalSystem, R, &E);

    // The refined direct cell.
    Vector recip = ReciprocalWithVolume(R);
    AppendToReportPad(ctx, kSeparatorLine);
    std::int16_t err = 0;
    ReciprocalCell(ctx, recip, out.cell, err);
    // Without a direct cell there is nothing to report, so the caller only closes the report.
    if (err) {
        AppendToReportPad(ctx, "Error, can not compute the unit cell...");
        return false;
    }

    // The standard deviations of the direct cell: the change of the direct cell when every
    // reciprocal value moves by its standard deviation.
    Vector shifted(6);
    // shifted has to be built while E still holds the reciprocal deviations, because the loop
    // further down overwrites them.
    for (int i = 1; i <= 6; ++i) {
        shifted(i) = R(i) + E(i);
        if (out.cell(i) < 0) Raise(err::InputCheck, "Fatal error; negative cell parameters ?!");
    }
    recip = ReciprocalWithVolume(shifted);
    AppendToReportPad(ctx, kSeparatorLine);
    Vector cellPlus(7);
    ReciprocalCell(ctx, recip, cellPlus, err);
    // With right angles and a* = 0.2 ± 0.001 the direct lengths are 5 and 1/0.201 = 4.97512, so
    // the deviation is 0.02488. The reciprocal values move together, so an element whose own box
    // was not ticked can still get a deviation above 0.
    for (int i = 1; i <= 6; ++i)
        E(i) = std::fabs(out.cell(i) - cellPlus(i));
    // A failure of this second conversion spoils only the deviations, so it is reported and the
    // refined cell is still returned as a success.
    if (err) AppendToReportPad(ctx, "Error, can not compute the unit cell...");
    return true;
}

// The bracketed deviation belongs to the direct value before it; the reciprocal value at the end
// of the line is shown without one.
void WriteCellResults(Context& ctx, const Refined& r) {
    AppendToReportPad(ctx, "Results :");
    const ReportColumn cell("##0.00000", 9), error("0.00000", 7), reciprocal("##0.00000  ", 11);
    for (int i = 1; i <= 6; ++i)
        AppendToReportPad(ctx,
                          cell(r.cell(i)) + "(" + error(r.E(i)) + ")       " + reciprocal(r.R(i)));
    AppendToReportPad(ctx, "cell volume : " + reciprocal(r.cell(7)));
}

// The observed θ of each reflection in degrees, from the engine's radians.
std::vector<double> ObservedThetaDegrees(const Reflections& reflections) {
    // Valid only after the engine has run; before that the positions are already in degrees and
    // would be scaled twice.
    std::vector<double> theta;
    theta.reserve(reflections.size());
    for (const Reflection& r : reflections)
        theta.push_back(r.position * kDegreesPerRadian);
    return theta;
}

// The zero starts at 0 and only the six cell elements are copied, so a volume in element 7 of cell
// is ignored.
Vector ParameterVector(double lambda, const Vector& cell) {
    Vector param(8);
    param(lsq::kZero) = 0;
    param(lsq::kLambda) = lambda;
    for (int i = 1; i <= 6; ++i)
        param(i + 2) = cell(i);
    return param;
}

// No ticked refine box is reported and the command goes on.
void ReportNothingToDo(Context& ctx, const CellForm& form) {
    // The grid search treats the same case as an error; here the engine still runs, and the report
    // shows the result with its reflection table.
    if (TickedBoxes(form) < 1) AppendToReportPad(ctx, "Nothing to do...No refinement selected...");
}

// The cell's refine flags from the boxes a..gamma.
RefineFlags CellFlags(const CellForm& form) {
    // Only the six cell flags are set. Zero and wavelength keep their defaults, so a caller that
    // refines them has to set them afterwards.
    RefineFlags flags;
    for (int i = 0; i < 6; ++i)
        flags(lsq::kA + i) = form.chkRefine[static_cast<std::size_t>(box::kA + i)].value;
    return flags;
}

constexpr const char* kStartingValues =
    "Starting values: direct and reciprocal values of the parameters:";

}  // namespace

void mnuCELLLSTSQ_Click(Context& ctx, CellSession& cell) {
    CellForm& form = cell.frmRefine;
    RunRefinementCommand(ctx, [&] {
        ShowWeightNotice(ctx, form.lsqWeightNoticeShown);
        SetBusyCursor(ctx, true);
        CheckStartingCell(form, "Incorrect starting cell parameters. Try again.");
        double lambda = 0;
        std::int16_t cycles = 0;
        ReadWavelengthAndCycles(form, 1000, lambda, cycles);
        const std::int16_t n = CountReflections(form, form.grid.Rows() - 1, kNotEnoughData);
        Reflections reflections = ReadReflections(form, n);
        ApplyCalibration(ctx, form, reflections);
        // The starting cell is written to the report while the argument is evaluated, so this line
        // also fixes where that block stands in the report.
        Vector param = ParameterVector(lambda, ReportStartingCell(ctx, form, kStartingValues).cell);

        ReportNothingToDo(ctx, form);
        RefineFlags flags = CellFlags(form);
        flags(lsq::kZero) = form.chkRefine[box::kZero].value;
        flags(lsq::kLambda) = form.chkRefine[box::kWavelength].value;

        const std::string dataType = PositionsToTheta(ctx, ReadDataType(form), lambda, reflections);
        const int system = form.cmbCellType.listIndex;
        WriteSummary(ctx, dataType, n, system);

        Refined r;
        // A failed refinement is not raised as an error: the report is closed normally with what
        // has been written so far.
        if (!RefineAndConvert(ctx, system, param, flags, cycles, reflections, r)) {
            CloseReport(ctx);
            return;
        }
        WriteCellResults(ctx, r);
        AppendToReportPad(ctx, "lambda = " + Field(r.R(7), "##0.00000", 9) + "(" +
                                   Field(r.E(7), "0.00000", 7) + ")");
        AppendToReportPad(ctx, "zero error (2theta real - 2theta measured) = " +
                                   FormatWithMask(r.R(8), "##0.0000") + "(" +
                                   Field(r.E(8), "0.0000", 6) + ")");
        // R serves as the parameter vector here because its first six elements are the reciprocal
        // cell in degrees; wavelength and zero error are passed separately.
        WriteReflectionTable(ctx, r.R, r.R(7), r.R(8), reflections,
                             ObservedThetaDegrees(reflections));
        CloseReport(ctx);
    });
}

void mnuCellDispEnergy_Click(Context& ctx, CellSession& cell) {
    CellForm& form = cell.frmRefine;
    RunRefinementCommand(ctx, [&] {
        SetBusyCursor(ctx, true);
        CheckStartingCell(form, "Incorrect starting cell parameters. Try again.");
        // The field that holds the wavelength in the other command holds the detector's 2θ here.
        const double detector = ParseNumberPrefix(form.txt.text);
        const std::int16_t cycles = StrictNumberFromText<std::int16_t>(form.txtDetails[1].text);
        if (detector < 0 || detector > 180)
            Raise(err::InputCheck, "I expect here an angle of the detector 2 theta, in degrees...");
        if (cycles < 1 || cycles > 1000)
            Raise(err::InputCheck, "Inconsistent value in the Steps field...");
        // The spacing relation needs θ, half the detector angle, and its sine is the same for the
        // whole data set.
        const double thetaDetector = detector / 2;
        const double sinDetector = std::sin(thetaDetector / kDegreesPerRadian);

        const std::int16_t n = CountReflections(form, 0, kNotEnoughData);
        Reflections reflections = ReadReflections(form, n);
        ApplyCalibration(ctx, form, reflections);
        Vector param =
            ParameterVector(kPseudoWavelength, ReportStartingCell(ctx, form, kStartingValues).cell);

        // The boxes are cleared on the form itself, and the window is refreshed, so the user sees
        // that these two take no part in the fit.
        form.chkRefine[box::kZero].value = false;
        form.chkRefine[box::kWavelength].value = false;
        ShowControls(cell);
        ReportNothingToDo(ctx, form);
        RefineFlags flags = CellFlags(form);
        AppendToReportPad(ctx, "Wavelength and zero are not refined..");

        const std::string dataType = ReadDataType(form);
        std::string dataTypeText;
        if (dataType == kKindSpacing) {
            // Each spacing becomes the angle it would have at the pseudo-wavelength: d = 3.08
            // gives sin θ = 1.54 / 6.16 = 0.25 and θ = 14.4775°. As the same wavelength turns
            // angles back into spacings, its value cancels out, but a spacing below 0.77 has no
            // angle.
            for (Reflection& r : reflections)
                r.position = ThetaOfD(kPseudoWavelength, r.position);
            dataTypeText = kKindSpacing;
        } else if (dataType == kKindTwoTheta || dataType == kKindTheta) {
            Raise(err::InputCheck, "Only d/A or E /keV are accepted here...");
        } else if (dataType == kKindEnergy) {
            // At a fixed detector angle the spacing is inversely proportional to the energy, so E
            // is first turned into d and then into an angle like a measured spacing.
            for (Reflection& r : reflections)
                r.position = ThetaOfD(kPseudoWavelength,
                                      checkedDiv(kEnergyTimesSpacing, sinDetector * r.position));
        }
        ctx.ports.events.letRepaint();
        const int system = form.cmbCellType.listIndex;
        WriteSummary(ctx, dataTypeText, n, system,
                     "energy dispersive data, detector angle, theta " + NumberText(thetaDetector));

        Refined r;
        if (!RefineAndConvert(ctx, system, param, flags, cycles, reflections, r)) {
            CloseReport(ctx);
            return;
        }
        AppendToReportPad(ctx, "Energy dispersive data, no zero correction available");
        WriteCellResults(ctx, r);

        AppendToReportPad(ctx, kSeparatorLine);
        AppendToReportPad(ctx,
                          "  H   K   L  Eexp/keV  Ecalc/keV  diff.E/keV   d calc.   d exp.    "
                          "diff.d    weight");
        const ReportColumn index("##0 ", 4), value("##0.0000  ", 10), last("##0.0000 ", 9),
            weight("####0.000", 9);
        for (const Reflection& x : reflections) {
            // The engine left the position in radians, while the comparison takes degrees.
            const CalcObs c =
                CompareCalcObs(r.R, r.R(7), r.R(8), x, x.position * kDegreesPerRadian);
            if (c.failed) AppendToReportPad(ctx, "Error - can not evaluate parameters.");
            // A spacing the comparison did not reach shows an energy of 0.
            auto energy = [&](double d) {
                // The same relation as on input, solved for the energy. The zero is shown only
                // when the comparison failed; otherwise the spacing goes through the checked
                // division.
                return c.failed && d == 0 ? 0.0 : checkedDiv(kEnergyTimesSpacing, d * sinDetector);
            };
            const double eExp = energy(c.dExp), eCalc = energy(c.dCalc);
            // The energy difference is exp. − calc. and the spacing difference calc. − exp.; since
            // energy falls as spacing grows, both columns carry the same sign for a given misfit.
            AppendToReportPad(ctx, index(x.h) + index(x.k) + index(x.l) + " " + value(eExp) +
                                       value(eCalc) + "  " + value(eExp - eCalc) + value(c.dCalc) +
                                       value(c.dExp) + last(c.dDiff) + weight(x.weight));
        }
        CloseReport(ctx);
    });
}

}  // namespace orvel
