/*
 * Checks the cell refinement and its packed matrix inversion against independent calculations: a
 * dense inverse, a one-dimensional search for the best cubic edge, and a numerical curvature for
 * the standard deviation. Reflections are built in degrees from reference spacings, and the
 * refinement rewrites parameters, standard deviations, flags and positions in place, so runs start
 * from fresh copies. Failures are recognised by the returned bool together with the text left on
 * the scripted world's pad.
 */
#include "refine/CellLeastSquares.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "refine/RefineFixture.h"
#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::CellReflections;
using test::ScriptedWorld;

// Degrees per radian: multiply to get degrees, divide to get radians.
constexpr double kDeg = 57.29577951307855;
constexpr double kLambda = 1.540593;

// The dense inverse by Gauss-Jordan elimination with partial pivoting.
std::vector<std::vector<double>> DenseInverse(std::vector<std::vector<double>> a) {
    // The matrix is taken by value because elimination overwrites it. It must be non-singular,
    // since each pivot is used as a divisor.
    const std::size_t n = a.size();
    std::vector<std::vector<double>> inv(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i)
        inv[i][i] = 1;
    for (std::size_t c = 0; c < n; ++c) {
        // Takes the largest remaining entry of column c as pivot, which keeps the multipliers
        // small and the rounding error low. Row swaps go to both matrices so that they keep
        // describing the same system.
        std::size_t p = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        std::swap(a[p], a[c]);
        std::swap(inv[p], inv[c]);
        // Copied first, because the loop overwrites a[c][c] at j == c and the later columns still
        // need the old pivot. The factor f below is copied for the same reason.
        const double d = a[c][c];
        for (std::size_t j = 0; j < n; ++j) {
            a[c][j] /= d;
            inv[c][j] /= d;
        }
        for (std::size_t r = 0; r < n; ++r) {
            if (r == c) continue;
            const double f = a[r][c];
            for (std::size_t j = 0; j < n; ++j) {
                a[r][j] -= f * a[c][j];
                inv[r][j] -= f * inv[c][j];
            }
        }
    }
    return inv;
}

TEST(PackedSymmetric, InverseMatchesDenseInverseForOrders1To8) {
    // A fixed seed gives the same matrices on every run, and unsigned arithmetic wraps without
    // undefined behaviour.
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 2001) / 1000.0 - 1.0;  // -1 .. 1
    };
    for (int m = 1; m <= 8; ++m) {
        SCOPED_TRACE(m);
        // BᵀB + I of a random B is symmetric positive definite.
        std::vector<std::vector<double>> b(static_cast<std::size_t>(m) + 2,
                                           std::vector<double>(static_cast<std::size_t>(m)));
        for (auto& row : b)
            for (double& v : row)
                v = next();
        std::vector<std::vector<double>> a(static_cast<std::size_t>(m),
                                           std::vector<double>(static_cast<std::size_t>(m)));
        PackedSymmetric packed(m);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j) {
                // Starting from the identity keeps every eigenvalue at 1 or more, so the
                // factorisation succeeds whatever B holds.
                double s = i == j ? 1.0 : 0.0;
                for (const auto& row : b)
                    s += row[static_cast<std::size_t>(i)] * row[static_cast<std::size_t>(j)];
                a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = s;
                // Only the upper triangle is stored, with indices from 1. The comparison below
                // reads both triangles, so it also covers the mapping of (i, j) with i > j.
                if (i <= j) packed(i + 1, j + 1) = s;
            }
        ASSERT_EQ(packed.Invert(), 0);
        const auto dense = DenseInverse(a);
        for (int i = 1; i <= m; ++i)
            for (int j = 1; j <= m; ++j)
                EXPECT_NEAR(packed(i, j),
                            dense[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)],
                            1e-12);
    }
}

