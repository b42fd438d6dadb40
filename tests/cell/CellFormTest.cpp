/*
 * Drives the unit-cell form by calling its event handlers directly, then checks the state they
 * leave in the boxes, flags, selectors, menus and grids. The fixture has already run the load step
 * when a test body starts, so each test begins from the defaults. Handlers take the workspace and
 * the cell session, and the tests read results back through references into that same session.
 * Message box answers are scripted before the call that asks for them.
 */
#include "cell/CellForm.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cell/CellFixture.h"

namespace orvel {
namespace {

using CellFormTest = test::CellTest;

// Takes the texts of the first six boxes, three cell edges and then three angles, so that one
// comparison covers them all.
std::array<std::string, 6> Boxes(const CellForm& f) {
    std::array<std::string, 6> t;
    for (std::size_t i = 0; i < 6; ++i)
        t[i] = f.txtRefine[i].text;
    return t;
}

// Gives one digit per box, 1 for enabled: "101000" means that only boxes 0 and 2 can be edited. It
// also expects each refine flag to be enabled exactly when its box is.
std::string Enabled(const CellForm& f) {
    std::string s;
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(f.txtRefine[i].enabled, f.chkRefine[i].enabled) << "box and flag " << i;
        s += f.txtRefine[i].enabled ? '1' : '0';
    }
    return s;
}

TEST_F(CellFormTest, TheLoadStepGivesTheDefaults) {
    EXPECT_TRUE(cell.loaded);
    EXPECT_EQ(form.cmbCellType.items.size(), 7u);
    EXPECT_EQ(form.cmbCellType.listIndex, 6);
    EXPECT_EQ(form.cmbCellType.items[6], "Triclinic");
    EXPECT_EQ(Boxes(form), (std::array<std::string, 6>{"5.0", "5.0", "5.0", "90.", "90.", "90."}));
    EXPECT_EQ(Enabled(form), "111111");
    for (const CheckBox& c : form.chkRefine)
        EXPECT_FALSE(c.value);

    // Stops the test here if the count is wrong, because the entries up to index 24 are read next.
    ASSERT_EQ(form.cmbWave.items.size(), 25u);
    EXPECT_EQ(form.cmbWave.items[0], "Cu -K alpha");
    EXPECT_EQ(form.cmbWave.items[23], "Ag -K beta");
    EXPECT_EQ(form.cmbWave.items[24], "other/2theta detector...");
    EXPECT_EQ(form.cmbWave.listIndex, 1);
    EXPECT_EQ(form.txt.text, "1.540562");
    EXPECT_FALSE(form.menus.mnuCellDispEnergyEnabled);
    EXPECT_TRUE(form.menus.mnuQuitEnabled);
    EXPECT_EQ(form.menus.mnuSetDataTypeChecked, (std::array<bool, 4>{false, false, true, false}));
    EXPECT_FALSE(form.menus.mnuChangeDataToDEnabled);
    EXPECT_EQ(form.txtPolynom.text, "3");
    EXPECT_EQ(form.txtDetails[1].text, "10");

    ASSERT_EQ(grid.Rows(), 20);
    // Column 0 of the heading row is empty, hence the leading bar.
    EXPECT_EQ(RowText(grid, 0, 0, 5), "|H|K|L|d /A|weigth");
    for (int r = 1; r <= 19; ++r) {
        EXPECT_EQ(grid.cell(r, 0), std::to_string(r));
        // Five empty cells joined by bars leave four bars.
        EXPECT_EQ(RowText(grid, r), "||||");
    }
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    std::vector<int> widths;
    for (int c = 0; c < 6; ++c)
        widths.push_back(grid.colWidth(c));
    EXPECT_EQ(widths, (std::vector<int>{320, 320, 320, 320, 961, 529}));
    EXPECT_EQ(grid1.Rows(), 20);
    EXPECT_EQ(grid1.cell(0, 0), "Theor. ");
    EXPECT_EQ(grid1.cell(0, 1), "Obs.");
    EXPECT_EQ(grid1.colWidth(0), 892);
    EXPECT_EQ(grid1.colWidth(1), 892);
}

TEST_F(CellFormTest, TheCrystalSystemRuleFreesAndWritesTheBoxes) {
    struct Case {
        int system;
        const char* enabled;
        std::array<std::string, 6> boxes;
    };
    // Each case starts from 3, 4, 5, 80, 85, 95. For system 4 the second edge takes the first
    // one's 3, the third keeps its 5, and the angles become 90, 90, 120, so only boxes 0 and 2
    // stay enabled. System 3 copies the first edge and the first angle, 80, to their neighbours.
    // With -1, no system, all boxes are locked but keep their texts.
    const Case cases[] = {
        {0, "100000", {"3", "3", "3", "90", "90", "90"}},
        {1, "101000", {"3", "3", "5", "90", "90", "90"}},
        {2, "111000", {"3", "4", "5", "90", "90", "90"}},
        {3, "100100", {"3", "3", "3", "80", "80", "80"}},
        {4, "101000", {"3", "3", "5", "90", "90", "120"}},
        {5, "111010", {"3", "4", "5", "90", "85", "90"}},
        {6, "111111", {"3", "4", "5", "80", "85", "95"}},
        {-1, "000000", {"3", "4", "5", "80", "85", "95"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        // Loading again returns the form to triclinic, which ties no boxes, so the start texts
        // stand as written until the case's system is selected.
        Form_Load(w.ws, cell);
        const char* start[] = {"3", "4", "5", "80", "85", "95"};
        for (int i = 0; i < 6; ++i)
            SetCellBox(w.ws, cell, i, start[i]);
        // Ticks the flags past the sixth as well, to show that the rule clears only those of the
        // six cell boxes.
        for (CheckBox& flag : form.chkRefine)
            flag.value = true;
        SelectCellType(w.ws, cell, c.system);
        EXPECT_EQ(Enabled(form), c.enabled);
        EXPECT_EQ(Boxes(form), c.boxes);
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(form.chkRefine[static_cast<std::size_t>(i)].value) << i;
        EXPECT_TRUE(form.chkRefine[6].value) << "wavelength and zero flags untouched";
        EXPECT_TRUE(form.chkRefine[7].value);
    }
}

TEST_F(CellFormTest, TheBoxesFollowAAndAlphaAsTheSystemTiesThem) {
    // Sets the text before calling the change handler, so that the handler finds the new text in
    // the box.
    auto type = [&](int box, const char* text) {
        form.txtRefine[static_cast<std::size_t>(box)].text = text;
        txtRefine_Change(w.ws, cell, box);
    };
    SelectCellType(w.ws, cell, 4);  // hexagonal
    type(0, "3.2");
    // The third edge still has the load step's "5.0", while the angles read "90" without the
    // default's dot because the rule has rewritten them.
    EXPECT_EQ(Boxes(form), (std::array<std::string, 6>{"3.2", "3.2", "5.0", "90", "90", "120"}));

    SelectCellType(w.ws, cell, 3);  // rhombohedral
    type(3, "60");
    // Typing the edge after the angle shows that the angles keep their 60 when the edges follow.
    type(0, "4");
    EXPECT_EQ(Boxes(form), (std::array<std::string, 6>{"4", "4", "4", "60", "60", "60"}));

    SelectCellType(w.ws, cell, 0);  // cubic
    type(0, "5.431");
    EXPECT_EQ(Boxes(form),
              (std::array<std::string, 6>{"5.431", "5.431", "5.431", "90", "90", "90"}));
    // An empty text is passed on to the tied boxes like any other, so clearing the first edge
    // clears the third.
    type(0, "");
    EXPECT_EQ(form.txtRefine[2].text, "");

    // The rule runs again on focus and on a key, and unticks the flags each time.
    form.chkRefine[0].value = true;
    CmbCellType_Click(w.ws, cell);
    EXPECT_FALSE(form.chkRefine[0].value);
}

TEST_F(CellFormTest, TheRadiationSelectorWritesTheWavelength) {
    SelectRadiation(w.ws, cell, 17);  // Mo -K alpha 1
    EXPECT_EQ(form.txt.text, "0.7093");
    EXPECT_FALSE(form.menus.mnuCellDispEnergyEnabled);

    form.txt.text = "0.70931";
    cmbWave_GotFocus(w.ws, cell);
    EXPECT_EQ(form.txt.text, "0.7093") << "an anode line writes its value on every focus";

    // A key in the wavelength box moves the selector to its last entry, 24, which is why the next
    // focus leaves the typed value alone.
    txt_KeyDown(w.ws, cell);
    EXPECT_EQ(form.cmbWave.listIndex, 24);
    EXPECT_TRUE(form.menus.mnuCellDispEnergyEnabled);
    form.txt.text = "0.70931";
    cmbWave_GotFocus(w.ws, cell);
    EXPECT_EQ(form.txt.text, "0.70931") << "the last entry keeps what was typed";

    // Flag 6 must move the selector whether it has just been ticked or unticked. Selecting entry 0
    // anew in each round makes sure that the 24 comes from this click.
    for (bool ticked : {true, false}) {
        SelectRadiation(w.ws, cell, 0);
        EXPECT_EQ(form.txt.text, "1.54178");
        form.chkRefine[6].value = ticked;
        chkRefine_Click(w.ws, cell, 6);
        EXPECT_EQ(form.cmbWave.listIndex, 24);
        EXPECT_TRUE(form.menus.mnuCellDispEnergyEnabled);
    }
    SelectRadiation(w.ws, cell, 0);
    chkRefine_Click(w.ws, cell, 7);
    EXPECT_EQ(form.cmbWave.listIndex, 0) << "the other flags only tick";
}

TEST_F(CellFormTest, CloseAsksWhileQuitIsEnabledAndReopenRestoresTheDefaults) {
    bool cancel = false;
    w.messages.answer(MsgAnswer::Cancel);
    Form_Unload(w.ws, cell, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(cell.loaded);
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Are you sure you want to close this window ?");
    EXPECT_EQ(w.messages.shown[0].title, "Orvel v3.beta - UnitCell");
    EXPECT_EQ(w.messages.shown[0].buttons, MsgButtons::OkCancel);

    form.menus.mnuQuitEnabled = false;  // an indexing window holds the grid
    Form_Unload(w.ws, cell, cancel);
    EXPECT_TRUE(cancel);
    // The count is still 1, from the first attempt, so no second box was shown.
    EXPECT_EQ(w.messages.shown.size(), 1u) << "refused without a question";

    form.menus.mnuQuitEnabled = true;
    // Changes the system, a data cell and a heading, so that the checks after reopening can tell
    // restored defaults from leftovers.
    SelectCellType(w.ws, cell, 0);
    grid.setCell(1, 4, "3.1");
    grid.setCell(0, 4, "2 theta");
    w.messages.answer(MsgAnswer::Ok);
    Form_Unload(w.ws, cell, cancel);
    // The flag goes into this call as true from the refusals before, so the handler has to clear
    // it itself when the close is accepted.
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(cell.loaded);

    // The references to the form and grid stay valid across closing and reopening, because they
    // point into the session that the fixture owns.
    EnsureLoaded(w.ws, cell);
    EXPECT_EQ(form.cmbCellType.listIndex, 6);
    EXPECT_EQ(Boxes(form), (std::array<std::string, 6>{"5.0", "5.0", "5.0", "90.", "90.", "90."}));
    EXPECT_EQ(grid.cell(1, 4), "");
    EXPECT_EQ(grid.cell(0, 4), "d /A");
    EXPECT_EQ(grid.Rows(), 20);
    EXPECT_TRUE(form.menus.mnuQuitEnabled);
}

}  // namespace
}  // namespace orvel
