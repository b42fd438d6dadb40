#include "base/TextRules.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "base/DecimalDigits.h"
#include "base/Errors.h"

namespace orvel {

namespace {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool IsSkippedBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
inline bool IsEdgeBlank(char c) {
    return c == ' ' || c == '\t';
}

using digits::kPow10;

// The result of scanning a number at the start of a text.
struct NumberScan {
    std::size_t end = 0;  // index just past the last character taken
    bool anyDigit = false;
    double value = 0.0;
};

// "&H" / "&O": hexadecimal or octal integer. Up to four hex digits (an octal value up to 177777)
// are a 16-bit two's-complement value, longer ones a 32-bit one; digits beyond eight hex (eleven
// octal) places end the reading.
NumberScan ScanRadix(std::string_view text, std::size_t i, bool hex) {
    NumberScan s;
    const std::size_t n = text.size();
    std::uint64_t value = 0;
    int digits = 0;
    const int maxDigits = hex ? 8 : 11;
    while (i < n) {
        const char c = text[i];
        int d = -1;
        if (IsSkippedBlank(c)) {
            ++i;
            continue;
        }
        if (IsDigit(c)) d = c - '0';
        if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        if (d < 0 || (!hex && d > 7) || digits == maxDigits) break;
        const std::uint64_t next = value * (hex ? 16 : 8) + static_cast<std::uint64_t>(d);
        if (next > 0xFFFFFFFFull) break;
        value = next;
        ++digits;
        ++i;
    }
    s.end = i;
    s.anyDigit = digits > 0;
    const bool small = hex ? digits <= 4 : (digits <= 6 && value <= 0xFFFF);
    if (small)
        s.value = static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    else
        s.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return s;
}

// Slow but exact conversion: the mantissa's characters (blanks dropped) and the exponent go to
// std::from_chars, which is correctly rounded and independent of the locale.
double ConvertExactly(std::string_view text, std::size_t mStart, std::size_t mEnd, long exponent,
                      bool negative, int magnitude) {
    std::string buf;
    buf.reserve(mEnd - mStart + 24);
    buf.push_back('0');
    for (std::size_t k = mStart; k < mEnd; ++k)
        if (IsDigit(text[k]) || text[k] == '.') buf.push_back(text[k]);
    char expText[24];
    auto r = std::to_chars(expText, expText + sizeof expText, exponent);
    buf.push_back('e');
    buf.append(expText, r.ptr);
    double value = 0.0;
    auto res = std::from_chars(buf.data(), buf.data() + buf.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        if (magnitude > 0) Raise(err::Overflow);
        value = 0.0;  // below the smallest double
    }
    if (value == 0.0) return 0.0;
    return negative ? -value : value;
}

// The number at the start of text. lenient: the reading of ParseNumberPrefix (blanks, tabs and
// line feeds skipped everywhere, "D" exponents, "&H" / "&O"); otherwise the strict form (no blank
// inside, "E" exponents only). A number beyond the double range fails with overflow (6).
NumberScan ScanNumber(std::string_view text, bool lenient) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto skip = [&] {
        if (lenient)
            while (i < n && IsSkippedBlank(text[i]))
                ++i;
    };
    skip();
    if (lenient && i + 1 < n && text[i] == '&') {
        std::size_t j = i + 1;
        while (j < n && IsSkippedBlank(text[j]))
            ++j;
        if (j < n && (text[j] == 'H' || text[j] == 'h')) return ScanRadix(text, j + 1, true);
        if (j < n && (text[j] == 'O' || text[j] == 'o')) return ScanRadix(text, j + 1, false);
    }
    NumberScan s;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
        skip();
    }
    const std::size_t mStart = i;
    std::uint64_t mant = 0;
    int kept = 0;          // significant digits held in mant (at most 19)
    int scale = 0;         // power of ten that mant is to be multiplied by
    bool dropped = false;  // a nonzero digit did not fit into mant
    bool point = false;
    int intDigits = 0;  // significant digits before the point (for the range estimate)
    while (i < n) {
        const char c = text[i];
        if (IsDigit(c)) {
            s.anyDigit = true;
            const int d = c - '0';
            if (mant == 0 && d == 0) {
                if (point) --scale;
            } else if (kept < 19) {
                mant = mant * 10 + static_cast<std::uint64_t>(d);
                ++kept;
                if (point) --scale;
            } else {
                dropped = dropped || d != 0;
                if (!point) ++scale;
            }
            if (!point && (mant != 0)) ++intDigits;
            ++i;
            skip();
        } else if (c == '.' && !point) {
            point = true;
            ++i;
            skip();
        } else {
            break;
        }
    }
    const std::size_t mEnd = i;
    s.end = i;
    if (!s.anyDigit) return s;  // no digits: 0

