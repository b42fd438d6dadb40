// The fast steps of the text readings of TextFile.h, each beside its plain reference.
//
// The readings of lines, free-format items and numbers in bulk (TextFile.h) are written in
// TextScan.cpp on a few fast steps: a word of eight bytes at a time, sixteen bytes at a time
// with SSE2, and windows of 64 bytes whose blanks, line ends, commas and points are classified
// at once. Each fast step has a plain reference beside it, a loop over single bytes that gives
// the same result for every input; where the machine has no SSE2 the plain one is used, and the
// tests compare the two. The in-place numbers and the bulk readings have the item rules as their
// reference: ReadFreeFormatItem and ParseNumberPrefix give the same values, errors and positions.
//
// The steps read the bytes of a TextReader, which are followed by TextReader::kPadding blanks,
// so that their loads may reach past the last byte of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orvel {

class TextReader;

namespace scan {

// The first CR or LF in [p, last), or last.
const char* FindLineEnd(const char* p, const char* last);
const char* FindLineEndPlain(const char* p, const char* last);

// The first byte in [p, last) that is not a blank, a tab or a line end, or last.
const char* SkipSeparators(const char* p, const char* last);
const char* SkipSeparatorsPlain(const char* p, const char* last);

// The lines ReadTextLine finds in bytes (CountTextLines of TextFile.h).
std::size_t CountTextLinesPlain(std::string_view bytes);
// The runs of bytes that are neither blanks, tabs, line ends nor commas (CountTokens of
// TextFile.h).
std::size_t CountTokensPlain(std::string_view text);

// The classes of the 64 bytes of a window; bit i stands for byte i.
struct WindowMasks {
    std::uint64_t blank = 0;    // ' ', '\t'
    std::uint64_t lineEnd = 0;  // '\r', '\n'
    std::uint64_t comma = 0;
    std::uint64_t dot = 0;
};
// The masks of the 64 bytes from p (all readable).
WindowMasks Classify(const char* p);
WindowMasks ClassifyPlain(const char* p);

// A field of fixed columns as the fixed-column readers see it.
enum class FieldKind {
    Blank,  // only blanks and tabs, or nothing: it reads as 0
    Plain,  // one number in a common form (ParseNumberToken of TextRules.h) with blanks and
            // tabs around it: value is set to ParseNumberPrefix's value of the field
    Other,  // anything else: the full number rules read it
};
// The field of width (1..8) bytes at p (it and eight bytes after it readable), its blank and point
// masks in the low bits of blanks and dots (bit 0 for p[0]; bits above the field may be anything).
FieldKind FieldValue(const char* p, unsigned width, std::uint64_t blanks, std::uint64_t dots,
                     double& value);

// ReadTextLineView for a line that, with its line end, lies in the two windows of 64 bytes from
// the reading position: its text, and the masks of those windows (the second is classified only
// when the line reaches into it). False, nothing read, for a longer line or when no byte is left.
struct LineInWindows {
    std::string_view text;
    WindowMasks windows[2];
};
bool ReadTextLineInWindows(TextReader& in, LineInWindows& line);

// The first `fields` fields of a line of fields of fixed columns, each ParseNumberPrefix of its
// columns after `offset`, into out[0..fields); a field past the end of the line is 0. Returns
// the number (1-based) of the last field that is not blank, 0 when there is none.
// ReadEightColumnFields: fields of eight columns without offset, from the masks of a line read
// in windows (fields up to 16). ReadFixedFields: any layout, from the line's text; the plain
// reference of the former.
std::size_t ReadEightColumnFields(const LineInWindows& line, std::size_t fields, double* out);
std::size_t ReadFixedFields(std::string_view line, std::size_t fields, std::size_t width,
                            std::size_t offset, double* out);

}  // namespace scan
}  // namespace orvel
