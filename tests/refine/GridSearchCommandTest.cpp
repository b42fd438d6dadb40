/*
 * Checks mnuSearchparam_Click, which tries values around the starting parameters in cycles of
 * shrinking width, by reading its report from the pad. Silicon fills a window that is ready to
 * search, a test then changes single settings, and RunSearch runs the command and returns the
 * text. The three settings sit in txtDetails: box 0 is the width W in percent, box 1 the steps m
 * and box 2 the number of cycles K. The last test calls ChosenSearchCycle directly, with sums made
 * up for the purpose.
 */
#include "refine/GridSearchCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/Titles.h"
#include "cell/CrystalSystem.h"
#include "refine/RefineFixture.h"
#include "refine/RefusalCase.h"
#include "support/ScriptedPorts.h"
#include "support/TextLines.h"

namespace orvel {
namespace {

using test::CellReflections;
using test::CrLfLines;
using test::LineStartingWith;
using test::Workbench;

using Lines = std::vector<std::string>;

// Silicon at 1.540593 Å typed with 4 decimals and read 0.05° high, started at 5.40 with a and
// the zero ticked; the window's search settings W 3 %, K 3, m 10; the question answered.
void Silicon(Workbench& b) {
    b.setCell(kCubic, {"5.40", "5.40", "5.40", "90", "90", "90"});
    b.tick({0, 7});
    // Marks the question as answered, so that a search needs no scripted reply; the test of the
    // question sets it back to false.
    b.form.gridSearchConfirmed = true;
    int row = 1;
    for (const auto& r : CellReflections("silicon"))
        b.setRow(row++, r.h, r.k, r.l, NumberText(r.twoTheta + 0.05));
}

std::string RunSearch(Workbench& b) {
    mnuSearchparam_Click(b.world.ws, b.cell);
    // Holds for refused, declined and failed searches too, since those tests also run through
    // here.
    EXPECT_FALSE(b.world.busy.busy());
    return b.pad();
}

TEST(GridSearchCommand, ShrinksTheWidthFromCycleToCycle) {
    Workbench b;
    Silicon(b);
    const std::string pad = RunSearch(b);
    const Lines lines = CrLfLines(pad);
    EXPECT_EQ(lines[0], kSeparatorLine);
    EXPECT_EQ(lines[1], "Direct and reciprocal values of the parameters:");
    // Three blocks: separator, title, seven cell lines, λ, zero, the sum, separator.
    std::vector<double> sums;
    // Each block is found by its numbered title and checked by offsets from it; offset -1 is the
    // separator above. The cell takes offsets 1 to 7.
    for (int k = 1; k <= 3; ++k) {
        const std::string title = "Results obtained after " + NumberText(k) + " cycle(s) :";
        EXPECT_EQ(LineStartingWith(pad, title, -1), kSeparatorLine);
        EXPECT_EQ(LineStartingWith(pad, title, 8), "lambda = 1.540593");
        EXPECT_EQ(LineStartingWith(pad, title, 9)
                      .rfind("zero error (2theta real - 2theta "
                             "measured) = ",
                             0),
                  0u);
        const std::string sum = LineStartingWith(pad, title, 10);
        ASSERT_EQ(sum.rfind("Overall squared deviation :", 0), 0u) << pad;
        // The label "Overall squared deviation :" is 27 characters long, so the number starts
        // right behind it.
        sums.push_back(ParseNumberPrefix(sum.substr(27)));
        EXPECT_EQ(LineStartingWith(pad, title, 11), kSeparatorLine);
    }
    // Equal sums are accepted, as a narrower cycle need not find a better point.
    EXPECT_GE(sums[0], sums[1]);
    EXPECT_GE(sums[1], sums[2]);
    // The last block is followed by the table, without a separator of its own.
    EXPECT_EQ(LineStartingWith(pad, "Results obtained after 3 cycle(s) :", 12),
              kReflectionTableHeader);
    // 3 %, 1.5 % and 0.5 %.
    EXPECT_EQ(lines[lines.size() - 3], kSeparatorLine);
    // The width is divided by the number of the cycle about to start: 3 / 2 = 1.5 for the second
    // and 1.5 / 3 = 0.5 for the third. The line reports this last width, not the spacing of the
    // trial points, which is a tenth of it for m = 10.
    EXPECT_EQ(lines[lines.size() - 2], "The step at the end of refinement was 0.50000 percent");
    EXPECT_EQ(lines.back(), kSeparatorLine);
    // The steps of the last search are 0.05 % of a*, about 0.003 Å of a.
    const std::string a = LineStartingWith(pad, "Results obtained after 3 cycle(s) :", 1);
    // 0.05 % of 5.43 Å is 0.0027 Å, so a search on this grid cannot be held to more than about
    // 0.003 Å.
    EXPECT_NEAR(ParseNumberPrefix(a.substr(0, 10)), 5.4316, 0.003);
    // diff.d is d exp. − d calc. here.
    const std::string row = LineStartingWith(pad, kReflectionTableHeader, 1);
    EXPECT_EQ(row.substr(0, 12), "  1   1   1 ");
    EXPECT_EQ(row.substr(row.size() - 11), "    1.00000");
}

TEST(GridSearchCommand, WithoutCyclesTheTableUsesTheStart) {
    Workbench b;
    Silicon(b);
    // Zero cycles is an accepted setting: the search is skipped and the table follows the seven
    // starting cell lines directly. The closing line then shows the width as typed, 3 %, as
    // nothing has divided it.
    b.form.txtDetails[2].text = "0";
    b.form.chkRefine[7].value = false;
    const std::string pad = RunSearch(b);
    EXPECT_EQ(pad.find("Results obtained"), std::string::npos);
    EXPECT_EQ(LineStartingWith(pad, "Direct and reciprocal values of the parameters:", 8),
              kReflectionTableHeader);
    // No zero: the zero corr. column repeats the 2theta column.
    const std::string row = LineStartingWith(pad, kReflectionTableHeader, 1);
    // The first 12 characters are the three indices. The next two fields of 10 are the angle as
    // typed and the angle with the zero correction, which are equal when the correction is 0.
    EXPECT_EQ(row.substr(12, 10), row.substr(22, 10));
    EXPECT_EQ(row.substr(12, 10), " 28.4888  ");
    EXPECT_EQ(CrLfLines(pad)[CrLfLines(pad).size() - 2],
              "The step at the end of refinement was 3.00000 percent");
}

TEST(GridSearchCommand, TheQuestionComesUntilItIsAnsweredYes) {
    Workbench b;
    Silicon(b);
    b.form.gridSearchConfirmed = false;
    b.form.txtDetails[2].text = "1";
    test::ScriptedWorld& world = b.world;
    // Answering No must leave nothing behind: the pad stays empty and the busy state is never
    // touched, so the question has to come before both. The default button is the second one, No.
    world.messages.answer(MsgAnswer::No);
    RunSearch(b);
    EXPECT_EQ(world.pad(), "");
    EXPECT_EQ(world.busy.changes, 0);
    ASSERT_EQ(world.messages.shown.size(), 1u);
    const MessageRequest& q = world.messages.shown[0];
    EXPECT_EQ(q.title, "Linear search");
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    EXPECT_EQ(q.defaultButton, 2);
    EXPECT_EQ(q.text.rfind("This routine is intended for educational purposes", 0), 0u);

    // One Yes serves two runs. Together with the refused question that makes two messages in all,
    // which shows that No is not remembered and Yes is.
    world.messages.answer(MsgAnswer::Yes);
    RunSearch(b);
    RunSearch(b);
    EXPECT_EQ(world.messages.shown.size(), 2u);
    EXPECT_TRUE(b.form.gridSearchConfirmed);
}

TEST(GridSearchCommand, SettingsAndRefusals) {
    const char* width = "Width search domain is invalid. ";
    const char* refine = "Refine value is invalid, a positive integer less than 100 is suitable.";
    // Builds a change to one settings box. The lambda keeps only the pointer to the text, so
    // callers must pass string literals or other text that outlives the case table.
    auto set = [](int box, const char* text) {
        return
            [box, text](CellForm& f) { f.txtDetails[static_cast<std::size_t>(box)].text = text; };
    };
    // A null line marks settings that must be accepted. The limits are tested from both sides: K
    // of 100 and W of 500 run, while 101 and 500.5 are refused. The last case passes the checks of
    // the settings and fails in the search itself, where the command must still end with its error
    // line.
    const test::RefusalCase cases[] = {
        {"K 100, W 500",
         [](CellForm& f) {
             f.txtDetails[2].text = "100";
             f.txtDetails[0].text = "500";
         },
         nullptr},
        {"m 5000",
         [](CellForm& f) {
             // One cycle and one parameter fewer keep the number of trial points down at this
             // large m.
             f.txtDetails[1].text = "5000";
             f.txtDetails[2].text = "1";
             f.chkRefine[7].value = false;
         },
         nullptr},
        {"K 101", set(2, "101"), refine},
        {"K -1", set(2, "-1"), refine},
        {"W 500.5", set(0, "500.5"), width},
        {"W 0", set(0, "0"), width},
        {"m 0", set(1, "0"), "Inconsistent value in the Steps field..."},
        {"wavelength 0", [](CellForm& f) { f.txt.text = "0"; }, "Wrong wavelength..."},
        {"cell refused", [](CellForm& f) { f.txtRefine[3].text = "0"; },
         "Incorrect cell parameters. Try again."},
        {"K a word", set(2, "x"), "Unexpected error in mnuSearchparam routine."},
        {"nothing ticked", test::UntickAll, "Nothing to do...No refinement selected..."},
        {"a search that fails", [](CellForm& f) { f.grid.setCell(2, datagrid::kH, "200"); },
         "Unexpected error in mnuSearchparam routine."},
    };
    for (const test::RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        Workbench b;
        Silicon(b);
        c.change(b.form);
        const Lines lines = CrLfLines(RunSearch(b));
        ASSERT_FALSE(lines.empty());
        // An accepted run has no refusal to compare, so the title of its first cycle is taken as
        // proof that the search started.
        if (c.line)
            EXPECT_EQ(lines.back(), c.line);
        else
            EXPECT_NE(std::find(lines.begin(), lines.end(), "Results obtained after 1 cycle(s) :"),
                      lines.end());
    }
}

TEST(GridSearchCommand, OneReflectionGivesOnlyTheReciprocalValues) {
    Workbench b;
    Silicon(b);
    // An empty H in row 2 ends the list after one reflection, which this command treats as no
    // data. The notice, one further line, the title, seven cell lines and the closing remark make
    // the 11 lines.
    b.form.grid.setCell(2, datagrid::kH, "");
    const Lines lines = CrLfLines(RunSearch(b));
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "I don't have any data... I will compute only the reciprocal values ...");
    EXPECT_EQ(lines[2], "Direct and reciprocal values of the parameters:");
    EXPECT_EQ(lines.back(), "I can't compute more than this...");
}

TEST(GridSearchCommand, EmptyWeightsBecomeOneAndNonPositiveOnesZero) {
    Workbench b;
    Silicon(b);
    b.form.txtDetails[2].text = "1";
    // The command writes the weights it uses back into the grid, so both the grid and the table
    // are checked. Text that is not a number counts as 0, unlike an empty cell, which counts as 1.
    b.form.grid.setCell(1, datagrid::kWeight, "");
    b.form.grid.setCell(2, datagrid::kWeight, "-2");
    b.form.grid.setCell(3, datagrid::kWeight, "abc");
    const std::string pad = RunSearch(b);
    EXPECT_EQ(b.form.grid.cell(1, datagrid::kWeight), "1");
    EXPECT_EQ(b.form.grid.cell(2, datagrid::kWeight), "0");
    EXPECT_EQ(b.form.grid.cell(3, datagrid::kWeight), "0");
    const std::string second = LineStartingWith(pad, kReflectionTableHeader, 2);
    EXPECT_EQ(second.substr(second.size() - 11), "    0.00000");
    const std::string first = LineStartingWith(pad, kReflectionTableHeader, 1);
    EXPECT_EQ(first.substr(first.size() - 11), "    1.00000");
}

TEST(GridSearchCommand, TheTableTakesTheLastCycleFollowedByAWorseOne) {
    // Results are zero-based. In {4, 3, 5} the sum rises after index 1. In {4, 5, 3, 6, 1} it
    // rises after 0 and after 2, and the later of these is taken even though the last sum is
    // smaller. If no sum is followed by a larger one, as in {4, 3, 2}, the last index is the
    // answer.
    EXPECT_EQ(ChosenSearchCycle({4, 3, 5}), 1u);
    EXPECT_EQ(ChosenSearchCycle({4, 3, 2}), 2u);
    EXPECT_EQ(ChosenSearchCycle({4, 5, 3, 6, 1}), 2u);
    EXPECT_EQ(ChosenSearchCycle({2}), 0u);
}

}  // namespace
}  // namespace orvel