    long exponent = 0;
    if (i < n &&
        (text[i] == 'E' || text[i] == 'e' || (lenient && (text[i] == 'D' || text[i] == 'd')))) {
        std::size_t j = i + 1;
        auto skipJ = [&] {
            if (lenient)
                while (j < n && IsSkippedBlank(text[j]))
                    ++j;
        };
        skipJ();
        bool expNegative = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
            skipJ();
        }
        if (j < n && IsDigit(text[j])) {
            while (j < n && IsDigit(text[j])) {
                if (exponent < 1000000) exponent = exponent * 10 + (text[j] - '0');
                ++j;
                skipJ();
            }
            if (expNegative) exponent = -exponent;
            i = j;
            s.end = i;
        }
    }
    if (mant == 0) return s;  // every digit zero: 0 (never "-0")

    const long exp10 = exponent + scale;
    if (!dropped && mant <= (1ull << 53) && exp10 >= -22 && exp10 <= 22) {
        // Both operands are exact doubles, so one multiplication or division rounds correctly.
        const double m = static_cast<double>(mant);
        const double v = exp10 < 0 ? m / kPow10[static_cast<std::size_t>(-exp10)]
                                   : m * kPow10[static_cast<std::size_t>(exp10)];
        s.value = negative ? -v : v;
        return s;
    }
    const long magnitude = exponent + (intDigits > 0 ? intDigits : scale + kept);
    s.value = ConvertExactly(text, mStart, mEnd, exponent, negative,
                             magnitude > 400 ? 400 : (magnitude < -400 ? -400 : int(magnitude)));
    return s;
}

// Sign, digits and at most one point: the plain part of a number, read in one pass.
struct PlainDigits {
    std::uint64_t mant = 0;  // exact while digits is at most 19
    long digits = 0;         // leading zeros included
    int scale = 0;           // power of ten that mant is to be multiplied by
    bool negative = false;
};

// The digits from p on appended to mant (modulo 2^64); returns the position after them. Eight
// bytes at a time: the run of digits at the start of a word is found and converted at once.
const char* AppendDigits(const char* p, const char* const end, std::uint64_t& mant) {
    while (end - p >= 8) {
        const std::uint64_t w = digits::LoadWord(p);
        const unsigned k = digits::LeadingDigits(w);
        if (k == 0) return p;
        mant = mant * digits::kPow10Int[k] + digits::DigitsValue(w, k);
        p += k;
        if (k < 8) return p;
    }
    while (p < end && IsDigit(*p))
        mant = mant * 10 + static_cast<unsigned>(*p++ - '0');
    return p;
}

const char* ScanPlainDigits(const char* p, const char* const end, PlainDigits& d) {
    if (p < end && (*p == '+' || *p == '-')) {
        d.negative = *p == '-';
        ++p;
    }
    const char* const intStart = p;
    p = AppendDigits(p, end, d.mant);
    d.digits = p - intStart;
    if (p < end && *p == '.') {
        const char* const fracStart = ++p;
        p = AppendDigits(p, end, d.mant);
        d.scale = -static_cast<int>(std::min<long>(p - fracStart, 1000));
        d.digits += p - fracStart;
    }
    return p;
}

