// The bulk readings of TextFile.h against the item-by-item and line-by-line readings they stand
// for: the same values (bit for bit), the same error and the same final position, on texts made
// of the pieces that tell the readings apart (empty items, quoted and non-plain numbers, commas
// after line ends, runs of blanks longer than a window, items across windows, CR-only lines).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/Errors.h"
#include "app/PlainNumber.h"
#include "app/TextFile.h"
#include "app/TextRules.h"

namespace orvel {
namespace {

// Holds what one reading of a text came to, so that a bulk reading and its plain counterpart
// compare in a single ASSERT_EQ. Error 0 means that no OrvelError was thrown. Values are kept as
// integers because comparing doubles would take -0 for 0 and would find a NaN unequal to itself.
struct Reading {
    std::vector<std::uint64_t> values;  // bit patterns
    int error = 0;
    std::size_t position = 0;

    bool operator==(const Reading&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages. It
// prints the number of values, not the values, so two readings that differ in one value alone
// print alike.
void PrintTo(const Reading& r, std::ostream* os) {
    *os << r.values.size() << " values, error " << r.error << ", position " << r.position;
}

std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// Looks ahead from the current position without moving the reader, so a caller that stops here
// leaves the position where the last item ended.
bool OnlyBlanks(const TextReader& in) {
    return NextItemStart(in.bytes(), in.position()) >= in.size();
}

// ---- The readings one item or one line at a time ---------------------------------------------

Reading ItemsToEnd(const std::string& text, std::size_t start, std::size_t limit) {
    TextReader in = TextReader::fromBytes(text);
    in.seek(start);
    Reading r;
    try {
        // The limit is tested first, then the rest of the text: trailing blanks end the loop and
        // are not handed to ReadFreeFormatItem as one more item. If an item throws, its push_back
        // does not happen, and the values before it stay in the result.
        while (r.values.size() < limit && !OnlyBlanks(in))
            r.values.push_back(Bits(ReadFreeFormatItem<double>(in)));
    } catch (const OrvelError& e) {
        r.error = e.number();
    }
    r.position = in.position();
    return r;
}

// Unlike ItemsToEnd, asks for exactly `count` items without looking for the end of the text, so
// what the reader does past the last item becomes part of the expected result.
Reading Items(const std::string& text, std::size_t start, std::size_t count) {
    TextReader in = TextReader::fromBytes(text);
    in.seek(start);
    Reading r;
    try {
        for (std::size_t k = 0; k < count; ++k)
            r.values.push_back(Bits(ReadFreeFormatItem<double>(in)));
    } catch (const OrvelError& e) {
        r.error = e.number();
    }
    r.position = in.position();
    return r;
}

// Per line: the first `count` items of the line as free-format items (0 for those missing), or
// (count 0) the line's ParseNumberPrefix.
Reading Lines(const std::string& text, std::size_t lines, std::size_t count) {
    TextReader in = TextReader::fromBytes(text);
    Reading r;
    try {
        for (std::size_t l = 0; l < lines; ++l) {
            const std::string line(ReadTextLineView(in));
            if (count == 0) {
                r.values.push_back(Bits(ParseNumberPrefix(line)));
                continue;
            }
            // Starts from zeros for each line: with count 3, the line "5 6" gives 5, 6, 0. The
            // values go to the result only after the whole line is read, so a line that throws
            // midway adds none, which matches the whole lines that `done` counts in BulkLines.
            std::vector<double> v(count, 0.0);
            std::size_t pos = 0;
            for (std::size_t j = 0; j < count && NextItemStart(line, pos) < line.size(); ++j)
                v[j] = ReadFreeFormatItem<double>(line, pos);
            for (const double x : v)
                r.values.push_back(Bits(x));
        }
    } catch (const OrvelError& e) {
        r.error = e.number();
    }
    r.position = in.position();
    return r;
}

// ---- The bulk readings, in the same shape ----------------------------------------------------

Reading BulkToEnd(const std::string& text, std::size_t start, std::size_t limit) {
    TextReader in = TextReader::fromBytes(text);
    in.seek(start);
    Reading r;
    std::vector<double> out;
    try {
        ReadFreeFormatNumbersToEnd(in, out, limit);
    } catch (const OrvelError& e) {
        r.error = e.number();
    }
    // Copied after the catch, so the values that the call had appended before an error are
    // compared too.
    for (const double x : out)
        r.values.push_back(Bits(x));
    r.position = in.position();
    return r;
}

// Exercises the overload that works on a view and a caller's position: the reader is not moved by
// a seek, and the final position is the one left in `pos`.
Reading BulkToEndInPlace(const std::string& text, std::size_t start, std::size_t limit) {
    TextReader in = TextReader::fromBytes(text);
    Reading r;
    const double unread = std::numeric_limits<double>::quiet_NaN();
    // Filled with NaN to mark the slots not yet written; the extra slot keeps one mark behind a
    // full buffer.
    std::vector<double> out(limit + 1, unread);
    std::size_t pos = start;
    std::size_t n = 0;
    try {
        n = ReadFreeFormatNumbersToEnd(in, in.bytes(), pos, out.data(), limit);
    } catch (const OrvelError& e) {
        r.error = e.number();
        // A throw skips the assignment to n, which is still 0 here, so the values stored are
        // counted up to the first NaN. With three numbers stored before the error, out[3] is still
        // NaN and n becomes 3. This works only as long as no value read is itself a NaN.
        while (n < limit && !std::isnan(out[n]))
            ++n;
    }
    for (std::size_t k = 0; k < n; ++k)
        r.values.push_back(Bits(out[k]));
    r.position = pos;
    return r;
}

Reading Bulk(const std::string& text, std::size_t start, std::size_t count) {
    TextReader in = TextReader::fromBytes(text);
    in.seek(start);
    Reading r;
    std::vector<double> out(count);
    std::size_t done = 0;
    try {
        ReadFreeFormatNumbers(in, out.data(), count, done);
    } catch (const OrvelError& e) {
        r.error = e.number();
    }
    // `done` tells how many slots were filled, also after an error; the slots behind it still hold
    // their initial zeros and must stay out of the comparison.
    for (std::size_t k = 0; k < done; ++k)
        r.values.push_back(Bits(out[k]));
    r.position = in.position();
    return r;
}

Reading BulkLines(const std::string& text, std::size_t lines, std::size_t count) {
    TextReader in = TextReader::fromBytes(text);
    Reading r;
    // Count 0 stands for the prefix reading, which still needs one column to write to.
    const std::size_t columns = count == 0 ? 1 : count;
    std::vector<std::vector<double>> out(columns, std::vector<double>(lines, 0.0));
    // Three slots are the most this helper can pass on, so count must not exceed 3. The tests of
    // columns keep out[1] and out[2] from being indexed when they do not exist.
    double* const pointers[3] = {out[0].data(), columns > 1 ? out[1].data() : nullptr,
                                 columns > 2 ? out[2].data() : nullptr};
    std::size_t done = 0;
    try {
        if (count == 0)
            ReadLinePrefixes(in, pointers[0], lines, done);
        else
            ReadLineValues(in, count, pointers, lines, done);
    } catch (const OrvelError& e) {
        r.error = e.number();
    }
    // The bulk call fills one array per column; walking lines outside and columns inside restores
    // the order in which Lines pushes its values.
    for (std::size_t l = 0; l < done; ++l)
        for (std::size_t j = 0; j < columns; ++j)
            r.values.push_back(Bits(out[j][l]));
    r.position = in.position();
    return r;
}

// ---- Texts -------------------------------------------------------------------------------------

// Texts of the pieces that matter, a few thousand of them, the same in every run.
std::vector<std::string> Texts() {
    static const char* const kPieces[] = {
        "1037.250",  "5.005", "-3",  "+.5",       "7.",
        ".",         "-",     "-0",  "0.000",     "12345678",
        "123456789", "1.2.3", "1e5", "2D3",       "&H1F",
        "\"4.5\"",   "\"7",   "abc", "9999.9999", "0.0250000000000004",
        "00000001",  "+-1",   "1-",  "",          " ",
        "  ",        "\t",    ",",   ", ",        " ,",
        "\r\n",      "\n",    "\r",  "\r\r\n",    "\x1a",
    };
    // The standard fixes the sequence of mt19937 for a given seed, but not how
    // uniform_int_distribution maps it, so another standard library may build other texts from the
    // same seed.
    std::mt19937 random(20261219);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> length(0, 60);
    std::vector<std::string> texts = {
        "",
        "   \r\n  ",
        std::string(200, ' ') + "42",
        std::string(70, ' ') + ",1,2",
        "1," + std::string(100, ' ') + "2",
        "1\r\n" + std::string(90, ' ') + ",2",
        std::string(63, ' ') + "123456.78 9",
        std::string(60, ' ') + "1234567890123 4",
        "1,,2,",
        "1,2,,",
        "1 , 2\t,3\r\n,4",
    };
    for (int t = 0; t < 3000; ++t) {
        std::string s;
        const int n = length(random);
        for (int k = 0; k < n; ++k) {
            s += kPieces[piece(random)];
            // Mostly the separators of data files between the pieces.
            switch (random() % 6) {
                case 0:
                    s += ' ';
                    break;
                case 1:
                    s += "   ";
                    break;
                case 2:
                    s += ",   ";
                    break;
                case 3:
                    s += "\r\n";
                    break;
                // Draws 4 and 5 add no separator, so about a third of the pieces run into the next
                // one: "-3" followed by "7." becomes the single item "-37.".
                default:
                    break;
            }
        }
        texts.push_back(std::move(s));
    }
    return texts;
}

// Built at the first call and then shared by the tests that walk all the texts.
const std::vector<std::string>& AllTexts() {
    static const std::vector<std::string> texts = Texts();
    return texts;
}

// ---- The comparisons ---------------------------------------------------------------------------

TEST(NumbersInBulk, ToTheEndReadsWhatTheItemLoopReads) {
    for (const std::string& text : AllTexts()) {
        // Limit 1 stops after the first item and 7 usually inside a text, while 100000 is more
        // than any text here holds, so that reading runs to the end or to an error.
        for (const std::size_t limit : {std::size_t{1}, std::size_t{7}, std::size_t{100000}}) {
            // A third of the way in may fall inside a number or between a CR and its LF, so
            // readings that start in the middle are compared as well.
            for (const std::size_t start : {std::size_t{0}, text.size() / 3}) {
                ASSERT_EQ(BulkToEnd(text, start, limit), ItemsToEnd(text, start, limit))
                    << "text \"" << text << "\" from " << start << ", limit " << limit;
                ASSERT_EQ(BulkToEndInPlace(text, start, limit), ItemsToEnd(text, start, limit))
                    << "text \"" << text << "\" from " << start << ", limit " << limit;
            }
        }
    }
}

TEST(NumbersInBulk, ACountReadsWhatTheItemLoopReads) {
    // Count 0 must read nothing and leave the position alone. Count 5000 exceeds the items of any
    // text here, so both sides run past the last item or stop at an error before it.
    for (const std::string& text : AllTexts())
        for (const std::size_t count : {std::size_t{0}, std::size_t{3}, std::size_t{5000}})
            ASSERT_EQ(Bulk(text, 0, count), Items(text, 0, count))
                << "text \"" << text << "\", count " << count;
}

TEST(NumbersInBulk, LinesReadWhatTheLineLoopReads) {
    for (const std::string& text : AllTexts()) {
        const std::size_t lines = CountTextLines(text);
        // Count 0 takes the path of ReadLinePrefixes, 1 to 3 that of ReadLineValues.
        for (const std::size_t count :
             {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            // All the lines, and one more than there are (end of file).
            for (const std::size_t n : {lines, lines + 1})
                ASSERT_EQ(BulkLines(text, n, count), Lines(text, n, count))
                    << "text \"" << text << "\", " << n << " lines of " << count;
        }
    }
}

TEST(NumbersInBulk, ATextOutsideTheReaderIsReadItemByItem) {
    TextReader in = TextReader::fromBytes("9 9");
    // Not the reader's own bytes, and with different numbers, so a reading that went to the
    // reader's text would show up as 9. The empty item between the two commas counts as a value of
    // 0, which makes four values: 1, 2, 0, 3.
    const std::string other = "1, 2,,3";
    double out[4] = {};
    std::size_t pos = 0;
    EXPECT_EQ(ReadFreeFormatNumbersToEnd(in, other, pos, out, 4), 4u);
    EXPECT_EQ(out[2], 0.0);
    EXPECT_EQ(out[3], 3.0);
    EXPECT_EQ(ParseNumberPrefixInPlace(in, other), 1.0);
}

// The line count, sixteen bytes at a time with the sums gathered every 255 rounds, against the
// rule itself: every LF, and every CR that no LF follows, ends a line; so does the end of a last
// line without a line end.
TEST(NumbersInBulk, LineCountOfLongTexts) {
    std::mt19937 random(7);
    const char kBytes[] = {'a', ' ', '\r', '\n'};
    // The sizes lie on both sides of the steps: 15 and 17 around one round of 16 bytes, 4079 and
    // 4081 around 255 rounds (255 * 16 = 4080). 20000 bytes are 1250 rounds, enough for four full
    // gatherings and a rest.
    for (const std::size_t size : {std::size_t{15}, std::size_t{17}, std::size_t{4079},
                                   std::size_t{4081}, std::size_t{20000}}) {
        std::string text;
        for (std::size_t k = 0; k < size; ++k)
            text += kBytes[random() % 4];
        // In "a\r\nb" the CR is passed over because an LF follows, the LF counts one, and the
        // unfinished "b" adds the second line.
        std::size_t lines = 0;
        for (std::size_t k = 0; k < text.size(); ++k)
            if (text[k] == '\n' ||
                (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n')))
                ++lines;
        if (!text.empty() && text.back() != '\r' && text.back() != '\n') ++lines;
        EXPECT_EQ(CountTextLines(text), lines) << size << " bytes";
        // With a line end in every byte the sums grow as fast as they can: a count kept per byte
        // position reaches 255 after 255 rounds, the most that one byte holds.
        EXPECT_EQ(CountTextLines(std::string(size, '\n')), size);
    }
}

// A field of fixed columns read in place gives ParseNumberPrefix's value whenever it claims the
// field, and calls blank only a field of blanks and tabs.
TEST(NumbersInBulk, FixedFieldsAgreeWithTheNumberRules) {
    const char kBytes[] = {' ', ' ', ' ', '\t', '0', '1', '7', '9', '.', '-', '+', 'E', ','};
    std::mt19937 random(11);
    for (int t = 0; t < 200000; ++t) {
        const unsigned width = 1 + random() % 8;
        TextReader in = TextReader::fromBytes([&] {
            std::string s;
            for (unsigned k = 0; k < width; ++k)
                s += kBytes[random() % std::size(kBytes)];
            return s;
        }());
        // A view into the reader's bytes, so `in` has to live as long as the field is used.
        const std::string_view field = in.bytes();
        // The reading of the number rules: its value, or its error as a NaN's payload.
        const auto rules = [](auto parse) -> std::uint64_t {
            // Folds value and error into one integer, so one comparison covers both: error 6 would
            // give 0x7FF8000000000006. A reading that throws where the other returns a number
            // therefore fails the test.
            try {
                return Bits(parse());
            } catch (const OrvelError& e) {
                return 0x7FF8000000000000ull + static_cast<std::uint64_t>(e.number());
            }
        };
        const std::uint64_t expected = rules([&] { return ParseNumberPrefix(field); });
        plain::WindowMasks m = plain::Classify(field.data());
        double value = -1.0;
        switch (plain::FieldValue(field.data(), width, m.blank, m.dot, value)) {
            case plain::FieldKind::Plain:
                ASSERT_EQ(Bits(value), expected) << '"' << field << '"';
                break;
            // Checked in one direction only: a field of blanks may also come back as Other without
            // failing here.
            case plain::FieldKind::Blank:
                ASSERT_EQ(field.find_first_not_of(" \t"), std::string_view::npos);
                break;
            // FieldValue may decline a field, so nothing is asked of it here; the comparison after
            // the switch still holds ParseNumberPrefixInPlace to the expected value or error for
            // every field, declined ones included.
            case plain::FieldKind::Other:
                break;
        }
        ASSERT_EQ(rules([&] { return ParseNumberPrefixInPlace(in, field); }), expected)
            << '"' << field << '"';
    }
}

}  // namespace
}  // namespace orvel
