/*
 * Provides the steps that refinement commands share: checking and reading the window's fields and
 * grid, calibrating positions against a standard, converting them to θ, applying crystal-system
 * constraints and writing the report. Problems in the input are raised as errors and end in
 * RunRefinementCommand, which turns them into a line on the report pad. Calibration has to precede
 * the conversion to θ, because it works in the units of the data column. Cells are 1-based vectors
 * with the volume as element 7.
 */
#include "refine/RefineSetup.h"

#include <cmath>
#include <cstdlib>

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
#include "graph/Polynomial.h"
#include "platform/Ports.h"

namespace orvel {

const char* const kNotEnoughData =
    "I don't have enough data. Check if you have at least one empty row at the end of the data. "
    "If not, correct this with Set data rows function...";

std::string Field(double value, const char* mask, int width) {
    return ReportColumn(mask, width)(value);
}

void CheckStartingCell(const CellForm& form, const char* message) {
    for (const TextBox& box : form.txtRefine) {
        const double v = ParseNumberPrefix(box.text);
        // One range serves both the lengths and the angles: above 0 and up to 180 inclusive.
        if (v <= 0 || v > 180) Raise(err::InputCheck, message);
    }
}

Vector StartingCell(const CellForm& form) {
    Vector cell(7);
    for (int i = 1; i <= 6; ++i)
        cell(i) = ParseNumberPrefix(form.txtRefine[static_cast<std::size_t>(i - 1)].text);
    // The volume is computed from elements 1 to 6, so they must be filled first.
    cell(7) = CellVolume(cell);
    return cell;
}

void ReadWavelengthAndCycles(const CellForm& form, int maxCycles, double& lambda,
                             std::int16_t& cycles) {
    lambda = ParseNumberPrefix(form.txt.text);
    cycles = StrictNumberFromText<std::int16_t>(form.txtDetails[1].text);
    if (lambda <= 0 || lambda > 5) Raise(err::InputCheck, "Wrong wavelength...");
    if (cycles < 1 || cycles > maxCycles)
        Raise(err::InputCheck, "Inconsistent value in the Steps field...");
}

// Counts the rows above the first one with an empty H cell: if row 13 is the first empty one, the
// result is 12. When no row is empty, noEmptyCount is the answer. The search moves the grid's
// current row and column.
std::int16_t CountReflections(CellForm& form, int noEmptyCount, const char* tooFew, int minimum) {
    Grid& grid = form.grid;
    grid.setCol(datagrid::kH);
    int n = noEmptyCount;
    for (int r = 1; r <= grid.Rows() - 1; ++r) {
        grid.setRow(r);
        if (grid.Text().empty()) {
            n = r - 1;
            break;
        }
    }
    if (n < minimum) Raise(err::InputCheck, tooFew);
    return toInt16(n);
}

// Grid row r becomes element r − 1. Reading also rewrites the Weight column, so the user sees the
// weights that are really used.
Reflections ReadReflections(CellForm& form, std::int16_t n, WeightRule rule) {
    Grid& grid = form.grid;
    Reflections out(static_cast<std::size_t>(n));
    for (int r = 1; r <= n; ++r) {
        Reflection& x = out[static_cast<std::size_t>(r - 1)];
        x.h = StrictNumberFromText<std::int16_t>(grid.cell(r, datagrid::kH));
        x.k = StrictNumberFromText<std::int16_t>(grid.cell(r, datagrid::kK));
        x.l = StrictNumberFromText<std::int16_t>(grid.cell(r, datagrid::kL));
        x.position = ParseNumberPrefix(grid.cell(r, datagrid::kPosition));
        // This rule changes only negative weights. The other one also fills blanks with 1 and sets
        // whatever is not above 0 to 0.
        if (rule == WeightRule::NegativeToZero) {
            if (ParseNumberPrefix(grid.cell(r, datagrid::kWeight)) < 0)
                grid.setCell(r, datagrid::kWeight, "0");
        } else {
            // The blank must be filled before the test below, so that a missing weight counts as 1
            // instead of being judged as a number.
            if (grid.cell(r, datagrid::kWeight).empty()) grid.setCell(r, datagrid::kWeight, "1");
            if (!(ParseNumberPrefix(grid.cell(r, datagrid::kWeight)) > 0))
                grid.setCell(r, datagrid::kWeight, "0");
        }
        x.weight = ParseNumberPrefix(grid.cell(r, datagrid::kWeight));
    }
    return out;
}

void ShowWeightNotice(Context& ctx, bool& shown) {
    if (shown) return;
    MessageRequest notice;
    notice.text =
        "The Weight column must contain positive values...A zero in the weigth column will "
        "remove the corresponding line from the cell refinement..."
        "You can automatically add values in this or other column by the command "
        "<Data/Input data in column>";
    ctx.ports.messages.show(notice);
    shown = true;
}

// Fits the error of the standard, observed minus theoretical, as a polynomial in the observed
// position. The nine coefficients leave room for degree 8, and places above the fitted degree keep
// what Vector(9) starts with, so evaluation can use degree 8 whatever was fitted.
Vector usestandard(Context& ctx, CellForm& form) {
    Vector polcoeff(9);
    const bool ok = Trap(
        [&] {
            std::string& degreeText = form.txtPolynom.text;
            // The sign is dropped and the box rewritten, so −2 is taken as degree 2.
            degreeText = NumberText(std::fabs(ParseNumberPrefix(degreeText)));
            const std::int16_t degree = StrictNumberFromText<std::int16_t>(degreeText);
            if (degree > 8) Raise(err::InvalidCall);

            // The list ends at the first pair with a 0 in either column; the grid keeps two
            // rows below the row being read.
            Grid& standard = form.grid1;
            std::vector<double> observed, theoretical;
            for (int r = 1;; ++r) {
                // The loop has no upper bound of its own, so the grid grows ahead of it: with 10
                // rows, reaching row 7 makes 11.
                if (r == standard.Rows() - 3) standard.setRows(standard.Rows() + 1);
                standard.setRow(r);
                const double t = ParseNumberPrefix(standard.cell(r, 0));
                const double o = ParseNumberPrefix(standard.cell(r, 1));
                if (t == 0 || o == 0) break;
                theoretical.push_back(t);
                observed.push_back(o);
            }
            const std::int16_t m = toInt16(static_cast<long long>(observed.size()));
            // A polynomial of degree n has n + 1 coefficients and needs at least as many pairs,
            // three for degree 2.
            if (m < degree + 1) Raise(err::InvalidCall);

            AppendToReportPad(ctx, "I don't check for the consistency of your data. Beware...");
            AppendToReportPad(ctx,
                              "If the data type for standard is different from the experimental "
                              "data you'll get a mess.");
            Vector x(m), y(m), coef;
            for (int i = 1; i <= m; ++i) {
                x(i) = observed[static_cast<std::size_t>(i - 1)];
                // The sign matters, because ApplyCalibration subtracts the fitted value. An
                // observed 30.05 for a theoretical 30.00 gives 0.05, which brings 30.05 back to
                // 30.00.
                y(i) = x(i) - theoretical[static_cast<std::size_t>(i - 1)];
            }
            std::int16_t fitErr = 0;
            FitPolynomial(degree, m, x, y, 1E-7, coef, fitErr);
            if (fitErr) Raise(err::InvalidCall);
            for (int j = 1; j <= degree + 1; ++j)
                polcoeff(j) = coef(j);
        },
        [](const OrvelError&) {});
    if (!ok) {
        // Discards coefficients that were copied before the error. The command itself goes on.
        polcoeff = Vector(9);
        AppendToReportPad(ctx, "Routine: usesStandard");
        AppendToReportPad(ctx,
                          "An error has occured...check the polynomial degree or the standard "
                          "data....");
    }
    return polcoeff;
}

double EvalCorrectionPolynomial(double x, const Vector& c) {
    double value = 0;
    std::int16_t failed = 0;
    EvalPolynomial(8, c, x, value, failed);
    // A failed evaluation counts as no correction, so that reflection keeps its position.
    return failed ? 0 : value;
}

void ApplyCalibration(Context& ctx, CellForm& form, Reflections& reflections) {
    if (!form.chkRef.value) return;
    const Vector polcoeff = usestandard(ctx, form);
    AppendToReportPad(ctx, kSeparatorLine);
    AppendToReportPad(ctx, "Correction applied to data (correction, new value):");
    const ReportColumn value("##0.000000", 10);
    for (Reflection& r : reflections) {
        const double c = EvalCorrectionPolynomial(r.position, polcoeff);
        r.position -= c;
        // Prints the amount added to the position, hence the minus sign: a fitted error of 0.05 at
        // 30.05 shows as −0.05 and 30.00.
        AppendToReportPad(ctx, value(-c) + value(r.position));
    }
}

void WriteCellAndReciprocal(Context& ctx, const Vector& cell, const Vector& recip) {
    const ReportColumn value("##0.0000  ", 10);
    // Both vectors need seven elements; the last line shows the two volumes.
    for (int i = 1; i <= 7; ++i)
        AppendToReportPad(ctx, value(cell(i)) + "       " + value(recip(i)));
}

StartingCells ReportStartingCell(Context& ctx, const CellForm& form, const char* header) {
    StartingCells out{StartingCell(form), Vector(7)};
    std::int16_t err = 0;
    ReciprocalCell(ctx, out.cell, out.recip, err);
    // Raised before the header is written, so no starting values appear for a cell that cannot be
    // inverted.
    if (err) Raise(err::InputCheck, "Error in computing the reciproc cell.");
    AppendToReportPad(ctx, kSeparatorLine);
    AppendToReportPad(ctx, header);
    WriteCellAndReciprocal(ctx, out.cell, out.recip);
    return out;
}

int TickedBoxes(const CellForm& form) {
    int n = 0;
    for (const CheckBox& b : form.chkRefine)
        if (b.value) ++n;
    return n;
}

// The data type is the heading of the position column, in row 0. Reading it moves the grid's
// current cell, which is why the form is not const.
std::string ReadDataType(CellForm& form) {
    form.grid.setRow(0);
    form.grid.setCol(datagrid::kPosition);
    return form.grid.Text();
}

// Bragg's law gives sin θ = λ/(2d), and the arcsine is taken as atan(x/√(1 − x²)). For λ = d =
// 1.54, x is 0.5 and θ is 30°. A d below λ/2 has no angle: 1 − x² turns negative and goes to
// checkedSqrt.
double ThetaOfD(double lambda, double d) {
    const double x = checkedDiv(lambda, 2 * d);
    return std::atan(checkedDiv(x, checkedSqrt(1 - x * x))) * kDegreesPerRadian;
}

// Converts in place, so it must run only once on a set of reflections; a second call would halve
// 2θ data again. An unknown data type leaves the positions alone and returns an empty text.
std::string PositionsToTheta(Context& ctx, const std::string& dataType, double lambda,
                             Reflections& reflections) {
    std::string text;
    if (dataType == kKindSpacing) {
        for (Reflection& r : reflections)
            r.position = ThetaOfD(lambda, r.position);
        text = kKindSpacing;
    } else if (dataType == kKindTwoTheta) {
        for (Reflection& r : reflections)
            r.position /= 2;
        text = "2 theta; degrees";
    } else if (dataType == kKindTheta) {
        text = "theta; degrees";
    }
    ctx.ports.events.letRepaint();
    return text;
}

void WriteSummary(Context& ctx, const std::string& dataTypeText, std::int16_t n, int crystalSystem,
                  const std::string& extraLine) {
    AppendToReportPad(ctx, kSeparatorLine);
    AppendToReportPad(ctx, "Summary of work...");
    if (!extraLine.empty()) AppendToReportPad(ctx, extraLine);
    AppendToReportPad(ctx, "Input data " + dataTypeText);
    AppendToReportPad(ctx, "number of points " + NumberText(n));
    // An index outside the seven systems prints the line without a name.
    const bool named = crystalSystem >= 0 && crystalSystem < 7;
    AppendToReportPad(
        ctx, std::string("Constraints applied in refinement :") +
                 (named ? kCrystalSystemNames[static_cast<std::size_t>(crystalSystem)] : ""));
}

// Ties copy the lead's value in R and, when E is given, its entry there too. Angles fixed by
// symmetry are set in R only, and their entries in E stay as they were.
void ApplyReciprocalConstraints(int crystalSystem, Vector& R, Vector* E) {
    auto sameLengths = [&](bool all) {
        R(2) = R(1);
        if (E) (*E)(2) = (*E)(1);
        if (all) {
            R(3) = R(1);
            if (E) (*E)(3) = (*E)(1);
        }
    };
    auto rightAngles = [&] { R(4) = R(5) = R(6) = 90; };
    switch (crystalSystem) {
        case kCubic:
            sameLengths(true);
            rightAngles();
            break;
        case kTetragonal:
            sameLengths(false);
            rightAngles();
            break;
        case kOrthorhombic:
            rightAngles();
            break;
        case kRhombohedral:
            sameLengths(true);
            R(5) = R(6) = R(4);
            if (E) (*E)(5) = (*E)(6) = (*E)(4);
            break;
        case kHexagonal:
            sameLengths(false);
            R(4) = R(5) = 90;
            // A direct γ of 120° corresponds to a reciprocal angle of 60°.
            R(6) = 60;
            break;
        case kMonoclinic:
            R(4) = R(6) = 90;
            break;
        default:
            break;
    }
}

// Reads only elements 1 to 6, so a longer parameter vector can be passed; its seventh element is
// replaced by the volume in the result.
Vector ReciprocalWithVolume(const Vector& R) {
    Vector recip(7);
    for (int i = 1; i <= 6; ++i)
        recip(i) = R(i);
    recip(7) = CellVolume(recip);
    return recip;
}

// Computes sin θ = λ√q/2 from the reciprocal cell and compares angles and d-spacings. With q =
// 0.25 and λ = 2 the sine is 0.5, θ is 30° and d is 1/0.5 = 2. The reflection's own position is
// not used; the observed angle comes in as thetaObs.
CalcObs CompareCalcObs(const Vector& R, double lambda, double zero, const Reflection& r,
                       double thetaObs) {
    CalcObs out;
    try {
        const ReciprocalMetric m{R(1),
                                 R(2),
                                 R(3),
                                 std::cos(R(4) / kDegreesPerRadian),
                                 std::cos(R(5) / kDegreesPerRadian),
                                 std::cos(R(6) / kDegreesPerRadian)};
        const double q = InverseDSquared(IndexProductsOf(r.h, r.k, r.l), m);
        const double s = checkedSqrt(q * lambda * lambda / 4);
        out.thetaCalc = std::atan(checkedDiv(s, checkedSqrt(1 - s * s))) * kDegreesPerRadian;
        // The zero error is on the 2θ scale, so half of it applies to θ.
        out.thetaCorr = zero / 2 + thetaObs;
        out.thetaDiff = out.thetaCalc - out.thetaCorr;
        out.dExp = checkedDiv(lambda / 2, std::sin(out.thetaCorr / kDegreesPerRadian));
        out.dCalc = checkedDiv(lambda / 2, std::sin(out.thetaCalc / kDegreesPerRadian));
        out.dDiff = out.dCalc - out.dExp;
    } catch (const OrvelError&) {
        // Values computed before the error stay in the result and the later ones keep their
        // defaults.
        out.failed = true;
    }
    return out;
}

const char* const kReflectionTableHeader =
    "  H   K   L  2theta  zero corr. 2th.calc. diff.2th.  d calc.   d exp.    diff.d      weight";

// Angles are held as θ and doubled here to match the 2θ headings. The order of the columns must
// follow kReflectionTableHeader.
std::string ReflectionTableRow(const Reflection& r, double thetaObs, const CalcObs& c,
                               const ReflectionTableColumns& t) {
    return t.index(r.h) + t.index(r.k) + t.index(r.l) + t.value(2 * thetaObs) +
           t.value(2 * c.thetaCorr) + t.value(2 * c.thetaCalc) + t.value(2 * c.thetaDiff) +
           t.value(c.dCalc) + t.value(c.dExp) + t.value(c.dDiff) + t.weight(r.weight);
}

// thetaObs runs parallel to reflections and must be at least as long, since both are read with the
// same index.
void WriteReflectionTable(Context& ctx, const Vector& R, double lambda, double zero,
                          const Reflections& reflections, const std::vector<double>& thetaObs) {
    AppendToReportPad(ctx, kSeparatorLine);
    AppendToReportPad(ctx, kReflectionTableHeader);
    const ReflectionTableColumns columns;
    for (std::size_t i = 0; i < reflections.size(); ++i) {
        const CalcObs c = CompareCalcObs(R, lambda, zero, reflections[i], thetaObs[i]);
        // The row is still written after this line, so the table keeps one row for each
        // reflection.
        if (c.failed) AppendToReportPad(ctx, "Error - can not evaluate parameters.");
        AppendToReportPad(ctx, ReflectionTableRow(reflections[i], thetaObs[i], c, columns));
    }
}

void CloseReport(Context& ctx) {
    AppendToReportPad(ctx, kSeparatorLine);
    SetBusyCursor(ctx, false);
}

// Input errors show their own description. Other errors show unexpectedLine if the caller gave
// one. The busy cursor is released here because an error skips CloseReport.
void RunRefinementCommand(Context& ctx, const std::function<void()>& body,
                          const char* unexpectedLine) {
    Trap(body, [&](const OrvelError& e) {
        SetBusyCursor(ctx, false);
        AppendToReportPad(ctx, e.number() == err::InputCheck || !unexpectedLine ? e.description()
                                                                                : unexpectedLine);
    });
}

}  // namespace orvel
