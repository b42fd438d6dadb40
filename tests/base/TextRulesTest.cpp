/*
 * Checks how texts become numbers and how numbers and dates become texts. Tables of fixed cases
 * state the rules, and seeded random runs compare the results with an independent answer: strtod,
 * snprintf, or a slower route through the same rules. The tests build on one another:
 * ParseNumberPrefix is held against strtod, and later serves to read NumberText back when the
 * masks and the 15 digits are checked. Errors are compared by number through errorOf, where 0
 * means that nothing was raised.
 */
#include "base/TextRules.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "support/ErrorOf.h"

namespace orvel {
namespace {

using test::errorOf;

// The prefix reading does not refuse a text without a number but gives 0; in this table's terms
// only a value too large for a double is an error. Blanks, tabs and line feeds are skipped even
// between digits, so "  1.5  2" reads as 1.52, while a comma, a carriage return or a second point
// ends the number.
TEST(TextRules, ParseNumberPrefixReadsTheLongestNumberAtTheStart) {
    struct Case {
        const char* text;
        double value;
    };
    // Hexadecimal and octal values that fit 16 bits are taken as signed 16-bit numbers: &HFFFF is
    // -1 and &H8000 is -32768. One more bit moves to 32 bits, so &H10000 is 65536 and &HFFFFFFFF
    // is -1 again. An exponent letter without digits after it is dropped, so "1.5E-" is 1.5.
    const Case cases[] = {
        {"1 2", 12},
        {"  1.5  2", 1.52},
        {"1.5D3", 1500},
        {"1.5e3", 1500},
        {"1.5d3", 1500},
        {"1.5E+3", 1500},
        {"1,5", 1},
        {"1.2.3", 1.2},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"  -1.5E+2xyz", -150},
        {"1 000", 1000},
        {"1,000", 1},
        {"&HFFFF", -1},
        {"&hff", 255},
        {"&H7FFF", 32767},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&H", 0},
        {"&O17", 15},
        {"&O177777", -1},
        {"&O200000", 65536},
        {"\t\n 42", 42},
        {"+7", 7},
        {"-0", 0},
        {".5", 0.5},
        {"5.", 5},
        {"1.5E", 1.5},
        {"1.5Ex", 1.5},
        {"1.5E-", 1.5},
        {"2E-3", 0.002},
        {"1E-400", 0},
        {"0.1", 0.1},
        {"123456789012345", 123456789012345.0},
        {"12345678901234567890123", 1.2345678901234568e22},
        {"0.000000000000000000000000001234", 1.234e-27},
        {"1.7976931348623157E308", 1.7976931348623157e308},
        {"4.9406564584124654E-324", 4.9406564584124654e-324},
        {"1e23", 1e23},
        {"-12.5abc", -12.5},
        {"3\r\n4", 3},  // a carriage return is not skipped
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseNumberPrefix(c.text), c.value) << c.text;
    // The table cannot show this, because -0.0 == 0.0 holds; only the sign bit tells them apart.
    EXPECT_FALSE(std::signbit(ParseNumberPrefix("-0"))) << "no negative zero";
    // Too large is an error, while too small is not: "1E-400" in the table gives 0.
    EXPECT_EQ(errorOf([] { ParseNumberPrefix("1E400"); }), err::Overflow);
}

TEST(TextRules, ParseNumberPrefixAgreesWithStrtodOnOrdinaryData) {
    // A fixed seed makes a failing text come back on the next run with the same standard library.
    std::mt19937_64 rng(20261218);
    // At most 15 digits, but a point position up to 16: a position at or past the digit count
    // writes no point. With three digits, position 0 gives ".407", position 1 gives "4.07" and
    // position 3 gives "407".
    std::uniform_int_distribution<int> digitsDist(1, 15), expDist(-30, 30), pointDist(0, 16);
    std::uniform_int_distribution<int> digit(0, 9);
    for (int k = 0; k < 200000; ++k) {
        std::string text;
        // Every third text is negative and every second has an exponent, so six texts in a row
        // cover all four combinations.
        if (k % 3 == 0) text.push_back('-');
        const int nd = digitsDist(rng), point = pointDist(rng);
        for (int i = 0; i < nd; ++i) {
            if (i == point) text.push_back('.');
            text.push_back(static_cast<char>('0' + digit(rng)));
        }
        // A negative exponent brings its own "-", as in "E-7"; a positive one has no sign.
        if (k % 2 == 0) text += "E" + std::to_string(expDist(rng));
        const double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(ParseNumberPrefix(text), expected == 0 ? 0.0 : expected) << text;
    }
    // Shortest texts of random doubles (up to 17 digits) go through the exact path.
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    // Seventeen significant digits identify a double, so the result can be compared with v itself
    // and strtod is not needed.
    for (int k = 0; k < 5000; ++k) {
        char buf[40];
        const double v = any(rng);
        std::snprintf(buf, sizeof buf, "%.17g", v);
        ASSERT_EQ(ParseNumberPrefix(buf), v) << buf;
    }
}

TEST(TextRules, ParseNumberItemWantsTheWholeText) {
    // Starts at a value that no case expects, so an output left unwritten would show.
    double v = -1;
    EXPECT_TRUE(ParseNumberItem("1.5D3", &v));
    EXPECT_EQ(v, 1500);
    EXPECT_TRUE(ParseNumberItem("&H10", &v));
    EXPECT_EQ(v, 16);
    // Where ParseNumberPrefix would give 0 for "abc" and 1.5 for "1.5x", the item reading returns
    // false, and it does so without raising an error.
    EXPECT_FALSE(ParseNumberItem("abc", &v));
    EXPECT_FALSE(ParseNumberItem("1.5x", &v));
    EXPECT_FALSE(ParseNumberItem("-", &v));
    EXPECT_FALSE(ParseNumberItem("", &v));
}

// The one-pass reading of a token must give exactly what the number rules give, bit for bit, and
// leave every form it cannot decide to them.
TEST(TextRules, ParseNumberTokenAgreesWithTheRules) {
    // Returns whether the one-pass reading decided the token. Agreement with the rules is checked
    // only when it did; leaving a token undecided is no failure here, and callers that care test
    // the result.
    const auto agrees = [](const std::string& token) {
        double fast = -1, rules = -1;
        if (!ParseNumberToken(token, &fast)) return false;
        EXPECT_TRUE(ParseNumberItemByRules(token, &rules)) << token;
        // Compared as bits because == would accept -0.0 where the rules give 0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(rules)) << token;
        return true;
    };
    struct Case {
        const char* token;
        bool decided;
    };
    // False covers two kinds: texts that are no number, such as "1..5", and numbers left to the
    // rules, such as "&H10" or "1.5D300". For both, only the refusal is checked.
    const Case cases[] = {
        {"5.005", true},
        {"-12", true},
        {"+0.5", true},
        {"1.", true},
        {".5", true},
        {"-0.000", true},  // 0, never "-0"
        {"-0e5", true},
        {"9007199254740992", true},       // 2^53: one exact operation
        {"9007199254740993", true},       // beyond 2^53
        {"0.0000000000000000001", true},  // 20 digits
        {"12345678901234567890123", true},
        {"1.5E3", true},
        {"1.5e+03", true},
        {"-1.234560e-05", true},
        {"1.000000000000000000e+01", true},
        {"1.5D3", true},
        {"-2.5d-3", true},
        {"+.5E2", true},
        {"1.e5", true},
        {"1e00022", true},
        {"1.7976931348623157e308", true},
        {"1.5D300", false},   // a "D" exponent beyond one exact operation
        {"1e400", false},     // overflow: the rules fail
        {"1e-400", false},    // below the smallest double
        {"4.9e-324", false},  // subnormal
        {"0.00000000000000000000", false},
        {"1E123456", false},  // six exponent digits
        {"1.5E", false},
        {"1.5E+", false},
        {"1e5.5", false},
        {".e5", false},
        {"&H10", false},
        {"1.5x", false},
        {"1..5", false},
        {"+-1", false},
        {"1 2", false},
        {"\"2\"", false},
        {"-", false},
        {".", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(agrees(c.token), c.decided) << c.token;

    // Every form: signs, leading zeros and points, many digits, each exponent letter and sign.
    std::mt19937_64 rng(18122026);
    // Gives 0 to n - 1. The slight unevenness of the remainder does not matter for picking forms.
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int k = 0; k < 200000; ++k) {
        std::string token;
        // One of no sign, "+" and "-". The zero character stands for no sign and has to be taken
        // out again, here and after the exponent letter.
        token += "\0+-"[pick(3)];
        if (token[0] == '\0') token.clear();
        // No whole digits in at least a quarter of the tokens, otherwise up to 22. A fraction of
        // -1 means no point at all, while 0 means a point with nothing after it, as in "12.". Both
        // parts can be missing together, which leaves a bare sign or an empty token.
        const int whole = pick(4) == 0 ? 0 : pick(23), fraction = pick(3) == 0 ? -1 : pick(23);
        // In about a quarter of the cases the first digit is forced to 0, to get leading zeros.
        for (int i = 0; i < whole; ++i)
            token += static_cast<char>('0' + (i == 0 && pick(4) == 0 ? 0 : pick(10)));
        if (fraction >= 0) token += '.';
        for (int i = 0; i < fraction; ++i)
            token += static_cast<char>('0' + pick(10));
        if (pick(2) == 0) {
            token += "EeDd"[pick(4)];
            token += "\0+-"[pick(3)];
            if (token.back() == '\0') token.pop_back();
            // Mostly -20 to 19, and in a quarter of the cases -350 to 349, which goes past both
            // ends of the range of a double.
            token += std::to_string(pick(4) == 0 ? pick(700) - 350 : pick(40) - 20);
            // A negative exponent after a sign already written gives forms like "1E+-5"; these are
            // left out.
            if (token.find("--") != std::string::npos || token.find("+-") != std::string::npos)
                continue;
        }
        // The result is ignored on purpose: a random token may be one that is left to the rules.
        agrees(token);
    }
    // The forms data files are written in are all decided in one pass.
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    // Here being decided is required, not just agreement, so a change that sends one of these
    // printf formats to the slower rules fails the test.
    for (int k = 0; k < 50000; ++k) {
        const double v = any(rng);
        for (const char* format : {"%.6e", "%.6f", "%.17g", "%.18e", "%.3f", "%g", "%E"}) {
            char buf[48];
            std::snprintf(buf, sizeof buf, format, v);
            ASSERT_TRUE(agrees(buf)) << buf;
        }
    }
}

// Blanks and tabs are accepted around the number but not inside it, and neither a "D" exponent nor
// "&H" counts as a number. The error tells the causes apart: TypeMismatch for a text that is no
// number, Overflow for a number that the target type cannot hold.
TEST(TextRules, StrictNumberFromTextWantsANumberAsAWhole) {
    EXPECT_EQ(StrictNumberFromText<double>(" 2.5 "), 2.5);
    EXPECT_EQ(StrictNumberFromText<double>("-1.5E+2"), -150);
    EXPECT_EQ(StrictNumberFromText<double>("1e3"), 1000);
    EXPECT_EQ(StrictNumberFromText<double>(".5"), 0.5);
    EXPECT_EQ(StrictNumberFromText<double>("\t7\t"), 7);
    EXPECT_EQ(StrictNumberFromText<float>("0.1"), 0.1f);
    // Halves go to the even neighbour: 2.5 becomes 2, and 3.5 becomes 4.
    EXPECT_EQ(StrictNumberFromText<std::int16_t>("2.5"), 2);
    EXPECT_EQ(StrictNumberFromText<std::int16_t>("3.5"), 4);
    EXPECT_EQ(StrictNumberFromText<std::int16_t>("-32768"), -32768);
    EXPECT_EQ(StrictNumberFromText<std::int32_t>("40000"), 40000);
    // The form is judged the same way for both target types, so "1.5D3" is refused for a 16-bit
    // integer although 1500 would fit.
    for (const char* bad : {"2.5x", "", "   ", "abc", "1 2", "1.2.3", "1,5", "-", ".", "1E",
                            "1.5D3", "&HFF", "+-1", "1e+"}) {
        EXPECT_EQ(errorOf([&] { StrictNumberFromText<double>(bad); }), err::TypeMismatch) << bad;
        EXPECT_EQ(errorOf([&] { StrictNumberFromText<std::int16_t>(bad); }), err::TypeMismatch)
            << bad;
    }
    EXPECT_EQ(errorOf([] { StrictNumberFromText<std::int16_t>("40000"); }), err::Overflow);
    // The range is judged after rounding: 32767.5 goes to the even 32768, one more than 16 bits
    // hold.
    EXPECT_EQ(errorOf([] { StrictNumberFromText<std::int16_t>("32767.5"); }), err::Overflow);
    EXPECT_EQ(errorOf([] { StrictNumberFromText<std::int32_t>("3e9"); }), err::Overflow);
    // 1e39 is an ordinary double but lies above the largest float, about 3.4e38.
    EXPECT_EQ(errorOf([] { StrictNumberFromText<float>("1e39"); }), err::Overflow);
    EXPECT_EQ(errorOf([] { StrictNumberFromText<double>("1e400"); }), err::Overflow);
}

TEST(TextRules, RoundHalfEvenAndTruncate) {
    struct Case {
        double value;
        int rounded;
    };
    // Both integer widths run over this table, so every rounded value has to fit 16 bits. -32768.4
    // is below the 16-bit range as it stands but rounds to -32768, which fits.
    const Case cases[] = {{2.5, 2},         {3.5, 4},   {-2.5, -2},     {0.5, 0},
                          {1.5, 2},         {-1.5, -2}, {2.4999, 2},    {2.5001, 3},
                          {-0.4, 0},        {-0.6, -1}, {32767, 32767}, {-32768.4, -32768},
                          {32767.4, 32767}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfEven<std::int16_t>(c.value), c.rounded) << c.value;
        EXPECT_EQ(RoundHalfEven<std::int32_t>(c.value), c.rounded) << c.value;
    }
    EXPECT_EQ(RoundHalfEven<std::int32_t>(2147483647.4), 2147483647);
    // A half beyond the lower end is accepted because the even neighbour is -2147483648 itself; at
    // the upper end 2147483647.5 goes to 2147483648 and fails below.
    EXPECT_EQ(RoundHalfEven<std::int32_t>(-2147483648.5), -2147483648LL);
    // These round to 32768, -32769 and 10000000000, all outside 16 bits; a NaN is reported as an
    // overflow too.
    for (double bad : {32767.5, -32768.6, 1e10, std::nan("")})
        EXPECT_EQ(errorOf([&] { RoundHalfEven<std::int16_t>(bad); }), err::Overflow) << bad;
    EXPECT_EQ(errorOf([] { RoundHalfEven<std::int32_t>(2147483647.5); }), err::Overflow);

    EXPECT_EQ(TruncateToInteger(7.9), 7);
    EXPECT_EQ(TruncateToInteger(-7.9), -7);
    EXPECT_EQ(TruncateToInteger(2147483647.9), 2147483647);
    // The fraction is dropped before the range is judged, so almost one whole unit past either end
    // is still accepted.
    EXPECT_EQ(TruncateToInteger(-2147483648.9), -2147483648LL);
    EXPECT_EQ(errorOf([] { TruncateToInteger(2147483648.0); }), err::Overflow);
    EXPECT_EQ(errorOf([] { TruncateToInteger(std::nan("")); }), err::Overflow);
}

TEST(TextRules, NumberTextWritesThePlainText) {
    struct Case {
        double value;
        const char* text;
    };
    // A double gets at most 15 significant digits without trailing zeros, which is why 0.1 + 0.2
    // gives "0.3". From 1E+15 upward and below 0.0001 the exponent form is used, with at least two
    // exponent digits. The double just below 1e-4 rounds to 0.0001 at 15 digits and so keeps the
    // plain form.
    const Case doubles[] = {
        {1.54178, "1.54178"},
        {100, "100"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 4.0, "0.5"},
        {-0.25, "-0.25"},
        {-0.000012, "-1.2E-05"},
        {1.5e16, "1.5E+16"},
        {1e15, "1E+15"},
        {999999999999999.0, "999999999999999"},
        {123456789012345.6, "123456789012346"},
        {0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},
        {-7, "-7"},
        {1e100, "1E+100"},
        {1.25e-300, "1.25E-300"},
        {2.0 / 3.0, "0.666666666666667"},
        // The form follows the rounded value: rounding can carry a value across a threshold.
        {999999999999999.4, "999999999999999"},
        {999999999999999.6, "1E+15"},
        {std::nextafter(1e-4, 0.0), "0.0001"},
        {0.000099999, "9.9999E-05"},
    };
    for (const Case& c : doubles)
        EXPECT_EQ(NumberText(c.value), c.text) << c.text;

    // Singles get 7 digits and change to the exponent form at 1E+07. The neighbour of 1e-4f
    // differs within those 7 digits, so unlike its double counterpart it takes the exponent form.
    // 9999999.6f is already 10000000 as a float, since floats of that size are whole numbers.
    const struct {
        float value;
        const char* text;
    } singles[] = {{0.1f, "0.1"},
                   {1.0f / 3.0f, "0.3333333"},
                   {1234567.0f, "1234567"},
                   {1e7f, "1E+07"},
                   {12345678.0f, "1.234568E+07"},
                   {0.00001f, "1E-05"},
                   {-2.5f, "-2.5"},
                   {1.54178f, "1.54178"},
                   {1234567.6f, "1234568"},
                   {9999999.0f, "9999999"},
                   {9999999.6f, "1E+07"},
                   {std::nextafter(1e-4f, 0.0f), "9.999999E-05"}};
    for (const auto& c : singles)
        EXPECT_EQ(NumberText(c.value), c.text) << c.text;

    EXPECT_EQ(NumberText(std::int16_t{-32768}), "-32768");
    EXPECT_EQ(NumberText(2147483647), "2147483647");
    EXPECT_EQ(NumberText(0), "0");
}

TEST(TextRules, FormatWithMaskNumericMasks) {
    struct Case {
        double value;
        const char* mask;
        const char* text;
    };
    // Halves are judged on the decimal text and not on the stored binary value: 2.675 is held as
    // slightly less than that, yet gives "2.68", where printf's "%.2f" gives 2.67.
    const Case cases[] = {
        // Worked examples.
        {1234.6, "######0.", "1235."},
        {0.5, "#####0", "1"},
        {123456789, "#0.000", "123456789.000"},
        {12.5, "#0.000##", "12.500"},
        {0.123456, "0.0000##", "0.123456"},
        {7, "#0000", "0007"},
        {3.14159, "##0.00000", "3.14159"},
        {0.5, "#.##", ".5"},
        {0, "#", ""},
        {0, "########", ""},
        {-5, "000", "-005"},
        {3.1, "##0.00###", "3.10"},
        {20.5, "##0.000##", "20.500"},
        {1000, "#####0.0#", "1000.0"},
        {2, "#0.000##", "2.000"},
        {0.0123456, "#0.000##", "0.01235"},
        {109.98, "#0.000##", "109.980"},
        {1234.6, "#####0. ", "1235. "},
        {0.4, "#####0. ", "0. "},
        {-3.2, "#####0. ", "-3. "},
        {7, "###0", "7"},
        // Decisions: the point is kept; a negative value that rounds to zero has no "-".
        {12, "#######0.##", "12."},
        {-0.004, "0.00", "0.00"},
        {-0.4, "#####0", "0"},
        {-0.0, "0.0", "0.0"},
        {-0.004, "#.##", "."},
        // Halves away from zero, on the value as typed.
        {2.675, "0.00", "2.68"},
        {-2.675, "0.00", "-2.68"},
        {1.005, "0.00", "1.01"},
        {0.125, "0.00", "0.13"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.5, "#", "-1"},
        {9.9996, "0.000", "10.000"},
        {99.5, "#0", "100"},
        {0.0005, "0.000", "0.001"},
        {0.00049, "0.000", "0.000"},
        {0.000004, "0.000##", "0.000"},
        {0.00004, "0.000##", "0.00004"},
        // Every mask the system uses, on one ordinary value and on a negative one.
        {1234.56789, "0", "1235"},
        {1234.56789, "######0", "1235"},
        {1234.56789, "#######0", "1235"},
        {1234.5, "########", "1235"},
        {0.4, "########", ""},
        {-3.7, "########", "-4"},
        {-7, "#0000", "-0007"},
        {123456, "#0000", "123456"},
        {0, "#####0.", "0."},
        {0.5, "#######.", "1."},
        {0.995, "#.##", "1."},
        {1234.56789, "#######.", "1235."},
        {0.25, "#######.", "."},
        {1234.56789, "0.000", "1234.568"},
        {1234.56789, "0.00000", "1234.56789"},
        {1234.56789, "0.0000000", "1234.5678900"},
        {-1234.56789, "#0.0000", "-1234.5679"},
        {1234.56789, "##0.0000", "1234.5679"},
        {1234.56789, "###0.00000", "1234.56789"},
        {1234.56789, "###0.0000000", "1234.5678900"},
        {1.5, "#0.0000#", "1.5000"},
        {1.234567, "#0.0000#", "1.23457"},
        {1.5, "###0.0##", "1.5"},
        {1.25, "###0.000##", "1.250"},
        {-1.2345678, "######0.000##", "-1.23457"},
        {1e12, "##########0.000##", "1000000000000.000"},
        {1.5, "######0.00#", "1.50"},
        {1.555, "#######0.00#", "1.555"},
        {1.5, "######0.00###", "1.50"},
        {1.23456, "######0.00###", "1.23456"},
        {-0.75, "#####0.", "-1."},
        {1e20, "0", "100000000000000000000"},
        {1.5e-7, "0.0000000", "0.0000002"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatWithMask(c.value, c.mask), c.text) << c.value << " under " << c.mask;
}

TEST(TextRules, FormatWithMaskAgreesWithPrintfAwayFromHalves) {
    // Values with seven decimals whose two dropped digits are not an exact half round the same
    // way whatever the rounding of halves; carries through nines come up often.
    std::mt19937_64 rng(7);
    // Counted in units of the seventh decimal, so values run up to 9999.9999999 and the five-place
    // mask drops the last two digits.
    std::uniform_int_distribution<long long> units(-99999999999LL, 99999999999LL);
    std::uniform_int_distribution<int> nines(0, 3);
    for (int k = 0; k < 100000; ++k) {
        long long u = units(rng);
        // One value in four gets 996 as its last three digits, which forces a carry: 1.2345996
        // becomes 1.23460.
        if (nines(rng) == 0) u = (u / 1000) * 1000 + (u < 0 ? -996 : 996);
        // Dropped digits of exactly 50 are a half: the mask rounds it away from zero, while printf
        // follows the stored binary value, so the two may differ.
        if (std::llabs(u) % 100 == 50) continue;
        char text[40], expected[40];
        // The sign is written separately because the whole part of a value such as -0.5 is 0 and
        // would lose it.
        std::snprintf(text, sizeof text, "%s%lld.%07lld", u < 0 ? "-" : "",
                      std::llabs(u) / 10000000, std::llabs(u) % 10000000);
        const double v = std::strtod(text, nullptr);
        std::snprintf(expected, sizeof expected, "%.5f", v);
        std::string want = expected;
        // The mask writes no "-" for a value that rounds to zero, but printf does.
        if (want == "-0.00000") want = "0.00000";
        ASSERT_EQ(FormatWithMask(v, "0.00000"), want) << text;
    }
}

// Values that tell the ways of making 15 digits apart: every magnitude, subnormals and the ends
// of the range, short decimals and halves at the masks' places, and the doubles at and around
// the halves between two texts of 15 digits.
const std::vector<double>& FifteenDigitCases() {
    // Built once, on the first call; both tests that use the list get the same values.
    static const std::vector<double> cases = [] {
        // The infinities and the NaN are included for the mask test, which compares errors as well
        // as texts; the test of the 15 digits skips them.
        std::vector<double> values = {0.0,
                                      -0.0,
                                      2.675,
                                      0.5,
                                      -0.5,
                                      1234.6,
                                      0.0001,
                                      0.00001,
                                      123456789012.5,
                                      999999999999999.5,
                                      0.12499999999999999,
                                      9.9999999999999995,
                                      1e15,
                                      1e300,
                                      -1e300,
                                      1e-300,
                                      1.0000000000000001e300,
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::min(),
                                      std::numeric_limits<double>::denorm_min(),
                                      std::numeric_limits<double>::infinity(),
                                      -std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN()};
        std::mt19937_64 rng(2026);
        for (int k = 0; k < 5000; ++k) {
            // Any bit pattern: every magnitude, subnormals and the ends of the range.
            values.push_back(std::bit_cast<double>(rng()));
            // Short decimals, with halves at the masks' places.
            const double d = static_cast<double>(rng() % 2000000) / std::pow(10.0, rng() % 8);
            values.push_back(d);
            values.push_back(-d);
            // Adds a half at the third decimal, where the masks with two places and those with
            // three meet it differently.
            values.push_back(d + 0.0005);
            // Fifteen digits and a 5 after them: the half between two texts of 15 digits, and the
            // doubles around it; then sixteen digits and a seventeenth.
            char buf[48];
            const int exponent = static_cast<int>(rng() % 40) - 25;
            // The first number always has exactly 15 digits, so the 5 after it is the sixteenth:
            // 123456789012345 with exponent -10 gives "1234567890123455e-10".
            std::snprintf(buf, sizeof buf, "%llu5e%d",
                          100000000000000ull + rng() % 900000000000000ull, exponent);
            const double h = std::strtod(buf, nullptr);
            values.push_back(h);
            // The decimal half is seldom an exact double, and h may lie on either side of it, so
            // both neighbours are taken as well. The 1e308 below only gives the direction upward.
            values.push_back(std::nextafter(h, 0.0));
            values.push_back(std::nextafter(h, 1e308));
            // An exact half: a whole number of 15 digits and a half.
            values.push_back(static_cast<double>(100000000000000ull + rng() % 900000000000000ull) +
                             0.5);
            std::snprintf(buf, sizeof buf, "%llu%de%d",
                          1000000000000000ull + rng() % 9000000000000000ull,
                          static_cast<int>(rng() % 10), exponent);
            values.push_back(std::strtod(buf, nullptr));
        }
        return values;
    }();
    return cases;
}

// The mask on the 15 digits made once gives, byte for byte and error for error, what the mask
// gives on the value read back from its NumberText, for every numeric mask the system uses.
TEST(TextRules, FormatWithMask15AsOnTheValueReadBackFromItsText) {
    static const char* const kMasks[] = {"0",
                                         "###0",
                                         "#####0",
                                         "######0",
                                         "#######0",
                                         "########",
                                         "#0000",
                                         "#####0.",
                                         "######0.",
                                         "#######.",
                                         "#####0. ",
                                         "0.000",
                                         "0.00000",
                                         "0.0000000",
                                         "#0.000",
                                         "#0.0000",
                                         "##0.0000",
                                         "##0.00000",
                                         "###0.00000",
                                         "###0.0000000",
                                         "0.0000##",
                                         "#0.000##",
                                         "#0.0000#",
                                         "###0.0##",
                                         "###0.000##",
                                         "######0.000##",
                                         "##########0.000##",
                                         "######0.00#",
                                         "#######0.00#",
                                         "######0.00###",
                                         "#######0.##",
                                         "##0.0000  ",
                                         "##0 ",
                                         "##0.00###",
                                         "##0.000000",
                                         "####0.000",
                                         "#0   ",
                                         " ##0.00000 ",
                                         "@@@@@@@@",
                                         ""};
    const std::vector<double>& values = FifteenDigitCases();
    for (const char* mask : kMasks) {
        // Parsed once for each mask and used by both ways, so a difference can only come from how
        // the digits are made.
        const ParsedMask m(mask);
        for (const double v : values) {
            std::string fast, reference;
            const int fastError = errorOf([&] { fast = FormatWithMask15(v, m); });
            // The reference rounds twice, first to 15 digits and then to the mask, and the fast
            // way has to do the same. 0.12499999999999999 is 0.125 at 15 digits and so gives
            // "0.13" under "#######0.##"; rounding the value directly would give "0.12".
            const int referenceError =
                errorOf([&] { reference = FormatWithMask(ParseNumberPrefix(NumberText(v)), m); });
            ASSERT_EQ(fastError, referenceError) << v << " under \"" << mask << '"';
            // After an error both strings are still empty, so this comparison also holds for
            // values that fail.
            ASSERT_EQ(fast, reference) << v << " under \"" << mask << '"';
        }
    }
}

// NumberText's 15 digits, made from the shortest digits or exactly, are those printf rounds the
// value to ("%.14e"): the two texts read back as the same double.
TEST(TextRules, NumberTextHasTheValuesFifteenDigits) {
    for (const double v : FifteenDigitCases()) {
        if (!std::isfinite(v)) continue;
        char buf[48];
        // One digit before the point and 14 after it make the 15.
        std::snprintf(buf, sizeof buf, "%.14e", v);
        const double printed = std::strtod(buf, nullptr);
        double read = 0;
        const int error = errorOf([&] { read = ParseNumberPrefix(NumberText(v)); });
        // Rounding to 15 digits can leave the range: the largest double, 1.7976931348623157e308,
        // becomes 1.79769313486232e308, which no double holds. strtod then gives infinity, and
        // reading the NumberText back has to raise Overflow.
        if (std::isinf(printed)) {
            EXPECT_EQ(error, err::Overflow) << v;
            continue;
        }
        ASSERT_EQ(error, 0) << v;
        // The values are compared because the two texts are laid out differently, such as "1E-05"
        // and "1.00000000000000e-05". A printed -0 is taken as 0 first, since NumberText writes
        // "0" for it and the bits would differ.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(read),
                  std::bit_cast<std::uint64_t>(printed == 0 ? 0.0 : printed))
            << v << ": " << NumberText(v) << " and " << buf;
    }
}

TEST(TextRules, FormatWithMaskTextMasks) {
    // An "@" mask is a minimum width filled from the right: six characters in eight places get two
    // blanks in front. Longer text is not cut, as the next line shows.
    EXPECT_EQ(FormatWithMask("12.500", "@@@@@@@@"), "  12.500");
    EXPECT_EQ(FormatWithMask("abcdefghi", "@@@@"), "abcdefghi");
    EXPECT_EQ(FormatWithMask("", "@@@@"), "    ");
    EXPECT_EQ(FormatWithMask("abcd", "@@@@"), "abcd");
    EXPECT_EQ(FormatWithMask(std::string("x"), "@@@@@@@@@@@@@"), "            x");
    // A number under an "@" mask is first its plain text.
    EXPECT_EQ(FormatWithMask(1.5, "@@@@@@"), "   1.5");
    // -0.00001 takes the exponent form first, and "-1E-05" then fills the six places exactly.
    EXPECT_EQ(FormatWithMask(-0.00001, "@@@@@@"), "-1E-05");
    // The usual pair: a number mask, then the field's "@" mask.
    EXPECT_EQ(FormatWithMask(FormatWithMask(12.5, "#0.000##"), "@@@@@@@@@@"), "    12.500");
    // A text that is a number takes a numeric mask; other text stays as it is.
    EXPECT_EQ(FormatWithMask(" 2.5 ", "0.00"), "2.50");
    EXPECT_EQ(FormatWithMask("n/a", "0.00"), "n/a");
    // "@" places mixed with literal characters fill from the right.
    EXPECT_EQ(FormatWithMask("ab", "(@@@)"), "( ab)");
    // With more characters than places, the extra ones go in at the first place, so they stay
    // inside the brackets.
    EXPECT_EQ(FormatWithMask("abcde", "(@@@)"), "(abcde)");
    // Many masks in turn keep each one right (the cache holds a bounded number of masks).
    for (int k = 1; k <= 100; ++k) {
        // One to twelve decimals, so the same twelve masks keep coming back. 1.0 fills every "0"
        // place and nothing else, which makes the result exactly as long as its mask.
        const std::string mask = "0." + std::string(static_cast<std::size_t>(k % 12 + 1), '0');
        EXPECT_EQ(FormatWithMask(1.0, mask).size(), mask.size()) << mask;
    }
}

TEST(TextRules, DateMasksAndTheGeneralDateText) {
    // Day, hour, minute and second are different single digits, so the cases show both the padding
    // to two places and any mix-up of fields.
    const DateTime t{2026, 12, 8, 7, 5, 3};
    struct Case {
        const char* mask;
        const char* text;
    };
    // "m" and "mm" mean the month unless they follow the hour, where they mean the minute. In
    // "d/m/yy h:m:s" the first gives 12 and the second 5.
    const Case cases[] = {
        {"dd-mmm-yyyy", "08-Dec-2026"},
        {"ttttt", "07:05:03"},
        {"  mm  dd  yy", "  12  08  26"},
        {"  hh  mm  ss", "  07  05  03"},
        {"hh:mm", "07:05"},
        {"yyyy/mm/dd", "2026/12/08"},
        // One letter: the number as it stands; a longer run of a letter stays text.
        {"d/m/yy h:m:s", "8/12/26 7:5:3"},
        {"ddd hhh sss mmmm", "ddd hhh sss mmmm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDate(t, c.mask), c.text) << c.mask;
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The month names are fixed English abbreviations; months count from 1, the table from 0.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(FormatDate(DateTime{2026, m, 1, 0, 0, 0}, "mmm"), months[m - 1]);
    // The first date has two digits in every part; the next one shows that single digits are
    // padded with zeros.
    EXPECT_EQ(GeneralDateText(DateTime{2026, 12, 18, 17, 53, 14}), "2026-12-18 17:53:14");
    EXPECT_EQ(GeneralDateText(DateTime{2001, 2, 3, 4, 5, 6}), "2001-02-03 04:05:06");
}

}  // namespace
}  // namespace orvel
