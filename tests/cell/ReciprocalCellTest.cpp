#include "cell/ReciprocalCell.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::ScriptedWorld;

Vector CellOf(std::initializer_list<double> six) {
    Vector cell(7);
    int i = 1;
    for (double v : six)
        cell(i++) = v;
    cell(7) = CellVolume(cell);
    return cell;
}

struct OracleCell {
    std::string name;
    std::vector<double> direct, recip;  // 7 values each, the volume last
};

// The cells and reciprocal cells gemmi computed (tests/cell/oracle/make_reciprocal_fixtures.py).
std::vector<OracleCell> ReadOracle() {
    std::ifstream in(std::string(ORVEL_TEST_SOURCE_DIR) +
                     "/cell/oracle/direct_and_reciprocal_cells.txt");
    std::vector<OracleCell> cells;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        OracleCell c;
        fields >> c.name;
        std::string bar;
        double v;
        for (int i = 0; i < 7 && fields >> v; ++i)
            c.direct.push_back(v);
        fields >> bar;
        for (int i = 0; i < 7 && fields >> v; ++i)
            c.recip.push_back(v);
        cells.push_back(c);
    }
    return cells;
}

// Our angles are raised to the next 0.00001° and the obtuse ones carry ACOS's π of 3.141592,
// 3.7E-5° short: within 5E-5° of the oracle either way.
constexpr double kAngleTolerance = 5e-5;

TEST(ReciprocalCell, MatchesGemmiBothWays) {
    const std::vector<OracleCell> cells = ReadOracle();
    ASSERT_EQ(cells.size(), 8u);
    for (const OracleCell& c : cells) {
        SCOPED_TRACE(c.name);
        ScriptedWorld w;
        ASSERT_EQ(c.direct.size(), 7u);
        ASSERT_EQ(c.recip.size(), 7u);
        const Vector cell =
            CellOf({c.direct[0], c.direct[1], c.direct[2], c.direct[3], c.direct[4], c.direct[5]});
        EXPECT_NEAR(cell(7), c.direct[6], 1e-10 * c.direct[6]);
        Vector recip(7);
        std::int16_t err = 1;
        ReciprocalCell(w.ws, cell, recip, err);
        EXPECT_EQ(err, 0);
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(recip(i), c.recip[i - 1], 1e-12 * c.recip[i - 1]) << i;
        for (int i = 4; i <= 6; ++i)
            EXPECT_NEAR(recip(i), c.recip[i - 1], kAngleTolerance) << i;
        EXPECT_NEAR(recip(7), c.recip[6], 1e-12 * c.recip[6]);

        // The reverse use: gemmi's reciprocal cell, with V* from its own parameters, gives the
        // direct cell back.
        const Vector star =
            CellOf({c.recip[0], c.recip[1], c.recip[2], c.recip[3], c.recip[4], c.recip[5]});
        EXPECT_NEAR(star(7), c.recip[6], 1e-10 * c.recip[6]);
        Vector back(7);
        ReciprocalCell(w.ws, star, back, err);
        EXPECT_EQ(err, 0);
        for (int i = 1; i <= 3; ++i)
            EXPECT_NEAR(back(i), c.direct[i - 1], 1e-12 * c.direct[i - 1]) << i;
        for (int i = 4; i <= 6; ++i)
            EXPECT_NEAR(back(i), c.direct[i - 1], kAngleTolerance) << i;
        EXPECT_NEAR(back(7), c.direct[6], 1e-10 * c.direct[6]);
        EXPECT_TRUE(w.pad().empty()) << "nothing is reported";
    }
}

TEST(ReciprocalCell, SiliconAndTheAnglesOfACOS) {
    ScriptedWorld w;
    Vector recip(7);
    std::int16_t err = 1;
    ReciprocalCell(w.ws, CellOf({5.43159, 5.43159, 5.43159, 90, 90, 90}), recip, err);
    EXPECT_EQ(err, 0);
    EXPECT_NEAR(recip(1), 0.184108, 5e-7);
    // The factor 57.29577951307855 is a hair below 180/π: 90° is a little more than π/2, the
    // reciprocal cosine a tiny positive number, and ACOS gives just under 90°, raised to 90.
    EXPECT_DOUBLE_EQ(recip(4), 90);
    EXPECT_DOUBLE_EQ(recip(6), 90);

    // A hexagonal cell: γ* comes just under 60°, raised to 60. Back to the direct cell, γ comes
    // from the obtuse branch of ACOS, whose π is 3.141592, 3.7E-5° short of 120: 119.99997.
    ReciprocalCell(w.ws, CellOf({3.2094, 3.2094, 5.2108, 90, 90, 120}), recip, err);
    EXPECT_DOUBLE_EQ(recip(6), 60);
    Vector direct(7);
    recip(7) = CellVolume(recip);
    ReciprocalCell(w.ws, recip, direct, err);
    EXPECT_EQ(err, 0);
    EXPECT_DOUBLE_EQ(direct(6), 119.99997);

    // An acute angle between two multiples of 0.00001° goes to the upper one: gemmi's
    // 84.01518235784 for this triclinic cell.
    ReciprocalCell(w.ws, CellOf({5, 6, 7, 80, 85, 95}), recip, err);
    EXPECT_DOUBLE_EQ(recip(6), 84.01519);
}

TEST(ReciprocalCell, FailuresStopWhereTheyHappen) {
    ScriptedWorld w;
    const Vector preset{7, 7, 7, 7, 7, 7, 7};
    struct Case {
        const char* name;
        Vector cell;
        int written;  // elements of recip stored before the failure
    };
    const Case cases[] = {
        {"no volume", Vector{5, 5, 5, 90, 90, 90, 0}, 0},
        {"beta of 0", Vector{5, 5, 5, 90, 0, 90, 100}, 3},
        {"gamma of 0", Vector{5, 5, 5, 90, 90, 0, 100}, 3},
        {"no element 7", Vector{5, 5, 5, 90, 90, 90}, 0},
        {"a volume that overflows its reciprocal", Vector{1e300, 1e300, 5, 90, 90, 90, 1e-300}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector recip = preset;
        std::int16_t err = 0;
        ReciprocalCell(w.ws, c.cell, recip, err);
        EXPECT_EQ(err, -1);
        for (int i = 1; i <= 7; ++i) {
            if (i <= c.written)
                EXPECT_NE(recip(i), 7) << i;
            else
                EXPECT_EQ(recip(i), 7) << i;
        }
    }

    // An angle set enclosing no volume, with the caller's V: the cosine beyond −1.0001 gives
    // ACOS's 0, raised to 0.00001°, and its line on the report pad; no error.
    Vector recip(7);
    std::int16_t err = 1;
    ReciprocalCell(w.ws, Vector{5, 5, 5, 10, 10, 170, 100}, recip, err);
    EXPECT_EQ(err, 0);
    EXPECT_DOUBLE_EQ(recip(4), 0.00001);
    EXPECT_NE(w.pad().find("Fatal error in ACOS function."), std::string::npos);
    EXPECT_THROW(CellVolume(Vector{5, 5, 5, 10, 10, 170}), OrvelError);
}

}  // namespace
}  // namespace orvel
