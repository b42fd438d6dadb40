#include "base/FortranFormat.h"

#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::ScriptedWorld;

struct Case {
    FortranValue value;
    const char* descriptor;
    const char* field;
};

void ExpectFields(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        // A fresh world for each row keeps a message from one row out of the next row's check.
        ScriptedWorld world;
        EXPECT_EQ(FortranFormat(world.ws, c.value, c.descriptor), c.field)
            << c.value.text() << " " << c.descriptor;
        EXPECT_TRUE(world.messages.shown.empty()) << c.value.text() << " " << c.descriptor;
    }
}

TEST(FortranFormat, FieldsOfTheOutsideProgramsInputFiles) {
    ExpectFields({
        {3.14159, "F8.3", " 3.141  "},
        {2.5, "F8.3", " 2.5    "},
        {10, "F8.3", " 10.0   "},
        {0.25, "F8.3", " .25    "},
        {5, "F8.0", " 5.0    "},
        {5, "F8", " 5.0    "},
        {0, "F8.0", " .0     "},
        {0, "F8", " .0     "},
        {0.05, "F8.0", " .05    "},
        {-0.05, "F8.0", " -0.05  "},
        {1234567, "F8.0", "1234567."},
        {"90.", "F8.4", " 90.0   "},
        {"5.0", "F8.5", " 5.0    "},
        {1.54178, "F8.6", " 1.54178"},
        {-5.25, "F8.2", " -5.25  "},
        {12345.678, "F8.2", "12345.67"},  // the field is full: no blank
        {1.2345678, "F9.4", " 1.2345  "},
        {0.5, "F10.3", " .5       "},
        {1, "F4.1", " 1.0"},
        {123.5, "F4.0", "123."},
        {"1.50", "F8.4", " 1.50   "},  // a text keeps its own characters
        {12, "i4", "  12"},
        {-7, "I4", "  -7"},
        {2.5, "i4", "   2"},
        {12, "i1", "12"},
        {"abc", "i5", "    0"},
        {"abc", "A20", "abc                 "},
        {"abcdef", "A4", "abcd"},
        // The same layout for the files of the indexing, HKLGEN and Rietveld programs.
        {1.5, "F8.3", " 1.5    "},
        {12.3456, "F8.3", " 12.345 "},
        {-1.5, "F8.3", " -1.5   "},
        {0.5, "F8.4", " .5     "},
        {0, "F8.4", " .0     "},
        {"", "F8.4", " .0     "},
        {-12.3456, "F8.4", "-12.3456"},
        {3, "F9.4", " 3.0     "},
        {123.4567, "F9.4", " 123.4567"},
        {2.25, "F8.2", " 2.25   "},
        {2.2, "F4.1", " 2.2"},
        {11, "F8.0", " 11.0   "},
        {1, "F8.0", " 1.0    "},
        {1.540562, "F8.0", "1.540562"},
        {0.019, "F8.0", " .019   "},
        {0.5, "F8.0", " .5     "},
        {-0.0032, "F8.0", " -0.0032"},
        {".0059", "F8.0", " .0059  "},
        {2, "F4.0", " 2.0"},
        {0.95, "F4.0", " .95"},
        {0.005, "F4.0", " .00"},  // decimals are truncated
        {100, "F4.0", "100."},
        {7, "I4", "   7"},
        {-3, "I4", "  -3"},
        {3.5, "I4", "   4"},
        {-0.4, "I4", "  -0"},
        {"", "I4", "   0"},
        {1, "I1", "1"},
        {"abc", "A4", "abc "},
        {"", "A4", "    "},
        {1.5, "f8.4", " 1.5    "},
    });
}

TEST(FortranFormat, WidthIsTheWholeNumberAfterTheLetter) {
    // All three results are eight characters wide: the digits after the point in the descriptor
    // limit the decimals and do not round the width up.
    ExpectFields({
        {1.5, "F8.6", " 1.5    "},
        {0.123456, "F8.6", " .123456"},
        {0.1234567, "F8.5", " .12345 "},
    });
}

