#include "refine/RefineSetup.h"

#include <cmath>
#include <cstdlib>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "cell/UnitConversions.h"
#include "graph/Polynomial.h"

namespace orvel {

namespace {
constexpr double kDegreesPerRadian = 57.29577951307855;
}

const char* const kNotEnoughData =
    "I don't have enough data. Check if you have at least one empty row at the end of the data. "
    "If not, correct this with Set data rows function...";

void GridTexts::setRows(int rows, int columns) {
    cells.resize(static_cast<std::size_t>(rows));
    for (auto& row : cells)
        row.resize(static_cast<std::size_t>(columns));
}

std::string& GridTexts::text(int row, int column) {
    if (row < 0 || row >= rows()) Raise(err::SubscriptOutOfRange);
    auto& r = cells[static_cast<std::size_t>(row)];
    if (column < 0 || static_cast<std::size_t>(column) >= r.size()) Raise(err::SubscriptOutOfRange);
    return r[static_cast<std::size_t>(column)];
}

const std::string& GridTexts::text(int row, int column) const {
    return const_cast<GridTexts*>(this)->text(row, column);
}

std::string Field(double value, const char* mask, int width) {
    return FormatWithMask(FormatWithMask(value, mask),
                          std::string(static_cast<std::size_t>(width), '@'));
}

double CellVolume(const Vector& cell) {
    const double ca = std::cos(cell(4) / kDegreesPerRadian);
    const double cb = std::cos(cell(5) / kDegreesPerRadian);
    const double cg = std::cos(cell(6) / kDegreesPerRadian);
    return cell(1) * cell(2) * cell(3) *
           checkedSqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg);
}

void CheckStartingCell(const RefineInput& in, const char* message) {
    for (const std::string& text : in.cell) {
        const double v = ParseNumberPrefix(text);
        if (v <= 0 || v > 180) Raise(err::InputCheck, message);
    }
}

Vector StartingCell(const RefineInput& in) {
    Vector cell(7);
    for (int i = 1; i <= 6; ++i)
        cell(i) = ParseNumberPrefix(in.cell[static_cast<std::size_t>(i - 1)]);
    cell(7) = CellVolume(cell);
    return cell;
}

void ReadWavelengthAndCycles(const RefineInput& in, int maxCycles, double& lambda,
                             std::int16_t& cycles) {
    lambda = ParseNumberPrefix(in.wavelength);
    cycles = StrictNumberFromText<std::int16_t>(in.cycles);
    if (lambda <= 0 || lambda > 5) Raise(err::InputCheck, "Wrong wavelength...");
    if (cycles < 1 || cycles > maxCycles)
        Raise(err::InputCheck, "Inconsistent value in the Steps field...");
}

std::int16_t CountReflections(RefineInput& in, int noEmptyCount, const char* tooFew) {
    int n = noEmptyCount;
    for (int r = 1; r <= in.data.rows() - 1; ++r)
        if (in.data.text(r, 1).empty()) {
            n = r - 1;
            break;
        }
    if (n < 5) Raise(err::InputCheck, tooFew);
    return toInt16(n);
}

Reflections ReadReflections(RefineInput& in, std::int16_t n) {
    Reflections out(static_cast<std::size_t>(n));
    for (int r = 1; r <= n; ++r) {
        Reflection& x = out[static_cast<std::size_t>(r - 1)];
        x.h = StrictNumberFromText<std::int16_t>(in.data.text(r, 1));
        x.k = StrictNumberFromText<std::int16_t>(in.data.text(r, 2));
        x.l = StrictNumberFromText<std::int16_t>(in.data.text(r, 3));
        x.position = ParseNumberPrefix(in.data.text(r, 4));
        std::string& weight = in.data.text(r, 5);
        if (ParseNumberPrefix(weight) < 0) weight = "0";
        x.weight = ParseNumberPrefix(weight);
    }
    return out;
}

