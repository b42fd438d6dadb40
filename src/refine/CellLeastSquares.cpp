/*
 * Fits cell constants, zero shift and half wavelength to observed angles by repeated linearised
 * least squares. The entry point converts its arguments in place to radians, λ/2 and the
 * reciprocal cell, gathers the flagged elements into a compact list and lets the cycles shift that
 * list. Each cycle writes the list back into the full parameter vector, restores the ties, sums
 * the normal equations over the weighted reflections and inverts them. The last inverse and the
 * weighted residuals at the final values then give the standard deviations.
 */
#include "refine/CellLeastSquares.h"

#include <cmath>
#include <vector>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Numerics.h"
#include "base/ReportPad.h"

namespace orvel {

int RefineFlags::count() const {
    int n = 0;
    for (bool f : on_)
        if (f) ++n;
    return n;
}

namespace {

// The element whose value element e takes under the tie (e itself for the zero and λ/2).
int LeadOf(CellTie tie, int e) {
    // TieLead counts 1..6 from the first length, hence the two offsets. With all lengths tied, e =
    // 4 asks for i = 2, gets 1 and returns 3.
    return e < lsq::kA ? e : TieLead(tie, e - lsq::kA + 1) + lsq::kA - 1;
}

void ApplyTies(CellTie tie, Vector& param) {
    // Ascending order works in place because a lead never follows its members and maps to itself.
    for (int e = lsq::kA; e <= lsq::kParameters; ++e)
        param(e) = param(LeadOf(tie, e));
}

ReciprocalMetric MetricOf(const Vector& param) {
    return {param(3),           param(4),           param(5),
            std::cos(param(6)), std::cos(param(7)), std::cos(param(8))};
}

// θcalc and its derivatives with respect to the 8 elements, for one reflection.
struct AngleAndSlopes {
    double theta;
    std::array<double, lsq::kParameters + 1> slope;  // 1..8
};

AngleAndSlopes CalculatedAngle(const Vector& p, const ReciprocalMetric& m, const Reflection& r) {
    const double halfLambda = p(lsq::kLambda);
    const IndexProducts ip = IndexProductsOf(r.h, r.k, r.l);
    const double q = InverseDSquared(ip, m);
    // Reflection 0 0 0 has q = 0 and fails here with a division by zero.
    const double d = checkedDiv(1.0, checkedSqrt(q));
    const double s = halfLambda / d;
    // The cosine of θ; its absolute value under the root keeps a reflection that the current
    // parameters place beyond the limiting sphere in the cycles.
    const double c = std::sqrt(std::fabs(1 - halfLambda * halfLambda * q));
    AngleAndSlopes out{};
    out.theta = std::atan(checkedDiv(s, c)) + p(lsq::kZero);
    // With sin θ = (λ/2)·√q, dθ/dx is (λ/2)·d/(2c)·dq/dx. That 2 cancels the factor 2 in each
    // derivative of q, leaving t common to slopes 3 to 8.
    const double t = checkedDiv(d * halfLambda, c);
    const double h = r.h, k = r.k, l = r.l;
    const double sa = std::sin(p(6)), sb = std::sin(p(7)), sg = std::sin(p(8));
    out.slope[1] = 1;
    out.slope[2] = checkedDiv(1.0, d * c);
    out.slope[3] = t * h * (h * m.a + k * m.b * m.cosGamma + l * m.c * m.cosBeta);
    out.slope[4] = t * k * (k * m.b + l * m.c * m.cosAlpha + h * m.a * m.cosGamma);
    out.slope[5] = t * l * (l * m.c + h * m.a * m.cosBeta + k * m.b * m.cosAlpha);
    out.slope[6] = -t * k * l * m.b * m.c * sa;
    out.slope[7] = -t * h * l * m.a * m.c * sb;
    out.slope[8] = -t * h * k * m.a * m.b * sg;
    return out;
}

struct Cycles {
    Context& ctx;
    CellTie tie;
    std::int16_t ncycles;
    const std::vector<int>& refined;  // elements of the refined list, in element order
    Vector& param;
    const Reflections& reflections;
};

// Runs the cycles; on return list holds the refined values and diagonal the diagonal of the last
// inverse. False when the last cycle's inversion failed.
bool LeastSquaresCycles(const Cycles& run, Vector& list, Vector& diagonal) {
    const int m = static_cast<int>(run.refined.size());
    for (int cycle = 1; cycle <= run.ncycles; ++cycle) {
        // The slopes depend on the current values, so each cycle linearises afresh from list; tied
        // members must follow before the metric is taken.
        for (int j = 1; j <= m; ++j)
            run.param(run.refined[j - 1]) = list(j);
        ApplyTies(run.tie, run.param);
        const ReciprocalMetric metric = MetricOf(run.param);

        Vector g(m);
        PackedSymmetric normal(m);
        std::vector<double> column(static_cast<std::size_t>(m) + 1);
        for (const Reflection& r : run.reflections) {
            // Same test as WeightedCount, so the rows summed here are those counted for the
            // degrees of freedom; a NaN weight is skipped too.
            if (!(r.weight > 0)) continue;
            const AngleAndSlopes a = CalculatedAngle(run.param, metric, r);
            // A tied group's column is the sum of its members' columns.
            for (int j = 1; j <= m; ++j) {
                double sum = 0;
                for (int e = 1; e <= lsq::kParameters; ++e)
                    if (LeadOf(run.tie, e) == run.refined[j - 1]) sum += a.slope[e];
                column[j] = sum;
            }
            const double residual = r.position - a.theta;
            for (int j = 1; j <= m; ++j) {
                g(j) += r.weight * residual * column[j];
                // k starts at j because (j, k) and (k, j) share one stored value; a full loop
                // would add the off-diagonal terms twice.
                for (int k = j; k <= m; ++k)
                    normal(j, k) += r.weight * column[j] * column[k];
            }
        }
        for (int j = 1; j <= m; ++j) {
            checkedFinite(g(j));
            for (int k = j; k <= m; ++k)
                checkedFinite(normal(j, k));
        }

        const bool inverted = normal.Invert() == 0;
        if (!inverted) AppendToReportPad(run.ctx, "Error flag in matrix inversion...");
        // With ncycles = 1 param therefore keeps its starting values and only gains standard
        // deviations.
        if (cycle == run.ncycles) {
            if (!inverted) return false;
            for (int j = 1; j <= m; ++j)
                diagonal(j) = normal(j, j);
            return true;
        }
        if (!inverted) continue;  // a cycle whose inversion failed applies no shift
        Vector shift(m);
        for (int j = 1; j <= m; ++j)
            for (int k = 1; k <= m; ++k)
                shift(j) += normal(j, k) * g(k);
        for (int j = 1; j <= m; ++j)
            list(j) = checkedFinite(list(j) + shift(j));
    }
    // Reached only when ncycles is below 1; diagonal is then untouched.
    return true;
}

// Σ w (θobs − θcalc)² over the rows of weight above 0, at param.
double WeightedSumOfSquares(const Vector& param, const Reflections& reflections) {
    const ReciprocalMetric metric = MetricOf(param);
    const double halfLambda = param(lsq::kLambda);
    double sum = 0;
    for (const Reflection& r : reflections) {
        if (!(r.weight > 0)) continue;
        const double q = InverseDSquared(IndexProductsOf(r.h, r.k, r.l), metric);
        const double s = halfLambda * checkedSqrt(q);
        // No absolute value here, unlike in CalculatedAngle: a reflection still beyond the
        // limiting sphere at the final values, say s = 1.1 with 1 − s² = −0.21, fails the run.
        const double theta = std::atan(checkedDiv(s, checkedSqrt(1 - s * s))) + param(lsq::kZero);
        const double delta = theta - r.position;
        sum += r.weight * delta * delta;
    }
    return checkedFinite(sum);
}

}  // namespace

// Reads all six elements before overwriting them, since the results share inputs. A cubic cell
// with a = 4 has root = 1 and zero cosines, giving a* = 0.25 and angles of π/2.
void DirectReciprocalWithEsd(Context& ctx, Vector& param) {
    const double a = param(3), b = param(4), c = param(5);
    const double ca = std::cos(param(6)), cb = std::cos(param(7)), cg = std::cos(param(8));
    const double sa = std::sin(param(6)), sb = std::sin(param(7)), sg = std::sin(param(8));
    // The cell volume divided by a·b·c, which is 0 for a flat cell.
    const double root = checkedSqrt(1 - ca * ca - cb * cb - cg * cg + 2 * ca * cb * cg);
    const double aStar = checkedDiv(sa, a * root);
    const double bStar = checkedDiv(sb, b * root);
    const double cStar = checkedDiv(sg, c * root);
    const double cosAlphaStar = checkedDiv(cb * cg - ca, sb * sg);
    const double cosBetaStar = checkedDiv(cg * ca - cb, sg * sa);
    const double cosGammaStar = checkedDiv(ca * cb - cg, sa * sb);
    param(3) = aStar;
    param(4) = bStar;
    param(5) = cStar;
    param(6) = ACOS(ctx, cosAlphaStar);
    param(7) = ACOS(ctx, cosBetaStar);
    param(8) = ACOS(ctx, cosGammaStar);
}

// The conversions happen in place and are not undone on failure, so param and the positions may
// come back converted while esd keeps its old content. A second run needs positions in degrees
// again.
bool CellLeastSquares(Context& ctx, CellTie tie, std::int16_t ncycles, Vector& param, Vector& esd,
                      RefineFlags& refflag, Reflections& reflections) {
    // A group's flags collapse onto its lead.
    for (int e = lsq::kA; e <= lsq::kParameters; ++e) {
        // The refined list must hold leads only. A flagged member would match no LeadOf result,
        // get a zero column and make the normal matrix singular.
        const int lead = LeadOf(tie, e);
        if (lead != e && refflag(e)) {
            refflag(lead) = true;
            refflag(e) = false;
        }
    }
    bool ok = false;
    Trap(
        [&] {
            for (Reflection& r : reflections)
                r.position /= kDegreesPerRadian;
            param(lsq::kZero) /= kDegreesPerRadian;
            param(lsq::kLambda) /= 2;
            for (int e = lsq::kAlpha; e <= lsq::kParameters; ++e)
                param(e) /= kDegreesPerRadian;
            DirectReciprocalWithEsd(ctx, param);

            std::vector<int> refined;
            for (int e = 1; e <= lsq::kParameters; ++e)
                if (refflag(e)) refined.push_back(e);
            const int m = static_cast<int>(refined.size());
            if (m == lsq::kParameters)
                AppendToReportPad(ctx, "So, you want to refine all parameters in the same time ?!");
            const int weighted = WeightedCount(reflections);
            // Tested before the empty case, so even a run that refines nothing needs one weighted
            // row. Eight refined elements need at least nine, which leaves FitVariance a positive
            // divisor.
            if (weighted <= m) Raise(err::DivisionByZero);
            if (m == 0) {
                ApplyTies(tie, param);
                esd = Vector(lsq::kParameters);
                ok = true;
                return;
            }

            Vector list(m), diagonal(m);
            for (int j = 1; j <= m; ++j)
                list(j) = param(refined[j - 1]);
            bool cyclesOk = false;
            // An error in the cycles is reported by this inner trap and leaves cyclesOk false; the
            // return below then ends the run without the outer trap's line.
            Trap(
                [&] {
                    cyclesOk = LeastSquaresCycles({ctx, tie, ncycles, refined, param, reflections},
                                                  list, diagonal);
                },
                [&](const OrvelError&) {
                    AppendToReportPad(ctx, "Unexpected error in least squares routine...");
                });
            if (!cyclesOk) return;

            for (int j = 1; j <= m; ++j)
                param(refined[j - 1]) = list(j);
            ApplyTies(tie, param);
            const double variance =
                FitVariance(WeightedSumOfSquares(param, reflections), weighted, m);
            Vector result(lsq::kParameters);
            for (int j = 1; j <= m; ++j)
                result(refined[j - 1]) = checkedSqrt(variance * diagonal(j));
            // Members take their lead's deviation: in a cubic cell b* and c* get that of a*. Held
            // groups keep 0.
            for (int e = 1; e <= lsq::kParameters; ++e)
                result(e) = result(LeadOf(tie, e));
            esd = result;
            ok = true;
        },
        [&](const OrvelError&) {
            AppendToReportPad(ctx, "Error in least squares general routine...");
        });
    return ok;
}

}  // namespace orvel