// The value of the digits times 10^exponent when one exact operation gives it correctly rounded;
// false when the digits need the slow reading.
bool ExactValue(const PlainDigits& d, long exponent, double& value) {
    return d.digits > 0 && d.digits <= 19 &&
           digits::ExactValue(d.mant, d.scale + exponent, d.negative, value);
}

// The shape of nearly every number in a data file, read in one pass with the result ScanNumber
// gives: blanks, an optional sign, digits with at most one point, then blanks and the end of the
// text or a character that cannot continue a number. Everything else (exponents, the "&" forms,
// blanks within the number, more digits than one double holds exactly) is ScanNumber's: false.
bool ScanPlainNumber(std::string_view text, NumberScan& s) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* p = begin;
    while (p < end && IsSkippedBlank(*p))
        ++p;
    PlainDigits d;
    p = ScanPlainDigits(p, end, d);
    while (p < end && IsSkippedBlank(*p))
        ++p;
    if (p < end) {
        const char c = *p;
        if (IsDigit(c) || c == '.' || c == 'E' || c == 'e' || c == 'D' || c == 'd') return false;
    }
    if (!ExactValue(d, 0, s.value)) return false;
    s.anyDigit = true;
    s.end = static_cast<std::size_t>(p - begin);
    return true;
}

template <class T>
constexpr bool kIsInteger = std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t>;

// Shapes the decimal digits of a number (digits[0..count), first digit nonzero, value
// 0.d1d2... * 10^(exp10 + 1)) into the plain text of NumberText; exponent form when exp10 is
// below -4 or at least fixedLimit.
std::string ShapeNumber(bool negative, const char* digits, int count, int exp10, int fixedLimit) {
    while (count > 1 && digits[count - 1] == '0')
        --count;
    std::string out;
    out.reserve(static_cast<std::size_t>(count) + 26);
    if (negative) out.push_back('-');
    if (exp10 < -4 || exp10 >= fixedLimit) {
        out.push_back(digits[0]);
        if (count > 1) {
            out.push_back('.');
            out.append(digits + 1, digits + count);
        }
        out.push_back('E');
        out.push_back(exp10 < 0 ? '-' : '+');
        const int a = exp10 < 0 ? -exp10 : exp10;
        if (a < 10) out.push_back('0');
        char e[8];
        auto r = std::to_chars(e, e + sizeof e, a);
        out.append(e, r.ptr);
    } else if (exp10 >= 0) {
        const int intCount = exp10 + 1;
        for (int k = 0; k < intCount; ++k)
            out.push_back(k < count ? digits[k] : '0');
        if (count > intCount) {
            out.push_back('.');
            out.append(digits + intCount, digits + count);
        }
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-exp10 - 1), '0');
        out.append(digits, digits + count);
    }
    return out;
}

// Splits the output of std::to_chars in scientific form ("d.ddde+XX") into digits and exponent.
int SplitScientific(const char* begin, const char* end, char* digits, int* exp10) {
    int count = 0;
    const char* p = begin;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    int e = 0;
    if (p < end) std::from_chars(p + (p[1] == '+' ? 2 : 1), end, e);
    *exp10 = e;
    return count;
}

// The decimal digits of |value| in scientific form into d (room for 40): `significant` of them,
// correctly rounded, or (0) the shortest that read back as the same value; returns their count,
// the point standing after *pointPos of them.
template <class F>
int ScientificDigits(F value, int significant, char* d, int* pointPos) {
    char buf[48];
    const auto r = significant > 0 ? std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                                   std::chars_format::scientific, significant - 1)
                                   : std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                                   std::chars_format::scientific);
    int exp10 = 0;
    const int n = SplitScientific(buf, r.ptr, d, &exp10);
    *pointPos = exp10 + 1;
    return n;
}

template <class F>
std::string FloatingText(F value, int significant, int fixedLimit) {
    if (value == 0) return "0";
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char digits[40];
    int pointPos = 0;
    const int count = ScientificDigits(value, significant, digits, &pointPos);
    return ShapeNumber(value < 0, digits, count, pointPos - 1, fixedLimit);
}

