// The text readings of TextFile.h: lines, free-format items, numbers and lines in bulk, and the
// fast steps they are built on, each fast step beside its plain reference (see TextScan.h).
#include "base/TextScan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/DecimalDigits.h"
#include "base/Errors.h"
#include "base/TextFile.h"
#include "base/TextRules.h"

namespace orvel {
namespace scan {

namespace {

inline bool IsBlank(int c) {
    return c == ' ' || c == '\t';
}
inline bool IsLineEnd(int c) {
    return c == '\r' || c == '\n';
}

using digits::kHighs;
using digits::kOnes;
using digits::LoadWord;

}  // namespace

// ---- Lines -------------------------------------------------------------------------------------

const char* FindLineEndPlain(const char* p, const char* const last) {
    while (p < last && !IsLineEnd(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

namespace {

// Sixteen bytes at a time, then eight: a word holds a CR or a LF exactly when one of its bytes
// XOR that character is zero.
[[gnu::always_inline]] inline const char* FastLineEnd(const char* p, const char* const last) {
#if defined(__SSE2__)
    while (last - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                                        _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))));
        if (ends != 0) return p + std::countr_zero(static_cast<unsigned>(ends));
        p += 16;
    }
#endif
    while (last - p >= 8) {
        const std::uint64_t w = LoadWord(p);
        const std::uint64_t cr = w ^ (kOnes * '\r');
        const std::uint64_t lf = w ^ (kOnes * '\n');
        if ((((cr - kOnes) & ~cr) | ((lf - kOnes) & ~lf)) & kHighs) break;
        p += 8;
    }
    return FindLineEndPlain(p, last);
}

}  // namespace

const char* FindLineEnd(const char* p, const char* const last) {
    return FastLineEnd(p, last);
}

std::size_t CountTextLinesPlain(std::string_view bytes) {
    std::size_t lines = 0;
    for (std::size_t k = 0; k < bytes.size(); ++k)
        if (bytes[k] == '\n' ||
            (bytes[k] == '\r' && (k + 1 == bytes.size() || bytes[k + 1] != '\n')))
            ++lines;
    if (!bytes.empty() && !IsLineEnd(static_cast<unsigned char>(bytes.back()))) ++lines;
    return lines;
}

// ---- Separators --------------------------------------------------------------------------------

const char* SkipSeparatorsPlain(const char* p, const char* const last) {
    while (p < last) {
        const int c = static_cast<unsigned char>(*p);
        if (!IsBlank(c) && !IsLineEnd(c)) break;
        ++p;
    }
    return p;
}

namespace {

// Columns are padded with blanks, so the blanks at the start of each eight-byte word are stepped
// over at once.
[[gnu::always_inline]] inline const char* FastSkipSeparators(const char* p,
                                                             const char* const last) {
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    for (;;) {
        while (last - p >= 8) {
            const std::uint64_t other =
                LoadWord(p) ^ kBlanks;  // nonzero in the bytes that are no blank
            if (other != 0) {
                p += std::countr_zero(other) / 8;
                break;
            }
            p += 8;
        }
        if (p == last) return p;
        const int c = static_cast<unsigned char>(*p);
        if (!IsBlank(c) && !IsLineEnd(c)) return p;
        ++p;
    }
}

}  // namespace

const char* SkipSeparators(const char* p, const char* const last) {
    return FastSkipSeparators(p, last);
}

// ---- Windows of 64 bytes -----------------------------------------------------------------------

WindowMasks ClassifyPlain(const char* p) {
    WindowMasks m;
    for (int i = 0; i < 64; ++i) {
        const std::uint64_t bit = 1ull << i;
        const char c = p[i];
        if (c == ' ' || c == '\t') m.blank |= bit;
        if (c == '\r' || c == '\n') m.lineEnd |= bit;
        if (c == ',') m.comma |= bit;
        if (c == '.') m.dot |= bit;
    }
    return m;
}

namespace {

[[gnu::always_inline]] inline WindowMasks FastClassify(const char* p) {
#if defined(__SSE2__)
    WindowMasks m;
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
    return m;
#else
    return ClassifyPlain(p);
#endif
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

// ---- Numbers in place --------------------------------------------------------------------------
//
// An optional sign, then one to eight digits with at most one decimal point among them ("1037",
// "-5.005", "1037.", ".25"), converted a word at a time: most values of a measured pattern have
// this shape. Longer numbers and exponent forms ("12.345678901", "1.234560e+03", "-2.5D-3") are
// read in one pass by ParseNumberToken. Anything else is left to the item rules, which give the
// same value for it (their reading is the reference of both).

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

// The value of the len bytes at p when they are a number in one of the common forms, as
// ParseNumberToken reads it: a run of digits a word at a time (cut at the end of the token, which
// may be followed by anything readable), then the point and the decimals, then the exponent.
// Forms and values that need more are left to ParseNumberToken; false when it is no number.
bool LongTokenValue(const char* p, std::size_t len, double& value) {
    const auto rules = [&] { return ParseNumberToken(std::string_view(p, len), &value); };
    const char* const end = p + len;
    const bool negative = *p == '-';
    const char* q = p + (*p == '+' || *p == '-' ? 1 : 0);
    std::uint64_t mant = 0;  // exact up to 19 digits
    const auto run = [&] {
        long count = 0;
        for (;;) {
            const std::uint64_t w = LoadWord(q);
            const unsigned k = std::min(digits::LeadingDigits(w), static_cast<unsigned>(end - q));
            if (k == 0) return count;
            mant = mant * digits::kPow10Int[k] + digits::DigitsValue(w, k);
            count += k;
            q += k;
            if (k < 8) return count;
        }
    };
    const long whole = run();
    long fraction = 0;
    if (q < end && *q == '.') {
        ++q;
        fraction = run();
    }
    if (whole + fraction == 0) return false;
    if (whole + fraction > 19) return rules();
    long exponent = 0;
    if (q < end) {
        const char letter = static_cast<char>(*q | 0x20);  // lower case of E and D
        if (letter != 'e' && letter != 'd') return false;
        ++q;
        const bool below = q < end && *q == '-';
        if (q < end && (*q == '+' || *q == '-')) ++q;
        const auto k = std::min(digits::LeadingDigits(LoadWord(q)), static_cast<unsigned>(end - q));
        if (k == 0 || q + k != end) return false;
        if (k > 5) return rules();
        exponent = static_cast<long>(digits::DigitsValue(LoadWord(q), k));
        if (below) exponent = -exponent;
    }
    return digits::ExactValue(mant, exponent - fraction, negative, value) || rules();
}

// The value of the len bytes at p when they are a number as a whole in one of the common forms;
// false otherwise (the item rules then read it). dot: the index of the first point among them
// (len or more when there is none). The token and eight bytes after it must be readable. A
// mantissa of one to eight digits is converted at once from one word, the point squeezed out:
// a plain number is then an integer over an exact power of ten (one exact division, correctly
// rounded; a zero is never negative), an exponent follows it ("1.234560e+03"). Longer mantissas
// go to LongTokenValue.
[[gnu::always_inline]] inline bool TokenValue(const char* p, std::size_t len, std::size_t dot,
                                              double& value) {
    const bool negative = *p == '-';
    const std::size_t sign = ((static_cast<unsigned char>(*p) - '+') & ~2u) == 0 ? 1 : 0;  // + or -
    const char* const q = p + sign;
    std::uint64_t word = LoadWord(q);
    std::size_t point = 0;  // 1 when the point stands among the first nine bytes after the sign
    if (dot < len) {
        // The digits after the point moved down one byte, over the point.
        dot -= sign;
        if (dot > 8) return LongTokenValue(p, len, value);
        const std::uint64_t below = kLowBytes[dot];
        word = (word & below) | (LoadWord(q + 1) & ~below);
        point = 1;
    }
    const std::size_t bytes = len - sign - point;  // of the number, but its sign and point
    const std::size_t k = std::min<std::size_t>(digits::LeadingDigits(word), bytes);
    if (k == 0 || (point == 1 && dot > k)) return LongTokenValue(p, len, value);
    const std::uint64_t mant = digits::DigitsValue(word, static_cast<unsigned>(k));
    const std::size_t fraction = point == 1 ? k - dot : 0;
    if (k == bytes) {
        if (mant == 0) {
            value = 0.0;
            return true;
        }
        const double v = static_cast<double>(mant) / digits::kPow10[fraction];
        value = negative ? -v : v;
        return true;
    }
    if (k == 8) return LongTokenValue(p, len, value);  // the mantissa may go on
    // The exponent after the mantissa: its letter, a sign, up to five digits to the end.
    const char* e = q + k + point;
    const char* const end = p + len;
    const char letter = static_cast<char>(*e | 0x20);  // lower case of E and D
    if (letter != 'e' && letter != 'd') return false;
    ++e;
    const bool below = e < end && *e == '-';
    if (e < end && (*e == '+' || *e == '-')) ++e;
    const std::uint64_t w = LoadWord(e);
    const auto n =
        std::min<std::size_t>(digits::LeadingDigits(w), static_cast<std::size_t>(end - e));
    if (n == 0 || n > 5 || e + n != end) return false;
    const auto exponent = static_cast<long>(digits::DigitsValue(w, static_cast<unsigned>(n)));
    return digits::ExactValue(mant, (below ? -exponent : exponent) - static_cast<long>(fraction),
                              negative, value) ||
           ParseNumberToken(std::string_view(p, len), &value);
}

[[gnu::always_inline]] inline FieldKind FastFieldValue(const char* p, unsigned width,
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

}  // namespace

WindowMasks Classify(const char* p) {
    return FastClassify(p);
}

FieldKind FieldValue(const char* p, unsigned width, std::uint64_t blanks, std::uint64_t dots,
                     double& value) {
    return FastFieldValue(p, width, blanks, dots, value);
}

}  // namespace scan

namespace {

using scan::BitsBelow;
using scan::EndingCommas;
using scan::FastClassify;
using scan::FastFieldValue;
using scan::FastLineEnd;
using scan::FastSkipSeparators;
using scan::FieldKind;
using scan::IsBlank;
using scan::IsLineEnd;
using scan::LineInWindows;
using scan::TokenValue;
using scan::WindowMasks;

// ---- Free-format items -------------------------------------------------------------------------

// A reading position within bytes in memory: the rules below work on it alone, so that the
// same code reads a file and one line of it in place.
struct Cursor {
    const char* p;
    const char* const last;
};

// Consumes one line end (CR LF, CR or LF) when one stands at the reading position.
void SkipOneLineEnd(Cursor& c) {
    if (c.p == c.last) return;
    if (*c.p == '\r') {
        ++c.p;
        if (c.p < c.last && *c.p == '\n') ++c.p;
    } else if (*c.p == '\n') {
        ++c.p;
    }
}

// After an item: the blanks that follow, then one comma or one line end.
void SkipItemEnd(Cursor& c) {
    while (c.p < c.last && IsBlank(static_cast<unsigned char>(*c.p)))
        ++c.p;
    if (c.p < c.last && *c.p == ',')
        ++c.p;
    else
        SkipOneLineEnd(c);
}

// Blanks, tabs and line ends before an item; nothing left is the end of the file (62).
void SkipToItem(Cursor& c) {
    c.p = FastSkipSeparators(c.p, c.last);
    if (c.p == c.last) Raise(err::InputPastEnd);
}

// The text of a quoted item, the cursor standing on its opening quote. The item ends at the
// closing quote; an unclosed quote ends at the line end, so one stray quote cannot swallow the
// rest of the file.
std::string_view ReadQuoted(Cursor& c) {
    const char* const first = ++c.p;
    while (c.p < c.last && *c.p != '"' && !IsLineEnd(static_cast<unsigned char>(*c.p)))
        ++c.p;
    const std::string_view text(first, static_cast<std::size_t>(c.p - first));
    if (c.p < c.last && *c.p == '"') ++c.p;
    SkipItemEnd(c);
    return text;
}

// A number read as a double, in the item's target type.
template <class T>
T Converted(double value) {
    if constexpr (std::is_same_v<T, double>)
        return value;
    else if constexpr (std::is_same_v<T, float>)
        return toSingle(value);
    else
        return RoundHalfEven<T>(value);
}

// A number item: everything up to a blank, a tab, a comma or a line end, and it must be a number
// as a whole (the ParseNumberPrefix form: "D" exponents and "&H" allowed). An empty item (",,")
// reads as 0, like an empty cell. A quoted item is read as text and then taken as a number.
template <class T>
T ReadNumberItem(Cursor& c) {
    SkipToItem(c);
    std::string_view item;
    if (*c.p == '"') {
        item = ReadQuoted(c);
    } else {
        const char* const first = c.p;
        while (c.p < c.last) {
            const int ch = static_cast<unsigned char>(*c.p);
            if (IsBlank(ch) || IsLineEnd(ch) || ch == ',') break;
            ++c.p;
        }
        item = std::string_view(first, static_cast<std::size_t>(c.p - first));
        SkipItemEnd(c);
    }
    double value = 0.0;
    if (!item.empty() && !ParseNumberItem(item, &value)) Raise(err::TypeMismatch);
    return Converted<T>(value);
}

// ---- Numbers in bulk ---------------------------------------------------------------------------
//
// A window of 64 bytes is classified at once: which bytes are blanks or tabs, line ends, commas.
// Every other byte belongs to an item; the items that lie whole in the window are found from the
// masks, and each that is a number in one of the common forms is read in place (TokenValue
// above). Whatever else comes (a quoted item, another form, an empty item, a comma that does not
// end the item before it) is read by ReadNumberItem from exactly where the item-by-item reading
// would stand, so the values, the errors and the final position are always those of
// ReadFreeFormatItem.

// A reading of numbers from a cursor into bytes that are followed by TextReader::kPadding
// readable bytes. afterItem: the cursor stands right after an item whose end (blanks, then one
// comma or one line end) has not been consumed yet.
class NumberScan {
  public:
    explicit NumberScan(Cursor c) : c_(c) {}

