/*
 * Runs the form's loading and closing, the ties between the six cell boxes and the choice of
 * radiation. The Select functions store a list index and then run the list's click handler, as a
 * user's choice would. Cell boxes are written through SetCellBox once the form is built; a
 * different text there runs txtRefine_Change, which may write further boxes through SetCellBox
 * again. That recursion ends because an equal text counts as no change.
 */
#include "cell/CellForm.h"

#include <initializer_list>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Radiation.h"
#include "base/ReportPad.h"
#include "base/Services.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "cell/GridEditing.h"
#include "cell/UnitConversions.h"

namespace orvel {

namespace {

// The grids' widths in twips, from which the load step sizes their columns.
constexpr int kDataGridWidth = 3012;
constexpr int kStandardGridWidth = 2052;

// The values are the indices into txtRefine and chkRefine. They must stay consecutive, lengths
// before angles, because the loops run from kA to kC, from kAlpha to kGamma and from kA to kGamma.
enum CellBox { kA = 0, kB, kC, kAlpha, kBeta, kGamma };

}  // namespace

// The texts are assigned directly, not through SetCellBox, since no crystal system is selected yet
// and nothing has to follow a or alpha.
CellForm::CellForm() : grid(20, datagrid::kColumns, 1, 1), grid1(20, 2, 1, 0) {
    for (int i = kA; i <= kC; ++i)
        txtRefine[i].text = "5.0";
    for (int i = kAlpha; i <= kGamma; ++i)
        txtRefine[i].text = "90.";
    txt.text = "1.54178";
    txtPolynom.text = "3";
    txtDetails[0].text = "3";
    txtDetails[1].text = "10";
    txtDetails[2].text = "3";
}

// The callback may be empty; the handlers then change the form with nobody told.
void ShowControls(CellSession& cell) {
    if (cell.controlsChanged) cell.controlsChanged();
}

void Form_Load(Context& ctx, CellSession& cell) {
    // The whole form is replaced, so grid contents, edits and the notice flags of an earlier load
    // are gone. The controlsChanged callback belongs to the session and survives.
    cell.frmRefine = CellForm{};
    // Set before the remaining steps, so that a handler called during the load which starts with
    // EnsureLoaded does not begin a second load.
    cell.loaded = true;
    CellForm& f = cell.frmRefine;
    ctx.ports.events.letRepaint();

    Grid& g = f.grid;
    g.setCols(datagrid::kColumns);
    // 3012 / 9.4 is about 320.4, so the row number, H, K and L columns get 320 twips, the position
    // column 961 and the weight column 529.
    const float b = toSingle(kDataGridWidth / 9.4);
    for (int c = datagrid::kRowNumber; c <= datagrid::kL; ++c)
        g.setColWidth(c, RoundHalfEven<std::int16_t>(b));
    g.setColWidth(datagrid::kPosition, RoundHalfEven<std::int16_t>(3 * b));
    g.setColWidth(datagrid::kWeight, RoundHalfEven<std::int16_t>(1.65 * b));
    ctx.ports.events.letRepaint();
    for (int r = 1; r < g.Rows(); ++r)
        g.setCell(r, datagrid::kRowNumber, NumberText(r));
    // The array starts at column 1, hence the c - 1. The spacing heading agrees with the menu
    // defaults, where data type 2 is ticked and the change to D is disabled.
    const char* headings[] = {"H", "K", "L", kKindSpacing, "weigth"};
    for (int c = datagrid::kH; c <= datagrid::kWeight; ++c)
        g.setCell(0, c, headings[c - 1]);

    Grid& g1 = f.grid1;
    for (int c = 0; c < 2; ++c)
        g1.setColWidth(c, RoundHalfEven<std::int16_t>(kStandardGridWidth / 2.3));
    g1.setCell(0, 0, "Theor. ");
    g1.setCell(0, 1, "Obs.");

    // grid_Click is given no position, so the current cell is set before the call.
    g.setRow(1);
    g.setCol(datagrid::kH);
    grid_Click(ctx, cell);

    f.cmbCellType.items.assign(kCrystalSystemNames.begin(), kCrystalSystemNames.end());
    // Triclinic frees all six boxes and writes none, so the constructor's 5.0 and 90. remain.
    SelectCellType(ctx, cell, kTriclinic);

    f.cmbWave.items.clear();
    // Exactly kOtherRadiationEntry lines are taken from the table, so that the label appended
    // after them lands on index 24, the value the radiation selector tests for.
    for (int i = 0; i < kOtherRadiationEntry; ++i)
        f.cmbWave.items.emplace_back(RadiationTable[static_cast<std::size_t>(i)].label);
    f.cmbWave.items.emplace_back(kOtherRadiationLabel);
    // Selecting entry 1 replaces the constructor's wavelength text with the table's value.
    SelectRadiation(ctx, cell, 1);
    ShowControls(cell);
}

void EnsureLoaded(Context& ctx, CellSession& cell) {
    if (!cell.loaded) Form_Load(ctx, cell);
}

// cancel is written on both paths, whatever the caller passed in. An accepted close only clears
// the loaded flag; the controls keep their values until the next load replaces them.
void Form_Unload(Context& ctx, CellSession& cell, bool& cancel) {
    if (!cell.frmRefine.menus.mnuQuitEnabled) {
        cancel = true;
    } else {
        cancel = !ConfirmOkCancel(ctx, "Are you sure you want to close this window ?",
                                  std::string(kProgramTitle) + " - UnitCell");
    }
    if (!cancel) cell.loaded = false;
}

void SelectCellType(Context& ctx, CellSession& cell, int index) {
    cell.frmRefine.cmbCellType.listIndex = index;
    CmbCellType_Click(ctx, cell);
}

void CmbCellType_Click(Context& ctx, CellSession& cell) {
    CellForm& f = cell.frmRefine;
    Trap(
        [&] {
            // Everything is locked first, so each case below names only its free parameters. An
            // index without a case, such as -1, leaves all six locked, and choosing the same
            // system again also clears the ticks.
            for (int i = kA; i <= kGamma; ++i) {
                f.txtRefine[i].enabled = false;
                f.chkRefine[i].enabled = false;
                f.chkRefine[i].value = false;
            }
            auto free = [&](std::initializer_list<int> boxes) {
                for (int i : boxes) {
                    f.txtRefine[i].enabled = true;
                    f.chkRefine[i].enabled = true;
                }
            };
            // Each write can set off the ties in txtRefine_Change. With Cubic chosen on a fresh
            // form, writing "90" over "90." in alpha already carries "90" to beta and gamma, and
            // the later writes find equal texts and do nothing.
            auto put = [&](int box, const std::string& text) { SetCellBox(ctx, cell, box, text); };
            // Returns a copy, read at the moment of the call, so the text passed on does not
            // depend on a box that nested changes may rewrite.
            auto a = [&] { return f.txtRefine[kA].text; };
            auto alpha = [&] { return f.txtRefine[kAlpha].text; };
            switch (f.cmbCellType.listIndex) {
                case kCubic:
                    free({kA});
                    put(kB, a());
                    put(kC, a());
                    put(kAlpha, "90");
                    put(kBeta, "90");
                    put(kGamma, "90");
                    break;
                case kTetragonal:
                    free({kA, kC});
                    put(kB, a());
                    put(kAlpha, "90");
                    put(kBeta, "90");
                    put(kGamma, "90");
                    break;
                case kOrthorhombic:
                    free({kA, kB, kC});
                    put(kAlpha, "90");
                    put(kBeta, "90");
                    put(kGamma, "90");
                    break;
                case kRhombohedral:
                    free({kA, kAlpha});
                    put(kB, a());
                    put(kC, a());
                    put(kBeta, alpha());
                    put(kGamma, alpha());
                    break;
                case kHexagonal:
                    free({kA, kC});
                    put(kB, a());
                    put(kAlpha, "90");
                    put(kGamma, "120");
                    put(kBeta, "90");
                    break;
                case kMonoclinic:
                    free({kA, kB, kC, kBeta});
                    put(kAlpha, "90");
                    put(kGamma, "90");
                    break;
                case kTriclinic:
                    free({kA, kB, kC, kAlpha, kBeta, kGamma});
                    break;
                default:
                    break;
            }
        },
        [&](const OrvelError&) { AppendToReportPad(ctx, "Error in CmbCellType ..."); });
    ShowControls(cell);
}

// The index is not used: the tied boxes are always derived again from a and alpha. In a cubic cell
// with a = 5.0, writing 6 into b therefore ends with b back at 5.0.
void txtRefine_Change(Context& ctx, CellSession& cell, int index) {
    CellForm& f = cell.frmRefine;
    auto fromA = [&](std::initializer_list<int> boxes) {
        for (int i : boxes)
            SetCellBox(ctx, cell, i, std::string(f.txtRefine[kA].text));
    };
    auto fromAlpha = [&] {
        SetCellBox(ctx, cell, kBeta, std::string(f.txtRefine[kAlpha].text));
        SetCellBox(ctx, cell, kGamma, std::string(f.txtRefine[kAlpha].text));
    };
    switch (f.cmbCellType.listIndex) {
        case kCubic:
        case kRhombohedral:
            fromA({kB, kC});
            fromAlpha();
            break;
        case kTetragonal:
            fromA({kB});
            fromAlpha();
            break;
        case kOrthorhombic:
            fromAlpha();
            break;
        // Alpha is not copied here, because that would overwrite the gamma of 120 with 90.
        case kHexagonal:
            fromA({kB});
            break;
        // Monoclinic and triclinic cells have no box that follows another, so an edit stays where
        // it was made.
        default:
            break;
    }
    ShowControls(cell);
}

// The comparison is on text, not value: "90" and "90." differ and count as a change. An index
// outside 0 to 5 throws std::out_of_range.
void SetCellBox(Context& ctx, CellSession& cell, int index, const std::string& text) {
    std::string& box = cell.frmRefine.txtRefine.at(static_cast<std::size_t>(index)).text;
    if (box == text) return;
    // The box must hold the new text before the handler runs; otherwise nested calls would see a
    // difference again and the recursion would not end.
    box = text;
    txtRefine_Change(ctx, cell, index);
}

namespace {

void RadiationSelector(Context& ctx, CellSession& cell) {
    CellForm& f = cell.frmRefine;
    Trap(
        [&] {
            // Disabled first and enabled again only for the last entry, so moving to an anode line
            // withdraws the item. An index outside the list leaves txt as it is.
            f.menus.mnuCellDispEnergyEnabled = false;
            ctx.ports.events.letRepaint();
            const int i = f.cmbWave.listIndex;
            if (i >= 0 && i < kOtherRadiationEntry) {
                f.txt.text = NumberText(*RadiationTable[static_cast<std::size_t>(i)].wavelength);
            } else if (i == kOtherRadiationEntry) {
                f.menus.mnuCellDispEnergyEnabled = true;
            }
        },
        [](const OrvelError&) {});
    ShowControls(cell);
}

}  // namespace

void SelectRadiation(Context& ctx, CellSession& cell, int index) {
    cell.frmRefine.cmbWave.listIndex = index;
    cmbWave_Click(ctx, cell);
}

void cmbWave_Click(Context& ctx, CellSession& cell) {
    RadiationSelector(ctx, cell);
    ctx.ports.events.letRepaint();
}

void cmbWave_GotFocus(Context& ctx, CellSession& cell) {
    RadiationSelector(ctx, cell);
}

// Flag 6 belongs to the wavelength; the other flags need no action here. Going through
// SelectRadiation keeps the number in txt and also enables the energy-dispersive item.
void chkRefine_Click(Context& ctx, CellSession& cell, int index) {
    if (index != 6) return;
    SelectRadiation(ctx, cell, kOtherRadiationEntry);
    ctx.ports.events.letRepaint();
}

void txt_KeyDown(Context& ctx, CellSession& cell) {
    SelectRadiation(ctx, cell, kOtherRadiationEntry);
    ctx.ports.events.letRepaint();
}

}  // namespace orvel
