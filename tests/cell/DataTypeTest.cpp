/*
 * Checks two commands on the position column: choosing the data type, which relabels column 4 and
 * sets the menu states, and sorting the rows by position. The sort tests start from 2 theta, fill
 * rows by hand, run the sort and read the cells back as text. The type chosen last decides how the
 * sort behaves: 2 theta rises, d falls and energy is refused.
 */
#include "cell/DataType.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cell/CellFixture.h"

namespace orvel {
namespace {

using DataTypeTest = test::CellTest;

// The "Change Data to:" items enabled: 2 theta, theta, d, energy.
std::string Conversions(const CellMenuStates& m) {
    // The empty std::string in front makes the plus signs join text; without it the characters
    // would be added as integers. For type 0 the result "0110" says that the items for theta and d
    // are enabled.
    return std::string() + (m.mnuChangeDataTo2thetaEnabled ? '1' : '0') +
           (m.mnuChangeDataToThetaEnabled ? '1' : '0') + (m.mnuChangeDataToDEnabled ? '1' : '0') +
           (m.mnuChangeDataToEnergyEnabled ? '1' : '0');
}

TEST_F(DataTypeTest, SettingTheTypeRelabelsColumnFourAndChoosesTheConversions) {
    grid.setCell(1, 4, "3.135");
    struct Case {
        std::int16_t index;
        const char* heading;
        const char* conversions;
    };
    const Case cases[] = {
        {0, "2 theta", "0110"}, {1, "theta", "1010"}, {2, "d /A", "1101"}, {3, "E /keV", "0010"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // Choosing the same type again must leave the same state, so the check mark may not
        // toggle.
        for (int twice = 0; twice < 2; ++twice) {
            mnuSetDataType_Click(w.ws, cell, c.index);
            EXPECT_EQ(grid.cell(0, 4), c.heading);
            EXPECT_EQ(Conversions(form.menus), c.conversions);
            for (std::int16_t i = 0; i < 4; ++i)
                EXPECT_EQ(form.menus.mnuSetDataTypeChecked[static_cast<std::size_t>(i)],
                          i == c.index);
            EXPECT_EQ(grid.Row(), 0);
            EXPECT_EQ(grid.Col(), 4);
        }
    }
    EXPECT_EQ(grid.cell(1, 4), "3.135") << "no position changes";
    EXPECT_EQ(form.cmbWave.listIndex, 24) << "energy chose the detector angle";
    EXPECT_TRUE(form.menus.mnuCellDispEnergyEnabled);

    // 7 lies outside 0 to 3: an error line is written and the check marks are cleared, but the
    // heading of the previous type stays.
    mnuSetDataType_Click(w.ws, cell, 7);
    EXPECT_EQ(LastLine(), "error in mnuSetDataType routine...");
    EXPECT_EQ(form.menus.mnuSetDataTypeChecked, (std::array<bool, 4>{}));
    EXPECT_EQ(grid.cell(0, 4), "E /keV");
}

struct SortTest : test::CellTest {
    void SetUp() override {
        CellTest::SetUp();
        mnuSetDataType_Click(w.ws, cell, 0);
    }
    void sort() {
        mnuSortData_Click(w.ws, cell);
        // Checked after each sort, so the refused and the failed ones must end the busy state too.
        EXPECT_FALSE(w.busy.busy());
    }
};

// Positions 30.5, 12.25 and 20 put the rows in the order 2, 3, 1, and the other columns travel
// along. The empty weight comes back as 0.
TEST_F(SortTest, AnglesRiseWithTheirCompanions) {
    Put(grid, 1, {"1", "1", "0", "30.5", "100"});
    Put(grid, 2, {"1", "0", "0", "12.25", "7"});
    Put(grid, 3, {"1", "1", "1", "20", ""});
    sort();
    EXPECT_EQ(RowText(grid, 1), "1|0|0|12.25|7");
    EXPECT_EQ(RowText(grid, 2), "1|1|1|20|0");
    EXPECT_EQ(RowText(grid, 3), "1|1|0|30.5|100");
    EXPECT_EQ(RowText(grid, 4), "||||");
    EXPECT_EQ(grid.Rows(), 25);
    EXPECT_EQ(grid.cell(19, 0), "19");
    EXPECT_EQ(grid.cell(20, 0), "") << "rows added carry no number";
}

TEST_F(SortTest, DSpacingsComeFromTheLargestDown) {
    mnuSetDataType_Click(w.ws, cell, 2);
    Put(grid, 1, {"1", "", "", "2.1"});
    Put(grid, 2, {"2", "", "", "3.5"});
    Put(grid, 3, {"3", "", "", "1.2"});
    sort();
    EXPECT_EQ(Column(grid, 4, 3), (std::vector<std::string>{"3.5", "2.1", "1.2"}));
    EXPECT_EQ(Column(grid, 1, 3), (std::vector<std::string>{"2", "1", "3"}));
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
TEST_F(SortTest, IndicesAreRoundedAndPositionsKeepSevenDigits) {
    Put(grid, 1, {"2.5", "3.5", "-0.5", "12.3456789", "1.23456789"});
    Put(grid, 2, {"", "", "", "2"});
    sort();
    EXPECT_EQ(RowText(grid, 1), "0|0|0|2|0");
    EXPECT_EQ(RowText(grid, 2), "2|4|0|12.34568|1.234568");
}

// Column 1 tags the rows. Positions 5, 3, 5, 3 give the tags 2, 4, 1, 3: within a tie the upper
// row stays first.
TEST_F(SortTest, EqualPositionsKeepTheirOrder) {
    Put(grid, 1, {"1", "", "", "5", "1"});
    Put(grid, 2, {"2", "", "", "3", "1"});
    Put(grid, 3, {"3", "", "", "5", "1"});
    Put(grid, 4, {"4", "", "", "3", "1"});
    sort();
    EXPECT_EQ(Column(grid, 1, 4), (std::vector<std::string>{"2", "4", "1", "3"}));
}

// The blank row 11 ends the data, so the 1.5 in row 12 is not drawn to the top although it is the
// smallest.
TEST_F(SortTest, RowsBelowTheDataAreKept) {
    for (int r = 1; r <= 10; ++r)
        Put(grid, r, {"1", "", "", std::to_string(20 - r).c_str(), "1"});
    Put(grid, 12, {"9", "9", "9", "1.5", "typed below a blank row"});
    sort();
    EXPECT_EQ(grid.Rows(), 25);
    EXPECT_EQ(grid.cell(1, 4), "10");
    EXPECT_EQ(grid.cell(10, 4), "19");
    EXPECT_EQ(RowText(grid, 11), "||||");
    EXPECT_EQ(grid.cell(11, 0), "11");
    EXPECT_EQ(RowText(grid, 12), "9|9|9|1.5|typed below a blank row");

    // A grid filled to its end: the data and the spare row stay, and a second sort changes
    // nothing.
    grid.setRows(32);
    // Rows 1 to 31 get 99 down to 69. Sorting covers rows 1 to 30, which become 70 to 99.
    for (int r = 1; r <= 31; ++r)
        Put(grid, r, {"1", "", "", std::to_string(100 - r).c_str(), "1"});
    sort();
    EXPECT_EQ(grid.Rows(), 32);
    EXPECT_EQ(grid.cell(1, 4), "70");
    EXPECT_EQ(grid.cell(30, 4), "99");
    EXPECT_EQ(grid.cell(31, 4), "69") << "the spare last row is not data";
    const std::vector<std::string> once = Column(grid, 4, 31);
    sort();
    EXPECT_EQ(Column(grid, 4, 31), once);
}

// A single row is refused and the grid keeps its 20 rows. Energies are refused even with two rows
// present; by then the grid has 25 rows, but the texts have not moved.
TEST_F(SortTest, NothingToSortAndEnergiesAreToldInABox) {
    Put(grid, 1, {"1", "0", "0", "20", "1"});
    w.messages.answer(MsgAnswer::Ok);
    sort();
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Trying to order the lines: there is nothing to do...");
    EXPECT_FALSE(w.messages.shown[0].title.has_value());
    EXPECT_EQ(w.messages.shown[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(grid.Rows(), 20) << "untouched";
    EXPECT_EQ(RowText(grid, 1), "1|0|0|20|1");

    mnuSetDataType_Click(w.ws, cell, 3);
    Put(grid, 2, {"", "", "", "8.5", ""});
    w.messages.answer(MsgAnswer::Ok);
    sort();
    EXPECT_EQ(w.messages.shown.back().text, "Sorry, not available here...");
    EXPECT_EQ(RowText(grid, 1), "1|0|0|20|1");
    EXPECT_EQ(RowText(grid, 2), "|||8.5|");
    EXPECT_EQ(grid.Rows(), 25);
}

// 40000 exceeds 32767, the largest signed 16-bit value. The rows keep their places: a finished
// sort would have put 3 above 5.
TEST_F(SortTest, AnIndexBeyondSixteenBitsEndsTheSortSilently) {
    Put(grid, 1, {"40000", "", "", "5"});
    Put(grid, 2, {"1", "", "", "3"});
    sort();
    EXPECT_EQ(grid.cell(1, 1), "40000");
    EXPECT_EQ(grid.cell(2, 4), "3");
}

}  // namespace
}  // namespace orvel
