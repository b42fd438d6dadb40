// The reciprocal of a unit cell. The same routine turns a reciprocal cell back into the direct
// one, since the direct cell is the reciprocal of the reciprocal cell.
#pragma once

#include <cstdint>

#include "base/Matrix.h"

namespace orvel {

struct Context;

// The volume of the cell held in elements 1 to 6 (a, b, c, then α, β, γ in degrees):
// a·b·c·√(1 − cos²α − cos²β − cos²γ + 2·cos α·cos β·cos γ). An angle set that encloses no
// volume fails (the root of a negative number).
double CellVolume(const Vector& cell);

// cell: elements 1..7 a, b, c (Å), α, β, γ (degrees) and the cell's volume V, which the caller
// fills (CellVolume). recip receives a*, b*, c* (1/Å), α*, β*, γ* (degrees) and 1/V. The angles
// come from ACOS, whose fixed answers near 0 and ±1 and whose π of 3.141592 for obtuse angles
// stay in the result, and are then raised to the next multiple of 0.00001° above them. err is 0,
// or −1 when an arithmetic failure (V = 0, a zero sine in a denominator, an overflow, an array
// without element 7) stopped the computation: the elements stored before it keep their new
// values, the later ones what the caller had in them. Nothing is reported but ACOS's own line.
void ReciprocalCell(Context& ctx, const Vector& cell, Vector& recip, std::int16_t& err);

}  // namespace orvel