// ---- masks -------------------------------------------------------------------------------------

std::string ApplyTextMask(const ParsedMask& m, std::string_view text) {
    const std::size_t width = static_cast<std::size_t>(m.atCount);
    if (m.allAt) {
        if (text.size() >= width) return std::string(text);
        std::string out(width - text.size(), ' ');
        out.append(text);
        return out;
    }
    // "@" mixed with literal characters: the text fills the "@" places from the right, blanks fill
    // the places left over, and characters beyond the places stand at the first "@".
    std::string out;
    out.reserve(m.text.size() + text.size());
    const std::size_t extra = text.size() > width ? text.size() - width : 0;
    const std::size_t blanks = text.size() < width ? width - text.size() : 0;
    std::size_t place = 0, next = 0;
    for (char c : m.text) {
        if (c != '@') {
            out.push_back(c);
            continue;
        }
        if (place == 0 && extra > 0) {
            out.append(text.substr(0, extra + 1));
            next = extra + 1;
        } else if (place < blanks) {
            out.push_back(' ');
        } else {
            out.push_back(text[next++]);
        }
        ++place;
    }
    return out;
}

// Rounds the decimal digits d[0..n) of a value (the first nonzero, pointPos of them before the
// point; d has room for one more) to `places` decimals, half away from zero. A value that rounds
// to zero has no digits left (n = 0).
void RoundDigits(char* d, int& n, int& pointPos, int places) {
    const long keep = static_cast<long>(pointPos) + places;
    if (keep < n) {
        if (keep < 0) {
            n = 0;
        } else {
            const bool up = d[keep] >= '5';
            n = static_cast<int>(keep);
            if (up) {
                int k = n - 1;
                while (k >= 0 && d[k] == '9')
                    d[k--] = '0';
                if (k >= 0) {
                    ++d[k];
                } else {
                    std::memmove(d + 1, d, static_cast<std::size_t>(n));
                    d[0] = '1';
                    ++n;
                    ++pointPos;
                }
            }
        }
    }
    bool zero = true;
    for (int k = 0; k < n && zero; ++k)
        zero = d[k] == '0';
    if (zero) n = 0;
}

// Writes the rounded digits (RoundDigits) under the numeric mask from o on and returns the end;
// o has room for the mask's characters, the integer digits shown and two more. A value that
// rounds to zero gets no "-".
char* PutMasked(const ParsedMask& m, bool negativeValue, const char* d, int n, int pointPos,
                char* o) {
    const bool negative = n > 0 && negativeValue;
    if (n == 0) pointPos = 0;
    auto digitAt = [&](long k) { return k >= 0 && k < n ? d[k] : '0'; };
    const int intLen = pointPos > 0 ? pointPos : 0;
    const int shown = std::max(intLen, m.intZeros);  // integer digits written, zero-padded
    int cut = m.fracPlaces;                          // "#" places from here on give no digit
    while (cut > 0 && m.fracKinds[static_cast<std::size_t>(cut - 1)] == '#' &&
           digitAt(static_cast<long>(pointPos) + cut - 1) == '0')
        --cut;

    if (m.placesOnly) {
        // No literal characters: the sign, the integer digits, the point and the decimals.
        if (negative) *o++ = '-';
        for (int k = 0; k < shown; ++k)
            *o++ = digitAt(static_cast<long>(k) - (shown - intLen));
        if (m.hasPoint) {
            *o++ = '.';
            for (int k = 0; k < cut; ++k)
                *o++ = digitAt(static_cast<long>(pointPos) + k);
        }
        return o;
    }
    bool signPending = negative;
    auto putIntDigit = [&](int k) {  // k-th of the shown integer digits, from the left
        if (signPending) {
            *o++ = '-';
            signPending = false;
        }
        *o++ = digitAt(static_cast<long>(k) - (shown - intLen));
    };
    int place = 0;
    for (char c : m.intPart) {
        if (c != '0' && c != '#') {
            *o++ = c;
            continue;
        }
        const int first = shown - m.intPlaces + place;  // digit index this place stands for
        if (place == 0)
            for (int k = 0; k <= first && k < shown; ++k)
                putIntDigit(k);
        else if (first >= 0)
            putIntDigit(first);
        ++place;
    }
    if (m.intPlaces == 0)
        for (int k = 0; k < shown; ++k)
            putIntDigit(k);
    if (m.hasPoint) {
        if (signPending) *o++ = '-';
        *o++ = '.';
        place = 0;
        for (char c : m.fracPart) {
            if (c != '0' && c != '#') {
                *o++ = c;
                continue;
            }
            if (place < cut) *o++ = digitAt(static_cast<long>(pointPos) + place);
            ++place;
        }
    }
    return o;
}