    // Reads up to count numbers into out. With toEnd, stops before an item when only blanks,
    // tabs and line ends are left; without, such an end fails as ReadNumberItem fails. Returns
    // the numbers read; *stored follows them, so that it stands also when an item fails.
    std::size_t read(double* out, std::size_t count, bool toEnd, std::size_t* stored);

    // Consumes the end of the last item read: the position ReadNumberItem leaves.
    const char* finish() {
        if (afterItem_) SkipItemEnd(c_);
        afterItem_ = false;
        return c_.p;
    }
    const char* position() const { return c_.p; }

  private:
    Cursor c_;
    bool afterItem_ = false;
};

std::size_t NumberScan::read(double* out, std::size_t count, bool toEnd, std::size_t* stored) {
    std::size_t done = 0;
    bool afterItem = afterItem_;
    // Where the reading stands after the last item read (its end not consumed when pending): the
    // position the item loop leaves when only blanks are left.
    const char* itemEnd = c_.p;
    bool pending = afterItem;
    while (done < count) {
        const auto left = static_cast<std::size_t>(c_.last - c_.p);
        const WindowMasks m = FastClassify(c_.p);
        const std::uint64_t valid = left >= 64 ? ~0ull : BitsBelow(static_cast<unsigned>(left));
        // Past the end of the text counts as a separator, so an item there ends at it.
        const std::uint64_t separator = m.blank | m.lineEnd | m.comma | ~valid;
        const std::uint64_t item = ~separator;
        std::uint64_t starts = item & ~(item << 1);
        // From the first comma that does not end the item before it, items are read one by one.
        const std::uint64_t otherCommas = m.comma & valid & ~EndingCommas(m, item, afterItem);
        const auto firstOtherComma = static_cast<unsigned>(std::countr_zero(otherCommas));
        unsigned q = 0;  // the first bit not consumed: the window start, or right after an item
        bool itemByItem = false;
        while (starts != 0) {
            const auto s = static_cast<unsigned>(std::countr_zero(starts));
            const std::uint64_t after = separator >> s;
            if (after == 0) break;  // the item goes on past the window
            if (s > firstOtherComma) {
                itemByItem = true;
                break;
            }
            const unsigned e = s + static_cast<unsigned>(std::countr_zero(after));
            const auto dot = static_cast<std::size_t>(std::countr_zero(m.dot >> s));
            double v = 0.0;
            if (!TokenValue(c_.p + s, e - s, dot, v)) {
                itemByItem = true;
                break;
            }
            out[done++] = v;
            afterItem = true;
            q = e;
            itemEnd = c_.p + e;
            pending = true;
            if (done == count) break;
            starts &= starts - 1;
        }
        if (!itemByItem && done < count) {
            if (starts == 0) {
                // Only separators from q to the end of the window.
                const std::uint64_t rest = valid & ~BitsBelow(q);
                if ((otherCommas & rest) != 0) {
                    itemByItem = true;
                } else if (left <= 64) {
                    // The end of the text: only blanks and line ends are left.
                    if (toEnd) {
                        c_.p = itemEnd;
                        afterItem = pending;
                        break;
                    }
                    itemByItem = true;  // fails as the item reading fails there
                } else {
                    // A run of separators longer than the window: step over it. A line end or
                    // a comma in it has ended the item before.
                    if ((rest & (m.lineEnd | m.comma)) != 0) afterItem = false;
                    c_.p += 64;
                    continue;
                }
            } else if (q == 0) {
                itemByItem = true;  // an item longer than a window
            } else {
                c_.p += q;  // the next window starts right after the last item read
                continue;
            }
        }
        c_.p += q;
        if (!itemByItem) break;
        // One item as ReadNumberItem reads it.
        afterItem_ = afterItem;
        finish();
        afterItem = false;
        if (toEnd && FastSkipSeparators(c_.p, c_.last) == c_.last) {
            c_.p = itemEnd;
            afterItem = pending;
            break;
        }
        if (stored) *stored = done;
        out[done] = ReadNumberItem<double>(c_);
        ++done;
        itemEnd = c_.p;
        pending = false;
    }
    afterItem_ = afterItem;
    if (stored) *stored = done;
    return done;
}

Cursor CursorOf(const TextReader& in) {
    const std::string_view b = in.bytes();
    return Cursor{b.data() + in.position(), b.data() + b.size()};
}

}  // namespace

std::size_t NextItemStart(std::string_view text, std::size_t pos) {
    const char* const first = text.data();
    const char* const last = first + text.size();
    return static_cast<std::size_t>(
        FastSkipSeparators(first + (pos < text.size() ? pos : text.size()), last) - first);
}

std::string_view ReadTextLineView(TextReader& in) {
    if (in.atEnd() && (!in.nextWindow() || in.atEnd())) Raise(err::InputPastEnd);
    const std::string_view b = in.bytes();
    const std::size_t start = in.position();
    const char* const first = b.data() + start;
    const auto length = static_cast<std::size_t>(FastLineEnd(first, b.data() + b.size()) - first);
    Cursor c{first + length, b.data() + b.size()};
    SkipOneLineEnd(c);
    in.seek(static_cast<std::size_t>(c.p - b.data()));
    return std::string_view(first, length);
}

// Every LF ends a line, and so does every CR that no LF follows; a last line without a line end
// counts too (scan::CountTextLinesPlain). Eight bytes at a time: a byte is marked exactly when it
// equals the character.
std::size_t CountTextLines(std::string_view bytes) {
    constexpr std::uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full;
    const auto marks = [](std::uint64_t w, char c) {
        const std::uint64_t x = w ^ (0x0101010101010101ull * static_cast<unsigned char>(c));
        return ~(((x & kLow7) + kLow7) | x | kLow7);
    };
    const char* p = bytes.data();
    const char* const last = p + bytes.size();
    std::size_t lines = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, the line ends summed bytewise (at most 255 rounds) and then
    // gathered.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (last - p >= 17) {
        __m128i sums = _mm_setzero_si128();
        for (int round = 0; round < 255 && last - p >= 17; ++round, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
            const __m128i loneCr =
                _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(v, cr));
            sums = _mm_sub_epi8(sums, _mm_or_si128(_mm_cmpeq_epi8(v, lf), loneCr));
        }
        const __m128i total = _mm_sad_epu8(sums, _mm_setzero_si128());
        lines += static_cast<std::size_t>(_mm_cvtsi128_si32(total)) +
                 static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(total, 8)));
    }
