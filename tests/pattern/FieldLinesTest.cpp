// Fixed-column lines read from the masks of their windows against the reading one line and one
// field at a time that they stand for: the same values, the same count kept and the same error,
// on random files of number fields, blank and odd fields, short and long lines and mixed line
// ends.
#include "pattern/FieldLines.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/FormatFixture.h"
#include "pattern/Frames.h"

namespace orvel {
namespace {

struct Outcome {
    // Bits and not doubles, because -0.0 == 0.0 would hide a lost sign and a NaN would not even
    // equal itself.
    std::vector<std::uint64_t> values;  // y(1..n), bit patterns
    std::int32_t kept = 0;              // nrPoints after the reading
    int error = 0;

    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << "kept " << o.kept << ", error " << o.error;
}

bool Blank(std::string_view field) {
    // An empty field counts as blank too.
    return field.find_first_not_of(" \t") == std::string_view::npos;
}

// The first blank-separated token of line is word, in any case.
bool FirstWordIs(std::string_view line, std::string_view word) {
    // A layout without an end word has no line that ends the data early.
    if (word.empty()) return false;
    const std::size_t from = line.find_first_not_of(' ');
    if (from == std::string_view::npos || line.size() - from < word.size()) return false;
    // Only the line is raised to upper case, so word must be given in capitals: "bank" in the file
    // matches "BANK".
    for (std::size_t j = 0; j < word.size(); ++j)
        if (std::toupper(static_cast<unsigned char>(line[from + j])) != word[j]) return false;
    // The token must end here: "BANK 1" matches, "BANKS" does not.
    return from + word.size() == line.size() || line[from + word.size()] == ' ';
}

// The reading one line and one field at a time.
Outcome LineByLine(const std::string& text, std::int32_t n, const FieldLines& f) {
    std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
    Outcome o;
    // The last point whose field held something, which is the count to keep when the reading
    // fails.
    std::int32_t held = 0;
    try {
        TextReader in = TextReader::fromBytes(text);
        std::int32_t i = 0;
        // Rounded up to whole lines: 17 values at 8 a line take (17 + 7) / 8 = 3 lines.
        const long long lines = (static_cast<long long>(n) + f.perLine - 1) / f.perLine;
        for (long long l = 0; l < lines; ++l) {
            const std::string_view line = ReadTextLineView(in);
            if (FirstWordIs(line, f.endWord)) break;
            for (int k = 0; k < f.perLine; ++k) {
                if (i == n) Raise(err::SubscriptOutOfRange);
                ++i;
                const std::size_t from = static_cast<std::size_t>(k) * f.width;
                // Columns beyond the end of the line still use up an index; their value stays 0
                // and held does not move.
                if (from >= line.size()) continue;
                const std::string_view field = line.substr(from, f.width);
                y[static_cast<std::size_t>(i)] =
                    ParseNumberPrefix(field.substr(std::min(f.valueOffset, field.size())));
                // A blank field counts only once a filled one follows it: filled, blank, filled
                // gives 3, but filled, blank, blank gives 1.
                if (!Blank(field)) held = i;
            }
        }
        // Reached after an end word or when the last fields were blank; the catch below then keeps
        // held points.
        if (held < n) Raise(err::InputPastEnd);
        o.kept = n;
    } catch (const OrvelError& e) {
        o.error = e.number();
        o.kept = held;
    }
    // All n values go in, also those after the kept count, so the two readings must agree on the
    // unread rest as well.
    for (std::size_t k = 1; k < y.size(); ++k)
        o.values.push_back(std::bit_cast<std::uint64_t>(y[k]));
    return o;
}

struct FieldLinesTest : test::FormatFixture {
    Outcome Read(const std::string& text, std::int32_t n, const FieldLines& f) {
        Outcome o;
        ReaderSetup setup;
        // Runs only on an error, so o.error stays 0 after a complete reading.
        setup.onError = [&o](Context&, ReaderRun&, const OrvelError& e) { o.error = e.number(); };
        w.files.choose(test::Fixture(dir, "fields.dat", text));
        RunReader(w.ws, w.ws.pattern, setup, [&](ReaderRun& r) {
            r.open();
            // Passing n as what the file can hold keeps the size check from refusing a short
            // random file before a field is read.
            r.size(n, kY, static_cast<long long>(n));
            ReadFieldLines(r, n, f);
        });
        // Read after RunReader has returned, because the frame corrects the count when the reading
        // fails.
        o.kept = s.nrPoints;
        for (std::size_t k = 1; k < s.yData.size(); ++k)
            o.values.push_back(std::bit_cast<std::uint64_t>(s.yData[k]));
        return o;
    }
};

// Each entry of kFields is eight characters wide, so fields of that width line up with them and
// other widths cut through them. The odd entries test where a number stops: two numbers in one
// field, a second decimal point, a comma, a tab, a hex prefix and the end word in small letters.
std::string RandomFile(std::mt19937& random) {
    static const char* const kFields[] = {
        "    1037", "  1037. ", "   -1.5 ", "+0.25   ", "        ", "   \t    ", "  1e5   ",
        "  1 2   ", "12345678", "  7.7.7 ", "    -0  ", " 1,5    ", "  &H1F  ",  "    bank",
    };
    // CR LF stands three times to make it the most frequent end. The empty end is last, so that
    // only the final line, which draws from all six, can go without one.
    static const char* const kEnds[] = {"\r\n", "\r\n", "\r\n", "\n", "\r", ""};
    std::string text;
    const int lines = static_cast<int>(random() % 12);
    for (int l = 0; l < lines; ++l) {
        const int fields = static_cast<int>(random() % 19);  // up to 152 columns
        for (int k = 0; k < fields; ++k)
            text += kFields[random() % std::size(kFields)];
        // About one line in four loses up to seven characters, which leaves a field cut short.
        // After a line without fields the cut reaches back into the line before it.
        if (random() % 4 == 0 && text.size() >= 8) text.resize(text.size() - random() % 8);
        text += l + 1 < lines ? kEnds[random() % 5] : kEnds[random() % 6];
    }
    return text;
}

TEST_F(FieldLinesTest, FromTheMasksAsLineByLine) {
    const FieldLines layouts[] = {{8}, {10}, {8, 8, 2}, {12, 6}, {10, 8, 0, "BANK"}};
    // The fixed seed gives the same files in each run, so a mismatch can be repeated.
    std::mt19937 random(42);
    for (int t = 0; t < 1500; ++t) {
        const std::string text = RandomFile(random);
        for (const FieldLines& f : layouts) {
            // Files have at most 11 lines, so n up to 100 gives both readings that finish and
            // readings that run out of lines.
            const auto n = static_cast<std::int32_t>(1 + random() % 100);
            ASSERT_EQ(Read(text, n, f), LineByLine(text, n, f))
                << "\"" << text << "\", n " << n << ", " << f.perLine << " fields of " << f.width;
        }
    }
}

}  // namespace
}  // namespace orvel