// Appends the digits under the numeric mask, right-aligned in width characters (never cut).
void AppendMasked(std::string& out, const ParsedMask& m, bool negative, char* d, int n,
                  int pointPos, std::size_t width) {
    RoundDigits(d, n, pointPos, m.fracPlaces);
    const std::size_t room =
        m.text.size() + static_cast<std::size_t>(std::max({pointPos, m.intZeros, 0})) + 2;
    char stack[256];
    std::string heap;
    char* const first = room <= sizeof stack ? stack : (heap.resize(room), heap.data());
    const auto len =
        static_cast<std::size_t>(PutMasked(m, negative, d, n, pointPos, first) - first);
    if (len < width) out.append(width - len, ' ');
    out.append(first, len);
}

// Numeric mask. The value is rounded on its shortest decimal text (the digits that read back as
// the same double), half away from zero, so 2.675 under "0.00" gives "2.68" as typed rather than
// "2.67" from its binary neighbour 2.67499999....
std::string ApplyNumberMask(const ParsedMask& m, double value) {
    if (!std::isfinite(value)) return NumberText(value);
    char d[40];
    int pointPos = 0;
    const int n = value != 0.0 ? ScientificDigits(value, 0, d, &pointPos) : 0;
    std::string out;
    AppendMasked(out, m, value < 0, d, n, pointPos, 0);
    return out;
}

// The decimal digits of a whole number from 1 on into d; returns their count.
int IntegerDigits(std::uint64_t u, char* d) {
    char buf[20];
    char* p = buf + sizeof buf;
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    const auto n = static_cast<int>(buf + sizeof buf - p);
    std::memcpy(d, p, static_cast<std::size_t>(n));
    return n;
}