#endif
    while (last - p >= 9) {
        std::uint64_t w, next;
        std::memcpy(&w, p, 8);
        std::memcpy(&next, p + 1, 8);
        // One mark (0x80) at most in each byte: their sum is gathered in the top byte.
        const std::uint64_t m = marks(w, '\n') | (marks(w, '\r') & ~marks(next, '\n'));
        lines += static_cast<std::size_t>(((m >> 7) * 0x0101010101010101ull) >> 56);
        p += 8;
    }
    for (; p < last; ++p)
        if (*p == '\n' || (*p == '\r' && (p + 1 == last || p[1] != '\n'))) ++lines;
    if (!bytes.empty() && !IsLineEnd(static_cast<unsigned char>(bytes.back()))) ++lines;
    return lines;
}

// Windows always end after a whole line end, so their counts add up.
std::size_t CountFileLines(TextReader& in) {
    const std::uint64_t at = in.offset();
    in.seekOffset(0);
    std::size_t lines = CountTextLines(in.bytes());
    while (in.nextWindow())
        lines += CountTextLines(in.bytes());
    in.seekOffset(at);
    return lines;
}

std::string ReadTextLine(TextReader& in) {
    return std::string(ReadTextLineView(in));
}

namespace {

// A blank, a tab, a line end or a comma: what free-format items are separated by.
inline bool IsItemSeparator(char c) {
    return IsBlank(static_cast<unsigned char>(c)) || IsLineEnd(static_cast<unsigned char>(c)) ||
           c == ',';
}

// The bits set in w, in a few word operations (std::popcount is a library call where the
// machine's own instruction is not assumed).
inline std::size_t BitCount(std::uint64_t w) {
    w -= (w >> 1) & 0x5555555555555555ull;
    w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<std::size_t>((w * digits::kOnes) >> 56);
}

// The runs that begin in [p, last), the byte before p belonging to a run when inRun.
std::size_t CountRuns(const char* p, const char* const last, bool inRun) {
    std::size_t runs = 0;
    for (; p < last; ++p) {
        const bool separator = IsItemSeparator(*p);
        if (!separator && !inRun) ++runs;
        inRun = !separator;
    }
    return runs;
}

}  // namespace

