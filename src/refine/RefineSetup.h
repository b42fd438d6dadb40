// The skeleton every cell refinement command runs: reading and checking the unit-cell window's
// controls and data rows, the calibration against the standard grid, the starting cell and its
// report, the positions as θ, the summary, the constraints of the crystal system on a result,
// and the reflection table that compares observed and calculated positions.
//
// A command changes nothing in the window but what the steps name: weight cells found negative
// (made "0"), the polynomial degree box, the standard grid's extra rows and the grids' cursors.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Matrix.h"
#include "base/TextRules.h"
#include "refine/CellNumerics.h"

namespace orvel {

struct Context;
struct CellForm;

// The refine flags chkRefine(0..7): 0..5 a, b, c, α, β, γ, then the wavelength and the zero.
namespace box {
inline constexpr int kA = 0;
inline constexpr int kWavelength = 6;
inline constexpr int kZero = 7;
}  // namespace box

// A column of the report tables: a value formatted with its mask, then right-aligned in its
// width (a longer text stays whole). A table's loop makes its columns once, so that each mask is
// parsed once.
class ReportColumn {
  public:
    ReportColumn(const char* mask, int width)
        : mask_(mask), align_(std::string(static_cast<std::size_t>(width), '@')) {}
    std::string operator()(double value) const {
        return FormatWithMask(FormatWithMask(value, mask_), align_);
    }

  private:
    ParsedMask mask_;
    ParsedMask align_;
};

// One value in a column of its own.
std::string Field(double value, const char* mask, int width);

// Every cell box must read above 0 and at most 180, else 1101 with message.
void CheckStartingCell(const CellForm& form, const char* message);
// cell(1..7) from the cell boxes, element 7 the volume.
Vector StartingCell(const CellForm& form);

// λ and the cycles (both read before either is checked). λ <= 0 or λ > 5: 1101 "Wrong
// wavelength..."; cycles outside 1..maxCycles: 1101 "Inconsistent value in the Steps field...";
// a cycles text that is no whole number: type mismatch.
void ReadWavelengthAndCycles(const CellForm& form, int maxCycles, double& lambda,
                             std::int16_t& cycles);

// The data rows before the first row whose H text is empty, of the rows 1..Rows − 1; when no H
// is empty, noEmptyCount. Fewer than minimum: 1101 with tooFew.
std::int16_t CountReflections(CellForm& form, int noEmptyCount, const char* tooFew,
                              int minimum = 5);
// The message of too few rows for the least-squares commands.
extern const char* const kNotEnoughData;

// How a weight cell is rewritten before it is read.
enum class WeightRule {
    NegativeToZero,               // a negative weight becomes "0"
    EmptyToOneNotPositiveToZero,  // an empty cell becomes "1", then one not above 0 "0"
};

// Rows 1..n. h, k, l must be whole numbers (type mismatch otherwise); the weight cell is
// rewritten by the rule, row by row.
Reflections ReadReflections(CellForm& form, std::int16_t n,
                            WeightRule rule = WeightRule::NegativeToZero);

// The weight notice of the least-squares and Gauss-Newton commands, shown while shown is false.
void ShowWeightNotice(Context& ctx, bool& shown);

// The calibration polynomial fitted on the standard grid: coefficients 1..9 of P(x), P(x)
// modelling observed − theoretical as a function of the observed position. All 0 when the fit
// failed (its two lines then go to the report pad). Rewrites the degree box as a positive number.
Vector usestandard(Context& ctx, CellForm& form);
// P(x) of coefficients c(1..9); 0 when a power overflows.
double EvalCorrectionPolynomial(double x, const Vector& c);
// When "Use standard" is ticked, every position becomes position − P(position), in the grid's
// own unit, each correction reported.
void ApplyCalibration(Context& ctx, CellForm& form, Reflections& reflections);

// The starting cell(1..7) and its reciprocal, reported under header; a reciprocal that cannot be
// computed: 1101 "Error in computing the reciproc cell.".
struct StartingCells {
    Vector cell, recip;
};
StartingCells ReportStartingCell(Context& ctx, const CellForm& form, const char* header);
// The seven lines of cell(i) and recip(i) (line 7 the volumes).
void WriteCellAndReciprocal(Context& ctx, const Vector& cell, const Vector& recip);

// The number of ticked refine boxes.
int TickedBoxes(const CellForm& form);

// The data type: the data grid's heading of column 4, which becomes the grid's current cell.
std::string ReadDataType(CellForm& form);

// θ in degrees of the spacing d at wavelength lambda; d <= λ/2 fails with an arithmetic error.
double ThetaOfD(double lambda, double d);

// Positions to θ in degrees by the data type at wavelength lambda; returns the summary's
// data-type text. Any other data type leaves the positions as they are (read as θ).
std::string PositionsToTheta(Context& ctx, const std::string& dataType, double lambda,
                             Reflections& reflections);

// The summary (extraLine, when not empty, after "Summary of work...").
void WriteSummary(Context& ctx, const std::string& dataTypeText, std::int16_t n, int crystalSystem,
                  const std::string& extraLine = std::string());

// The crystal system's constraints on a result R(1..6) = a*, b*, c*, α*, β*, γ* (degrees) and,
// when given, its standard deviations E(1..6).
void ApplyReciprocalConstraints(int crystalSystem, Vector& R, Vector* E);

// recip(1..7) of a result R(1..6), element 7 the reciprocal volume, ready for the conversion to
// the direct cell.
Vector ReciprocalWithVolume(const Vector& R);

// One line of the reflection table. zero is 2θ real − 2θ measured (degrees).
struct CalcObs {
    double dExp = 0, dCalc = 0, dDiff = 0;
    double thetaCalc = 0, thetaCorr = 0, thetaDiff = 0;  // degrees
    bool failed = false;  // an arithmetic failure stopped the computation; the values not
                          // reached are 0
};
CalcObs CompareCalcObs(const Vector& R, double lambda, double zero, const Reflection& r,
                       double thetaObs);

// The reflection table's header and one of its rows (thetaObs the observed θ in degrees), from
// the table's columns made once for the table.
extern const char* const kReflectionTableHeader;
struct ReflectionTableColumns {
    ReportColumn index{"##0 ", 4};
    ReportColumn value{"##0.0000  ", 10};
    ReportColumn weight{"####0.00000", 11};
};
std::string ReflectionTableRow(const Reflection& r, double thetaObs, const CalcObs& c,
                               const ReflectionTableColumns& columns);

// The header and one row per reflection; thetaObs(i) the observed θ (degrees).
void WriteReflectionTable(Context& ctx, const Vector& R, double lambda, double zero,
                          const Reflections& reflections, const std::vector<double>& thetaObs);

// The closing separator line; the pointer back to the arrow.
void CloseReport(Context& ctx);

// Runs a command's body under its error trap: the pointer back to the arrow, then one line: the
// description of a check (1101), and of any other error too unless unexpectedLine is given,
// which then stands in its place.
void RunRefinementCommand(Context& ctx, const std::function<void()>& body,
                          const char* unexpectedLine = nullptr);

}  // namespace orvel