TEST(PackedSymmetric, PackingAndRefusals) {
    // The upper triangle by rows: for m = 3, (1,1) (1,2) (1,3) (2,2) (2,3) (3,3) at 1..6.
    EXPECT_EQ(PackedSymmetric::Position(3, 1, 3), 3);
    EXPECT_EQ(PackedSymmetric::Position(3, 2, 2), 4);
    // An element below the diagonal shares the place of its mirror image: (3,2) is stored as
    // (2,3).
    EXPECT_EQ(PackedSymmetric::Position(3, 3, 2), 5);
    EXPECT_EQ(PackedSymmetric::Position(3, 3, 3), 6);

    PackedSymmetric none(0);
    EXPECT_EQ(none.Invert(), 1);
    PackedSymmetric one(1);
    one(1, 1) = 4;
    EXPECT_EQ(one.Invert(), 0);
    EXPECT_EQ(one(1, 1), 0.25);
    // Not positive definite: the factorisation stops at the packed position of the diagonal
    // element it could not take the root of, (2,2) at 4.
    PackedSymmetric indefinite(3);
    indefinite(1, 1) = 1;
    indefinite(1, 2) = 2;
    indefinite(2, 2) = 1;
    indefinite(3, 3) = 1;
    // The first root is 1, so the second diagonal element becomes 1 − 2² = −3, which has no real
    // root.
    EXPECT_EQ(indefinite.Invert(), 4);
    EXPECT_THROW(indefinite(4, 1), OrvelError);
}

// The eight elements in order, counted from 1: zero, wavelength, three lengths, three angles in
// degrees. A successful run gives the lengths back as reciprocals and the wavelength halved, so a
// parameter vector can't be fed into a second run unchanged.
Vector CubicStart(double a, double lambda = kLambda) {
    return {0, lambda, a, a, a, 90, 90, 90};
}

Reflections SiliconTheta(double noiseDegrees = 0) {
    Reflections out;
    int i = 0;
    for (const auto& r : CellReflections("silicon")) {
        // Bragg's law, sin θ = λ / 2d, turned into degrees.
        const double theta = std::asin(kLambda / (2 * r.d)) * kDeg;
        // A fixed pattern of errors of either sign, and uneven weights.
        const double noise = noiseDegrees * std::sin(1.7 * ++i + 0.3);
        // The counter was already advanced in the noise term, so the weights run 2, 3, 4, 1 and
        // repeat. None is zero, so every row counts.
        out.push_back({static_cast<std::int16_t>(r.h), static_cast<std::int16_t>(r.k),
                       static_cast<std::int16_t>(r.l), theta + noise, 1.0 + (i % 4)});
    }
    return out;
}

// Σ w (θobs − θcalc(a))² of a cubic cell, θ in radians.
double CubicSumOfSquares(const Reflections& reflections, double a) {
    double s = 0;
    for (const Reflection& r : reflections) {
        // For a cubic cell 1/d² = (h² + k² + l²) / a². Reflection 1 1 1 with a = 5.43 gives sin θ
        // ≈ 0.2457, so θ ≈ 14.2°.
        const double q = (r.h * r.h + r.k * r.k + r.l * r.l) / (a * a);
        const double d = r.position / kDeg - std::asin(kLambda / 2 * std::sqrt(q));
        s += r.weight * d * d;
    }
    return s;
}