std::size_t scan::CountTokensPlain(std::string_view text) {
    return CountRuns(text.data(), text.data() + text.size(), false);
}

// A window at a time: the first byte of each run is marked where the byte before it (in the
// window, or the last one of the window before) is a separator; the last bytes one by one.
std::size_t CountTokens(std::string_view text) {
    const char* p = text.data();
    const char* const last = p + text.size();
    std::size_t tokens = 0;
    std::uint64_t before = 0;  // 1 when the byte before the window belongs to a run
    for (; last - p >= 64; p += 64) {
        const WindowMasks m = FastClassify(p);
        const std::uint64_t run = ~(m.blank | m.lineEnd | m.comma);
        tokens += BitCount(run & ~((run << 1) | before));
        before = run >> 63;
    }
    return tokens + CountRuns(p, last, before != 0);
}

template <class T>
T ReadFreeFormatItem(TextReader& in) {
    Cursor c = CursorOf(in);
    const char* const first = in.bytes().data();
    try {
        const T value = ReadNumberItem<T>(c);
        in.seek(static_cast<std::size_t>(c.p - first));
        return value;
    } catch (...) {
        in.seek(static_cast<std::size_t>(c.p - first));
        throw;
    }
}

template <class T>
T ReadFreeFormatItem(std::string_view text, std::size_t& pos) {
    Cursor c{text.data() + (pos < text.size() ? pos : text.size()), text.data() + text.size()};
    try {
        const T value = ReadNumberItem<T>(c);
        pos = static_cast<std::size_t>(c.p - text.data());
        return value;
    } catch (...) {
        pos = static_cast<std::size_t>(c.p - text.data());
        throw;
    }
}