// The digits of |value| rounded to 15 significant digits exactly, for 1e-13 <= |value| < 1e15:
// value = m * 2^q, so value * 10^k = m * 5^k * 2^(q + k) is rounded to a whole number in 128 bits.
// False when that number is exactly a half (the rules round it half to even) or out of range.
bool ExactDigits15(double value, char* d, int* pointPos) {
    static constexpr std::uint64_t kPow5[28] = {1ull,
                                                5ull,
                                                25ull,
                                                125ull,
                                                625ull,
                                                3125ull,
                                                15625ull,
                                                78125ull,
                                                390625ull,
                                                1953125ull,
                                                9765625ull,
                                                48828125ull,
                                                244140625ull,
                                                1220703125ull,
                                                6103515625ull,
                                                30517578125ull,
                                                152587890625ull,
                                                762939453125ull,
                                                3814697265625ull,
                                                19073486328125ull,
                                                95367431640625ull,
                                                476837158203125ull,
                                                2384185791015625ull,
                                                11920928955078125ull,
                                                59604644775390625ull,
                                                298023223876953125ull,
                                                1490116119384765625ull,
                                                7450580596923828125ull};
    constexpr std::uint64_t k15 = 1000000000000000ull;
    const auto bits = std::bit_cast<std::uint64_t>(std::fabs(value));
    const std::uint64_t m = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    const int q = static_cast<int>((bits >> 52) & 0x7FF) - 1075;  // |value| = m * 2^q
    // floor(log10 |value|) is e or e + 1.
    int e = ((q + 52) * 78913) >> 18;
    for (int round = 0; round < 2; ++round, ++e) {
        const int k = 14 - e;
        if (k < 0 || k > 27 || q + k >= 0) return false;
        const unsigned __int128 n = static_cast<unsigned __int128>(m) * kPow5[k];
        const int shift = -(q + k);
        std::uint64_t whole = static_cast<std::uint64_t>(n >> shift);
        if (whole >= k15) continue;  // one digit more: e was one too small
        const unsigned __int128 rest = n & ((static_cast<unsigned __int128>(1) << shift) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        if (rest == half) return false;
        if (rest > half) ++whole;
        int point = e + 1;
        if (whole == k15) {
            whole /= 10;
            ++point;
        }
        IntegerDigits(whole, d);
        *pointPos = point;
        return true;
    }
    return false;
}

// The digits of a nonzero normal value rounded to 15 significant digits, as NumberText makes
// them, into d (room for 40). A whole number below 1e15 is its digits; other values are rounded
// exactly (ExactDigits15) or come from the shortest digits that read back as the value: up to
// 15 of them are those digits already (no other decimal of 15 digits lies as near); 16 or 17
// round to them as the value does, since no half between two decimals of 15 digits lies between
// the value and its shortest digits, unless these end in that half (a 16th digit 5), where the
// value itself is rounded.
int Digits15(double value, char* d, int* pointPos) {
    const double a = std::fabs(value);
    if (a < 1e15 && a == std::floor(a)) {
        const int n = IntegerDigits(static_cast<std::uint64_t>(a), d);
        *pointPos = n;
        return n;
    }
    if (ExactDigits15(value, d, pointPos)) return 15;
    int n = ScientificDigits(value, 0, d, pointPos);
    if (n <= 15) return n;
    if (n == 16 && d[15] == '5') return ScientificDigits(value, 15, d, pointPos);
    RoundDigits(d, n, *pointPos, 15 - *pointPos);  // at the 15th digit, half up
    return n;
}

void PutTwo(std::string& out, int v) {
    v = ((v % 100) + 100) % 100;
    out.push_back(static_cast<char>('0' + v / 10));
    out.push_back(static_cast<char>('0' + v % 10));
}

void PutNumber(std::string& out, int v) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// hh:mm:ss
void PutClock(std::string& out, const DateTime& when) {
    PutTwo(out, when.hour);
    out.push_back(':');
    PutTwo(out, when.minute);
    out.push_back(':');
    PutTwo(out, when.second);
}

// The text as one number in the strict form, blanks at its edges allowed: true with its value,
// false for anything else (empty text included).
bool StrictNumber(std::string_view text, double& value) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsEdgeBlank(text[b]))
        ++b;
    while (e > b && IsEdgeBlank(text[e - 1]))
        --e;
    const std::string_view core = text.substr(b, e - b);
    const NumberScan s = ScanNumber(core, false);
    if (core.empty() || !s.anyDigit || s.end != core.size()) return false;
    value = s.value;
    return true;
}

}  // namespace

double ParseNumberPrefix(std::string_view text) {
    NumberScan s;
    if (ScanPlainNumber(text, s)) return s.value;
    return ScanNumber(text, true).value;
}

bool ParseNumberItem(std::string_view text, double* value) {
    return ParseNumberToken(text, value) || ParseNumberItemByRules(text, value);
}

bool ParseNumberItemByRules(std::string_view text, double* value) {
    const NumberScan s = ScanNumber(text, true);
    if (!s.anyDigit || s.end != text.size()) return false;
    *value = s.value;
    return true;
}