TEST(CellLeastSquares, NoisyCubicReachesTheLeastSquaresOptimum) {
    const Reflections data = SiliconTheta(0.01);
    // The optimum of a by golden-section search.
    double lo = 5.40, hi = 5.46;
    // Each pass keeps about 0.618 of the bracket, so the width of 0.06 falls below 1e-12 after
    // some 52 passes. The search relies on a single minimum between the two ends.
    const double r = (std::sqrt(5.0) - 1) / 2;
    while (hi - lo > 1e-12) {
        const double x1 = hi - r * (hi - lo), x2 = lo + r * (hi - lo);
        if (CubicSumOfSquares(data, x1) < CubicSumOfSquares(data, x2))
            hi = x2;
        else
            lo = x1;
    }
    const double optimum = (lo + hi) / 2;

    std::vector<double> esdOfA;
    // A common factor on all weights moves neither the minimum nor the standard deviation, so both
    // runs must agree.
    for (double scale : {1.0, 1000.0}) {
        SCOPED_TRACE(scale);
        ScriptedWorld world;
        Reflections reflections = data;
        for (Reflection& x : reflections)
            x.weight *= scale;
        Vector param = CubicStart(5.40), esd(8);
        RefineFlags flags;
        flags(lsq::kA) = true;
        ASSERT_TRUE(
            CellLeastSquares(world.ws, CellTie::AllLengths, 10, param, esd, flags, reflections));
        EXPECT_EQ(world.pad(), "");
        // The length comes back as a reciprocal, hence the inversion before comparing.
        EXPECT_NEAR(1 / param(lsq::kA), optimum, 1e-9);
        // Tied lengths must follow their lead exactly, in value and in standard deviation, while
        // an element that was held reports a deviation of 0.
        EXPECT_EQ(param(4), param(3));
        EXPECT_EQ(param(5), param(3));
        EXPECT_GT(esd(3), 0);
        EXPECT_EQ(esd(4), esd(3));
        EXPECT_EQ(esd(5), esd(3));
        EXPECT_EQ(esd(1), 0);
        esdOfA.push_back(esd(3));
        // The positions come back in radians.
        EXPECT_DOUBLE_EQ(reflections[0].position, data[0].position / kDeg);
    }
    // Σ wΔ² / (n_w − m) and the inverse normal matrix scale against each other.
    EXPECT_NEAR(esdOfA[1], esdOfA[0], 1e-12 * esdOfA[0]);

    // Near the optimum S(a*) = S_min + ½ S''·(a* − a*_min)², so the standard deviation of a* is
    // √(s² / (½ S'')) with s² = S_min / (n − 1), S'' from the sums themselves.
    const auto sumAt = [&](double aStar) { return CubicSumOfSquares(data, 1 / aStar); };
    const double aStar = 1 / optimum, h = 1e-6;
    // Central second difference. A slope left over from an optimum that is slightly off cancels
    // between the points at +h and −h.
    const double curvature = (sumAt(aStar + h) - 2 * sumAt(aStar) + sumAt(aStar - h)) / (h * h);
    // One refined element costs one degree of freedom, and data.size() may stand for the weighted
    // rows because no weight is zero.
    const double variance = sumAt(aStar) / static_cast<double>(data.size() - 1);
    EXPECT_NEAR(esdOfA[0], std::sqrt(variance / (curvature / 2)), 1e-3 * esdOfA[0]);
}

TEST(CellLeastSquares, RowsOfWeightZeroAreLeftOutEverywhere) {
    ScriptedWorld world;
    Reflections plain = SiliconTheta(0.01), padded = plain;
    // A row far off the cell and one the cell cannot index (Q = 0): both of weight 0.
    padded.push_back({1, 1, 1, 40.0, 0});
    padded.push_back({0, 0, 0, 10.0, 0});
    Vector p1 = CubicStart(5.40), p2 = p1, e1(8), e2(8);
    RefineFlags f1, f2;
    f1(lsq::kA) = f2(lsq::kA) = f1(lsq::kZero) = f2(lsq::kZero) = true;
    ASSERT_TRUE(CellLeastSquares(world.ws, CellTie::AllLengths, 10, p1, e1, f1, plain));
    ASSERT_TRUE(CellLeastSquares(world.ws, CellTie::AllLengths, 10, p2, e2, f2, padded));
    // Compared exactly, not within a tolerance: the extra rows must stay out of the sums and also
    // out of the row count, which would otherwise change the standard deviations.
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(e1, e2);
}

TEST(CellLeastSquares, TiesCollapseTheFlagsOfAGroupOntoItsLead) {
    struct Case {
        CellTie tie;
        std::vector<int> ticked;   // elements
        std::vector<int> refined;  // elements refined after the tie rule
    };
    // A tick on any member of a tied group moves to the group's first element. With two lengths,
    // element 4 belongs to 3 while 5 stands alone, so {4, 5} becomes {3, 5}.
    const Case cases[] = {
        {CellTie::AllLengths, {4, 5}, {3}},
        {CellTie::TwoLengths, {5}, {5}},  // c alone: a stays held
        {CellTie::TwoLengths, {4, 5}, {3, 5}},
        {CellTie::Rhombohedral, {5, 8}, {3, 6}},
        {CellTie::None, {4, 7}, {4, 7}},
    };
    for (const Case& c : cases) {
        RefineFlags flags;
        for (int e : c.ticked)
            flags(e) = true;
        ScriptedWorld world;
        Reflections reflections = SiliconTheta();
        Vector param = CubicStart(5.40), esd(8);
        // The return value is ignored, as only the rewritten flags matter here.
        CellLeastSquares(world.ws, c.tie, 3, param, esd, flags, reflections);
        std::vector<int> refined;
        for (int e = 1; e <= 8; ++e)
            if (flags(e)) refined.push_back(e);
        EXPECT_EQ(refined, c.refined) << static_cast<int>(c.tie);
    }
}

