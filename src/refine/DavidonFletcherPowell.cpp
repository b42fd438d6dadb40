#include "refine/DavidonFletcherPowell.h"

#include <cmath>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/ReportPad.h"

namespace orvel {

namespace {

// The bound on the distance travelled along d before the line is declared to have no minimum.
constexpr double kUnboundedStep = 1E20;

enum class Search { Accepted, Failed, Finished };

class Minimiser {
  public:
    Minimiser(const Objective& objective, Vector& x, double& F, double eps, double est,
              std::int16_t limit)
        : objective_(objective),
          x_(x),
          F_(F),
          eps_(eps),
          est_(est),
          limit_(limit),
          n_(x.size()),
          g_(n_),
          d_(n_),
          savedG_(n_),
          savedX_(n_),
          M_(n_, n_) {}

    DfpResult result;

    void run() {
        result.evaluations = 0;
        objective_(x_, F_, g_);
        result.evaluations = 1;
        std::int16_t k = 0;
        result.outcome = DfpOutcome::Converged;
        for (;;) {
            ResetMetric();
            for (;;) {
                k = toInt16(k + 1);
                const double F0 = F_;
                for (int j = 1; j <= n_; ++j) {
                    savedG_(j) = g_(j);
                    savedX_(j) = x_(j);
                    double md = 0;
                    for (int l = 1; l <= n_; ++l)
                        md += M_(j, l) * g_(l);
                    d_(j) = -checkedFinite(md);
                }
                s_ = Slope();
                dn_ = 0;
                double gn = 0;
                for (int j = 1; j <= n_; ++j) {
                    dn_ += std::fabs(d_(j));
                    gn += std::fabs(g_(j));
                }

                // Step downhill only: a direction that does not descend, or one too short for
                // the gradient, fails the iteration (s is tested first, so gn is not 0).
                Search r = Search::Failed;
                if (!(s_ >= 0) && checkedDiv(dn_, gn) > eps_) r = LineSearch();
                if (r == Search::Finished) return;
                if (r == Search::Accepted && F_ > F0 + eps_) r = Search::Failed;

                if (r == Search::Failed) {
                    // Back to the iteration's start; two failures in a row end the run.
                    for (int j = 1; j <= n_; ++j)
                        x_(j) = savedX_(j);
                    if (!Evaluate()) return;
                    if (gn <= eps_) {
                        result.outcome = DfpOutcome::Converged;
                        return;
                    }
                    if (result.outcome == DfpOutcome::Failed) return;
                    result.outcome = DfpOutcome::Failed;
                    break;
                }

                // The change of gradient and argument over the accepted step.
                Vector& dg = savedG_;
                Vector& dx = savedX_;
                double sumDx = 0;
                for (int j = 1; j <= n_; ++j) {
                    dg(j) = g_(j) - savedG_(j);
                    dx(j) = x_(j) - savedX_(j);
                    sumDx += std::fabs(dx(j));
                }
                result.outcome = DfpOutcome::Converged;
                if (k >= n_ && dn_ <= eps_ && sumDx <= eps_) return;

                double z = 0;
                for (int j = 1; j <= n_; ++j)
                    z += dx(j) * dg(j);
                Vector& y = d_;
                double q = 0;
                for (int j = 1; j <= n_; ++j) {
                    double v = 0;
                    for (int l = 1; l <= n_; ++l)
                        v += M_(j, l) * dg(l);
                    y(j) = checkedFinite(v);
                }
                for (int j = 1; j <= n_; ++j)
                    q += y(j) * dg(j);
                if (checkedFinite(z * q) == 0) break;  // no curvature seen: start again from I
                for (int i = 1; i <= n_; ++i)
                    for (int j = i; j <= n_; ++j) {
                        M_(i, j) = checkedFinite(M_(i, j) + checkedDiv(dx(i) * dx(j), z) -
                                                 checkedDiv(y(i) * y(j), q));
                        M_(j, i) = M_(i, j);
                    }
            }
        }
    }

  private:
    void ResetMetric() {
        for (int i = 1; i <= n_; ++i)
            for (int j = 1; j <= n_; ++j)
                M_(i, j) = i == j ? 1.0 : 0.0;
    }

    double Slope() const {
        double s = 0;
        for (int j = 1; j <= n_; ++j)
            s += d_(j) * g_(j);
        return s;
    }

    void Move(double along) {
        for (int j = 1; j <= n_; ++j)
            x_(j) = checkedFinite(x_(j) + along * d_(j));
    }

    // One evaluation after the first; false when it reached the limit (the run ends there).
    bool Evaluate() {
        objective_(x_, F_, g_);
        result.evaluations = toInt16(result.evaluations + 1);
        if (result.evaluations >= limit_) {
            result.outcome = DfpOutcome::EvaluationLimit;
            return false;
        }
        return true;
    }

    // Positions along the line are counted in multiples of d.
    Search LineSearch() {
        double fb = F_, sb = s_;
        double c = checkedDiv(2 * (est_ - F_), s_);
        double u = (c > 0 && c < 1) ? c : 1;
        c = 0;
        double fa = 0, sa = 0, L = 0;

        // Extrapolate with steps u, u, 2u, 4u ... until the minimum is bracketed.
        for (;;) {
            fa = fb;
            sa = sb;
            Move(u);
            if (!Evaluate()) return Search::Finished;
            fb = F_;
            sb = Slope();
            if (sb > 0 || (sb < 0 && fb >= fa)) {
                L = u;
                break;
            }
            if (sb == 0) return Search::Accepted;
            u += c;
            c = u;
            if (dn_ * u > kUnboundedStep) {
                result.outcome = DfpOutcome::Unbounded;
                return Search::Finished;
            }
        }

        // Narrow the bracket from the lower end (fa, sa) to the upper end (fb, sb), length L,
        // the argument standing T below the upper end.
        for (;;) {
            double T = 0;
            for (;;) {
                if (L == 0) return Search::Accepted;
                const double z = checkedFinite(3 * checkedDiv(fa - fb, L) + sa + sb);
                const double zz = checkedFinite(z * z);
                if (sb * sa > zz) return Search::Failed;
                const double w = checkedSqrt(zz - sb * sa);
                c = checkedFinite(checkedDiv((sb + w - z) * L, sb - sa + 2 * w));
                Move(T - c);
                if (!Evaluate()) return Search::Finished;
                if (F_ <= fa && F_ <= fb) return Search::Accepted;
                const double sc = Slope();
                if (sc < 0 && (F_ < fa || (F_ == fa && sc != sa))) {
                    fa = F_;  // the point becomes the lower end
                    sa = sc;
                    T = c;
                    L = c;
                    continue;
                }
                if (sc < 0 && F_ == fa && sc == sa) return Search::Accepted;
                if (F_ == fb && sc == sb) return Search::Accepted;
                fb = F_;  // the point becomes the upper end
                sb = sc;
                L -= c;
                break;
            }
        }
    }

    const Objective& objective_;
    Vector& x_;
    double& F_;
    double eps_, est_;
    std::int16_t limit_;
    int n_;
    Vector g_, d_, savedG_, savedX_;
    Matrix M_;
    double s_ = 0, dn_ = 0;
};

}  // namespace

DfpResult DavidonFletcherPowell(Context& ctx, const Objective& objective, Vector& x, double& F,
                                double eps, double est, std::int16_t limit) {
    Minimiser m(objective, x, F, eps, est, limit);
    if (!Trap([&] { m.run(); }, [](const OrvelError&) {}))
        AppendToReportPad(ctx, "Error in Davidon-Fletcher routine...");
    return m.result;
}

}  // namespace orvel