bool ParseNumberToken(std::string_view token, double* value) {
    const char* const begin = token.data();
    const char* const end = begin + token.size();
    PlainDigits d;
    const char* p = ScanPlainDigits(begin, end, d);
    if (d.digits == 0) return false;
    long exponent = 0;
    bool fortran = false;  // a "D" exponent
    if (p < end) {
        const char letter = static_cast<char>(*p | 0x20);  // lower case of E and D
        if (letter != 'e' && letter != 'd') return false;
        fortran = letter == 'd';
        ++p;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-')) ++p;
        // Up to five exponent digits; a longer exponent is the rules' to judge.
        const char* const digits = p;
        while (p < end && IsDigit(*p) && p - digits < 5)
            exponent = exponent * 10 + (*p++ - '0');
        if (p == digits || p != end) return false;
        if (negative) exponent = -exponent;
    }
    if (ExactValue(d, exponent, *value)) return true;
    // More digits than one exact operation takes: std::from_chars reads the same decimal number
    // correctly rounded, as the rules do. It takes no "+" and no "D" exponent, and the results at
    // the ends of the range (zero, subnormal, beyond the largest double) are left to the rules.
    if (fortran) return false;
    double v = 0.0;
    const char* const digitsStart = begin + (*begin == '+' || *begin == '-' ? 1 : 0);
    const auto r = std::from_chars(digitsStart, end, v);
    if (r.ec != std::errc() || r.ptr != end || !std::isnormal(v)) return false;
    *value = d.negative ? -v : v;
    return true;
}

template <class T>
T StrictNumberFromText(std::string_view text) {
    double value = 0;
    if (!StrictNumber(text, value)) Raise(err::TypeMismatch);
    if constexpr (kIsInteger<T>)
        return RoundHalfEven<T>(value);
    else if constexpr (std::is_same_v<T, float>)
        return toSingle(value);
    else
        return value;
}

template <class T>
T RoundHalfEven(double value) {
    if (std::isnan(value)) Raise(err::Overflow);
    double r = std::floor(value);
    const double diff = value - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        Raise(err::Overflow);
    return static_cast<T>(r);
}

std::int32_t TruncateToInteger(double value) {
    if (std::isnan(value)) Raise(err::Overflow);
    const double t = std::trunc(value);
    if (t < -2147483648.0 || t > 2147483647.0) Raise(err::Overflow);
    return static_cast<std::int32_t>(t);
}

std::string NumberText(double value) {
    const double a = std::fabs(value);
    if (!(a > 1e-300 && a < 1e300)) return FloatingText(value, 15, 15);
    char digits[40];
    int pointPos = 0;
    const int count = Digits15(value, digits, &pointPos);
    return ShapeNumber(value < 0, digits, count, pointPos - 1, 15);
}
std::string NumberText(float value) {
    return FloatingText(value, 7, 7);
}

