#include "cell/CellCommands.h"

#include <array>
#include <cstdint>

#include "cell/CellForm.h"
#include "cell/DataType.h"
#include "cell/GridEditing.h"

namespace orvel {

namespace {

template <std::int16_t Index>
void SetDataTypeItem(Context& ctx, CellSession& cell) {
    mnuSetDataType_Click(ctx, cell, Index);
}

void mnuInsertRow_Click(Context& ctx, CellSession& cell) {
    insert_linie(ctx, cell.frmRefine.grid);
}

void mnuDeleteRow_Click(Context& ctx, CellSession& cell) {
    delete_linie(ctx, cell.frmRefine.grid);
}

void mnuDelColumn_Click(Context& ctx, CellSession& cell) {
    delete_column(ctx, cell.frmRefine.grid);
}

constexpr std::array<CellCommand, 11> kCommands{{
    {"mnuSortData", mnuSortData_Click},
    {"mnuSetDataType(0)", SetDataTypeItem<0>},
    {"mnuSetDataType(1)", SetDataTypeItem<1>},
    {"mnuSetDataType(2)", SetDataTypeItem<2>},
    {"mnuSetDataType(3)", SetDataTypeItem<3>},
    {"mnuInsertRow", mnuInsertRow_Click},
    {"mnuDeleteRow", mnuDeleteRow_Click},
    {"mnuDelColumn", mnuDelColumn_Click},
    {"mnuErase", mnuErase_Click},
    {"mnuSetDataRows", mnuSetDataRows_Click},
    {"mnuClearStd", mnuClearStd_Click},
}};

}  // namespace

std::span<const CellCommand> CellMenuCommands() {
    return kCommands;
}

}  // namespace orvel
