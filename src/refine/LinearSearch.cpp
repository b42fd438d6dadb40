/*
 * Searches a grid of parameter values exhaustively and keeps the combination with the smallest
 * weighted sum of squares. Each reflection is reduced once to integer index coefficients, and the
 * current cell elements give the metric terms that those coefficients multiply. The sums combine
 * both with the wavelength and the zero error. LinearSearchCell steps through the combinations on
 * a working copy and writes to the caller's vector only after the loop has ended, so an error on
 * the way leaves that vector as it was.
 */
#include "refine/LinearSearch.h"

#include <chrono>
#include <cmath>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Numerics.h"
#include "base/ReportPad.h"
#include "base/TextRules.h"
#include "cell/CrystalSystem.h"

namespace orvel {

namespace {

constexpr double kZeroShiftSpan = 0.1;  // degrees of 2θ covered by m steps of the zero shift
// The triclinic form needs the most terms, six. Row::c and the metric array X are both sized by
// this.
constexpr int kMaxTerms = 6;

// Events run when this much time has passed since they last ran, looked at every so many
// reflections so that the clock costs nothing beside the sums.
constexpr auto kEventSlice = std::chrono::milliseconds(50);
constexpr int kReflectionsBetweenClockReads = 4096;

// What a crystal system searches: its cell elements, outermost first, and the number of terms
// of its 1/d² (index coefficient times a metric term).
struct Shape {
    // Element numbers are 1-based, as in ParameterVector. Tied elements are left out: {1, 3} for a
    // tetragonal cell searches a* and c*, and ApplyEqualities copies a* to b* at the end.
    std::vector<int> cell;
    // Must equal the number of slots that RowOf and MetricOf fill for the same system, and must
    // have an instance in SumFor.
    int terms;
};

Shape ShapeOf(int system) {
    switch (system) {
        case kCubic:
            return {{1}, 1};
        case kTetragonal:
        case kHexagonal:
            return {{1, 3}, 2};
        case kOrthorhombic:
            return {{1, 2, 3}, 3};
        case kRhombohedral:
            return {{1, 4}, 2};
        case kMonoclinic:
            return {{1, 2, 3, 5}, 4};
        default:
            return {{1, 2, 3, 4, 5, 6}, 6};
    }
}

// One reflection as the sums read it: θ, the weight and the index coefficients of the terms.
struct Row {
    double theta, weight;
    double c[kMaxTerms];
};

// The index coefficients, every product and sum in 16 bits (beyond: overflow).
Row RowOf(int system, const Reflection& r) {
    // The products are formed as int and then narrowed, so 181 is the largest index whose square
    // fits (181² = 32761, while 182² = 33124 overflows). An overflow here ends the search as
    // failed before a sum is taken.
    const std::int16_t h = r.h, k = r.k, l = r.l;
    const std::int16_t hh = toInt16(h * h), kk = toInt16(k * k), ll = toInt16(l * l);
    auto sum = [](std::int16_t a, std::int16_t b) { return toInt16(a + b); };
    auto twice = [](std::int16_t a, std::int16_t b) { return toInt16(toInt16(2 * a) * b); };
    Row row{r.position, r.weight, {}};
    switch (system) {
        case kCubic:
            row.c[0] = sum(sum(hh, kk), ll);
            break;
        case kTetragonal:
            row.c[0] = sum(hh, kk);
            row.c[1] = ll;
            break;
        case kOrthorhombic:
            row.c[0] = hh, row.c[1] = kk, row.c[2] = ll;
            break;
        case kRhombohedral: {
            row.c[0] = sum(sum(hh, kk), ll);
            // 1/d² is a*²(h² + k² + l²) + 2a*²cos α*(hk + kl + hl), so the factor 2 sits in the
            // coefficient and not in the metric term. Reflection 1 1 0 gives c[0] = 2 and c[1] =
            // 2.
            const std::int16_t mixed = sum(sum(toInt16(h * k), toInt16(k * l)), toInt16(h * l));
            row.c[1] = toInt16(2 * mixed);
            break;
        }
        case kHexagonal:
            // With γ* = 60° the mixed term 2hk·a*²·cos γ* shrinks to hk·a*², so no angle has to be
            // read. Reflection 1 1 0 gives 3.
            row.c[0] = sum(sum(hh, kk), toInt16(h * k));
            row.c[1] = ll;
            break;
        case kMonoclinic:
            row.c[0] = hh, row.c[1] = kk, row.c[2] = ll, row.c[3] = twice(h, l);
            break;
        default:
            row.c[0] = hh, row.c[1] = kk, row.c[2] = ll;
            // The slots pair by position with X in MetricOf: 2hl with β*, 2kl with α*, 2hk with
            // γ*. Reordering one side without the other would silently mix the angles.
            row.c[3] = twice(h, l), row.c[4] = twice(k, l), row.c[5] = twice(h, k);
            break;
    }
    return row;
}

// The metric terms of the current values v(1..8) that the coefficients multiply.
void MetricOf(int system, const ParameterVector& v, double* X) {
    const double a = v(1), b = v(2), c = v(3);
    auto cosOf = [&](int e) { return std::cos(v(e) / kDegreesPerRadian); };
    switch (system) {
        case kCubic:
            X[0] = a * a;
            break;
        case kTetragonal:
        case kHexagonal:
            X[0] = a * a, X[1] = c * c;
            break;
        case kOrthorhombic:
            X[0] = a * a, X[1] = b * b, X[2] = c * c;
            break;
        case kRhombohedral:
            X[0] = a * a, X[1] = a * a * cosOf(4);
            break;
        case kMonoclinic:
            X[0] = a * a, X[1] = b * b, X[2] = c * c, X[3] = a * c * cosOf(5);
            break;
        default:
            X[0] = a * a, X[1] = b * b, X[2] = c * c;
            X[3] = a * c * cosOf(5), X[4] = b * c * cosOf(4), X[5] = a * b * cosOf(6);
            break;
    }
}

// Σ (weight · (Qcalc − Qobs))² over the rows at wavelength lambda and zero error z (2θ real −
// 2θ measured, so the corrected angle is θ + z/2).
template <int T>
double SumOfSquares(const std::vector<Row>& rows, const double* X, double lambda, double z) {
    const double halfZ = z / 2;
    // Qobs is 4·sin²θ/λ². For λ = 1.54 and a corrected θ of 30° that is 4 · 0.25 / 2.3716 =
    // 0.4217. The caller rejects a zero λ before any row is summed.
    const double observedFactor = 4 / lambda / lambda;
    double S = 0;
    for (const Row& row : rows) {
        const double s = std::sin((halfZ + row.theta) / kDegreesPerRadian);
        double q = 0;
        for (int t = 0; t < T; ++t)
            q += row.c[t] * X[t];
        // The weight is inside the square, so a weight of 2 counts a difference four times and a
        // weight of 0 takes the row out of the sum.
        const double r = row.weight * (q - s * s * observedFactor);
        S += r * r;
    }
    return S;
}

// Turns the run-time term count into a fixed loop length. ShapeOf yields 1, 2, 3, 4 or 6, so the
// default case stands for six terms.
double SumFor(int terms, const std::vector<Row>& rows, const double* X, double lambda, double z) {
    switch (terms) {
        case 1:
            return SumOfSquares<1>(rows, X, lambda, z);
        case 2:
            return SumOfSquares<2>(rows, X, lambda, z);
        case 3:
            return SumOfSquares<3>(rows, X, lambda, z);
        case 4:
            return SumOfSquares<4>(rows, X, lambda, z);
        default:
            return SumOfSquares<6>(rows, X, lambda, z);
    }
}

// The system's equalities on the written-back vector.
void ApplyEqualities(int system, ParameterVector& p) {
    // Restores only the ties between elements. Fixed angles are not among the searched elements,
    // so they keep the values the caller put into the vector.
    if (system == kCubic || system == kRhombohedral) p(2) = p(3) = p(1);
    if (system == kTetragonal || system == kHexagonal) p(2) = p(1);
    if (system == kRhombohedral) p(5) = p(6) = p(4);
}

// Lets events run when the slice has passed, looking at the clock every so many reflections.
class EventSlice {
  public:
    explicit EventSlice(Context& ctx) : ctx_(ctx), last_(Clock::now()) {}
    void counted(std::size_t reflections) {
        // With 100 reflections a sum, the clock is read after every 41st combination (4100 ≥
        // 4096).
        pending_ += reflections;
        if (pending_ < kReflectionsBetweenClockReads) return;
        pending_ = 0;
        const Clock::time_point now = Clock::now();
        if (now - last_ < kEventSlice) return;
        last_ = now;
        ctx_.ports.events.letRepaint();
    }