std::string IntegerText(long long value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

ParsedMask::ParsedMask(std::string_view mask) : text(mask) {
    atCount = static_cast<int>(std::count(mask.begin(), mask.end(), '@'));
    if (atCount > 0) {
        isText = true;
        allAt = atCount == static_cast<int>(mask.size());
        return;
    }
    const std::size_t dot = mask.find('.');
    hasPoint = dot != std::string_view::npos;
    intPart = std::string(mask.substr(0, hasPoint ? dot : mask.size()));
    if (hasPoint) fracPart = std::string(mask.substr(dot + 1));
    for (char c : intPart) {
        if (c == '0' || c == '#') ++intPlaces;
        if (c == '0') ++intZeros;
    }
    for (char c : fracPart)
        if (c == '0' || c == '#') fracKinds.push_back(c);
    fracPlaces = static_cast<int>(fracKinds.size());
    placesOnly = intPlaces == static_cast<int>(intPart.size()) &&
                 fracPlaces == static_cast<int>(fracPart.size());
}

std::string FormatWithMask(double value, const ParsedMask& m) {
    if (m.text.empty()) return NumberText(value);
    if (m.isText) return ApplyTextMask(m, NumberText(value));
    return ApplyNumberMask(m, value);
}

void AppendWithMask15(std::string& out, double value, const ParsedMask& m, std::size_t width) {
    // Within these bounds the value is a normal double of at least 15 digits' precision.
    const double a = std::fabs(value);
    if (m.text.empty() || m.isText || !(a == 0.0 || (a > 1e-300 && a < 1e300))) {
        const std::string text = FormatWithMask(ParseNumberPrefix(NumberText(value)), m);
        if (text.size() < width) out.append(width - text.size(), ' ');
        out += text;
        return;
    }
    char d[40];
    int pointPos = 0;
    const int n = a != 0.0 ? Digits15(value, d, &pointPos) : 0;
    AppendMasked(out, m, value < 0, d, n, pointPos, width);
}

std::string FormatWithMask15(double value, const ParsedMask& m) {
    std::string out;
    AppendWithMask15(out, value, m, 0);
    return out;
}

std::string FormatWithMask(std::string_view text, const ParsedMask& m) {
    if (m.text.empty()) return std::string(text);
    if (m.isText) return ApplyTextMask(m, text);
    // A numeric mask formats a text that is a number as that number; other text stays as it is.
    double value = 0;
    if (!StrictNumber(text, value)) return std::string(text);
    return ApplyNumberMask(m, value);
}

std::string FormatWithMask(double value, std::string_view mask) {
    return FormatWithMask(value, ParsedMask(mask));
}

std::string FormatWithMask(std::string_view text, std::string_view mask) {
    return FormatWithMask(text, ParsedMask(mask));
}

std::string FormatDate(const DateTime& when, std::string_view mask) {
    static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string out;
    out.reserve(mask.size() + 8);
    bool afterHour = false;  // "mm" right after an hour token means minutes
    for (std::size_t i = 0; i < mask.size();) {
        const char c = mask[i];
        std::size_t run = 1;
        while (i + run < mask.size() && mask[i + run] == c)
            ++run;
        // A token of one letter is the number as it stands, of two letters the number in two
        // digits; a longer run of the letter is no token.
        const auto oneOrTwoDigits = [&](int v) {
            if (run == 1)
                PutNumber(out, v);
            else if (run == 2)
                PutTwo(out, v);
            else
                return false;
            return true;
        };
        bool known = true;
        switch (c) {
            case 'd':
                known = oneOrTwoDigits(when.day);
                break;
            case 'm':
                if (run <= 2 && afterHour) {
                    known = oneOrTwoDigits(when.minute);
                } else if (run <= 2) {
                    known = oneOrTwoDigits(when.month);
                } else if (run == 3) {
                    out += (when.month >= 1 && when.month <= 12) ? kMonths[when.month - 1] : "";
                } else {
                    known = false;
                }
                break;
            case 'y':
                if (run == 2)
                    PutTwo(out, when.year);
                else if (run == 4)
                    PutNumber(out, when.year);
                else
                    known = false;
                break;
            case 'h':
                known = oneOrTwoDigits(when.hour);
                break;
            case 's':
                known = oneOrTwoDigits(when.second);
                break;
            case 't':
                if (run == 5)
                    PutClock(out, when);
                else
                    known = false;
                break;
            default:
                known = false;
        }
        if (!known) out.append(mask.substr(i, run));
        if (known) afterHour = c == 'h';
        i += run;
    }
    return out;
}

std::string GeneralDateText(const DateTime& when) {
    std::string out;
    out.reserve(19);
    PutNumber(out, when.year);
    out.push_back('-');
    PutTwo(out, when.month);
    out.push_back('-');
    PutTwo(out, when.day);
    out.push_back(' ');
    PutClock(out, when);
    return out;
}

template std::int16_t StrictNumberFromText<std::int16_t>(std::string_view);
template std::int32_t StrictNumberFromText<std::int32_t>(std::string_view);
template float StrictNumberFromText<float>(std::string_view);
template double StrictNumberFromText<double>(std::string_view);
template std::int16_t RoundHalfEven<std::int16_t>(double);
template std::int32_t RoundHalfEven<std::int32_t>(double);

}  // namespace orvel