void ReadFreeFormatNumbers(TextReader& in, double* out, std::size_t count, std::size_t& done) {
    done = 0;
    NumberScan scan(CursorOf(in));
    const char* const first = in.bytes().data();
    try {
        scan.read(out, count, false, &done);
        in.seek(static_cast<std::size_t>(scan.finish() - first));
    } catch (...) {
        in.seek(static_cast<std::size_t>(scan.position() - first));
        throw;
    }
}

namespace {

// Appends to out from the scan, a block at a time, so that the store grows as the values come.
std::size_t AppendToEnd(NumberScan& scan, std::vector<double>& out, std::size_t limit) {
    constexpr std::size_t kBlock = 4096;
    const std::size_t start = out.size();
    std::size_t total = 0;  // counts the values of each block as they are stored
    try {
        while (total < limit) {
            const std::size_t want = std::min(kBlock, limit - total);
            const std::size_t before = total;
            out.resize(start + total + want);
            std::size_t got = 0;
            try {
                scan.read(out.data() + start + total, want, true, &got);
            } catch (...) {
                total += got;
                throw;
            }
            total += got;
            if (total - before < want) break;
        }
    } catch (...) {
        out.resize(start + total);
        throw;
    }
    out.resize(start + total);
    return total;
}

}  // namespace

