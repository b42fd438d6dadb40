#include "refine/LinearSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/TextRules.h"
#include "support/ScriptedPorts.h"
#include "support/TextLines.h"

namespace orvel {
namespace {

using test::CrLfLines;
using test::ScriptedWorld;

constexpr double kDeg = 57.29577951307855;

// 1/d² of h k l from a reciprocal cell p(1..6), the full triclinic form.
double Q(const ParameterVector& p, int h, int k, int l) {
    const double ca = std::cos(p(4) / kDeg), cb = std::cos(p(5) / kDeg), cg = std::cos(p(6) / kDeg);
    return h * h * p(1) * p(1) + k * k * p(2) * p(2) + l * l * p(3) * p(3) +
           2 * h * l * p(1) * p(3) * cb + 2 * k * l * p(2) * p(3) * ca +
           2 * h * k * p(1) * p(2) * cg;
}

ParameterVector Vec(std::initializer_list<double> v) {
    ParameterVector p(8);
    int i = 1;
    for (double x : v)
        p(i++) = x;
    return p;
}

// The reflections of a few index triples at the Bragg angles of cell p (θ in degrees, as
// measured with the zero error z = 2θ real − 2θ measured).
Reflections Exact(const ParameterVector& p, double z = 0) {
    const int hkl[][3] = {{1, 0, 0},  {0, 1, 0},  {0, 0, 1},  {1, 1, 0}, {1, 0, 1}, {0, 1, 1},
                          {1, -1, 0}, {1, 0, -1}, {0, 1, -1}, {1, 1, 1}, {2, 1, 0}, {1, 2, -1}};
    Reflections out;
    for (const auto& t : hkl) {
        const double theta = std::asin(p(7) / 2 * std::sqrt(Q(p, t[0], t[1], t[2]))) * kDeg;
        out.push_back({static_cast<std::int16_t>(t[0]), static_cast<std::int16_t>(t[1]),
                       static_cast<std::int16_t>(t[2]), theta - z / 2, 1.0});
    }
    return out;
}

// The sum of one combination as the search forms it.
double SumAt(const ParameterVector& p, const Reflections& rs) {
    double S = 0;
    for (const Reflection& r : rs) {
        const double s = std::sin((p(8) / 2 + r.position) / kDeg);
        const double d = r.weight * (Q(p, r.h, r.k, r.l) - 4 * s * s / p(7) / p(7));
        S += d * d;
    }
    return S;
}

const SearchFlags kNone{};
const SearchFlags kAll{1, 1, 1, 1, 1, 1, 1, 1};
const SearchFlags kCell{1, 1, 1, 1, 1, 1, 0, 0};

TEST(LinearSearch, RangesAreAddedUpInDoubles) {
    EXPECT_EQ(SearchValues(1, 1, 0.1, 2, false),
              (std::vector<double>{0.9, 0.9 + 0.05, 0.9 + 0.05 + 0.05, 0.9 + 0.05 + 0.05 + 0.05,
                                   0.9 + 0.05 * 4}));
    // The zero shift's step is 0.1/m degrees; the seventh value comes out above 0.03.
    const std::vector<double> zero = SearchValues(0, 1, 0.03, 10, true);
    ASSERT_EQ(zero.size(), 6u);
    EXPECT_EQ(zero.front(), -0.03);
    EXPECT_NEAR(zero.back(), 0.02, 1e-15);
    // A width above 1 starts at p(w − 1): from p to 3p in steps of 0.2p.
    const std::vector<double> wide = SearchValues(0.2, 1, 2, 10, false);
    ASSERT_EQ(wide.size(), 11u);
    EXPECT_DOUBLE_EQ(wide.front(), 0.2);
    EXPECT_NEAR(wide.back(), 0.6, 1e-12);
    // Held: one value, its own; a step too small to move the value ends the range.
    EXPECT_EQ(SearchValues(0.3, 0, 0.03, 10, false), std::vector<double>{0.3});
    EXPECT_EQ(SearchValues(0.1, 0, 0.03, 10, true), std::vector<double>{0.1});
    EXPECT_EQ(SearchValues(0.3, 1, 1e-20, 1, false).size(), 1u);
}

TEST(LinearSearch, FindsTheGridPointOfEveryCrystalSystem) {
    // With m = 1 every searched element takes p(1 − w), p, p(1 + w); the data sit on one of
    // these points for every element the system searches (the cell only: λ would trade
    // against the lengths).
    const double w = 0.02;
    struct Case {
        int system;
        ParameterVector start, truth;
    } cases[] = {
        {0, Vec({0.2, 0.2, 0.2, 90, 90, 90, 1.54, 0}),
         Vec({0.2 * 1.02, 0.2 * 1.02, 0.2 * 1.02, 90, 90, 90, 1.54, 0})},
        {1, Vec({0.2, 0.2, 0.1, 90, 90, 90, 1.54, 0}),
         Vec({0.2 * 0.98, 0.2 * 0.98, 0.1 * 1.02, 90, 90, 90, 1.54, 0})},
        {2, Vec({0.2, 0.15, 0.1, 90, 90, 90, 1.54, 0}),
         Vec({0.2 * 1.02, 0.15, 0.1 * 0.98, 90, 90, 90, 1.54, 0})},
        {3, Vec({0.25, 0.25, 0.25, 100, 100, 100, 1.54, 0}),
         Vec({0.25 * 0.98, 0.25 * 0.98, 0.25 * 0.98, 102, 102, 102, 1.54, 0})},
        {4, Vec({0.24, 0.24, 0.08, 90, 90, 60, 1.54, 0}),
         Vec({0.24 * 1.02, 0.24 * 1.02, 0.08 * 1.02, 90, 90, 60, 1.54, 0})},
        {5, Vec({0.2, 0.15, 0.1, 90, 80, 90, 1.54, 0}),
         Vec({0.2, 0.15 * 1.02, 0.1 * 0.98, 90, 80 * 1.02, 90, 1.54, 0})},
        {6, Vec({0.2, 0.15, 0.1, 80, 85, 95, 1.54, 0}),
         Vec({0.2 * 0.98, 0.15, 0.1 * 1.02, 80 * 1.02, 85, 95 * 0.98, 1.54, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        ScriptedWorld world;
        ParameterVector p = c.start;
        const LinearSearchResult r =
            LinearSearchCell(world.ws, c.system, p, kCell, 1, w, Exact(c.truth));
        EXPECT_FALSE(r.failed);
        for (int e = 1; e <= 8; ++e)
            EXPECT_NEAR(p(e), c.truth(e), 1e-12) << "element " << e;
        EXPECT_LT(r.best, 1e-20);
    }
}

TEST(LinearSearch, FindsTheWavelengthAndTheZeroShift) {
    // Zero error z: the search's element 8 counts real − measured, so the data measured 0.02°
    // low in 2θ are fitted by z = +0.02.
    // λ takes 0.97λ, 0.973λ ... and z −0.03, −0.02 ... 0.02 (m = 10, w = 3 %).
    const ParameterVector truth = Vec({0.2, 0.2, 0.2, 90, 90, 90, 1.54 * 1.012, 0.02});
    ParameterVector p = Vec({0.2, 0.2, 0.2, 90, 90, 90, 1.54, 0});
    ScriptedWorld world;
    const SearchFlags lambdaAndZero{0, 0, 0, 0, 0, 0, 1, 1};
    const LinearSearchResult r =
        LinearSearchCell(world.ws, 0, p, lambdaAndZero, 10, 0.03, Exact(truth, truth(8)));
    EXPECT_FALSE(r.failed);
    EXPECT_NEAR(p(1), 0.2, 1e-12);
    EXPECT_NEAR(p(7), 1.54 * 1.012, 1e-12);
    EXPECT_NEAR(p(8), 0.02, 1e-12);
}

TEST(LinearSearch, HeldParametersGiveOneCombinationAndTheEqualitiesStillHold) {
    // Cubic with b* and c* off a*: the sum is that of the vector itself; b* and c* come back
    // equal to a*, the angles untouched.
    ParameterVector p = Vec({0.2, 0.25, 0.3, 80, 85, 95, 1.54, 0.01});
    Reflections rs = Exact(Vec({0.21, 0.21, 0.21, 90, 90, 90, 1.54, 0}));
    rs[3].weight = 0.5;
    ScriptedWorld world;
    const LinearSearchResult r = LinearSearchCell(world.ws, 0, p, kNone, 10, 0.03, rs);
    EXPECT_FALSE(r.failed);
    const double sum = SumAt(Vec({0.2, 0.2, 0.2, 90, 90, 90, 1.54, 0.01}), rs);
    EXPECT_NEAR(r.best, sum, sum * 1e-12);
    EXPECT_EQ(p, Vec({0.2, 0.2, 0.2, 80, 85, 95, 1.54, 0.01}));

    // Rhombohedral: b*, c* from a*, β*, γ* from α*; tetragonal and hexagonal: b* from a*.
    struct Case {
        int system;
        ParameterVector back;
    } cases[] = {{3, Vec({0.2, 0.2, 0.2, 80, 80, 80, 1.54, 0.01})},
                 {1, Vec({0.2, 0.2, 0.3, 80, 85, 95, 1.54, 0.01})},
                 {4, Vec({0.2, 0.2, 0.3, 80, 85, 95, 1.54, 0.01})},
                 {2, Vec({0.2, 0.25, 0.3, 80, 85, 95, 1.54, 0.01})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        ScriptedWorld w;
        ParameterVector q = Vec({0.2, 0.25, 0.3, 80, 85, 95, 1.54, 0.01});
        EXPECT_FALSE(LinearSearchCell(w.ws, c.system, q, kNone, 10, 0.03, rs).failed);
        EXPECT_EQ(q, c.back);
    }
}

TEST(LinearSearch, WeightsScaleTheSumsAndTiesKeepTheFirstCombination) {
    const ParameterVector truth = Vec({0.2 * 1.02, 0, 0, 90, 90, 90, 1.54, 0});
    const Reflections exact = Exact(Vec({0.204, 0.204, 0.204, 90, 90, 90, 1.54, 0}));
    const SearchFlags aOnly{1, 0, 0, 0, 0, 0, 0, 0};
    const ParameterVector start = Vec({0.2, 0.2, 0.2, 90, 90, 90, 1.54, 0});
    // Noisy data: doubling every weight multiplies the best sum by four, same choice.
    Reflections noisy = exact, doubled = exact;
    for (std::size_t i = 0; i < noisy.size(); ++i) {
        noisy[i].position += (i % 2 ? 0.01 : -0.013);
        doubled[i].position = noisy[i].position;
        doubled[i].weight = 2;
    }
    ScriptedWorld w;
    ParameterVector p1 = start, p2 = start;
    const double best1 = LinearSearchCell(w.ws, 0, p1, aOnly, 2, 0.02, noisy).best;
    const double best2 = LinearSearchCell(w.ws, 0, p2, aOnly, 2, 0.02, doubled).best;
    EXPECT_DOUBLE_EQ(best2, 4 * best1);
    EXPECT_EQ(p1, p2);
    EXPECT_NEAR(p1(1), truth(1), 1e-12);
    // A reflection of weight 0 adds nothing.
    Reflections extra = noisy;
    extra.push_back({3, 1, 0, 40, 0});
    ParameterVector p3 = start;
    EXPECT_DOUBLE_EQ(LinearSearchCell(w.ws, 0, p3, aOnly, 2, 0.02, extra).best, best1);
    // Every weight 0: all sums are 0 and the first combination stays, a* at its lower end.
    for (Reflection& r : extra)
        r.weight = 0;
    ParameterVector p4 = start;
    EXPECT_EQ(LinearSearchCell(w.ws, 0, p4, aOnly, 2, 0.02, extra).best, 0);
    EXPECT_DOUBLE_EQ(p4(1), 0.2 * 0.98);
}

TEST(LinearSearch, ErrorsFailTheSearchAndLeaveTheVector) {
    const ParameterVector start = Vec({0.2, 0.2, 0.2, 90, 90, 90, 1.54, 0});
    struct Case {
        const char* what;
        int system;
        double w;
        Reflections rs;
        double lambda;
    } cases[] = {
        {"h = 200", 2, 0.03, {{1, 0, 0, 10, 1}, {200, 0, 0, 20, 1}}, 1.54},
        {"h² + k² + l² beyond 16 bits", 0, 0.03, {{120, 120, 120, 20, 1}}, 1.54},
        {"wavelength 0", 2, 0.03, {{1, 0, 0, 10, 1}}, 0},
        {"width 0", 2, 0, {{1, 0, 0, 10, 1}}, 1.54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWorld w;
        ParameterVector p = start;
        p(7) = c.lambda;
        const ParameterVector before = p;
        const LinearSearchResult r = LinearSearchCell(w.ws, c.system, p, kAll, 2, c.w, c.rs);
        EXPECT_TRUE(r.failed);
        EXPECT_EQ(r.best, kNoSearchSum);
        EXPECT_EQ(p, before);
    }
    // No crystal system: nothing searched, nothing failed.
    ScriptedWorld w;
    ParameterVector p = start;
    const LinearSearchResult r = LinearSearchCell(w.ws, -1, p, kAll, 2, 0.03, Exact(start));
    EXPECT_FALSE(r.failed);
    EXPECT_EQ(r.best, kNoSearchSum);
    EXPECT_EQ(p, start);
    EXPECT_GE(w.events.repaints, 1);
}

TEST(LinearSearch, TheHexagonalSearchReportsEveryImprovement) {
    const ParameterVector truth = Vec({0.24 * 1.02, 0.24 * 1.02, 0.08, 90, 90, 60, 1.54, 0});
    ScriptedWorld w;
    ParameterVector p = Vec({0.24, 0.24, 0.08, 90, 90, 60, 1.54, 0});
    const SearchFlags aOnly{1, 0, 0, 0, 0, 0, 0, 0};
    const LinearSearchResult r = LinearSearchCell(w.ws, 4, p, aOnly, 1, 0.02, Exact(truth));
    // a* takes 0.98, 1 and 1.02 times its start: each is better than the one before.
    const std::vector<std::string> lines = CrLfLines(w.pad());
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("better data...  --> ", 0), 0u) << line;
    EXPECT_EQ(lines.back(), "better data...  --> " + NumberText(r.best));
    EXPECT_NEAR(p(2), truth(1), 1e-12);
}

}  // namespace
}  // namespace orvel
