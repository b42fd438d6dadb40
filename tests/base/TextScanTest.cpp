// The fast steps of the text readings against their plain references, byte by byte, on texts
// of the bytes that tell them apart (and bytes one bit away from them).
#include "base/TextScan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/TextFile.h"

namespace orvel {
namespace {

// Builds the same texts on each run, since the generator has a fixed seed: one empty, one of 200
// blanks, one of 130 digits, and 400 random ones of 0 to 299 bytes.
std::vector<std::string> Texts() {
    // The blank stands three times among the 18 entries so that runs of blanks come up more often.
    // Near misses differ from a byte that counts in one bit: 0x8d and 0x0c from CR (0x0d), 0x0b
    // from LF (0x0a), 0x21 and 0x00 from the blank (0x20).
    static const char kBytes[] = {' ', ' ', ' ', '\t',   '\r',   '\n',   ',',    '.',    '0',
                                  '7', '-', 'a', '\x0c', '\x8d', '\x0b', '\x2d', '\x21', '\x00'};
    std::mt19937 random(5);
    std::vector<std::string> texts = {"", std::string(200, ' '), std::string(130, '1')};
    for (int t = 0; t < 400; ++t) {
        std::string s(random() % 300, ' ');
        for (char& c : s)
            c = kBytes[random() % std::size(kBytes)];
        texts.push_back(std::move(s));
    }
    return texts;
}

TEST(TextScan, LineEndsSeparatorsAndCountsAsByteByByte) {
    for (const std::string& text : Texts()) {
        const char* const first = text.data();
        const char* const last = first + text.size();
        // Starting at every offset puts each byte at many places within a step, and the last
        // start, at the text's end, covers an empty rest.
        for (std::size_t at = 0; at <= text.size(); ++at) {
            ASSERT_EQ(scan::FindLineEnd(first + at, last), scan::FindLineEndPlain(first + at, last))
                << '"' << text << "\" from " << at;
            ASSERT_EQ(scan::SkipSeparators(first + at, last),
                      scan::SkipSeparatorsPlain(first + at, last))
                << '"' << text << "\" from " << at;
            const std::string_view rest(first + at, text.size() - at);
            ASSERT_EQ(CountTextLines(rest), scan::CountTextLinesPlain(rest))
                << '"' << text << "\" from " << at;
            ASSERT_EQ(CountTokens(rest), scan::CountTokensPlain(rest))
                << '"' << text << "\" from " << at;
        }
    }
}

TEST(TextScan, WindowMasksAsByteByByte) {
    for (const std::string& text : Texts()) {
        // At the last start only the padding is left, so these 64 bytes keep the window inside the
        // string.
        const std::string padded = text + std::string(64, '\x1f');
        for (std::size_t at = 0; at <= text.size(); ++at) {
            const scan::WindowMasks fast = scan::Classify(padded.data() + at);
            const scan::WindowMasks plain = scan::ClassifyPlain(padded.data() + at);
            ASSERT_EQ(fast.blank, plain.blank) << '"' << text << "\" from " << at;
            ASSERT_EQ(fast.lineEnd, plain.lineEnd) << '"' << text << "\" from " << at;
            ASSERT_EQ(fast.comma, plain.comma) << '"' << text << "\" from " << at;
            ASSERT_EQ(fast.dot, plain.dot) << '"' << text << "\" from " << at;
        }
    }
}

// Lines of fields of eight columns: read from their masks as field by field, values bit for bit
// and the last field that is not blank.
TEST(TextScan, EightColumnFieldsAsFieldByField) {
    // One entry has nine characters, so the fields after it sit one column off and numbers get
    // split across field borders.
    static const char* const kFields[] = {
        "    1037", "  1037. ", "   -1.5 ", "+0.25   ", "        ", "   \t    ", "  1e5   ",
        "  1 2   ", "12345678", " 7.7.7  ", "    -0  ", " 1,5    ", "  &H1F  ",  "123456789",
        " 1.5E-3 ", "-2.5D+02", "1.23e+05", "  1.5E  ", "1234.567"};
    std::mt19937 random(3);
    for (int t = 0; t < 3000; ++t) {
        std::string text;
        const int fields = static_cast<int>(random() % 17);
        for (int k = 0; k < fields; ++k)
            text += kFields[random() % std::size(kFields)];
        // A text that is not empty has at least 8 characters, so cutting up to 7 leaves at least
        // one; the last field may then be short.
        if (random() % 3 == 0 && !text.empty()) text.resize(text.size() - random() % 8);
        TextReader in = TextReader::fromBytes(text + "\r\n");
        scan::LineInWindows line;
        // Only a line of 128 characters or more may be refused; a shorter one must be read.
        if (!scan::ReadTextLineInWindows(in, line)) {
            EXPECT_GE(text.size(), 128u) << '"' << text << '"';
            continue;
        }
        ASSERT_EQ(line.text, text);
        const std::size_t want = random() % 17;
        // The two fills differ so that a slot which both readers leave unwritten shows up as a
        // mismatch. As want is drawn apart from the field count, it can ask for more fields than
        // the line has.
        std::vector<double> fast(want, -1.0), plain(want, -2.0);
        const std::size_t fastHeld = scan::ReadEightColumnFields(line, want, fast.data());
        const std::size_t plainHeld = scan::ReadFixedFields(text, want, 8, 0, plain.data());
        ASSERT_EQ(fastHeld, plainHeld) << '"' << text << "\", " << want << " fields";
        // Comparing bits tells -0 from 0, which == would not.
        for (std::size_t k = 0; k < want; ++k)
            ASSERT_EQ(std::bit_cast<std::uint64_t>(fast[k]), std::bit_cast<std::uint64_t>(plain[k]))
                << '"' << text << "\", field " << k;
    }
}

}  // namespace
}  // namespace orvel
