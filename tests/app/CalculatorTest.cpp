/*
 * Checks the radiation table and the calculator that links d, 2θ and the wavelength by λ = 2d·sin
 * θ. The tests set the text boxes directly and then call the handler of the box that counts as
 * edited, since assigning a text computes nothing. They also pin down a difference in failure: a
 * typed d or 2θ empties its result, while a radiation or wavelength change leaves the old one
 * standing.
 */
#include "app/Calculator.h"

#include <gtest/gtest.h>

namespace orvel {
namespace {

TEST(RadiationTable, HasTheAnodeLinesAndTheUserValueLast) {
    ASSERT_EQ(RadiationTable.size(), 25u);
    EXPECT_STREQ(RadiationTable[0].label, "Cu -K alpha");
    EXPECT_EQ(RadiationTable[0].wavelength, 1.54178);
    EXPECT_STREQ(RadiationTable[17].label, "Mo -K alpha 1");
    EXPECT_EQ(RadiationTable[17].wavelength, 0.7093);
    EXPECT_STREQ(RadiationTable[23].label, "Ag -K beta");
    EXPECT_STREQ(RadiationTable[24].label, "Other...");
    EXPECT_FALSE(RadiationTable[24].wavelength.has_value());
    // The entries 0 to 23 need a wavelength; just the last one, for the user's value, has none.
    for (int i = 0; i < 24; ++i)
        EXPECT_TRUE(RadiationTable[i].wavelength) << i;
}

TEST(Calculator, WorkedExamples) {
    Calculator c;
    c.d = "3.5";
    c.dTyped();
    // A new calculator starts on 1.54178: sin θ = 1.54178 / 7 = 0.22025, so θ = 12.724 and 2θ =
    // 25.448.
    EXPECT_EQ(c.twoTheta, "25.44794");

    c.radiationChosen(17);  // Mo K alpha 1
    EXPECT_EQ(c.wavelength, "0.7093");
    c.twoTheta = "30";
    c.twoThetaTyped();
    // d = 0.7093 / (2 · sin 15°) = 0.7093 / 0.51764 = 1.37026.
    EXPECT_EQ(c.d, "1.37026");

    c.radiationChosen(23);
    EXPECT_EQ(c.wavelength, "0.49701");
}

TEST(Calculator, FailuresEmptyTheResultOfATypedBox) {
    struct Case {
        const char* d;
        const char* twoTheta;
        bool typeD;
        const char* d_after;
        const char* twoTheta_after;
    };
    const Case cases[] = {
        {"0.5", "old", true, "0.5", ""},            // λ / 2d beyond 1
        {"", "old", true, "", ""},                  // no d
        {"3.5x", "old", true, "3.5x", "25.44794"},  // d is read as far as it is a number
        {"old", "30x", false, "", "30x"},           // 2θ must be a number as a whole
        {"old", "0", false, "", "0"},               // θ = 0
    };
    for (const Case& k : cases) {
        Calculator c;
        c.d = k.d;
        c.twoTheta = k.twoTheta;
        if (k.typeD)
            c.dTyped();
        else
            c.twoThetaTyped();
        // Both boxes are compared, so the typed text must also stay as it was.
        EXPECT_EQ(c.d, k.d_after) << k.d << " / " << k.twoTheta;
        EXPECT_EQ(c.twoTheta, k.twoTheta_after) << k.d << " / " << k.twoTheta;
    }
}

TEST(Calculator, ChoosingARadiationKeepsTheLastResultOnFailure) {
    Calculator c;
    c.d = "0.5";
    c.twoTheta = "shown";
    c.radiationChosen(20);  // Ag K alpha: λ / 2d below 1
    EXPECT_EQ(c.twoTheta, *ComputeTwoThetaText("0.5608", "0.5"));
    c.d = "0.2";
    c.twoTheta = "shown";
    // Here λ / 2d = 1.54178 / 0.4 = 3.85, so there is no angle to show.
    c.radiationChosen(0);
    EXPECT_EQ(c.twoTheta, "shown");
}

TEST(Calculator, TypedWavelengthSelectsOtherAndSurvivesOnlyThere) {
    Calculator c;
    c.d = "3.5";
    c.wavelength = "0.7093";
    c.wavelengthTyped();
    EXPECT_EQ(c.radiationIndex, kRadiationOther);
    EXPECT_EQ(c.twoTheta, *ComputeTwoThetaText("0.7093", "3.5")) << "2θ of the new text";
    // Choosing the last entry keeps the typed wavelength; choosing a table entry, as below,
    // overwrites it.
    c.radiationChosen(kRadiationOther);
    EXPECT_EQ(c.wavelength, "0.7093");
    c.radiationChosen(0);
    EXPECT_EQ(c.wavelength, "1.54178");
    EXPECT_EQ(c.twoTheta, "25.44794");

    c.d = "0.5";
    c.wavelength = "1.6";  // λ / 2d beyond 1: nothing changes
    c.wavelengthTyped();
    EXPECT_EQ(c.twoTheta, "25.44794");
}

}  // namespace
}  // namespace orvel
