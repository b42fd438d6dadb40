/*
 * Lays one value out as characters in a field: the descriptor's letter picks the text, integer or
 * real layout and the digits after it give the width. FortranFormat reads the descriptor, passes
 * the value's text to TextField, IntegerField or RealField, and turns an OrvelError raised on the
 * way into a message and asterisks. RealField places characters and does no arithmetic on the
 * value, which is why decimals are cut and not rounded.
 */
#include "base/FortranFormat.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "base/Context.h"
#include "base/Errors.h"

namespace orvel {
namespace {

// The whole number at the start of text (0 without digits); beyond 32767 an overflow.
int WholeNumber(std::string_view text) {
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        // Tested at each digit, so n stays small enough for the next multiplication however long
        // the digits run. Reading stops at the first other character: "8.3" gives 8.
        if (n > 32767) Raise(err::Overflow);
    }
    return static_cast<int>(n);
}

// The exponent form of NumberText ("4E-05", "-1.5E+16") written out positionally ("0.00004",
// "-15000000000000000") with the same digits; other texts unchanged.
std::string PositionalText(const std::string& t) {
    const std::size_t e = t.find('E');
    if (e == std::string::npos) return t;
    std::string mantissa = t.substr(0, e);
    const int exponent = std::atoi(t.c_str() + e + 1);
    const bool negative = !mantissa.empty() && mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits = mantissa;
    int intDigits = static_cast<int>(digits.size());
    if (const std::size_t dot = digits.find('.'); dot != std::string::npos) {
        digits.erase(dot, 1);
        intDigits = static_cast<int>(dot);
    }
    // Number of digits left of the point once the exponent is applied. "-1.5E+16" has the digits
    // "15" and point 17, so 15 zeros follow them; "4E-05" has point -4, so four zeros stand
    // between "0." and "4".
    const int point = intDigits + exponent;
    const int count = static_cast<int>(digits.size());
    std::string out = negative ? "-" : "";
    if (point <= 0)
        out += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    else if (point >= count)
        out += digits + std::string(static_cast<std::size_t>(point - count), '0');
    else
        out += digits.substr(0, static_cast<std::size_t>(point)) + "." +
               digits.substr(static_cast<std::size_t>(point));
    return out;
}

// A character the leading cleanup of an F field empties: below "1", but not "-" or ".".
bool Insignificant(char c) {
    // Compared as unsigned, so that bytes above 127 count as significant even where char is
    // signed. Zeros, blanks and "+" are among the characters emptied.
    const auto u = static_cast<unsigned char>(c);
    return u < '1' && c != '-' && c != '.';
}

std::string TextField(const std::string& t, int w) {
    const auto width = static_cast<std::size_t>(w);
    if (t.size() < width) return t + std::string(width - t.size(), ' ');
    return t.substr(0, width);
}

std::string IntegerField(const std::string& t, int w) {
    const double v = ParseNumberPrefix(t);
    const std::int32_t n = RoundHalfEven<std::int32_t>(v);
    // The magnitude goes through long long because -2147483648 has no positive 32-bit counterpart;
    // the sign is put back from v.
    std::string s = IntegerText(n < 0 ? -static_cast<long long>(n) : n);
    if (v < 0) s.insert(s.begin(), '-');
    const auto width = static_cast<std::size_t>(w);
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

std::string RealField(std::string t, int w, int d) {
    if (t.find('.') == std::string::npos) t += '.';
    const int p = static_cast<int>(t.find('.')) + 1;  // 1-based position of the point
    // With d = 0 the point stays at its own position in the text and the cells after it take the
    // decimals there are: "12.5" in F8 gives p = 3, k = 5, q = 3.
    const int k = d > 0 ? d : w - p;                  // cells right of the point
    const int q = w - k;                              // the point's cell
    // With d > 0 this fails when the decimals leave no cell for the point, as in F3.3 (q = 0);
    // with d = 0, when the text's own point lies beyond w.
    if (q < 1 || q > w) Raise(err::SubscriptOutOfRange);

    std::string cells(static_cast<std::size_t>(w) + 1, '\0');  // cells 1..w; '\0' is empty
    cells[static_cast<std::size_t>(q)] = '.';
    int j = p + 1;  // decimals, truncated
    for (int c = q + 1; c <= w && j <= static_cast<int>(t.size()); ++c, ++j)
        cells[static_cast<std::size_t>(c)] = t[static_cast<std::size_t>(j - 1)];
    j = p - 1;  // integer part, from the point leftwards
    for (int c = q - 1; c >= 1 && j >= 1; --c, --j)
        cells[static_cast<std::size_t>(c)] = t[static_cast<std::size_t>(j - 1)];
    // What did not fit on the left may only be what the cleanup below would empty anyway.
    for (; j >= 1; --j)
        if (!Insignificant(t[static_cast<std::size_t>(j - 1)])) Raise(err::Overflow);

    // Stops at the first significant character, so zeros further in survive: "0.5" becomes ".5",
    // but "-0.5" keeps its zero because the minus ends the loop.
    for (int c = 1; c <= q - 1; ++c) {
        char& cell = cells[static_cast<std::size_t>(c)];
        if (cell != '\0' && !Insignificant(cell)) break;
        cell = '\0';
    }
    // A point without decimals gets one zero after it, not d of them: "7" in F6.2 ends as " 7.0
    // ".
    if (k >= 1 && cells[static_cast<std::size_t>(q + 1)] == '\0')
        cells[static_cast<std::size_t>(q + 1)] = '0';
    // With the point in the last cell the zero can only stand before it: "0" in F2 loses its zero
    // in the cleanup and gets it back, giving "0.".
    if (k == 0 && w >= 2 && cells[static_cast<std::size_t>(w - 1)] == '\0')
        cells[static_cast<std::size_t>(w - 1)] = '0';

    std::string filled;
    int empty = 0;
    for (int c = 1; c <= w; ++c) {
        const char cell = cells[static_cast<std::size_t>(c)];
        if (cell == '\0')
            ++empty;
        else
            filled += cell;
    }
    // Empty cells from both ends are pooled: one becomes the leading blank and the rest trail, so
    // the length stays w. A full field has no leading blank.
    if (empty == 0) return filled;
    return " " + filled + std::string(static_cast<std::size_t>(empty - 1), ' ');
}

}  // namespace

std::string FortranFormat(Context& ctx, const FortranValue& value, std::string_view descriptor) {
    if (descriptor.empty()) return std::string();
    const char letter =
        static_cast<char>(std::toupper(static_cast<unsigned char>(descriptor.front())));
    if (letter != 'A' && letter != 'I' && letter != 'F') return std::string();
    // Declared outside the try so that the handler can size the asterisks; it is still 0, and the
    // result empty, when the width itself overflows.
    int w = 0;
    try {
        w = WholeNumber(descriptor.substr(1));
        if (letter == 'A') return TextField(value.text(), w);
        if (letter == 'I') return IntegerField(value.text(), w);
        const std::size_t dot = descriptor.find('.');
        const int d = dot == std::string_view::npos ? 0 : WholeNumber(descriptor.substr(dot + 1));
        return RealField(value.isNumber() ? PositionalText(value.text()) : value.text(), w, d);
    } catch (const OrvelError& e) {
        MessageRequest box;
        box.text = e.description();
        ctx.ports.messages.show(box);
        return std::string(static_cast<std::size_t>(w), '*');
    }
}

}  // namespace orvel
