// The skeleton every cell refinement command runs: reading and checking the unit-cell window's
// controls and data rows, the calibration against the standard grid, the starting cell and its
// report, the positions as θ, the summary, the constraints of the crystal system on a result,
// and the reflection table that compares observed and calculated positions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Matrix.h"
#include "refine/CellNumerics.h"

namespace orvel {

struct Context;

// A grid as the window shows it: row 0 is the heading row, rows() counts it.
struct GridTexts {
    std::vector<std::vector<std::string>> cells;  // [row][column]

    int rows() const { return static_cast<int>(cells.size()); }
    void setRows(int rows, int columns);
    // A row or column outside the grid: subscript out of range (9).
    std::string& text(int row, int column);
    const std::string& text(int row, int column) const;
};

// What the refinement commands read of the unit-cell window (and the few things they write
// back: weight cells found negative, the polynomial degree, the standard grid's extra rows, the
// wavelength and zero flags the energy-dispersive command clears).
struct RefineInput {
    std::array<std::string, 6> cell;  // a, b, c (Å), α, β, γ (degrees)
    std::string wavelength;           // λ (Å); the detector angle 2θ for energy-dispersive data
    std::string cycles;               // "Ref. cycles"
    std::array<bool, 8> refine{};     // a, b, c, α, β, γ, wavelength, zero
    int crystalSystem = -1;           // 0 Cubic .. 6 Triclinic; -1 no selection
    bool useStandard = false;         // "Use standard"
    std::string polynomialDegree;     // degree of the calibration polynomial
    GridTexts data;                   // columns 1 H, 2 K, 3 L, 4 position, 5 weight
    GridTexts standard;               // columns 0 theoretical, 1 observed

    const std::string& dataType() const { return data.text(0, 4); }
};

// The refine flags by their boxes.
namespace box {
inline constexpr int kA = 0;  // 0..5 a, b, c, α, β, γ
inline constexpr int kWavelength = 6;
inline constexpr int kZero = 7;
}  // namespace box

// The direct ↔ reciprocal conversion of the workbench: cell(1..7) to recip(1..7), err set when an
// arithmetic failure stopped it.
using ReciprocalCellFn =
    std::function<void(Context&, const Vector& cell, Vector& recip, bool& err)>;

// The names of the crystal systems as the list shows them.
inline constexpr std::array<const char*, 7> kCrystalSystemNames = {
    "Cubic", "Tetragonal", "Orthorhombic", "Rhombohedral", "Hexagonal", "Monoclinic", "Triclinic"};

// value formatted with mask, then right-aligned in width characters (a longer text stays whole).
std::string Field(double value, const char* mask, int width);

// V = a·b·c·√(1 − cos²α − cos²β − cos²γ + 2·cos α·cos β·cos γ) of cell(1..6), angles in degrees;
// a negative root fails with invalid call (5).
double CellVolume(const Vector& cell);

// Step 3: every cell box must read above 0 and at most 180, else 1101 with message.
void CheckStartingCell(const RefineInput& in, const char* message);
// Step 8: cell(1..7) from the boxes, element 7 the volume.
Vector StartingCell(const RefineInput& in);

// Step 4: λ and the cycles (both read before either is checked). λ <= 0 or λ > 5: 1101 "Wrong
// wavelength..."; cycles outside 1..maxCycles: 1101 "Inconsistent value in the Steps field...".
void ReadWavelengthAndCycles(const RefineInput& in, int maxCycles, double& lambda,
                             std::int16_t& cycles);

// Step 5: the data rows before the first row whose H text is empty, counted over the rows
// 1..Rows − 1; when no H is empty, noEmptyCount. Fewer than 5: 1101 with tooFew.
std::int16_t CountReflections(RefineInput& in, int noEmptyCount, const char* tooFew);
// The message of step 5 for the least-squares commands.
extern const char* const kNotEnoughData;

// Step 6: rows 1..n. h, k, l must be whole numbers (type mismatch otherwise); a negative weight
// cell becomes "0".
Reflections ReadReflections(RefineInput& in, std::int16_t n);

// The calibration polynomial fitted on the standard grid: coefficients 1..9 of P(x), all 0 when
// the fit failed (its two lines then go to the report pad). Rewrites the degree box.
Vector usestandard(Context& ctx, RefineInput& in);
// P(x) of coefficients c(1..9); 0 when a power overflows.
double EvalCorrectionPolynomial(double x, const Vector& c);
// Step 7: when "Use standard" is ticked, every position becomes position − P(position), each
// correction reported.
void ApplyCalibration(Context& ctx, RefineInput& in, Reflections& reflections);

// Step 9: the header line and the seven lines of cell(i) and recip(i).
void WriteStartingValues(Context& ctx, const char* header, const Vector& cell, const Vector& recip);

// θ in degrees of the spacing d at wavelength lambda; d <= λ/2 fails with an arithmetic error.
double ThetaOfD(double lambda, double d);

// Step 11: positions to θ in degrees by the data type at wavelength lambda; returns the summary's
// data-type text. A d of λ/2 or less fails with an arithmetic error.
std::string PositionsToTheta(Context& ctx, const std::string& dataType, double lambda,
                             Reflections& reflections);

// Step 12: the summary (extraLine, when not empty, after "Summary of work...").
void WriteSummary(Context& ctx, const std::string& dataTypeText, std::int16_t n, int crystalSystem,
                  const std::string& extraLine = std::string());

// Step 13: the crystal system's constraints on a result R(1..6) = a*, b*, c*, α*, β*, γ*
// (degrees) and, when given, its standard deviations E(1..6).
void ApplyReciprocalConstraints(int crystalSystem, Vector& R, Vector* E);

// Step 14: recip(1..7) of a result R(1..6), element 7 the reciprocal volume, ready for the
// conversion to the direct cell.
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

// Step 15: the header and one row per reflection; thetaObs(i) the observed θ (degrees).
void WriteReflectionTable(Context& ctx, const Vector& R, double lambda, double zero,
                          const Reflections& reflections, const std::vector<double>& thetaObs);

}  // namespace orvel
