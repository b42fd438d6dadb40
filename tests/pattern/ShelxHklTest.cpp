/*
 * Checks the text of a Shelx reflection line and the reading of GSAS reflection list records. The
 * line tests pass indices, intensity, sigma and batch number to one formatter and compare the
 * returned string with a literal, with an error description, or with the columns of a real data
 * file. The record tests read from text in memory: successive calls share one TextReader, so a
 * record begins where the one before it stopped, and a call that takes too many or too few numbers
 * spoils the records after it.
 */
#include "pattern/ShelxHkl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/Errors.h"
#include "base/TextRules.h"
#include "pattern/FormatFixture.h"

namespace orvel {
namespace {

// The arguments of one call and the exact 32 characters expected: three indices of 4 columns, two
// values of 8 and a batch number of 4.
struct LineCase {
    std::int16_t h, k, l;
    float fo2, sigma;
    std::int16_t batch;
    const char* want;
};

TEST(ShelxHklLine, FieldsAreRightAlignedWholeNumbersInFixedColumns) {
    // The fields have no separator of their own, so a value that fills its columns touches its
    // neighbour: sigma 0.49 rounds to "0." and the batch -999 follows it directly as "0.-999".
    const LineCase cases[] = {
        {1, -2, 3, 1234.56f, 12.3f, 1, "   1  -2   3   1235.     12.   1"},
        {1, 0, 0, 123.4f, 5.6f, 1, "   1   0   0    123.      6.   1"},
        {0, 0, 0, 0, 0, 0, "   0   0   0      0.      0.   0"},
        {-999, 999, -32, -12.3f, 0.49f, -999, "-999 999 -32    -12.      0.-999"},
        // Halves go away from zero; the largest values that fit their 8 columns.
        {2, 2, 2, 2.5f, 9999999.0f, 9999, "   2   2   2      3.9999999.9999"},
        {3, 3, 3, -999999.0f, 1234567.0f, 7, "   3   3   3-999999.1234567.   7"},
        // The cut to 8 characters only drops decimals: 1234.5678 is read as 1234.567.
        {4, 4, 4, 1234.5678f, 99999.95f, 1, "   4   4   4   1235. 100000.   1"},
        // Tiny values in exponent form are 0, not their mantissa.
        {5, 5, 5, 1.234568e-05f, -3.5e-06f, 1, "   5   5   5      0.      0.   1"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(ShelxHklLine(c.h, c.k, c.l, c.fo2, c.sigma, c.batch), c.want);
    }
    // The constant and the formatter must agree in every character, so a change to the column
    // layout has to be made in both.
    EXPECT_EQ(ShelxHklLine(0, 0, 0, 0, 0, 0), kShelxZeroLine);
}

// The decimal point takes one of the 8 columns. -999999 still fits as "-999999.", but -1000000 and
// 10000000 need nine characters. An index or batch number has 4 columns including its sign, so
// 10000 and -1000 are refused while 9999 and -999 pass.
TEST(ShelxHklLine, AValueWiderThanItsFieldIsRefusedNamingTheReflection) {
    struct Refused {
        std::int16_t h, k, l;
        float fo2, sigma;
        std::int16_t batch;
        const char* description;
    };
    const Refused cases[] = {
        {1, -2, 3, 12345678.0f, 1, 1,
         "Reflection 1 -2 3: Fosq 1.234568E+07 does not fit the 8 columns of a Shelx .hkl line"},
        {1, 2, 3, 5, 1e7f, 1,
         "Reflection 1 2 3: esd(Fosq) 1E+07 does not fit the 8 columns of a Shelx .hkl line"},
        {1, 2, 3, -1000000.0f, 1, 1,
         "Reflection 1 2 3: Fosq -1000000 does not fit the 8 columns of a Shelx .hkl line"},
        {10000, 2, 3, 5, 1, 1,
         "Reflection 10000 2 3: h 10000 does not fit the 4 columns of a Shelx .hkl line"},
        {1, 2, -1000, 5, 1, 1,
         "Reflection 1 2 -1000: l -1000 does not fit the 4 columns of a Shelx .hkl line"},
        {1, 2, 3, 5, 1, 10000,
         "Reflection 1 2 3: batch number 10000 does not fit the 4 columns of a Shelx .hkl line"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.description);
        try {
            // The returned text is dropped because the call has to throw before it returns;
            // reaching the next statement is the failure.
            ShelxHklLine(c.h, c.k, c.l, c.fo2, c.sigma, c.batch);
            ADD_FAILURE() << "the line was written";
        } catch (const OrvelError& e) {
            EXPECT_EQ(e.number(), err::InputCheck);
            EXPECT_EQ(e.description(), c.description);
        }
    }
}

// The reflection lines written by another program (3I4, 2F8.2) and the system's own lines for the
// same reflections share their columns: h, k, l in 1-12, Fo2 in 13-20, sigma in 21-28, each field
// right-aligned; the batch follows in 29-32.
TEST(ShelxHklLine, SameColumnsAsARealHklFile) {
    const std::string bytes = test::ReadBytes(test::RealFile("shelx_hkl/2b.hkl"));
    const std::vector<std::string> lines = test::CrLfLines(bytes);
    ASSERT_EQ(lines.size(), 8436u);
    // Offsets count from 0, so columns 13-20 are from 12, width 8. The substring keeps a number
    // from running on into the next field.
    auto field = [](const std::string& line, std::size_t from, std::size_t width) {
        return ParseNumberPrefix(line.substr(from, width));
    };
    for (const std::string& theirs : lines) {
        // The fatal length check comes first because the substrings and direct indexing below rely
        // on these columns being there.
        ASSERT_EQ(theirs.size(), 28u) << theirs;
        const auto h = static_cast<std::int16_t>(field(theirs, 0, 4));
        const auto k = static_cast<std::int16_t>(field(theirs, 4, 4));
        const auto l = static_cast<std::int16_t>(field(theirs, 8, 4));
        const double fo2 = field(theirs, 12, 8);
        const double sigma = field(theirs, 20, 8);
        const std::string ours =
            ShelxHklLine(h, k, l, static_cast<float>(fo2), static_cast<float>(sigma), 1);
        ASSERT_EQ(ours.size(), 32u) << theirs;
        EXPECT_EQ(ours.substr(0, 12), theirs.substr(0, 12));
        // 12 and 20 are the first columns of the two 8-wide fields, and from + 7 is the last. The
        // system's line drops the decimals that the other program writes, so rounding may move a
        // value by up to 0.5.
        for (std::size_t from : {12u, 20u}) {
            // Both fields fill their columns from the right and hold the same value to a unit.
            EXPECT_EQ(ours[from], ' ') << ours;
            EXPECT_NE(ours[from + 7], ' ') << ours;
            EXPECT_NE(theirs[from + 7], ' ') << theirs;
            EXPECT_LE(std::fabs(field(ours, from, 8) - field(theirs, from, 8)), 0.5) << theirs;
        }
        EXPECT_EQ(ours.substr(28), "   1");
    }
    // The real file ends with a reflection whose indices are 0 0 0, and the constant must show
    // those indices in the same columns.
    EXPECT_EQ(std::string(kShelxZeroLine).substr(0, 12), lines.back().substr(0, 12));
    EXPECT_EQ(lines.front().substr(0, 12), "   0   0 -32");
}

// ---- GSAS reflection list ----------------------------------------------------------------------

GsasReflistRecord Read(TextReader& in) {
    return ReadGsasReflistRecord(in);
}

// A record is eleven numbers: three indices and eight values, of which the fifth and sixth are
// kept. In the first layout 0 0 0 0 comes before 1234.56 and 12.3. Blanks, commas and line breaks
// separate numbers alike, so a record may run over several lines.
TEST(GsasReflistRecord, ReadsTheFifthAndSixthOfEightAnyLayout) {
    const char* layouts[] = {
        "1 -2 3 0 0 0 0 1234.56 12.3 0 0\r\n0 0 0\r\n2 0 0 1 2 3 4 55.5 6.5 7 8\r\n",
        "1 -2 3 0 0 0 0\r\n1234.56 12.3 0 0\r\n0\r\n0 0 2\r\n0\r\n0 1 2 3 4 55.5 6.5 7 8",
        "1,-2,3,0,0,0,0,1234.56,12.3,0,0,0,0,0,2,0,0,1,2,3,4,55.5,6.5,7,8\n",
    };
    for (const char* bytes : layouts) {
        SCOPED_TRACE(bytes);
        TextReader in = TextReader::fromBytes(bytes);
        GsasReflistRecord a = Read(in);
        EXPECT_EQ(a.h, 1);
        EXPECT_EQ(a.k, -2);
        EXPECT_EQ(a.l, 3);
        EXPECT_EQ(a.fo2, 1234.56f);
        EXPECT_EQ(a.sigma, 12.3f);
        GsasReflistRecord zero = Read(in);  // three numbers alone
        EXPECT_TRUE(zero.isZero());
        EXPECT_EQ(zero.fo2, 0);
        // This read shows that the zero record took three numbers and no more; had it taken eight
        // values as well, the indices 2 0 0 would be lost.
        GsasReflistRecord b = Read(in);
        EXPECT_EQ(b.h, 2);
        EXPECT_EQ(b.fo2, 55.5f);
        EXPECT_EQ(b.sigma, 6.5f);
        // Holds whether the text ends with a line break, as in the first and third layouts, or
        // directly after the last number, as in the second.
        EXPECT_TRUE(in.atEnd());
    }
}

// The first case has ten of the eleven numbers and the second stops inside the indices; both run
// past the end. In the third the x stands where the fifth value belongs, which is a type error and
// not a short file.
TEST(GsasReflistRecord, AnIncompleteOrNonNumericRecordFails) {
    const std::pair<const char*, int> cases[] = {
        {"1 2 3 4 5 6 7 8 9 10\r\n", err::InputPastEnd},
        {"1 2\r\n", err::InputPastEnd},
        {"1 2 3 4 5 6 7 x 9 10 11\r\n", err::TypeMismatch},
    };
    for (const auto& [bytes, number] : cases) {
        SCOPED_TRACE(bytes);
        TextReader in = TextReader::fromBytes(bytes);
        try {
            Read(in);
            ADD_FAILURE() << "read";
        } catch (const OrvelError& e) {
            EXPECT_EQ(e.number(), number);
        }
    }
}

}  // namespace
}  // namespace orvel
