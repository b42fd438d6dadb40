#include "refine/DavidonFletcherPowell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::ScriptedWorld;

// The settings of the variable-metric refinement.
constexpr double kEps = 0.0001;
constexpr double kEst = 1E-9;

struct Minimised {
    DfpResult result;
    Vector x;
    double F = 0;
    std::string pad;
};

// Minimises objective from start, counting the calls the minimiser makes.
Minimised Minimise(const Objective& objective, Vector start, std::int16_t limit,
                   int* calls = nullptr) {
    ScriptedWorld w;
    Minimised r;
    r.x = std::move(start);
    const Objective counted = [&](const Vector& x, double& F, Vector& g) {
        if (calls) ++*calls;
        objective(x, F, g);
    };
    r.result = DavidonFletcherPowell(w.ws, counted, r.x, r.F, kEps, kEst, limit);
    r.pad = w.pad();
    return r;
}

void Flat(const Vector&, double& F, Vector& g) {
    F = 7;
    g(1) = 0;
}

TEST(DavidonFletcherPowell, AStartWithoutGradientReturnsAfterTwoEvaluations) {
    int calls = 0;
    const Minimised r = Minimise(Flat, Vector{4.5}, 70, &calls);
    EXPECT_EQ(r.result.outcome, DfpOutcome::Converged);
    EXPECT_EQ(r.result.evaluations, 2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r.x, Vector{4.5});
    EXPECT_EQ(r.pad, "");
}

TEST(DavidonFletcherPowell, TheLimitCountsEveryEvaluationButTheFirst) {
    for (std::int16_t limit : {1, 2}) {
        SCOPED_TRACE(limit);
        int calls = 0;
        const Minimised r = Minimise(Flat, Vector{4.5}, limit, &calls);
        EXPECT_EQ(r.result.outcome, DfpOutcome::EvaluationLimit);
        EXPECT_EQ(r.result.evaluations, 2);
        EXPECT_EQ(calls, 2);
    }
}

TEST(DavidonFletcherPowell, ALineWithoutMinimumEndsAtTheBound) {
    const Objective minusX = [](const Vector& x, double& F, Vector& g) {
        F = -x(1);
        g(1) = -1;
    };
    // Steps 1, 1, 2, 4 ...: after the 68th the argument is 2^67 and the next step passes 1E20.
    Minimised r = Minimise(minusX, Vector{0}, 70);
    EXPECT_EQ(r.result.outcome, DfpOutcome::Unbounded);
    EXPECT_EQ(r.result.evaluations, 69);
    EXPECT_EQ(r.x(1), std::ldexp(1.0, 67));
    EXPECT_EQ(r.F, -std::ldexp(1.0, 67));
    // One evaluation fewer allowed: the limit comes first, at the same point.
    r = Minimise(minusX, Vector{0}, 69);
    EXPECT_EQ(r.result.outcome, DfpOutcome::EvaluationLimit);
    EXPECT_EQ(r.result.evaluations, 69);
    EXPECT_EQ(r.x(1), std::ldexp(1.0, 67));
}

TEST(DavidonFletcherPowell, QuadraticsEndAtTheirMinimum) {
    const Objective parabola = [](const Vector& x, double& F, Vector& g) {
        F = (x(1) - 3) * (x(1) - 3);
        g(1) = 2 * (x(1) - 3);
    };
    Minimised r = Minimise(parabola, Vector{0}, 70);
    EXPECT_EQ(r.result.outcome, DfpOutcome::Converged);
    EXPECT_DOUBLE_EQ(r.x(1), 3);

    // (a − 1)² + 10(b − 2)² + (a − 1)(b − 2): needs the cubic interpolation and the update.
    const Objective bowl = [](const Vector& x, double& F, Vector& g) {
        const double a = x(1) - 1, b = x(2) - 2;
        F = a * a + 10 * b * b + a * b;
        g(1) = 2 * a + b;
        g(2) = 20 * b + a;
    };
    r = Minimise(bowl, Vector{0, 0}, 70);
    EXPECT_EQ(r.result.outcome, DfpOutcome::Converged);
    EXPECT_LT(r.result.evaluations, 10);
    EXPECT_NEAR(r.x(1), 1, 1e-12);
    EXPECT_NEAR(r.x(2), 2, 1e-12);
    EXPECT_EQ(r.pad, "");
}

// F jumps to 1 off the start: every accepted line search ends above the start's value, so the
// iteration fails and the argument goes back.
Objective JumpsOffTheStart(double slope) {
    return [slope](const Vector& x, double& F, Vector& g) {
        F = x(1) == 0 ? 0 : 1;
        g(1) = x(1) == 0 ? slope : 0;
    };
}

TEST(DavidonFletcherPowell, FailedIterationsGoBackAndTheSecondInARowEndsTheRun) {
    int calls = 0;
    Minimised r = Minimise(JumpsOffTheStart(-1), Vector{0}, 70, &calls);
    EXPECT_EQ(r.result.outcome, DfpOutcome::Failed);
    EXPECT_EQ(r.x, Vector{0});
    EXPECT_EQ(r.F, 0);
    EXPECT_EQ(calls, 5);  // the start, then a step and the way back twice
    // A gradient below eps at the start point ends the first failure as converged.
    calls = 0;
    r = Minimise(JumpsOffTheStart(-1e-5), Vector{0}, 70, &calls);
    EXPECT_EQ(r.result.outcome, DfpOutcome::Converged);
    EXPECT_EQ(r.x, Vector{0});
    EXPECT_EQ(calls, 3);
}

TEST(DavidonFletcherPowell, AFaultOfItsOwnStepsIsReportedAndEndsTheRun) {
    // An infinite value at the upper end of the bracket leaves the interpolation nothing finite.
    const Objective cliff = [](const Vector& x, double& F, Vector& g) {
        F = x(1) == 0 ? 0 : HUGE_VAL;
        g(1) = x(1) == 0 ? -1 : 1;
    };
    const Minimised r = Minimise(cliff, Vector{0}, 70);
    EXPECT_EQ(r.pad, "Error in Davidon-Fletcher routine...\r\n");
    EXPECT_EQ(r.result.evaluations, 2);
    EXPECT_EQ(r.x, Vector{1});
}

}  // namespace
}  // namespace orvel
