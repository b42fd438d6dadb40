// Lines of intensities in fixed columns, as the DBWS, LHPM and GSAS STD data files hold them:
// every line has the same number of fields of the same width, a field past the end of its line
// reads as 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvel {

class ReaderRun;

struct FieldLines {
    int perLine;                  // fields a line
    std::size_t width = 8;        // columns of a field
    std::size_t valueOffset = 0;  // leading columns of a field that are not the value (counters)
    // A line whose first token is this word (any case) holds no values: the file's values end
    // before it (the next bank of a GSAS file). Empty: every line holds values.
    std::string_view endWord = {};
    // The fields beyond n on the last line are padding of its record: reaching them ends the
    // reading normally (GSAS records are filled up). Otherwise they are an error.
    bool paddedRecords = false;
};

// The values a file of `lines` lines can hold in this layout (a line, even an empty one, holds
// perLine values); the capacity the count check of such a reader uses.
long long FieldLinesCanHold(std::int32_t lines, const FieldLines& f);

// Reads ceil(n / perLine) lines of the open file into yData(1..n) (sized by the caller): value k
// of line i is ParseNumberPrefix of its field's columns after valueOffset. A field beyond n on
// the last line ends the reading with subscript out of range (all n values stored), unless the
// layout's records are padded. The values
// the file really holds end at the last field that is not blank: when that is before n, the
// reading fails with input past end of file, so that the short-file rule keeps only them (also
// when the file ends early or a line of endWord comes first).
void ReadFieldLines(ReaderRun& r, std::int32_t n, const FieldLines& f);

}  // namespace orvel
