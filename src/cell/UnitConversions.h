// Conversions of peak positions between 2θ, θ, the spacing d and the photon energy E, for one
// column of the unit-cell window's data grid or standard grid. Every conversion goes through d.
//
// The values of a column are all converted first, so a column either converts as a whole or is
// left as it was.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel {

struct Context;
struct CellSession;
class Grid;

// The kinds of positions, named by the texts of the data type heading.
inline constexpr const char* kKindTwoTheta = "2 theta";
inline constexpr const char* kKindTheta = "theta";
inline constexpr const char* kKindSpacing = "d /A";
inline constexpr const char* kKindEnergy = "E /keV";

// E · d · sin(φ / 2) = 6.199, E in keV, d in Å, φ the detector angle 2θ.
inline constexpr double kEnergyTimesSpacing = 6.199;

inline constexpr const char* kConversionDone = "Conversion done...";
inline constexpr const char* kConversionFailed =
    "An error has occured in the conversion process...";

// The data grid's "Change Data to:" items: the kind column 4 is converted to, and the index of
// the data type ("Set data type to:") set after a conversion.
struct DataGridConversion {
    const char* item;
    const char* toData;
    std::int16_t dataTypeIndex;
};
inline constexpr std::array<DataGridConversion, 4> kDataGridConversions{{
    {"mnuChangeDataTo2theta", kKindTwoTheta, 0},
    {"mnuChangeDataToTheta", kKindTheta, 1},
    {"mnuChangeDataToD", kKindSpacing, 2},
    {"mnuChangeDataToEnergy", kKindEnergy, 3},
}};

// The standard grid's "Change standard data FROM:" items, each with its two kinds.
struct StandardGridConversion {
    const char* item;
    const char* fromData;
    const char* toData;
};
inline constexpr std::array<StandardGridConversion, 8> kStandardGridConversions{{
    {"mnuChangeStdData2thetaToTheta", kKindTwoTheta, kKindTheta},
    {"mnuChangeStdData2thetaToD", kKindTwoTheta, kKindSpacing},
    {"mnuChangeStdDataFromthetaTo2theta", kKindTheta, kKindTwoTheta},
    {"mnuChangeStdDataFromthetaTod", kKindTheta, kKindSpacing},
    {"mnuChangeStdDataFromdTo2theta", kKindSpacing, kKindTwoTheta},
    {"mnuChangeStdDataFromdTotheta", kKindSpacing, kKindTheta},
    {"mnuChangeStdDataFromdToenergy", kKindSpacing, kKindEnergy},
    {"mnuChangeStdDataFromEnergyTod", kKindEnergy, kKindSpacing},
}};

// Converts the positions at the top of a column from fromData to toData (kind texts; any other
// text counts as d, which is not converted). column holds the cell texts from row 1 down; the
// values run from row 1 to the row before the first one that is not greater than 0 (an empty
// cell reads 0) or to the end of column. wavelengthText is the window's wavelength box: λ in Å
// for the angles, the detector angle φ in degrees for the energies.
//
// On success the result holds one text per value, "##0.00###", for rows 1 on (values that
// neither side converts are rewritten too), and "Conversion done..." is on the report pad. When
// the box does not hold a value above 0 while a side converts, or when any value cannot be
// converted (λ / 2d beyond the arcsine's band, a result that is no positive number), the pad
// gets "An error has occured in the conversion process..." and the result is empty: nothing of
// the column may change.
std::optional<std::vector<std::string>> ConvertPositions(Context& ctx, std::string_view fromData,
                                                         std::string_view toData,
                                                         const std::vector<std::string>& column,
                                                         std::string_view wavelengthText);

// The standard grid's question for the column to convert: "1" the theoretical values (column
// 0), "2" the observed ones (column 1). Cancel or an answer that is not a whole number ends the
// command without a word (empty result); a number that names neither column writes the
// conversion failure line (empty result).
std::optional<int> AskStandardGridColumn(Context& ctx);

// `ChangeData`: converts the positions of column coloana of dest (the data grid or the standard
// grid), from row 1 down, with the window's wavelength box. On success the grid grows by two
// empty rows, the column holds the converted texts, dest's cursor stands below them in that
// column and the data grid's on row 1, column 4; true. A refused conversion changes nothing
// (its line is on the report pad); false.
bool ChangeData(Context& ctx, CellSession& cell, std::string_view fromData, std::string_view toData,
                Grid& dest, int coloana);

// "Change Data to:": column 4 of the data grid from the data type to the item's kind; on
// success the data type becomes that kind, on refusal the column and the data type stay.
void mnuChangeDataTo2theta_Click(Context& ctx, CellSession& cell);
void mnuChangeDataToTheta_Click(Context& ctx, CellSession& cell);
void mnuChangeDataToD_Click(Context& ctx, CellSession& cell);
void mnuChangeDataToEnergy_Click(Context& ctx, CellSession& cell);

// An item of "Change standard data FROM:": asks for the column, then converts it between the
// item's two kinds. The data type is not touched.
void ChangeStandardData(Context& ctx, CellSession& cell, const StandardGridConversion& item);

}  // namespace orvel
