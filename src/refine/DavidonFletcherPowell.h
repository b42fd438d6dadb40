// The variable-metric minimiser: searches along d = −M·g, M an estimate of the inverse of the
// objective's second derivatives that starts as the identity and is improved after every
// accepted line search (the Davidon-Fletcher-Powell update). Each line search extrapolates with
// doubling steps until the minimum along d is bracketed, then narrows the bracket by cubic
// interpolation from the values and slopes at its ends.
#pragma once

#include <cstdint>
#include <functional>

#include "base/Matrix.h"

namespace orvel {

struct Context;

// The objective: F and its gradient g(1..n) at x(1..n). g has n elements on the call.
using Objective = std::function<void(const Vector& x, double& F, Vector& g)>;

enum class DfpOutcome : std::int16_t {
    Converged = 0,        // steps and shifts below eps, or back at a point of gradient <= eps
    EvaluationLimit = 1,  // the number of evaluations reached the limit
    Unbounded = 2,        // the extrapolation ran past 1E20 along d: no minimum on the line
    Failed = 3,           // two failed iterations in a row, the gradient there above eps
};

struct DfpResult {
    DfpOutcome outcome = DfpOutcome::Converged;
    std::int16_t evaluations = 0;
};

// Minimises objective from x (n = x.size() variables, at least 1); on return x is the point of
// the last evaluation and F its value. eps is the tolerance of every test, est an estimate of
// the smallest value, limit the largest number of evaluations. A fault of the minimiser's own
// steps appends "Error in Davidon-Fletcher routine..." and returns what it had reached.
DfpResult DavidonFletcherPowell(Context& ctx, const Objective& objective, Vector& x, double& F,
                                double eps, double est, std::int16_t limit);

}  // namespace orvel