  private:
    using Clock = std::chrono::steady_clock;
    Context& ctx_;
    Clock::time_point last_;
    std::size_t pending_ = 0;
};

}  // namespace

// A flag of 0 closes the range to the single value p when p is not negative. For p = 0.25, flag 1,
// w = 0.03 and m = 10 the range runs from 0.2425 to 0.2575 in steps of 0.00075, about 21 values.
// If the lower end lies above the upper one, as for a negative p, the list is empty.
std::vector<double> SearchValues(double p, std::int16_t flag, double w, std::int16_t m,
                                 bool zeroShift) {
    double lower, upper, step;
    if (zeroShift) {
        lower = p - flag * w;
        upper = p + flag * w;
        // The step does not depend on w here: m = 10 gives 0.01°, so w = 0.03 spans about seven
        // values around p.
        step = checkedDiv(kZeroShiftSpan, m);
    } else {
        lower = std::fabs(p - flag * w * p);
        upper = p + flag * w * p;
        step = checkedDiv(p * w, m);
    }
    std::vector<double> values;
    for (double v = lower; v <= upper;) {
        values.push_back(v);
        const double next = v + step;
        // Without this test a step of 0, or one lost in rounding, would loop forever. Written as a
        // negation, it also stops on a NaN.
        if (!(next > v)) break;
        v = next;
    }
    return values;
}

LinearSearchResult LinearSearchCell(Context& ctx, int crystalSystem, ParameterVector& p,
                                    const SearchFlags& flags, std::int16_t m, double w,
                                    const Reflections& reflections) {
    LinearSearchResult result;
    ctx.ports.events.letRepaint();
    if (crystalSystem < kCubic || crystalSystem > kTriclinic) return result;

    const bool completed = Trap(
        [&] {
            // A width of 0 would leave every step 0.
            if (!(w > 0)) Raise(err::InvalidCall);
            const Shape shape = ShapeOf(crystalSystem);
            std::vector<int> elements = shape.cell;
            // λ and the zero shift must follow the cell elements: the test for cellMoved below
            // relies on that order. With the zero shift innermost, most steps can reuse the metric
            // terms.
            elements.push_back(pv::kLambda);
            elements.push_back(pv::kZeroShift);
            const std::size_t dims = elements.size();
            std::vector<std::vector<double>> values(dims);
            bool anyCombination = true;
            for (std::size_t d = 0; d < dims; ++d) {
                const int e = elements[d];
                values[d] = SearchValues(p(e), flags[static_cast<std::size_t>(e - 1)], w, m,
                                         e == pv::kZeroShift);
                if (values[d].empty()) anyCombination = false;
            }

            // Elements that are not searched keep their values from p in current, while record
            // collects the best values of the searched ones.
            ParameterVector current = p, record(pv::kSize);
            if (anyCombination) {
                std::vector<Row> rows;
                rows.reserve(reflections.size());
                for (const Reflection& r : reflections)
                    rows.push_back(RowOf(crystalSystem, r));

                EventSlice events(ctx);
                std::vector<std::size_t> at(dims, 0);
                for (std::size_t d = 0; d < dims; ++d)
                    current(elements[d]) = values[d][0];
                double X[kMaxTerms] = {};
                bool cellMoved = true;
                for (;;) {
                    // X depends on the cell elements alone, so steps that change only λ or the
                    // zero shift skip the cosines and products.
                    if (cellMoved) MetricOf(crystalSystem, current, X);
                    const double lambda = current(pv::kLambda);
                    if (!rows.empty() && lambda == 0) Raise(err::DivisionByZero);
                    const double S = checkedFinite(
                        SumFor(shape.terms, rows, X, lambda, current(pv::kZeroShift)));
                    events.counted(rows.size());
                    // The strict comparison keeps the first of several combinations with equal
                    // sums.
                    if (S < result.best) {
                        result.best = S;
                        for (int e : elements)
                            record(e) = current(e);
                        if (crystalSystem == kHexagonal)
                            AppendToReportPad(ctx, "better data...  --> " + NumberText(S));
                    }

                    // The next combination, the zero shift turning fastest.
                    std::size_t d = dims;
                    bool done = true;
                    // Counts like an odometer: the innermost position advances, and one that runs
                    // out returns to its first value and carries to the next outer one. With sizes
                    // 2 and 3 the order is 00, 01, 02, 10, 11, 12. When the outermost position
                    // also runs out, done stays true and the search ends.
                    while (d > 0) {
                        --d;
                        if (++at[d] < values[d].size()) {
                            current(elements[d]) = values[d][at[d]];
                            done = false;
                            break;
                        }
                        at[d] = 0;
                        current(elements[d]) = values[d][0];
                    }
                    if (done) break;
                    // d is the outermost position that changed. For a monoclinic cell, positions 0
                    // to 3 are cell elements and 4 and 5 are λ and the zero shift, so d of 4 or
                    // more leaves X valid.
                    cellMoved = d < shape.cell.size();
                }
            }
            for (int e : elements)
                p(e) = record(e);
            ApplyEqualities(crystalSystem, p);
        },
        [](const OrvelError&) {});
    // The error itself is swallowed, and best may still hold a sum found before it, so callers
    // must look at failed first.
    result.failed = !completed;
    return result;
}

}  // namespace orvel
