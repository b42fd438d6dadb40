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

#include "base/Errors.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "base/TextScan.h"
#include "support/BulkReadings.h"

namespace orvel {
namespace {

using namespace test::bulk;

// ---- Texts -------------------------------------------------------------------------------------

// Texts of the pieces that matter, a few thousand of them, the same in every run.
std::vector<std::string> Texts() {
    static const char* const kPieces[] = {
        "1037.250",
        "5.005",
        "-3",
        "+.5",
        "7.",
        ".",
        "-",
        "-0",
        "0.000",
        "12345678",
        "123456789",
        "1.2.3",
        "1e5",
        "2D3",
        "&H1F",
        "\"4.5\"",
        "\"7",
        "abc",
        "9999.9999",
        "0.0250000000000004",
        "00000001",
        "+-1",
        "1-",
        "",
        " ",
        "  ",
        "\t",
        ",",
        ", ",
        " ,",
        "\r\n",
        "\n",
        "\r",
        "\r\r\n",
        "\x1a",
        // Exponent forms and long decimals, as programs export them, and their edges.
        "1.234560e+01",
        "-7.500000E-03",
        "+.5d2",
        "6.02214076D+23",
        "1.e5",
        "1E",
        "1e+",
        "12.345678901",
        "0.12345678901234567890",
        "1.000000000000000000e+01",
        "1e400",
        "4.9e-324",
        "1.7976931348623157e308",
        "-0.0e0",
    };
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
        std::string(137, '\n'),
        "5" + std::string(100, ' '),
        "5," + std::string(70, '\n'),
        "5\r\n" + std::string(70, ' ') + ",",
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
                default:
                    break;
            }
        }
        texts.push_back(std::move(s));
    }
    return texts;
}

const std::vector<std::string>& AllTexts() {
    static const std::vector<std::string> texts = Texts();
    return texts;
}

// ---- The comparisons ---------------------------------------------------------------------------

TEST(NumbersInBulk, ToTheEndReadsWhatTheItemLoopReads) {
    for (const std::string& text : AllTexts()) {
        for (const std::size_t limit : {std::size_t{1}, std::size_t{7}, std::size_t{100000}}) {
            for (const std::size_t at : {std::size_t{0}, std::size_t{10}, text.size() / 3}) {
                const std::size_t start = std::min(at, text.size());
                ASSERT_EQ(Bulk(text, start, limit, true), Items(text, start, limit, true))
                    << "text \"" << text << "\" from " << start << ", limit " << limit;
                ASSERT_EQ(BulkToEndInPlace(text, start, limit), Items(text, start, limit, true))
                    << "text \"" << text << "\" from " << start << ", limit " << limit;
            }
        }
    }
}

TEST(NumbersInBulk, EveryTokenDecidedInOnePassHasTheRulesValue) {
    for (const std::string& text : AllTexts())
        ASSERT_TRUE(TokensAgree(text)) << "text \"" << text << '"';
}

TEST(NumbersInBulk, ACountReadsWhatTheItemLoopReads) {
    for (const std::string& text : AllTexts())
        for (const std::size_t count : {std::size_t{0}, std::size_t{3}, std::size_t{5000}})
            ASSERT_EQ(Bulk(text, 0, count, false), Items(text, 0, count, false))
                << "text \"" << text << "\", count " << count;
}

TEST(NumbersInBulk, LinesReadWhatTheLineLoopReads) {
    for (const std::string& text : AllTexts()) {
        const std::size_t lines = CountTextLines(text);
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
    const std::string other = "1, 2,,3";
    double out[4] = {};
    std::size_t pos = 0;
    EXPECT_EQ(ReadFreeFormatNumbersToEnd(in, other, pos, out, 4), 4u);
    EXPECT_EQ(out[2], 0.0);
    EXPECT_EQ(out[3], 3.0);
}

// The line count, sixteen bytes at a time with the sums gathered every 255 rounds, against the
// rule itself: every LF, and every CR that no LF follows, ends a line; so does the end of a last
// line without a line end.
TEST(NumbersInBulk, LineCountOfLongTexts) {
    std::mt19937 random(7);
    const char kBytes[] = {'a', ' ', '\r', '\n'};
    for (const std::size_t size : {std::size_t{15}, std::size_t{17}, std::size_t{4079},
                                   std::size_t{4081}, std::size_t{20000}}) {
        std::string text;
        for (std::size_t k = 0; k < size; ++k)
            text += kBytes[random() % 4];
        std::size_t lines = 0;
        for (std::size_t k = 0; k < text.size(); ++k)
            if (text[k] == '\n' ||
                (text[k] == '\r' && (k + 1 == text.size() || text[k + 1] != '\n')))
                ++lines;
        if (!text.empty() && text.back() != '\r' && text.back() != '\n') ++lines;
        EXPECT_EQ(CountTextLines(text), lines) << size << " bytes";
        EXPECT_EQ(CountTextLines(std::string(size, '\n')), size);
    }
}

// A field of fixed columns read from its masks gives ParseNumberPrefix's value whenever it claims
// the field, and calls blank only a field of blanks and tabs.
TEST(NumbersInBulk, FixedFieldsAgreeWithTheNumberRules) {
    const char kBytes[] = {' ', ' ', ' ', '\t', '0', '1', '7', '9', '.', '-', '+', 'E', 'd', ','};
    std::mt19937 random(11);
    for (int t = 0; t < 200000; ++t) {
        const unsigned width = 1 + random() % 8;
        TextReader in = TextReader::fromBytes([&] {
            std::string s;
            for (unsigned k = 0; k < width; ++k)
                s += kBytes[random() % std::size(kBytes)];
            return s;
        }());
        const std::string_view field = in.bytes();
        // The reading of the number rules: its value, or its error as a NaN's payload.
        const auto rules = [](auto parse) -> std::uint64_t {
            try {
                return Bits(parse());
            } catch (const OrvelError& e) {
                return 0x7FF8000000000000ull + static_cast<std::uint64_t>(e.number());
            }
        };
        const std::uint64_t expected = rules([&] { return ParseNumberPrefix(field); });
        scan::WindowMasks m = scan::Classify(field.data());
        double value = -1.0;
        switch (scan::FieldValue(field.data(), width, m.blank, m.dot, value)) {
            case scan::FieldKind::Plain:
                ASSERT_EQ(Bits(value), expected) << '"' << field << '"';
                break;
            case scan::FieldKind::Blank:
                ASSERT_EQ(field.find_first_not_of(" \t"), std::string_view::npos);
                break;
            case scan::FieldKind::Other:
                break;
        }
    }
}

}  // namespace
}  // namespace orvel