TEST(CellLeastSquares, RunsAndFailures) {
    const std::string general = "Error in least squares general routine...\r\n";
    const std::string unexpected = "Unexpected error in least squares routine...\r\n";
    const std::string flag = "Error flag in matrix inversion...\r\n";
    struct Case {
        const char* what;
        std::vector<int> ticked;
        std::int16_t cycles;
        // Alters the silicon reflections before the run, so each case states only what differs.
        std::function<void(Reflections&)> change;
        bool ok;
        std::string pad;
    };
    const Case cases[] = {
        {"nothing refined", {}, 10, [](Reflections&) {}, true, ""},
        {"Q = 0 at weight 1",
         {3},
         10,
         [](Reflections& r) {
             r[2] = {0, 0, 0, 20.0, 1};
         },
         false,
         unexpected},
        {"all weights 0",
         {3},
         10,
         [](Reflections& r) {
             for (auto& x : r)
                 x.weight = 0;
         },
         false,
         general},
        {"as many weighted rows as refined elements",
         {1, 3},
         10,
         [](Reflections& r) {
             // Leaves two weighted rows for two refined elements, so n_w − m is 0 and can't divide
             // the sum of squares.
             for (std::size_t i = 2; i < r.size(); ++i)
                 r[i].weight = 0;
         },
         false,
         general},
        // One cycle applies no shift: the start places 10 10 10 beyond the limiting sphere,
        // which the variance cannot take.
        {"beyond the limiting sphere",
         {3},
         1,
         [](Reflections& r) {
             // With a = 5.40, sin θ would be about 2.47, which has no arcsine.
             r.push_back({10, 10, 10, 80.0, 1});
         },
         false,
         general},
        // α* has a zero column when no reflection has both k and l: every inversion fails.
        {"singular normal matrix",
         {3, 6},
         3,
         [](Reflections& r) {
             // α* enters Q only through a term with the product k·l, which is 0 in each of these
             // rows. The message appears once for each of the three cycles.
             r = {{1, 0, 0, 8, 1},
                  {0, 1, 0, 8, 1},
                  {0, 0, 1, 8, 1},
                  {1, 1, 0, 11, 1},
                  {1, 0, 1, 11, 1}};
         },
         false,
         flag + flag + flag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWorld world;
        Reflections reflections = SiliconTheta();
        c.change(reflections);
        // Filled with nines so that the successful case proves the deviations are overwritten even
        // when nothing is refined.
        Vector param = CubicStart(5.40), esd{9, 9, 9, 9, 9, 9, 9, 9};
        RefineFlags flags;
        for (int e : c.ticked)
            flags(e) = true;
        EXPECT_EQ(
            CellLeastSquares(world.ws, CellTie::None, c.cycles, param, esd, flags, reflections),
            c.ok);
        EXPECT_EQ(world.pad(), c.pad);
        if (c.ok) {
            EXPECT_EQ(esd, Vector(8));
        }
    }
}

TEST(CellLeastSquares, OneCycleKeepsTheStartAndAllEightAreAnnounced) {
    ScriptedWorld world;
    Reflections reflections = SiliconTheta(0.01);
    Vector param = CubicStart(5.40), esd(8);
    RefineFlags flags;
    flags(lsq::kA) = true;
    ASSERT_TRUE(CellLeastSquares(world.ws, CellTie::AllLengths, 1, param, esd, flags, reflections));
    // Only the conversion to a reciprocal shows, because a single cycle applies no shift; the
    // standard deviation is worked out all the same.
    EXPECT_NEAR(param(lsq::kA), 1 / 5.40, 1e-15);
    EXPECT_EQ(param(lsq::kLambda), kLambda / 2);
    EXPECT_GT(esd(lsq::kA), 0);

    ScriptedWorld all;
    // Built anew because the first run left the positions in radians.
    reflections = SiliconTheta(0.01);
    param = CubicStart(5.40);
    RefineFlags every;
    for (int e = 1; e <= 8; ++e)
        every(e) = true;
    CellLeastSquares(all.ws, CellTie::None, 2, param, esd, every, reflections);
    // Only the first line is compared, so the outcome of refining everything together is left
    // open.
    EXPECT_EQ(test::CrLfLines(all.pad()).front(),
              "So, you want to refine all parameters in the same time ?!");
}

}  // namespace
}  // namespace orvel
