// "Compute HKL, d / theta": the Bragg reflections of the cell typed into the unit-cell window,
// every index triple up to the user's limits with its spacing d and its angle 2θ, kept below a
// 2θ limit, ordered by decreasing d, freed of symmetry-equivalent repeats and of the
// reflections a centred lattice forbids. The list goes to the report pad as a table, or to the
// data grid or the standard grid, which the window fills from the rows given here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/TextRules.h"
#include "cell/ReflectionRecord.h"

namespace orvel {

struct Context;
struct CellSession;

// The axes (1/Å) and angles (degrees) of the reciprocal cell, elements 1 to 6 of ReciprocalCell.
struct ReciprocalAxes {
    double a = 0, b = 0, c = 0;
    double alpha = 0, beta = 0, gamma = 0;
};

// The record table of one run and the list of kept records the filters work on. The steps run
// in the order of the member functions.
class ReflectionTable {
  public:
    // The record count is a 16-bit number.
    static constexpr int kMaxRecords = 32767;

    // Enumerates every index triple of the crystal system (list index 0 "Cubic" to 6
    // "Triclinic"; any other enumerates nothing) up to the index limits, in the system's loop
    // order, with 2θ and d at the wavelength λ (Å). Overflow (6) when the record count, an index
    // square or product, or a sum of them goes beyond 16 bits.
    ReflectionTable(Context& ctx, int crystalSystem, const ReciprocalAxes& recip, double lambda,
                    std::int16_t maxH, std::int16_t maxK, std::int16_t maxL);

    // Records 1 to N, in enumeration order (record n at index n - 1).
    const std::vector<ReflectionRecord>& records() const { return records_; }

    // The candidates: the records with 0.001 < d and 2θ below the limit, largest d first (equal d
    // in record order).
    void selectCandidates(float twoThetaLimit);
    // Drops the second of two neighbouring candidates with equal d and equal h², k², l²; then
    // every candidate whose key equals that of the candidate before it: cubic h² + k² + l²,
    // tetragonal h² + k² and l², rhombohedral h² + k² + l² and hk + hl + kl (the other systems
    // have no key). A dropped record gets d = 0.
    void dropRepeats();
    // Drops the candidates the lattice centring forbids: 'I' h + k + l odd, 'C' h + k odd, 'F'
    // h, k, l neither all even nor all odd; any other symbol forbids nothing.
    void dropForbidden(char centring);
    // The planes sent: the candidates left with λ / 2 < d (single precision), largest d first.
    std::vector<ReflectionRecord> planes() const;

  private:
    int system_;
    double lambda_;
    std::vector<ReflectionRecord> records_;
    std::vector<int> kept_;  // indexes into records_
};

// What the reflection generation reads from the unit-cell window.
struct ReflectionInputs {
    std::array<std::string, 6> cell;  // a, b, c (Å), α, β, γ (degrees): the cell boxes
    std::string wavelength;           // λ in Å: the wavelength box
    int crystalSystem = -1;           // the list index of the crystal system; -1 none
    std::string crystalSystemName;    // the text of the crystal system's current entry
};

// Where putdata sends the planes; any other value sends nothing.
inline constexpr std::int16_t kToReportPad = 1;
inline constexpr std::int16_t kToDataGrid = 2;
inline constexpr std::int16_t kToStandardGrid = 3;

// The whole run: the checks and questions, the log of every step, the table on the report pad
// for kToReportPad and kToStandardGrid. Returns the planes to send, or nothing when the run
// stopped early (its reason is on the report pad). The window writes the grids from the result
// (DataGridRows, StandardGridTexts).
std::optional<std::vector<ReflectionRecord>> putdata(Context& ctx, const ReflectionInputs& in,
                                                     std::int16_t dest);

// The items of "Compute HKL, d / theta", on the cell, wavelength and crystal system of the window.
// "send to report pad ": the table on the report pad.
void mnuGenerate_Click(Context& ctx, CellSession& cell);
// "send to data grid": the data type becomes d first, whatever the run gives; the planes then
// replace the data grid's rows (h, k, l, d, weight "1"), which keeps two empty rows below them.
void mnuPutinGrid_Click(Context& ctx, CellSession& cell);
// "send to standard grid (theor. values)": the d values go into the theoretical column from
// row 1, the grid cut or grown to one empty row below them; the observed column is kept.
void mnuSendHKLToStd_Click(Context& ctx, CellSession& cell);

// The texts of columns 1 to 5 (h, k, l, d, weight "1") of the data grid's rows 1 to m.
std::vector<std::array<std::string, 5>> DataGridRows(const std::vector<ReflectionRecord>& planes);
// The texts of the standard grid's column 0 ("Theor. "), rows 1 to m: d, "##0.00###".
std::vector<std::string> StandardGridTexts(const std::vector<ReflectionRecord>& planes);
// The masks of the table's fields, parsed once for a table.
struct ReflectionTableMasks {
    ParsedMask number{"@@@@      "};
    ParsedMask index{"#0   "};
    ParsedMask indexField{"@@@@@"};
    ParsedMask value{" ##0.00000 "};
    ParsedMask valueField{"@@@@@@@@@@@"};
};
// One line of the table: the plane's number p, h, k, l, d and 2θ in fixed fields.
std::string ReflectionTableLine(int p, const ReflectionRecord& r,
                                const ReflectionTableMasks& masks);

}  // namespace orvel
