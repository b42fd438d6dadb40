// A loaded unit-cell form over scripted ports, and small helpers to fill and read its grids.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Grid.h"
#include "cell/CellForm.h"
#include "support/ScriptedPorts.h"

namespace orvel::test {

struct CellTest : ::testing::Test {
    ScriptedWorld w;
    CellSession& cell = w.ws.cell;
    CellForm& form = cell.frmRefine;
    Grid& grid = cell.frmRefine.grid;
    Grid& grid1 = cell.frmRefine.grid1;

    void SetUp() override { Form_Load(w.ws, cell); }

    // The report pad's last line.
    std::string LastLine() const {
        const std::string& pad = w.ws.pad.text();
        if (pad.size() < 2) return {};
        const std::size_t end = pad.size() - 2;  // before the last CR LF
        const std::size_t start = pad.rfind("\r\n", end - 1);
        return pad.substr(start == std::string::npos ? 0 : start + 2,
                          end - (start == std::string::npos ? 0 : start + 2));
    }

    // Writes texts into the cells of row, from column 1 on.
    static void Put(Grid& g, int row, std::initializer_list<const char*> texts) {
        int c = 1;
        for (const char* t : texts)
            g.setCell(row, c++, t);
    }
    // Columns from..to of a row, joined by "|".
    static std::string RowText(const Grid& g, int row, int from = 1, int to = 5) {
        std::string s;
        for (int c = from; c <= to; ++c)
            s += (c > from ? "|" : "") + g.cell(row, c);
        return s;
    }
    // The texts of one column, rows 1 to last.
    static std::vector<std::string> Column(const Grid& g, int col, int last) {
        std::vector<std::string> v;
        for (int r = 1; r <= last; ++r)
            v.push_back(g.cell(r, col));
        return v;
    }
};

}  // namespace orvel::test
