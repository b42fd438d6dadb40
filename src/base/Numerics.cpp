/*
 * Fits by least squares and computes two arc functions, turning arithmetic failures into results
 * the caller can test or ignore. The fit forms the m x m matrix AᵀA, inverts it, multiplies the
 * inverse by Aᵀ and then by y; a failure in these steps ends in one handler that sets the error
 * flag. The arc functions answer edge arguments with fixed values before computing, and write a
 * failure to the report pad.
 */
#include "base/Numerics.h"

#include <cmath>
#include <string>
#include <utility>

#include "base/Context.h"
#include "base/ReportPad.h"
#include "base/TextRules.h"

namespace orvel {
namespace {

struct BelowTolerance {};

// The inverse of the normal matrix AᵀA, by the elimination the system has always used.
Matrix InverseOfNormalMatrix(int n, int m, const Matrix& A, double tolerance) {
    Matrix B(m, m), C(m, m);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= m; ++j) {
            double sum = 0.0;
            for (int k = 1; k <= n; ++k)
                sum += A(k, i) * A(k, j);
            B(i, j) = checkedFinite(sum);
        }
    for (int i = 1; i <= m; ++i)
        C(i, i) = 1.0;

    for (int k = 1; k <= m - 1; ++k) {
        int pivot = k;
        double f = std::fabs(B(k, k));
        for (int l = k + 1; l <= m; ++l)
            if (std::fabs(B(l, k)) > f) {
                pivot = l;
                f = std::fabs(B(l, k));
            }
        // The largest entry of column k on or below the diagonal divides the steps that follow, so
        // it is checked before they change a row.
        if (f < tolerance || std::isnan(f)) throw BelowTolerance{};
        if (pivot != k)
            for (int c = 1; c <= m; ++c) {
                std::swap(B(pivot, c), B(k, c));
                std::swap(C(pivot, c), C(k, c));
            }
        for (int l = k + 1; l <= m; ++l) {
            // v is kept because the step for c = k overwrites B(l, k) while later columns still
            // need the old value.
            const double v = B(l, k);
            for (int c = 1; c <= m; ++c) {
                B(l, c) = checkedFinite(B(l, c) - checkedDiv(v * B(k, c), B(k, k)));
                C(l, c) = checkedFinite(C(l, c) - checkedDiv(v * C(k, c), B(k, k)));
            }
        }
    }
    for (int f = m; f >= 2; --f)
        for (int r = f - 1; r >= 1; --r) {
            const double u = B(r, f);
            for (int c = 1; c <= m; ++c) {
                B(r, c) = checkedFinite(B(r, c) - checkedDiv(B(f, c) * u, B(f, f)));
                C(r, c) = checkedFinite(C(r, c) - checkedDiv(u * C(f, c), B(f, f)));
            }
        }
    // B is diagonal by now, so dividing each row of C by its diagonal element finishes the
    // inverse; for AᵀA = 5 that is 1 / 5 = 0.2.
    for (int l = 1; l <= m; ++l)
        for (int c = 1; c <= m; ++c)
            C(l, c) = checkedDiv(C(l, c), B(l, l));
    return C;
}

}  // namespace

void PseudoInverse(std::int16_t n, std::int16_t m, const Matrix& A, const Vector& y, Vector& coef,
                   double tolerance, std::int16_t& err) {
    err = 0;
    // Cleared before any work, so that a failure leaves zeros; y must therefore not be the same
    // object as coef.
    coef = Vector(m > 0 ? m : 0);
    try {
        if (n < 1 || m < 1) Raise(err::SubscriptOutOfRange);
        const Matrix C = InverseOfNormalMatrix(n, m, A, tolerance);
        Matrix D(m, n);
        for (int i = 1; i <= m; ++i)
            for (int t = 1; t <= n; ++t) {
                double sum = 0.0;
                for (int u = 1; u <= m; ++u)
                    sum += C(i, u) * A(t, u);
                D(i, t) = checkedFinite(sum);
            }
        // With A = (1, 2) in one column and y = (5, 10), D is (0.2, 0.4) and the coefficient 0.2 ·
        // 5 + 0.4 · 10 = 5.
        Vector result(m);
        for (int h = 1; h <= m; ++h) {
            double sum = 0.0;
            for (int t = 1; t <= n; ++t)
                sum += D(h, t) * y(t);
            result(h) = checkedFinite(sum);
        }
        coef = std::move(result);
    } catch (...) {
        err = -1;
    }
}

double ASN(Context& ctx, double x) {
    if (x > 0.9999 && x < 1.0001) return 90 / 57.29577951307855;
    try {
        return std::atan(checkedDiv(x, checkedSqrt(1 - x * x)));
    } catch (const OrvelError&) {
        AppendToReportPad(ctx, std::string(kSeparatorLine) + "\r\n" +
                                   GeneralDateText(ctx.ports.clock.now()) +
                                   "  <--- Fatal error in ASN function.");
        return 0;
    }
}

double ACOS(Context& ctx, double x) {
    if (x == 0) return 1.570796;
    if (x >= 1 && x < 1.0001) return 0;
    if (x > -1.0001 && x <= -1) return 3.1415926;
    try {
        const double s = checkedSqrt(1 - x * x);
        // x is not 0 here; a quotient too large for a double is the right angle's atan (π/2).
        const double e = s / x;
        // For x = -0.5, e is about -1.732, and the result is 3.141592 − 1.047198 = 2.094394.
        return e >= 0 ? std::atan(e) : 3.141592 - std::atan(-e);
    } catch (const OrvelError&) {
        AppendToReportPad(ctx, kSeparatorLine);
        AppendToReportPad(ctx, std::string("Fatal error in ACOS function.\r\n") + kSeparatorLine);
        return 0;
    }
}

}  // namespace orvel