std::size_t ReadFreeFormatNumbersToEnd(TextReader& in, std::vector<double>& out,
                                       std::size_t limit) {
    NumberScan scan(CursorOf(in));
    const char* const first = in.bytes().data();
    try {
        const std::size_t n = AppendToEnd(scan, out, limit);
        in.seek(static_cast<std::size_t>(scan.finish() - first));
        return n;
    } catch (...) {
        in.seek(static_cast<std::size_t>(scan.position() - first));
        throw;
    }
}

std::size_t ReadFreeFormatNumbersToEnd(const TextReader& in, std::string_view text,
                                       std::size_t& pos, double* out, std::size_t limit,
                                       std::size_t* done) {
    std::size_t n = 0;
    if (!in.holds(text)) {
        for (; n < limit && NextItemStart(text, pos) < text.size(); ++n) {
            if (done) *done = n;
            out[n] = ReadFreeFormatItem<double>(text, pos);
        }
        if (done) *done = n;
        return n;
    }
    const char* const first = text.data();
    NumberScan scan(Cursor{first + std::min(pos, text.size()), first + text.size()});
    try {
        n = scan.read(out, limit, true, done);
        pos = static_cast<std::size_t>(scan.finish() - first);
        return n;
    } catch (...) {
        pos = static_cast<std::size_t>(scan.position() - first);
        throw;
    }
}