TEST(FortranFormat, NumbersInExponentFormAreWrittenOutPositionally) {
    // The exponent is resolved before the decimals are cut: 4E-05 becomes .00004, whose fifth
    // decimal is the last one F8.5 keeps.
    ExpectFields({
        {4E-05, "F8.5", " .00004 "},
        {-4E-05, "F8.5", "-0.00004"},
        {1.25E-05, "F10.7", " .0000125 "},
        {1.5e7f, "F10.1", "15000000.0"},
        {4E-05, "A8", "4E-05   "},         // text fields keep NumberText
        {"4E-05", "F10.2", " 4E-05.0  "},  // a text is laid out from its own characters
    });
}

TEST(FortranFormat, IntegerFields) {
    ExpectFields({
        {12345, "I4", "12345"},  // longer than the field: returned whole
        {-1, "I1", "-1"},
        {40000, "I8", "   40000"},  // 32-bit values
        {std::int16_t{-7}, "I4", "  -7"},
        {std::int32_t{2147483647}, "I10", "2147483647"},
        {std::int32_t{-2147483647 - 1}, "I12", " -2147483648"},
        {"  -5", "I4", "  -5"},
        {" -5", "I4", "  -5"},  // the sign is kept whatever stands before it
        {-2.5, "I4", "  -2"},
    });
}

TEST(FortranFormat, ValuesThatDoNotFitGiveAsterisksAndAMessage) {
    struct Failing {
        FortranValue value;
        const char* descriptor;
        const char* field;
        const char* message;
    };
    // The descriptor fixes the room before the point: F8.4 leaves 8 - 4 - 1 = 3 cells, so 1234.5
    // would lose its 1 and -123.45 its sign. F8.8 leaves less than none. The asterisks fill the
    // stated width, so the columns after the field keep their places.
    const Failing cases[] = {
        {1234.5, "F4.0", "****", "Subscript out of range"},
        {12345678, "F8.0", "********", "Subscript out of range"},
        {1000, "F4.0", "****", "Subscript out of range"},
        {1.5E+16, "F8.0", "********", "Subscript out of range"},
        {0.5, "F8.8", "********", "Subscript out of range"},  // no cell for an integer part
        {0.5, "F8.9", "********", "Subscript out of range"},
        {1234.5, "F8.4", "********", "Overflow"},   // a high digit would be lost
        {-123.45, "F8.4", "********", "Overflow"},  // the sign would be lost
        {-0.25, "F4.3", "****", "Overflow"},
        {3e9, "I12", "************", "Overflow"},
        {"1E400", "I5", "*****", "Overflow"},
    };
    for (const Failing& c : cases) {
        ScriptedWorld world;
        world.messages.answer(MsgAnswer::Ok);
        EXPECT_EQ(FortranFormat(world.ws, c.value, c.descriptor), c.field)
            << c.value.text() << " " << c.descriptor;
        // An assertion, because the lines below read the first box and would run past an empty
        // list.
        ASSERT_EQ(world.messages.shown.size(), 1u);
        EXPECT_EQ(world.messages.shown[0].text, c.message);
        EXPECT_EQ(world.messages.shown[0].title, std::nullopt);
        EXPECT_EQ(world.messages.shown[0].buttons, MsgButtons::Ok);
    }
    // Dropping leading zeros, blanks or a plus sign loses nothing.
    ExpectFields({
        {0.25, "F4.3", " .25"},
        {"  +12.5", "F4.1", "12.5"},
        {"0012.5", "F4.1", "12.5"},
    });
}

TEST(FortranFormat, UnknownLettersGiveTheEmptyText) {
    // ExpectFields() also requires silence here: an unknown or missing letter brings up no
    // message.
    ExpectFields({
        {1.5, "E12.4", ""},
        {1.5, "X8", ""},
        {1.5, "", ""},
    });
}

}  // namespace
}  // namespace orvel