Vector usestandard(Context& ctx, RefineInput& in) {
    Vector polcoeff(9);
    const bool ok = Trap(
        [&] {
            in.polynomialDegree = NumberText(std::fabs(ParseNumberPrefix(in.polynomialDegree)));
            const std::int16_t degree = StrictNumberFromText<std::int16_t>(in.polynomialDegree);
            if (degree > 8) Raise(err::InvalidCall);

            // The list ends at the first pair with a 0 in either column; the grid keeps two
            // rows below the row being read.
            std::vector<double> observed, theoretical;
            for (int r = 1;; ++r) {
                if (r == in.standard.rows() - 3) in.standard.setRows(in.standard.rows() + 1, 2);
                const double t = ParseNumberPrefix(in.standard.text(r, 0));
                const double o = ParseNumberPrefix(in.standard.text(r, 1));
                if (t == 0 || o == 0) break;
                theoretical.push_back(t);
                observed.push_back(o);
            }
            const std::int16_t m = toInt16(static_cast<long long>(observed.size()));
            if (m < degree + 1) Raise(err::InvalidCall);

            AppendToReportPad(ctx, "I don't check for the consistency of your data. Beware...");
            AppendToReportPad(ctx,
                              "If the data type for standard is different from the experimental "
                              "data you'll get a mess.");
            Vector x(m), y(m), coef;
            for (int i = 1; i <= m; ++i) {
                x(i) = observed[static_cast<std::size_t>(i - 1)];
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
    return failed ? 0 : value;
}

void ApplyCalibration(Context& ctx, RefineInput& in, Reflections& reflections) {
    if (!in.useStandard) return;
    const Vector polcoeff = usestandard(ctx, in);
    AppendToReportPad(ctx, kSeparatorLine);
    AppendToReportPad(ctx, "Correction applied to data (correction, new value):");
    for (Reflection& r : reflections) {
        const double c = EvalCorrectionPolynomial(r.position, polcoeff);
        r.position -= c;
        AppendToReportPad(ctx, Field(-c, "##0.000000", 10) + Field(r.position, "##0.000000", 10));
    }
}

void WriteStartingValues(Context& ctx, const char* header, const Vector& cell,
                         const Vector& recip) {
    AppendToReportPad(ctx, kSeparatorLine);
    AppendToReportPad(ctx, header);
    for (int i = 1; i <= 7; ++i)
        AppendToReportPad(
            ctx, Field(cell(i), "##0.0000  ", 10) + "       " + Field(recip(i), "##0.0000  ", 10));
}

double ThetaOfD(double lambda, double d) {
    const double x = checkedDiv(lambda, 2 * d);
    return std::atan(checkedDiv(x, checkedSqrt(1 - x * x))) * kDegreesPerRadian;
}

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
    const bool named = crystalSystem >= 0 && crystalSystem < 7;
    AppendToReportPad(
        ctx, std::string("Constraints applied in refinement :") +
                 (named ? kCrystalSystemNames[static_cast<std::size_t>(crystalSystem)] : ""));
}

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
        case 0:
            sameLengths(true);
            rightAngles();
            break;
        case 1:
            sameLengths(false);
            rightAngles();
            break;
        case 2:
            rightAngles();
            break;
        case 3:
            sameLengths(true);
            R(5) = R(6) = R(4);
            if (E) (*E)(5) = (*E)(6) = (*E)(4);
            break;
        case 4:
            sameLengths(false);
            R(4) = R(5) = 90;
            R(6) = 60;
            break;
        case 5:
            R(4) = R(6) = 90;
            break;
        default:
            break;
    }
}

Vector ReciprocalWithVolume(const Vector& R) {
    Vector recip(7);
    for (int i = 1; i <= 6; ++i)
        recip(i) = R(i);
    recip(7) = CellVolume(recip);
    return recip;
}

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
        out.thetaCorr = zero / 2 + thetaObs;
        out.thetaDiff = out.thetaCalc - out.thetaCorr;
        out.dExp = checkedDiv(lambda / 2, std::sin(out.thetaCorr / kDegreesPerRadian));
        out.dCalc = checkedDiv(lambda / 2, std::sin(out.thetaCalc / kDegreesPerRadian));
        out.dDiff = out.dCalc - out.dExp;
    } catch (const OrvelError&) {
        out.failed = true;
    }
    return out;
}

void WriteReflectionTable(Context& ctx, const Vector& R, double lambda, double zero,
                          const Reflections& reflections, const std::vector<double>& thetaObs) {
    AppendToReportPad(ctx, kSeparatorLine);
    AppendToReportPad(ctx,
                      "  H   K   L  2theta  zero corr. 2th.calc. diff.2th.  d calc.   d exp.    "
                      "diff.d      weight");
    for (std::size_t i = 0; i < reflections.size(); ++i) {
        const Reflection& r = reflections[i];
        const CalcObs c = CompareCalcObs(R, lambda, zero, r, thetaObs[i]);
        if (c.failed) AppendToReportPad(ctx, "Error - can not evaluate parameters.");
        AppendToReportPad(
            ctx, Field(r.h, "##0 ", 4) + Field(r.k, "##0 ", 4) + Field(r.l, "##0 ", 4) +
                     Field(2 * thetaObs[i], "##0.0000  ", 10) +
                     Field(2 * c.thetaCorr, "##0.0000  ", 10) +
                     Field(2 * c.thetaCalc, "##0.0000  ", 10) +
                     Field(2 * c.thetaDiff, "##0.0000  ", 10) + Field(c.dCalc, "##0.0000  ", 10) +
                     Field(c.dExp, "##0.0000  ", 10) + Field(c.dDiff, "##0.0000  ", 10) +
                     Field(r.weight, "####0.00000", 11));
    }
}

}  // namespace orvel
