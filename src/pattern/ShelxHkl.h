// Reflection lists of the outside refinement programs: the reading of a GSAS reflection list
// saved by REFLIST with its option R/ascii, and the reflection line of a SHELX .hkl file. The
// main window's reflection-list converter and the unit-cell window's Decimate commands read and
// write exactly these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/TextFile.h"

namespace orvel {

// The report line that announces a GSAS reflection list.
inline constexpr const char* kGsasReflistWarning =
    "Warning: the file must be saved with the option R/ascii in Reflist program";
// The report line that names the output of the reflection-list commands.
inline constexpr const char* kShelxOutputLine = "The output format is for Shelx .hkl file";

// One reflection of a GSAS R/ascii list: h, k, l, then eight numbers of which the fifth is Fo2
// and the sixth its standard deviation (present only when h, k and l are not all 0). Every
// number is a free-format item read as a single-precision value; how the items are spread over
// lines does not matter.
struct GsasReflistRecord {
    float h = 0, k = 0, l = 0;
    float fo2 = 0, sigma = 0;
    bool isZero() const { return h == 0 && k == 0 && l == 0; }
};

// Reads h, k and l of the next record (fo2 and sigma become 0).
void ReadGsasReflistIndices(TextReader& in, GsasReflistRecord& rec);
// Reads the eight numbers after the indices, keeping the fifth and the sixth.
void ReadGsasReflistValues(TextReader& in, GsasReflistRecord& rec);
// One whole record: the indices, then the eight numbers unless the record is 0 0 0.
// The end of the file or an item that is not a number fails as ReadFreeFormatItem fails.
GsasReflistRecord ReadGsasReflistRecord(TextReader& in);

// The line that closes a SHELX reflection list (the reflection 0 0 0, Fo2 0, deviation 0,
// batch 0).
inline constexpr std::string_view kShelxZeroLine = "   0   0   0      0.      0.   0";

// One SHELX reflection line without its line end: h, k, l in 4 columns each ("###0"), Fo2 and
// its deviation in 8 columns each (the single-precision text cut to 8 characters, then a whole
// number and a point, "######0."), the batch number in 4 columns ("###0") -- 32 characters.
// A value whose field would be wider than its columns is never written: the line is refused
// with error 1101 whose description names the reflection and the value (the caller shows it).
std::string ShelxHklLine(std::int16_t h, std::int16_t k, std::int16_t l, float fo2, float sigma,
                         std::int16_t batch);
// ShelxHklLine followed by CR LF.
void WriteShelxHklLine(TextWriter& out, std::int16_t h, std::int16_t k, std::int16_t l, float fo2,
                       float sigma, std::int16_t batch);

}  // namespace orvel
