// What the refinement tests share: the reflections of the real cells (gemmi values kept in
// fixtures/cell_reflections.txt), a window's controls filled with them, and the report's lines.
#pragma once

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Errors.h"
#include "base/Numerics.h"
#include "base/TextRules.h"
#include "pattern/FormatFixture.h"
#include "refine/RefineSetup.h"

namespace orvel::test {

struct FixtureReflection {
    int h, k, l;
    double d, twoTheta, energy;
};

// The reflections of one cell of the fixture file, in the file's order.
inline std::vector<FixtureReflection> CellReflections(const std::string& name) {
    std::ifstream in(std::string(ORVEL_TEST_SOURCE_DIR) + "/refine/fixtures/cell_reflections.txt");
    std::vector<FixtureReflection> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string n;
        FixtureReflection r{};
        s >> n >> r.h >> r.k >> r.l >> r.d >> r.twoTheta >> r.energy;
        if (n == name) out.push_back(r);
    }
    EXPECT_FALSE(out.empty()) << name;
    return out;
}

// The conversion between a cell and its reciprocal as the workbench defines it (the window's
// own routine is not on this floor): angles raised to the next 0.00001°, arccosines by ACOS.
inline void ReciprocalCellStandIn(Context& ctx, const Vector& cell, Vector& recip, bool& err) {
    constexpr double deg = 57.29577951307855;
    err = false;
    try {
        const double a = cell(4) / deg, b = cell(5) / deg, g = cell(6) / deg;
        recip(1) = checkedDiv(cell(3) * cell(2) * std::sin(a), cell(7));
        recip(2) = checkedDiv(cell(3) * cell(1) * std::sin(b), cell(7));
        recip(3) = checkedDiv(cell(1) * cell(2) * std::sin(g), cell(7));
        recip(4) = checkedDiv(std::cos(b) * std::cos(g) - std::cos(a), std::sin(g) * std::sin(b));
        recip(5) = checkedDiv(std::cos(a) * std::cos(g) - std::cos(b), std::sin(g) * std::sin(a));
        recip(6) = checkedDiv(std::cos(a) * std::cos(b) - std::cos(g), std::sin(a) * std::sin(b));
        recip(7) = checkedDiv(1.0, cell(7));
        for (int i = 4; i <= 6; ++i)
            recip(i) = ACOS(ctx, recip(i)) * deg;
        for (int i = 4; i <= 6; ++i)
            recip(i) = std::floor(recip(i) * 100000 + 1) / 100000;
    } catch (const OrvelError&) {
        err = true;
    }
}

// The controls of a fresh unit-cell window: 20 data rows, 20 standard rows, data type dataType.
inline RefineInput FreshInput(const std::string& dataType = "2 theta") {
    RefineInput in;
    in.cell = {"5.0", "5.0", "5.0", "90.", "90.", "90."};
    in.wavelength = "1.540593";
    in.cycles = "10";
    in.crystalSystem = 6;
    in.polynomialDegree = "3";
    in.data.setRows(20, 6);
    const char* heading[] = {"", "H", "K", "L", dataType.c_str(), "weigth"};
    for (int c = 0; c < 6; ++c)
        in.data.text(0, c) = heading[c];
    for (int r = 1; r < 20; ++r)
        in.data.text(r, 0) = NumberText(r);
    in.standard.setRows(20, 2);
    in.standard.text(0, 0) = "Theor. ";
    in.standard.text(0, 1) = "Obs.";
    return in;
}

// Writes one data row (grows the grid to keep an empty row below the data).
inline void SetRow(RefineInput& in, int row, int h, int k, int l, const std::string& position,
                   const std::string& weight = "1") {
    if (row + 1 >= in.data.rows()) in.data.setRows(row + 2, 6);
    in.data.text(row, 1) = NumberText(h);
    in.data.text(row, 2) = NumberText(k);
    in.data.text(row, 3) = NumberText(l);
    in.data.text(row, 4) = position;
    in.data.text(row, 5) = weight;
}

// The line offset lines after the first one that starts with prefix (before it when negative);
// "" when there is none.
inline std::string LineStartingWith(const std::string& pad, const std::string& prefix,
                                    int offset = 0) {
    const std::vector<std::string> lines = CrLfLines(pad);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].rfind(prefix, 0) == 0) {
            const long long j = static_cast<long long>(i) + offset;
            if (j < 0 || j >= static_cast<long long>(lines.size())) return "";
            return lines[static_cast<std::size_t>(j)];
        }
    return "";
}

}  // namespace orvel::test