namespace {

// The position after the line end at end (CR LF, CR or LF) of the left bytes at p; end itself
// when the text ends there.
std::size_t AfterLineEnd(const char* p, std::size_t end, std::size_t left) {
    if (end >= left) return end;
    return end + (p[end] == '\r' && end + 1 < left && p[end + 1] == '\n' ? 2 : 1);
}

// The lines of a reader, a window at a time. For each line that lies whole in the window, decode
// gets the window, its masks and the line's bits [a, b) (b: its line end, or the end of the text)
// and returns false when the line is to be read from its text instead; line then gets the line's
// text. A line longer than a window is read from its text too.
// The reader's windows hold whole lines: at the end of one the reading goes on in the next.
template <class Decode, class Line>
void ForEachLine(TextReader& in, std::size_t lines, std::size_t& done, Decode decode, Line line) {
    const char* first = in.bytes().data();
    const char* last = first + in.size();
    const char* p = first + in.position();
    const char* resume = p;  // where the reading stands when a line fails: after that line
    done = 0;
    try {
        while (done < lines) {
            resume = p;
            if (p >= last) {
                if (!in.nextWindow()) Raise(err::InputPastEnd);
                first = in.bytes().data();
                last = first + in.size();
                p = resume = first;
                continue;
            }
            const auto left = static_cast<std::size_t>(last - p);
            const WindowMasks m = FastClassify(p);
            const std::uint64_t valid = left >= 64 ? ~0ull : BitsBelow(static_cast<unsigned>(left));
            const std::uint64_t lineEnds = m.lineEnd & valid;
            unsigned a = 0;  // the start of the line
            while (done < lines && a < left && a < 64) {
                const std::uint64_t ends = lineEnds >> a;
                unsigned b = 0;
                if (ends != 0)
                    b = a + static_cast<unsigned>(std::countr_zero(ends));
                else if (left < 64)
                    b = static_cast<unsigned>(left);  // the last line, without a line end
                else
                    break;  // the line goes on past the window
                const auto next = static_cast<unsigned>(AfterLineEnd(p, b, left));
                resume = p + next;
                if (!decode(p, m, valid, a, b, done)) line(std::string_view(p + a, b - a), done);
                ++done;
                a = next;
            }
            if (a == 0 && done < lines) {
                // A line longer than the window.
                in.seek(static_cast<std::size_t>(p - first));
                const std::string_view text = ReadTextLineView(in);
                resume = first + in.position();
                line(text, done);
                ++done;
                p = resume;
                continue;
            }
            p += a;
        }
    } catch (...) {
        in.seek(static_cast<std::size_t>(resume - first));
        throw;
    }
    in.seek(static_cast<std::size_t>(p - first));
}

}  // namespace

bool scan::ReadTextLineInWindows(TextReader& in, LineInWindows& line) {
    const std::string_view bytes = in.bytes();
    const std::size_t at = in.position();
    const std::size_t left = bytes.size() - at;
    if (left == 0) return false;
    const char* const base = bytes.data() + at;
    line.windows[0] = FastClassify(base);
    std::uint64_t ends = line.windows[0].lineEnd;
    if (left < 64) ends &= BitsBelow(static_cast<unsigned>(left));
    std::size_t end = 0;
    if (ends != 0) {
        end = static_cast<std::size_t>(std::countr_zero(ends));
    } else if (left <= 64) {
        end = left;  // the last line, without a line end
    } else if (base[64] == '\r' || base[64] == '\n') {
        end = 64;  // a line of 64 bytes: the second window is not needed
    } else {
        line.windows[1] = FastClassify(base + 64);  // left > 64: within the padding
        ends = line.windows[1].lineEnd;
        if (left < 128) ends &= BitsBelow(static_cast<unsigned>(left - 64));
        if (ends != 0)
            end = 64 + static_cast<std::size_t>(std::countr_zero(ends));
        else if (left <= 128)
            end = left;
        else
            return false;
    }
    line.text = std::string_view(base, end);
    in.seek(at + AfterLineEnd(base, end, left));
    return true;
}

