// The system's text and number conversion rules. Every file the system reads or writes, every
// number taken from a text box and every number shown goes through these. The decimal separator
// is "." whatever the user's locale; there is no grouping of thousands.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Ports.h"

namespace orvel {

// Text to double: blanks, tabs and line feeds are skipped wherever they stand; reading stops at
// the first character that cannot continue the number; no digits give 0; "&H" / "&O" hex and
// octal (up to four digits a signed 16-bit value, five to eight a 32-bit one). Never fails on
// ordinary text; a number beyond the double range (1E400) fails with overflow (6).
double ParseNumberPrefix(std::string_view text);

// The ParseNumberPrefix reading of a text that must be one number as a whole (a free-format
// item): true and *value set when the reading takes every character and finds a digit.
bool ParseNumberItem(std::string_view text, double* value);

// ParseNumberItem for a token in the form of nearly every number of a data file, read in one
// pass: an optional sign, digits with at most one point, and an optional exponent ("E", "e",
// "D" or "d", an optional sign, up to five digits). True with *value exactly as ParseNumberItem
// gives it; false when the token has another form or its value is left to the rules (a "D"
// exponent beyond one exact operation, zero or subnormal results, beyond the double range).
bool ParseNumberToken(std::string_view token, double* value);

// ParseNumberItem by the number rules alone, character by character, without the one-pass
// reading: the reference the fast readings are tested against.
bool ParseNumberItemByRules(std::string_view text, double* value);

// The whole text (blanks around allowed) must be a number, else type mismatch (13); integer
// targets round half to even and fail with overflow (6) outside their range; single fails with
// overflow beyond its range. T is std::int16_t, std::int32_t, float or double.
template <class T>
T StrictNumberFromText(std::string_view text);

// Nearest integer, exact halves to the even neighbour; overflow (6) outside the type's range.
// T is std::int16_t or std::int32_t.
template <class T>
T RoundHalfEven(double value);

// Drops the fraction toward zero; overflow (6) outside the 32-bit range.
std::int32_t TruncateToInteger(double value);

// Number to text without a mask: doubles with up to 15 significant digits, singles with 7,
// integers as plain digits; no trailing zeros, "0" before a point below 1, exponent form
// ("1E-05", "1.5E+16") below 1E-4 and from 1E15 (singles: 1E7) on.
std::string NumberText(double value);
std::string NumberText(float value);
std::string IntegerText(long long value);
template <std::integral T>
std::string NumberText(T value) {
    return IntegerText(static_cast<long long>(value));
}

// Numeric masks ("0", "#", ".", literal characters) and "@" masks (right-align in n characters;
// a number is first turned into text by NumberText); an empty mask gives the text unchanged
// (a number: NumberText). A mask given as text is parsed at each call; a caller that applies
// one mask to many values parses it once into a ParsedMask and keeps that.
struct ParsedMask {
    explicit ParsedMask(std::string_view mask);

    std::string text;     // the mask as given
    bool isText = false;  // holds "@"
    bool allAt = false;   // text mask of "@" only
    int atCount = 0;
    std::string intPart;   // numeric: the characters before the point ("0", "#" and literals)
    std::string fracPart;  // numeric: the characters after the point
    bool hasPoint = false;
    int intPlaces = 0;
    int intZeros = 0;
    int fracPlaces = 0;
    std::string fracKinds;    // the placeholders after the point in order, '0' or '#'
    bool placesOnly = false;  // numeric, without literal characters
};
std::string FormatWithMask(double value, const ParsedMask& mask);
std::string FormatWithMask(std::string_view text, const ParsedMask& mask);
// FormatWithMask of the value as NumberText writes it and ParseNumberPrefix reads it back: first
// rounded to 15 significant digits, so a value that is not finite counts as 0 and one whose 15
// digits lie beyond the double range fails with overflow (6). The digits are made once and the
// mask is applied to them, without the text.
std::string FormatWithMask15(double value, const ParsedMask& mask);
// FormatWithMask15 appended to out, right-aligned in width characters (never cut).
void AppendWithMask15(std::string& out, double value, const ParsedMask& mask, std::size_t width);
std::string FormatWithMask(double value, std::string_view mask);
std::string FormatWithMask(std::string_view text, std::string_view mask);
inline std::string FormatWithMask(const char* text, std::string_view mask) {
    return FormatWithMask(std::string_view(text), mask);
}
inline std::string FormatWithMask(const std::string& text, std::string_view mask) {
    return FormatWithMask(std::string_view(text), mask);
}

// Date masks ("dd-mmm-yyyy", "ttttt", "  mm  dd  yy", "  hh  mm  ss", ...) applied to a time;
// month abbreviations are English, "ttttt" is "hh:mm:ss".
std::string FormatDate(const DateTime& when, std::string_view mask);

// The general date text, one fixed form everywhere: "2026-12-18 17:53:14".
std::string GeneralDateText(const DateTime& when);

}  // namespace orvel
