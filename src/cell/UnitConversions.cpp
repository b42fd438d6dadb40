/*
 * Reads a column of positions from a grid, converts it completely in memory and writes it back
 * only if every value came through. ConvertPositions does the arithmetic: ToSpacing turns a value
 * into d, FromSpacing turns d into the wanted kind, and an error raised by either is caught there
 * and becomes an empty result. ChangeData carries the texts between the grid and that function,
 * while the menu commands supply the two kinds and the column.
 */
#include "cell/UnitConversions.h"

#include <cmath>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Grid.h"
#include "base/Numerics.h"
#include "base/ReportPad.h"
#include "base/TextRules.h"
#include "base/Titles.h"
#include "cell/CellForm.h"
#include "cell/DataType.h"

namespace orvel {
namespace {

constexpr double kDegree = 57.29577951307855;
constexpr double kTwoDegrees = 114.5915590261571;
constexpr const char* kPositionMask = "##0.00###";

enum class Kind { TwoTheta, Theta, Spacing, Energy };

Kind KindOf(std::string_view text) {
    if (text == kKindTwoTheta) return Kind::TwoTheta;
    if (text == kKindTheta) return Kind::Theta;
    if (text == kKindEnergy) return Kind::Energy;
    return Kind::Spacing;
}

// A converted value must be a positive number: anything else would end the column early the
// next time it is read, or stand in it as a plainly wrong position.
double Positive(double v) {
    if (!(v > 0) || !std::isfinite(v)) Raise(err::InvalidCall);
    return v;
}

// The box is λ for both angle cases and the detector angle in degrees for the energy case. With
// box 1.54 and 2θ = 60 the sine is that of 30°, so d = 0.77 / 0.5 = 1.54; with box 60 and E = 10,
// d = 6.199 / (0.5 · 10) = 1.2398.
double ToSpacing(Kind from, double v, double box) {
    switch (from) {
        case Kind::TwoTheta:
            return Positive(checkedDiv(box / 2, std::sin(v / 2 / kDegree)));
        case Kind::Theta:
            return Positive(checkedDiv(box / 2, std::sin(v / kDegree)));
        case Kind::Energy:
            return Positive(checkedDiv(kEnergyTimesSpacing, std::sin(box / 2 / kDegree) * v));
        case Kind::Spacing:
            break;
    }
    return v;
}

// The arcsine of λ / 2d in radians; beyond its band (1.0001 and more) there is no angle.
double BraggAngle(Context& ctx, double d, double lambda) {
    const double x = lambda / 2 / d;
    // The negated comparison also refuses a NaN ratio. With λ = 1.54, d = 0.77 gives x = 1 and
    // passes, while d = 0.75 gives about 1.027 and raises.
    if (!(x < 1.0001)) Raise(err::InvalidCall);
    return ASN(ctx, x);
}

double FromSpacing(Context& ctx, Kind to, double d, double box) {
    switch (to) {
        case Kind::TwoTheta:
            // The angle arrives as θ in radians, so the factor doubles it and turns it into
            // degrees in one step: x = 0.5 gives 0.5236 · 114.59 = 60.
            return Positive(BraggAngle(ctx, d, box) * kTwoDegrees);
        case Kind::Theta:
            return Positive(BraggAngle(ctx, d, box) * kDegree);
        case Kind::Energy:
            return Positive(checkedDiv(kEnergyTimesSpacing, std::sin(box / 2 / kDegree) * d));
        case Kind::Spacing:
            break;
    }
    return d;
}

}  // namespace

std::optional<std::vector<std::string>> ConvertPositions(Context& ctx, std::string_view fromData,
                                                         std::string_view toData,
                                                         const std::vector<std::string>& column,
                                                         std::string_view wavelengthText) {
    const Kind from = KindOf(fromData), to = KindOf(toData);
    std::vector<std::string> texts;
    const bool ok = Trap(
        [&] {
            const double box = ParseNumberPrefix(wavelengthText);
            if ((from != Kind::Spacing || to != Kind::Spacing) && !(box > 0))
                Raise(err::InvalidCall);
            std::vector<double> values;
            for (const std::string& cell : column) {
                const double v = ParseNumberPrefix(cell);
                // The first gap ends the column instead of being skipped: 30, 45, an empty cell,
                // 60 yields two values, and the 60 stays unconverted in its row.
                if (!(v > 0)) break;
                values.push_back(v);
            }
            texts.reserve(values.size());
            const ParsedMask position(kPositionMask);
            // An error in this loop leaves texts partly filled, but ok is then false and the
            // partial list is dropped. A column without values still counts as success, with an
            // empty list rather than an empty optional.
            for (const double v : values)
                texts.push_back(
                    FormatWithMask(FromSpacing(ctx, to, ToSpacing(from, v, box), box), position));
        },
        [&](const OrvelError&) { AppendToReportPad(ctx, kConversionFailed); });
    if (!ok) return std::nullopt;
    AppendToReportPad(ctx, kConversionDone);
    return texts;
}

std::optional<int> AskStandardGridColumn(Context& ctx) {
    std::optional<int> column;
    Trap(
        [&] {
            const std::string answer = ctx.ports.input.ask(
                {"Which column you want to change: 1 for Theoretical and 2 for Observed values:",
                 kProgramTitle, "2"});
            column = StrictNumberFromText<std::int16_t>(answer) - 1;
        },
        [](const OrvelError&) {});
    if (column && *column != 0 && *column != 1) {
        AppendToReportPad(ctx, kConversionFailed);
        return std::nullopt;
    }
    return column;
}

bool ChangeData(Context& ctx, CellSession& cell, std::string_view fromData, std::string_view toData,
                Grid& dest, int coloana) {
    EnsureLoaded(ctx, cell);
    if (coloana < 0 || coloana >= dest.Cols()) {
        AppendToReportPad(ctx, kConversionFailed);
        return false;
    }
    std::vector<std::string> column;
    column.reserve(static_cast<std::size_t>(dest.Rows()));
    // Row 0 holds the heading, so reading starts at row 1 and column[0] belongs to row 1.
    for (int r = 1; r < dest.Rows(); ++r)
        column.push_back(dest.cell(r, coloana));
    ctx.ports.events.letRepaint();
    const auto texts = ConvertPositions(ctx, fromData, toData, column, cell.frmRefine.txt.text);
    if (!texts) return false;
    // The column read ends inside the grid, at one of its two new empty rows at the latest.
    dest.setRows(dest.Rows() + 2);
    // When dest is the data grid, data and dest are the same object. The later calls on dest then
    // decide where the cursor ends, which is below the values and not on row 1.
    Grid& data = cell.frmRefine.grid;
    data.setRow(1);
    data.setCol(datagrid::kPosition);
    dest.setCol(coloana);
    dest.setRow(1);
    // setText writes at the cursor, which moves on after each value. A grid of 10 rows gives at
    // most 9 values, so the cursor ends on row 10 at the latest, which exists because the grid has
    // already grown.
    for (const std::string& text : *texts) {
        dest.setText(text);
        dest.setRow(dest.Row() + 1);
    }
    return true;
}

namespace {

void ChangeDataGrid(Context& ctx, CellSession& cell, const DataGridConversion& item) {
    EnsureLoaded(ctx, cell);
    Grid& g = cell.frmRefine.grid;
    const std::string fromData = g.cell(0, datagrid::kPosition);  // the data type
    // The data type follows only a successful conversion; otherwise the heading would name a kind
    // the numbers do not have, and the next conversion would start from it.
    if (ChangeData(ctx, cell, fromData, item.toData, g, datagrid::kPosition))
        mnuSetDataType_Click(ctx, cell, item.dataTypeIndex);
}

}  // namespace

void mnuChangeDataTo2theta_Click(Context& ctx, CellSession& cell) {
    ChangeDataGrid(ctx, cell, kDataGridConversions[0]);
}

void mnuChangeDataToTheta_Click(Context& ctx, CellSession& cell) {
    ChangeDataGrid(ctx, cell, kDataGridConversions[1]);
}

void mnuChangeDataToD_Click(Context& ctx, CellSession& cell) {
    ChangeDataGrid(ctx, cell, kDataGridConversions[2]);
}

void mnuChangeDataToEnergy_Click(Context& ctx, CellSession& cell) {
    ChangeDataGrid(ctx, cell, kDataGridConversions[3]);
}

void ChangeStandardData(Context& ctx, CellSession& cell, const StandardGridConversion& item) {
    EnsureLoaded(ctx, cell);
    if (const std::optional<int> column = AskStandardGridColumn(ctx))
        ChangeData(ctx, cell, item.fromData, item.toData, cell.frmRefine.grid1, *column);
}

}  // namespace orvel