namespace {

// Only blanks and tabs (or nothing).
bool IsBlankField(std::string_view field) {
    for (const char c : field)
        if (!IsBlank(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

std::size_t scan::ReadFixedFields(std::string_view line, std::size_t fields, std::size_t width,
                                  std::size_t offset, double* out) {
    std::size_t held = 0;
    for (std::size_t k = 0; k < fields; ++k) {
        const std::size_t from = k * width;
        if (from >= line.size()) {
            out[k] = 0.0;
            continue;
        }
        const std::string_view field = line.substr(from, width);
        out[k] = ParseNumberPrefix(field.substr(std::min(offset, field.size())));
        if (!IsBlankField(field)) held = k + 1;
    }
    return held;
}

// Eight fields to a window; a whole field is read with its width known to the compiler.
std::size_t scan::ReadEightColumnFields(const LineInWindows& line, std::size_t fields,
                                        double* out) {
    const std::size_t size = line.text.size();
    const std::size_t inLine = std::min(fields, (size + 7) / 8);
    const std::size_t whole = std::min(inLine, size / 8);  // of eight columns
    const char* p = line.text.data();
    std::size_t held = 0;
    for (std::size_t k = 0; k < inLine; k += 8) {
        std::uint64_t blanks = line.windows[k / 8].blank;
        std::uint64_t dots = line.windows[k / 8].dot;
        const std::size_t last = std::min(inLine, k + 8);
        for (std::size_t j = k; j < last; ++j, p += 8, blanks >>= 8, dots >>= 8) {
            const unsigned len = j < whole ? 8 : static_cast<unsigned>(size % 8);
            const FieldKind kind = j < whole ? FastFieldValue(p, 8, blanks, dots, out[j])
                                             : FastFieldValue(p, len, blanks, dots, out[j]);
            switch (kind) {
                case FieldKind::Plain:
                    held = j + 1;
                    break;
                case FieldKind::Blank:
                    out[j] = 0.0;
                    break;
                case FieldKind::Other:
                    out[j] = ParseNumberPrefix(std::string_view(p, len));
                    if (!IsBlankField(std::string_view(p, len))) held = j + 1;
                    break;
            }
        }
    }
    for (std::size_t j = inLine; j < fields; ++j)
        out[j] = 0.0;  // past the end of the line
    return held;
}

void ReadLinePrefixes(TextReader& in, double* out, std::size_t lines, std::size_t& done) {
    // In place: one number with blanks around it, the whole line.
    const auto decode = [out](const char* p, const WindowMasks& m, std::uint64_t valid, unsigned a,
                              unsigned b, std::size_t i) {
        const std::uint64_t separator = m.blank | m.lineEnd | ~valid;
        const std::uint64_t items = ~separator & BitsBelow(b) & ~BitsBelow(a);
        if (items == 0) return false;
        const auto s = static_cast<unsigned>(std::countr_zero(items));
        const unsigned e = s + static_cast<unsigned>(std::countr_zero(separator >> s));
        if ((items & ~BitsBelow(e)) != 0) return false;
        const auto dot = static_cast<std::size_t>(std::countr_zero(m.dot >> s));
        return TokenValue(p + s, e - s, dot, out[i]);
    };
    const auto line = [out](std::string_view text, std::size_t i) {
        out[i] = ParseNumberPrefix(text);
    };
    ForEachLine(in, lines, done, decode, line);
}

void ReadLineValues(TextReader& in, std::size_t count, double* const* columns, std::size_t lines,
                    std::size_t& done) {
    // In place: up to count numbers, the commas between them each the first thing after
    // the number before it but blanks.
    const auto decode = [count, columns](const char* p, const WindowMasks& m, std::uint64_t valid,
                                         unsigned a, unsigned b, std::size_t i) {
        const std::uint64_t lineBits = BitsBelow(b) & ~BitsBelow(a);
        const std::uint64_t separator = m.blank | m.lineEnd | m.comma | ~valid;
        std::uint64_t items = ~separator & lineBits;
        const std::uint64_t otherCommas = m.comma & lineBits & ~EndingCommas(m, items, false);
        double v[3] = {0.0, 0.0, 0.0};
        for (std::size_t j = 0; j < count && items != 0; ++j) {
            const auto s = static_cast<unsigned>(std::countr_zero(items));
            if ((otherCommas & BitsBelow(s)) != 0) return false;
            const unsigned e = s + static_cast<unsigned>(std::countr_zero(separator >> s));
            const auto dot = static_cast<std::size_t>(std::countr_zero(m.dot >> s));
            if (!TokenValue(p + s, e - s, dot, v[j])) return false;
            items &= ~BitsBelow(e);
        }
        for (std::size_t k = 0; k < count; ++k)
            columns[k][i] = v[k];
        return true;
    };
    const auto line = [&in, count, columns](std::string_view text, std::size_t i) {
        double v[3] = {0.0, 0.0, 0.0};
        std::size_t pos = 0;
        ReadFreeFormatNumbersToEnd(in, text, pos, v, count);
        for (std::size_t k = 0; k < count; ++k)
            columns[k][i] = v[k];
    };
    ForEachLine(in, lines, done, decode, line);
}

// Unquoted text items keep no blanks at their ends: leading ones are skipped before the item and
// trailing ones before its comma or line end are dropped.
std::string ReadFreeFormatText(TextReader& in) {
    Cursor c = CursorOf(in);
    const char* const base = in.bytes().data();
    try {
        SkipToItem(c);
    } catch (...) {
        in.seek(static_cast<std::size_t>(c.p - base));
        throw;
    }
    std::string text;
    if (*c.p == '"') {
        text = std::string(ReadQuoted(c));
    } else {
        const char* const first = c.p;
        while (c.p < c.last && *c.p != ',' && !IsLineEnd(static_cast<unsigned char>(*c.p)))
            ++c.p;
        const char* e = c.p;
        while (e > first && IsBlank(static_cast<unsigned char>(e[-1])))
            --e;
        text.assign(first, e);
        if (c.p < c.last && *c.p == ',')
            ++c.p;
        else
            SkipOneLineEnd(c);
    }
    in.seek(static_cast<std::size_t>(c.p - base));
    return text;
}

template std::int16_t ReadFreeFormatItem<std::int16_t>(TextReader&);
template std::int32_t ReadFreeFormatItem<std::int32_t>(TextReader&);
template float ReadFreeFormatItem<float>(TextReader&);
template double ReadFreeFormatItem<double>(TextReader&);
template double ReadFreeFormatItem<double>(std::string_view, std::size_t&);

}  // namespace orvel
