// What the refinement tests share: the reflections of the real cells (gemmi values kept in
// fixtures/cell_reflections.txt), a unit-cell window to fill with them, and the report's lines.
#pragma once

#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/TextRules.h"
#include "cell/CellForm.h"
#include "cell/UnitConversions.h"
#include "pattern/FormatFixture.h"
#include "refine/LeastSquaresCommand.h"
#include "refine/RefineSetup.h"
#include "support/ScriptedPorts.h"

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

// A loaded unit-cell window over scripted ports, with its positions of kind dataType, and the
// refinement's notice already shown.
struct Workbench {
    ScriptedWorld world;
    CellSession& cell = world.ws.cell;
    CellForm& form = cell.frmRefine;

    explicit Workbench(const char* dataType = kKindTwoTheta) {
        Form_Load(world.ws, cell);
        form.grid.setCell(0, datagrid::kPosition, dataType);
        form.txt.text = "1.540593";
        form.lsqWeightNoticeShown = true;
    }
    // The crystal system, then the six cell boxes as the user types them.
    void setCell(int crystalSystem, const std::vector<std::string>& boxes) {
        SelectCellType(world.ws, cell, crystalSystem);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            SetCellBox(world.ws, cell, static_cast<int>(i), boxes[i]);
    }
    void tick(std::initializer_list<int> boxes) {
        for (int b : boxes)
            form.chkRefine[static_cast<std::size_t>(b)].value = true;
    }
    // One data row; the grid grows to keep an empty row below the data.
    void setRow(int row, int h, int k, int l, const std::string& position,
                const std::string& weight = "1") {
        if (row + 1 >= form.grid.Rows()) form.grid.setRows(row + 2);
        const std::string texts[] = {NumberText(h), NumberText(k), NumberText(l), position, weight};
        for (int c = 0; c < 5; ++c)
            form.grid.setCell(row, c + 1, texts[c]);
    }
    std::string pad() const { return world.pad(); }
    std::string lastLine() const { return CrLfLines(pad()).back(); }
    void leastSquares() { mnuCELLLSTSQ_Click(world.ws, cell); }
    void energyDispersive() { mnuCellDispEnergy_Click(world.ws, cell); }
};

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
