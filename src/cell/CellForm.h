// The unit-cell window "OrvelCell" as values: its controls are the workbench's data. Every
// command of the workbench, of the cell refinements and of the indexing front-ends reads and
// writes these fields by the controls' names; the Qt window only shows them and hands the user's
// clicks, keys and edits to the handlers below.
//
// The form lives for the whole run inside the CellSession. It is loaded by its first use (the
// main window's "&UnitCell", another window reading or writing its controls) and unloaded when
// the window is closed; the next use loads it again with the defaults of the load step.
//
// Code that changes the controls (not the grids, which tell their view themselves) ends with
// ShowControls, so that the window shows what the form holds.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Grid.h"
#include "cell/CrystalSystem.h"

namespace orvel {

struct Context;

// The radiation list's last entry: the user's own wavelength, or the detector angle of
// energy-dispersive data.
inline constexpr int kOtherRadiationEntry = 24;
inline constexpr const char* kOtherRadiationLabel = "other/2theta detector...";

// The data grid's columns.
namespace datagrid {
inline constexpr int kRowNumber = 0;
inline constexpr int kH = 1;
inline constexpr int kK = 2;
inline constexpr int kL = 3;
inline constexpr int kPosition = 4;  // its heading is the data type
inline constexpr int kWeight = 5;
inline constexpr int kColumns = 6;
}  // namespace datagrid

struct TextBox {
    std::string text;
    bool enabled = true;
};

struct CheckBox {
    bool value = false;
    bool enabled = true;
};

// A drop-down list to choose from; listIndex −1 is no selection.
struct ListBox {
    std::vector<std::string> items;
    int listIndex = -1;
};

// The menu items whose state the handlers change; the others keep the state the window gives
// them when it is built.
struct CellMenuStates {
    bool mnuQuitEnabled = true;  // the window's permission to close
    // File > "&Ignore...": its caption holds the number of leading lines the imports skip.
    std::string mnuIgnoreCaption = "&Ignore: none";
    std::array<bool, 4> mnuSetDataTypeChecked{false, false, true, false};
    bool mnuChangeDataTo2thetaEnabled = true;
    bool mnuChangeDataToThetaEnabled = true;
    bool mnuChangeDataToDEnabled = false;
    bool mnuChangeDataToEnergyEnabled = true;
    bool mnuCellDispEnergyEnabled = false;  // "least squares, energy dispersive data"
};

// The controls of frmRefine, in the state the window is built with (before its load step).
struct CellForm {
    CellForm();

    // "Grid", the data grid: the peak list. Row 0 headings ("H", "K", "L", the data type,
    // "weigth"), column 0 the row numbers; rows 1 .. Rows − 1 the peaks, the last a spare.
    Grid grid;
    // "Grid1", the standard grid: column 0 "Theor. ", column 1 "Obs.", row 0 the headings.
    Grid grid1;

    ListBox cmbCellType;                // the CrystalSystem
    std::array<TextBox, 6> txtRefine;   // a, b, c (Å), alpha, beta, gamma (degrees)
    std::array<CheckBox, 8> chkRefine;  // refine flags: 0..5 the cell, 6 wavelength, 7 zero
    ListBox cmbWave;                    // RadiationTable's lines, then kOtherRadiationLabel
    TextBox txt;         // wavelength (Å), or the detector angle 2θ for energy-dispersive data
    CheckBox chkRef;     // "Use standard"
    TextBox txtPolynom;  // degree of the calibration polynomial
    std::array<TextBox, 3> txtDetails;  // 0 grid-search width (%), 1 cycles, 2 grid refinements
    CellMenuStates menus;
    // What the refinement commands keep while the window's state lives: the least-squares and
    // the Gauss-Newton commands have shown their notice on the weights; the grid search's
    // question was answered Yes.
    bool lsqWeightNoticeShown = false;
    bool gaussNewtonWeightNoticeShown = false;
    bool gridSearchConfirmed = false;
};

// The cell subsystem's state for the whole run.
struct CellSession {
    CellForm frmRefine;
    bool loaded = false;
    // Told after the handlers changed controls or menu states; the window shows them.
    std::function<void()> controlsChanged;
};

void ShowControls(CellSession& cell);

// ---- The window's steps ----------------------------------------------------------------------

// The load step: the form gets its build state back, the grids their layout, headings and row
// numbers, the lists their entries; "Triclinic" and "Cu -K alpha 1" are selected.
void Form_Load(Context& ctx, CellSession& cell);
// Loads the form when it is not loaded; every entry other windows call starts with it.
void EnsureLoaded(Context& ctx, CellSession& cell);
// The close step: while Quit is enabled the user is asked, and Cancel sets cancel; while it is
// disabled the window refuses to close without a question. A close that goes ahead unloads the
// form.
void Form_Unload(Context& ctx, CellSession& cell, bool& cancel);

// ---- Crystal system and cell boxes ---------------------------------------------------------

// Chooses entry index of the crystal-system list and runs its Click.
void SelectCellType(Context& ctx, CellSession& cell, int index);
// Click, GotFocus and KeyDown of the crystal-system list: the crystal-system rule. Every cell box
// and flag is disabled and unticked, then those of the free parameters are enabled and the
// constrained boxes written.
void CmbCellType_Click(Context& ctx, CellSession& cell);
// Change of a cell box (whichever box): the copies the crystal system ties to a and alpha.
void txtRefine_Change(Context& ctx, CellSession& cell, int index);
// Writes a cell box as code does: a different text is a change and runs txtRefine_Change.
void SetCellBox(Context& ctx, CellSession& cell, int index, const std::string& text);

// ---- Radiation and wavelength ----------------------------------------------------------------

// Chooses entry index of the radiation list and runs its Click.
void SelectRadiation(Context& ctx, CellSession& cell, int index);
// Click of the radiation list: the radiation selector, then pending events run.
void cmbWave_Click(Context& ctx, CellSession& cell);
// GotFocus of the radiation list: the radiation selector. An anode line writes its wavelength
// into txt; the last entry enables the energy-dispersive least squares and keeps txt.
void cmbWave_GotFocus(Context& ctx, CellSession& cell);
// Click of a refine flag (after its value changed). The wavelength's flag selects the last
// radiation entry, whether it ticks or unticks.
void chkRefine_Click(Context& ctx, CellSession& cell, int index);
// Any key pressed in txt selects the last radiation entry before the key reaches the box.
void txt_KeyDown(Context& ctx, CellSession& cell);

}  // namespace orvel
