/*
 * Builds one constant table that pairs menu item names with functions of a common signature and
 * hands it out as a span. Handlers that already take a context and a session go in directly.
 * Templates bind the ones that need an index or a conversion record, and small wrappers pick out
 * the data grid for those that take a grid.
 */
#include "cell/CellCommands.h"

#include <cstddef>
#include <cstdint>

#include "cell/CellForm.h"
#include "cell/ColumnArithmetic.h"
#include "cell/DataType.h"
#include "cell/GridEditing.h"
#include "cell/GridFiles.h"
#include "cell/ReflectionGeneration.h"
#include "cell/UnitConversions.h"

namespace orvel {

namespace {

// The index is a template argument because a plain function pointer can carry no captured value:
// SetDataTypeItem<2> is a function of its own that passes 2.
template <std::int16_t Index>
void SetDataTypeItem(Context& ctx, CellSession& cell) {
    mnuSetDataType_Click(ctx, cell, Index);
}

template <std::size_t Index>
void ChangeStandardDataItem(Context& ctx, CellSession& cell) {
    ChangeStandardData(ctx, cell, kStandardGridConversions[Index]);
}

// Name and function come from the same Index, so an item cannot be paired with another item's
// conversion. A new entry in kStandardGridConversions reaches the menu only through a further
// StandardGridItem line in kCommands.
template <std::size_t Index>
constexpr CellCommand StandardGridItem() {
    return {kStandardGridConversions[Index].item, ChangeStandardDataItem<Index>};
}

// The row and column edits take a grid, not a session; this wrapper and the next three pass the
// data grid, never the standard grid.
void mnuInsertRow_Click(Context& ctx, CellSession& cell) {
    insert_linie(ctx, cell.frmRefine.grid);
}

void mnuDeleteRow_Click(Context& ctx, CellSession& cell) {
    delete_linie(ctx, cell.frmRefine.grid);
}

void mnuDelColumn_Click(Context& ctx, CellSession& cell) {
    delete_column(ctx, cell.frmRefine.grid);
}

void mnuAddconst_Click(Context& ctx, CellSession& cell) {
    AddToColumn(ctx, cell.frmRefine.grid);
}

constexpr CellCommand kCommands[] = {
    {"mnuIgnore", mnuIgnore_Click},
    {"mnuImportascii", mnuImportascii_Click},
    {"mnuImport5", mnuImport5_Click},
    {"mnuImportStd", mnuImportStd_Click},
    {"mnuExport", mnuExport_Click},
    {"mnuExportStdGridToAscii", mnuExportStdGridToAscii_Click},
    {"mnuSortData", mnuSortData_Click},
    {"mnuSetDataType(0)", SetDataTypeItem<0>},
    {"mnuSetDataType(1)", SetDataTypeItem<1>},
    {"mnuSetDataType(2)", SetDataTypeItem<2>},
    {"mnuSetDataType(3)", SetDataTypeItem<3>},
    {"mnuChangeDataTo2theta", mnuChangeDataTo2theta_Click},
    {"mnuChangeDataToTheta", mnuChangeDataToTheta_Click},
    {"mnuChangeDataToD", mnuChangeDataToD_Click},
    {"mnuChangeDataToEnergy", mnuChangeDataToEnergy_Click},
    {"mnuInsertRow", mnuInsertRow_Click},
    {"mnuDeleteRow", mnuDeleteRow_Click},
    {"mnuDelColumn", mnuDelColumn_Click},
    {"mnuAddconst", mnuAddconst_Click},
    {"mnuAddcol", mnuAddcol_Click},
    {"mnuAddreccol", mnuAddreccol_Click},
    {"mnuAddweight1", mnuAddweight1_Click},
    {"mnuMultiplyconst", mnuMultiplyconst_Click},
    {"mnuMultiplycol", mnuMultiplycol_Click},
    {"mnuMultiplyreccol", mnuMultiplyreccol_Click},
    {"mnuReadColumn", mnuReadColumn_Click},
    {"mnuErase", mnuErase_Click},
    {"mnuSetDataRows", mnuSetDataRows_Click},
    StandardGridItem<0>(),
    StandardGridItem<1>(),
    StandardGridItem<2>(),
    StandardGridItem<3>(),
    StandardGridItem<4>(),
    StandardGridItem<5>(),
    StandardGridItem<6>(),
    StandardGridItem<7>(),
    {"mnuInputStdData", mnuInputStdData_Click},
    {"mnuClearStd", mnuClearStd_Click},
    {"mnuPutinGrid", mnuPutinGrid_Click},
    {"mnuGenerate", mnuGenerate_Click},
    {"mnuSendHKLToStd", mnuSendHKLToStd_Click},
};

}  // namespace

// The span refers to the static table without copying it, so it stays valid for the whole run.
std::span<const CellCommand> CellMenuCommands() {
    return kCommands;
}

}  // namespace orvel
