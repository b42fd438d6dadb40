// Decimal digits eight bytes at a time, and the one exact conversion of a decimal number, for the
// readings of numbers in one pass: ParseNumberToken (TextRules.cpp) and the readings in place
// (TextScan.cpp). A word holds eight bytes of text, the first byte in its lowest bits.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace orvel::digits {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighs = 0x8080808080808080ull;

inline std::uint64_t LoadWord(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

// The bytes of a word that are no digit, each marked by its high bit. A byte below '0' borrows
// from the next one, so only the marks after the first one may be wrong.
inline std::uint64_t OtherThanDigits(std::uint64_t w) {
    const std::uint64_t t = w - kOnes * '0';
    return ((t + 0x7676767676767676ull) | t) & kHighs;
}

// The number of digits at the start of a word (0..8).
inline unsigned LeadingDigits(std::uint64_t w) {
    const std::uint64_t other = OtherThanDigits(w);
    return other != 0 ? static_cast<unsigned>(std::countr_zero(other)) / 8 : 8;
}

// The value of the first n (1..8) bytes of a word, all digits, the first the most significant:
// they are moved to the top of the word, so that the bytes below count as leading zeros (the
// bytes after them, and any borrow they cause, fall off the top), and then joined in pairs,
// fours and the eight.
inline std::uint64_t DigitsValue(std::uint64_t w, unsigned n) {
    std::uint64_t v = (w - kOnes * '0') << (8 * (8 - n));
    v = (v * 2561) >> 8;
    v = ((v & 0x00FF00FF00FF00FFull) * 6553601) >> 16;
    return ((v & 0x0000FFFF0000FFFFull) * 42949672960001ull) >> 32;
}

inline constexpr std::uint64_t kPow10Int[9] = {1,      10,      100,      1000,     10000,
                                               100000, 1000000, 10000000, 100000000};
inline constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// mant × 10^exp10 (negated when negative) when one operation on two exact doubles gives it
// correctly rounded: mant at most 2^53 and exp10 within ±22. A zero is 0 whatever the exponent,
// never "-0". False when the number needs the slow reading.
inline bool ExactValue(std::uint64_t mant, long exp10, bool negative, double& value) {
    if (mant == 0) {
        value = 0.0;
        return true;
    }
    if (mant > (1ull << 53) || exp10 < -22 || exp10 > 22) return false;
    const double m = static_cast<double>(mant);
    const double v = exp10 < 0 ? m / kPow10[static_cast<std::size_t>(-exp10)]
                               : m * kPow10[static_cast<std::size_t>(exp10)];
    value = negative ? -v : v;
    return true;
}

}  // namespace orvel::digits
