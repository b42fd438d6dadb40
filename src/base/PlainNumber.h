// The plain numbers of data files, read in place: an optional sign, then one to eight digits
// with at most one decimal point among them ("1037", "-5.005", "1037.", ".25"), converted a word
// at a time, and the windows of 64 bytes in which the readers find them (which bytes are blanks,
// line ends, commas, points). Nearly every value of a measured pattern has this shape; anything
// else is left to the full number rules of TextRules.h, which give the same value for it.
//
// The readers call these on the bytes of a TextReader, which are followed by padding, so that
// the word and window loads may reach past the last byte of the file.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvel::plain {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ull;

inline std::uint64_t LoadWord(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The bytes of a word below byte n (0..8), as a mask.
inline constexpr std::uint64_t kLowBytes[9] = {0,
                                               0xFFull,
                                               0xFFFFull,
                                               0xFFFFFFull,
                                               0xFFFFFFFFull,
                                               0xFFFFFFFFFFull,
                                               0xFFFFFFFFFFFFull,
                                               0xFFFFFFFFFFFFFFull,
                                               ~0ull};
inline std::uint64_t LowBytes(std::size_t n) {
    return kLowBytes[n];
}

// The value of the first n (1..8) bytes of a word, all digits, the first byte (the lowest) the
// most significant: they are moved to the top of the word, so that the bytes below count as
// leading zeros (the bytes after them, and any borrow they cause, fall off the top), and then
// joined in pairs, fours and the eight.
inline std::uint64_t DigitsValue(std::uint64_t w, std::size_t n) {
    std::uint64_t v = (w - kOnes * '0') << (8 * (8 - n));
    v = (v * 2561) >> 8;
    v = ((v & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
    return ((v & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32;
}

// True when the first n (0..8) bytes of w are all digits.
inline bool AllDigits(std::uint64_t w, std::size_t n) {
    const std::uint64_t t = w - kOnes * '0';
    const std::uint64_t other = ((t + 0x7676767676767676ull) | t) & kHighs;
    return (other & LowBytes(n)) == 0;
}

inline constexpr double kPow10[9] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

// The value of the len bytes at p when they are a plain number as a whole; false otherwise. dot:
// the index of the first point among them (len or more when there is none). At least ten bytes
// from p must be readable. The value is correctly rounded (an integer of at most eight digits
// over an exact power of ten: one exact division), and a zero is never negative.
[[gnu::always_inline]] inline bool TokenValue(const char* p, std::size_t len, std::size_t dot,
                                              double& value) {
    const bool negative = *p == '-';
    const std::size_t sign = ((static_cast<unsigned char>(*p) - '+') & ~2u) == 0 ? 1 : 0;  // + or -
    const char* const q = p + sign;
    std::uint64_t word = LoadWord(q);
    std::size_t digits = len - sign;
    std::size_t fraction = 0;
    if (dot < len) {
        // The digits after the point moved down one byte, over the point.
        dot -= sign;
        if (dot > 8) return false;
        const std::uint64_t below = LowBytes(dot);
        word = (word & below) | (LoadWord(q + 1) & ~below);
        digits -= 1;
        fraction = digits - dot;
    }
    if (digits - 1 >= 8 || !AllDigits(word, digits)) return false;  // 1..8 digits
    const std::uint64_t mant = DigitsValue(word, digits);
    if (mant == 0) {
        value = 0.0;
        return true;
    }
    const double v = static_cast<double>(mant) / kPow10[fraction];
    value = negative ? -v : v;
    return true;
}

// ---- Windows of 64 bytes -----------------------------------------------------------------------

struct WindowMasks {
    std::uint64_t blank = 0;    // ' ', '\t'
    std::uint64_t lineEnd = 0;  // '\r', '\n'
    std::uint64_t comma = 0;
    std::uint64_t dot = 0;
};

// The masks of the 64 bytes from p (all readable); bit i stands for p[i].
inline WindowMasks Classify(const char* p) {
    WindowMasks m;
#if defined(__SSE2__)
    for (int k = 0; k < 4; ++k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const auto bits = [k](__m128i eq) {
            return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(eq)))
                   << (16 * k);
        };
        m.blank |= bits(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(' ')),
                                     _mm_cmpeq_epi8(v, _mm_set1_epi8('\t'))));
        m.lineEnd |= bits(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                       _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
        m.comma |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8(',')));
        m.dot |= bits(_mm_cmpeq_epi8(v, _mm_set1_epi8('.')));
    }
#else
    for (int i = 0; i < 64; ++i) {
        const std::uint64_t bit = 1ull << i;
        const char c = p[i];
        if (c == ' ' || c == '\t') m.blank |= bit;
        if (c == '\r' || c == '\n') m.lineEnd |= bit;
        if (c == ',') m.comma |= bit;
        if (c == '.') m.dot |= bit;
    }
#endif
    return m;
}

// The bits below bit n (0..63).
inline std::uint64_t BitsBelow(unsigned n) {
    return (1ull << n) - 1;
}

// The commas of a window that end the item before them: the first thing after an item but blanks
// and tabs (from the byte after each item the blanks are carried over). items: the bytes of the
// items; beforeWindow: an item ends right before the window. Any other comma is an empty item, or
// stands after a line end.
inline std::uint64_t EndingCommas(const WindowMasks& m, std::uint64_t items, bool beforeWindow) {
    const std::uint64_t afterItems = ((items & ~(items >> 1)) << 1) | (beforeWindow ? 1u : 0u);
    return m.comma & (m.blank + afterItems) & ~m.blank;
}

// A field of fixed columns as a reader of fixed columns sees it.
enum class FieldKind {
    Blank,  // only blanks and tabs, or nothing: it reads as 0
    Plain,  // one plain number with blanks and tabs around it: value is set
    Other,  // anything else: the full number rules read it
};
// The field of width (1..8) bytes at p, its blank and point masks in the low bits of blanks and
// dots (bit 0 for p[0]; bits above the field may be anything).
[[gnu::always_inline]] inline FieldKind FieldValue(const char* p, unsigned width,
                                                   std::uint64_t blanks, std::uint64_t dots,
                                                   double& value) {
    const std::uint64_t field = BitsBelow(width);
    const std::uint64_t nonBlank = ~blanks & field;
    if (nonBlank == 0) return FieldKind::Blank;
    const auto s = static_cast<unsigned>(std::countr_zero(nonBlank));
    // The first blank after the number, or the end of the field.
    const std::uint64_t after = ((blanks & field) | (1ull << width)) >> s;
    const auto len = static_cast<unsigned>(std::countr_zero(after));
    if ((nonBlank >> (s + len)) != 0) return FieldKind::Other;
    const auto dot = static_cast<std::size_t>(std::countr_zero(dots >> s));
    return TokenValue(p + s, len, dot, value) ? FieldKind::Plain : FieldKind::Other;
}

}  // namespace orvel::plain
