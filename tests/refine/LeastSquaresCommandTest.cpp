/*
 * Tests two refinement commands that print standard deviations: leastSquares, given angles or
 * spacings, and energyDispersive, given energies or spacings at a fixed detector angle. A fill
 * function or the test itself sets up the Workbench window, the command runs, and the report is
 * read back from the pad by line offset and column. The data type is the text in row 0 of the
 * position column and decides how the typed positions are read. ExpectRefusals is shared by both
 * commands, which take the same path from a filled window to a last line on the pad.
 */
#include "refine/LeastSquaresCommand.h"

#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "base/Titles.h"
#include "refine/RefineFixture.h"

namespace orvel {
namespace {

using test::CellReflections;
using test::CrLfLines;
using test::LineStartingWith;
using test::Workbench;

// A real cell: its reflections at 1.540593 Å typed with 4 decimals, every 2θ read 0.05° too
// high, refined from a start off the true cell with the zero.
struct RealCell {
    const char* name;
    int crystalSystem;
    const char* start;       // the six cell boxes
    const char* ticked;      // boxes: 0..5 a..gamma, 6 wavelength, 7 zero
    bool reversedIndices;    // l k h in place of h k l
    const char* cell;        // the true cell
    // The absolute difference accepted between printed and true lengths.
    double lengthTolerance;  // what the 4 decimals of the data allow
};

// Splits at white space, so a case can give its six cell boxes or its tick numbers as one string.
std::vector<std::string> Words(const char* text) {
    std::istringstream s(text);
    std::vector<std::string> words;
    for (std::string w; s >> w;)
        words.push_back(w);
    return words;
}

TEST(LeastSquaresCommand, RefinesRealCells) {
    // The starts are off in both lengths and, for the rhombohedral cell, the angle. Lengths are
    // printed with 5 decimals, so 0.5e-5 accepts only the correctly rounded value: 4.156826
    // appears as 4.15683, which is off by 0.000004. Corundum needs 1.5e-5, because the fit to
    // rounded angles gives 12.99561, a whole last digit above 12.9956.
    const RealCell cases[] = {
        // The printed a is 5.43159 and the zero -0.0500 in either index order.
        {"silicon", 0, "5.40 5.40 5.40 90 90 90", "0 7", false, "5.43159 5.43159 5.43159 90 90 90",
         0.5e-5},
        {"silicon", 0, "5.40 5.40 5.40 90 90 90", "0 7", true, "5.43159 5.43159 5.43159 90 90 90",
         0.5e-5},
        {"lab6", 0, "4.10 4.10 4.10 90 90 90", "0 7", false, "4.156826 4.156826 4.156826 90 90 90",
         0.5e-5},
        // Fitted to the same rounded data, scipy's least_squares gives c = 12.995610.
        {"corundum", 4, "4.70 4.70 13.05 90 90 120", "0 2 7", false,
         "4.76050 4.76050 12.9956 90 90 120", 1.5e-5},
        {"rhombohedral", 3, "5.10 5.10 5.10 55.78 55.78 55.78", "0 3 7", false,
         "5.1284 5.1284 5.1284 55.28 55.28 55.28", 0.5e-5},
    };
    for (const RealCell& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.reversedIndices ? " reversed" : ""));
        Workbench b;
        b.setCell(c.crystalSystem, Words(c.start));
        // Each call adds one tick and keeps the earlier ones, so the boxes can be ticked one at a
        // time.
        for (const std::string& t : Words(c.ticked))
            b.tick({std::stoi(t)});
        int row = 1;
        for (const auto& r : CellReflections(c.name)) {
            const std::string position = NumberText(r.twoTheta + 0.05);
            // Reversing the indices is used for a cubic cell only, where h² + k² + l² stays the
            // same.
            if (c.reversedIndices)
                b.setRow(row++, r.l, r.k, r.h, position);
            else
                b.setRow(row++, r.h, r.k, r.l, position);
        }
        b.leastSquares();

        const std::string pad = b.pad();
        const std::vector<std::string> cell = Words(c.cell);
        for (int i = 0; i < 6; ++i) {
            // The value fills 9 characters and its standard deviation follows in parentheses, so
            // cutting there leaves the value alone. Offsets 1 to 6 are the three lengths and the
            // three angles.
            const double value =
                ParseNumberPrefix(LineStartingWith(pad, "Results :", i + 1).substr(0, 9));
            // A direct angle of 120 comes back as 119.99997 (ACOS's constant 3.141592).
            const double tolerance = i < 3 ? c.lengthTolerance : 0.5e-4;
            EXPECT_NEAR(value, std::stod(cell[static_cast<std::size_t>(i)]), tolerance) << pad;
        }
        // The text up to and including the equals sign and its space is 45 characters long. Taking
        // the opening parenthesis along checks that the number ends after 4 decimals.
        EXPECT_EQ(LineStartingWith(pad, "zero error").substr(45, 8), "-0.0500(");
    }
}

// Silicon in 2θ, read 0.05° high: a cubic cell started at 5.40 with a and the zero ticked.
void FillSilicon(Workbench& b) {
    // One length is enough for a cubic cell here; the reports show the other two equal to it and
    // the angles at 90.
    b.setCell(kCubic, {"5.40"});
    b.tick({box::kA, box::kZero});
    int row = 1;
    for (const auto& r : CellReflections("silicon"))
        b.setRow(row++, r.h, r.k, r.l, NumberText(r.twoTheta + 0.05));
}

// A table of refusals: each case changes a filled window, and the command then ends with the
// case's line, writes no results and leaves the arrow.
struct Refusal {
    const char* what;
    std::function<void(CellForm&)> change;
    const char* line;
};

// The fill function and the command are passed as pointers, so one loop serves both commands. The
// data type goes to the Workbench constructor, before fill, because FillSiliconEnergies looks it
// up in the grid to choose what to type.
void ExpectRefusals(const std::vector<Refusal>& cases, const char* dataType,
                    void (*fill)(Workbench&), void (Workbench::*command)()) {
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        Workbench b(dataType);
        fill(b);
        // Applied last, so that fill cannot overwrite the spoiled value. Each case has a new
        // window, which keeps one case's change out of the next.
        c.change(b.form);
        (b.*command)();
        EXPECT_EQ(b.lastLine(), c.line) << b.pad();
        EXPECT_EQ(b.pad().find("Results :"), std::string::npos);
        EXPECT_FALSE(b.world.busy.busy());
    }
}

TEST(LeastSquaresCommand, RefusesWhatItCannotRefine) {
    const char* cellRefused = "Incorrect starting cell parameters. Try again.";
    const char* wavelength = "Wrong wavelength...";
    const char* steps = "Inconsistent value in the Steps field...";
    // The cases cover three stages: range checks with messages of their own, texts that cannot be
    // converted, and values that pass the checks but have no mathematical result. Emptying H in
    // row 5 leaves four reflections.
    ExpectRefusals(
        {
            {"a of 0", [](CellForm& f) { f.txtRefine[0].text = "0"; }, cellRefused},
            {"negative b", [](CellForm& f) { f.txtRefine[1].text = "-5.4"; }, cellRefused},
            {"c not a number", [](CellForm& f) { f.txtRefine[2].text = "x"; }, cellRefused},
            {"gamma above 180", [](CellForm& f) { f.txtRefine[5].text = "180.5"; }, cellRefused},
            // 180 passes the check; the cell then has no volume.
            {"alpha of 180", [](CellForm& f) { f.txtRefine[3].text = "180"; },
             "Invalid procedure call or argument"},
            {"wavelength 0", [](CellForm& f) { f.txt.text = "0"; }, wavelength},
            {"wavelength -1", [](CellForm& f) { f.txt.text = "-1"; }, wavelength},
            {"wavelength above 5", [](CellForm& f) { f.txt.text = "5.01"; }, wavelength},
            {"no cycle", [](CellForm& f) { f.txtDetails[1].text = "0"; }, steps},
            {"1001 cycles", [](CellForm& f) { f.txtDetails[1].text = "1001"; }, steps},
            {"cycles a word, wavelength wrong too",
             [](CellForm& f) {
                 // Two faults at once show the order of the checks: the cycle count is converted
                 // before the wavelength is judged, so the type mismatch wins over the wavelength
                 // message.
                 f.txtDetails[1].text = "ten";
                 f.txt.text = "9";
             },
             "Type mismatch"},
            {"four reflections", [](CellForm& f) { f.grid.setCell(5, datagrid::kH, ""); },
             kNotEnoughData},
            {"empty K", [](CellForm& f) { f.grid.setCell(2, datagrid::kK, ""); }, "Type mismatch"},
            {"no empty H: the spare row is read",
             [](CellForm& f) {
                 // Silicon fills rows 1 to 11. Giving H a value in the remaining rows takes away
                 // the empty cell that normally ends the list, so reading goes on into a row whose
                 // other cells are not numbers.
                 for (int r = 12; r < f.grid.Rows(); ++r)
                     f.grid.setCell(r, datagrid::kH, "1");
             },
             "Type mismatch"},
            {"a d of λ/2 or less",
             [](CellForm& f) {
                 // Switches the typed positions to spacings. With sin θ = λ / 2d, a d of 2 gives
                 // 1.5406 / 4 = 0.385, which is possible, but 0.7 gives 1.5406 / 1.4 = 1.10, which
                 // has no arcsine.
                 f.grid.setCell(0, datagrid::kPosition, kKindSpacing);
                 for (int r = 1; r <= 11; ++r)
                     f.grid.setCell(r, datagrid::kPosition, "2");
                 f.grid.setCell(4, datagrid::kPosition, "0.7");
             },
             "Invalid procedure call or argument"},
        },
        kKindTwoTheta, FillSilicon, &Workbench::leastSquares);
}

TEST(LeastSquaresCommand, NoticeOnceAndAFailedEngineWritesNoResults) {
    Workbench b;
    auto& world = b.world;
    // Brings the notice back for this window. The single scripted answer has to last for both runs
    // of the test.
    b.form.lsqWeightNoticeShown = false;
    world.messages.answer(MsgAnswer::Ok);
    FillSilicon(b);
    b.form.txtDetails[1].text = "1";
    b.leastSquares();
    ASSERT_EQ(world.messages.shown.size(), 1u);
    EXPECT_EQ(world.messages.shown[0].text,
              "The Weight column must contain positive values...A zero in the weigth column will "
              "remove the corresponding line from the cell refinement...You can automatically add "
              "values in this or other column by the command <Data/Input data in column>");
    EXPECT_FALSE(world.messages.shown[0].title.has_value());
    EXPECT_TRUE(b.form.lsqWeightNoticeShown);

    // Every weight 0: the engine fails, the command closes after its line.
    world.ws.pad.replace("");
    for (int r = 1; r <= 11; ++r)
        b.form.grid.setCell(r, datagrid::kWeight, "0");
    b.leastSquares();
    const auto lines = CrLfLines(world.pad());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Error in least squares general routine...");
    EXPECT_EQ(lines.back(), kSeparatorLine);
    EXPECT_EQ(world.pad().find("Results :"), std::string::npos);
    EXPECT_EQ(world.messages.shown.size(), 1u);
    EXPECT_FALSE(world.busy.busy());
}

TEST(LeastSquaresCommand, NothingTickedRepeatsTheStart) {
    Workbench b;
    FillSilicon(b);
    // Undoes the two ticks that FillSilicon set, the length and the zero.
    for (CheckBox& box : b.form.chkRefine)
        box.value = false;
    b.leastSquares();
    const std::string pad = b.pad();
    // Offset 8 is the line after the seven starting cell lines. Having no parameters is reported
    // there and is not an error: the matrix inversion is not reported as failed, and the results
    // repeat the start with deviations of 0, for example 1 / 5.4 = 0.18519 as the reciprocal
    // length.
    EXPECT_EQ(LineStartingWith(pad, "Starting values", 8),
              "Nothing to do...No refinement selected...");
    EXPECT_EQ(pad.find("Error flag in matrix inversion..."), std::string::npos);
    EXPECT_EQ(LineStartingWith(pad, "Results :", 1), "  5.40000(0.00000)         0.18519  ");
    EXPECT_EQ(LineStartingWith(pad, "zero error"),
              "zero error (2theta real - 2theta measured) = 0.0000(0.0000)");
}

// Six silicon spacings in Å at 1.540562 Å, only a ticked, the third weight typed as -2.
TEST(LeastSquaresCommand, ReportLines) {
    Workbench b(kKindSpacing);
    b.form.txt.text = "1.540562";
    b.setCell(kCubic, {"5.4"});
    b.tick({box::kA});
    // The columns are H, K, L, the spacing and the weight. The weight of -2 is set to 0 in the
    // grid, yet its reflection still counts among the 6 points and keeps its table row.
    const char* rows[][5] = {{"1", "1", "1", "3.1359", "1"},  {"2", "2", "0", "1.9204", "1"},
                             {"3", "1", "1", "1.6377", "-2"}, {"4", "0", "0", "1.3579", "1"},
                             {"3", "3", "1", "1.2461", "1"},  {"4", "2", "2", "1.1087", "1"}};
    // The added 1 skips row 0, which holds the headings, and column 0.
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c)
            b.form.grid.setCell(r + 1, c + 1, rows[r][c]);
    b.leastSquares();
    // The whole report is compared, so spacing and line order count as well. Neighbouring string
    // literals without a comma form one line, which is how the long table lines are split. In the
    // starting block 5.4³ = 157.4640 and its reciprocal is 0.0064; in the table diff.2th. is
    // calculated minus corrected, as in 28.4383 - 28.4385 = -0.0002.
    const std::string s(kSeparatorLine);
    const std::vector<std::string> expected = {
        s,
        "Starting values: direct and reciprocal values of the parameters:",
        "  5.4000           0.1852  ",
        "  5.4000           0.1852  ",
        "  5.4000           0.1852  ",
        " 90.0000          90.0000  ",
        " 90.0000          90.0000  ",
        " 90.0000          90.0000  ",
        "157.4640           0.0064  ",
        s,
        "Summary of work...",
        "Input data d /A",
        "number of points 6",
        "Constraints applied in refinement :Cubic",
        s,
        s,
        "Results :",
        "  5.43157(0.00003)         0.18411  ",
        "  5.43157(0.00003)         0.18411  ",
        "  5.43157(0.00003)         0.18411  ",
        " 90.00000(0.00000)        90.00000  ",
        " 90.00000(0.00000)        90.00000  ",
        " 90.00000(0.00000)        90.00000  ",
        "cell volume : 160.24215  ",
        "lambda =   1.54056(0.00000)",
        "zero error (2theta real - 2theta measured) = 0.0000(0.0000)",
        s,
        "  H   K   L  2theta  zero corr. 2th.calc. diff.2th.  d calc.   d exp.    diff.d      "
        "weight",
        "  1   1   1  28.4385   28.4385   28.4383   -0.0002    3.1359    3.1359    0.0000      "
        "1.00000",
        "  2   2   0  47.2945   47.2945   47.2958    0.0013    1.9204    1.9204    0.0000      "
        "1.00000",
        "  3   1   1  56.1131   56.1131   56.1139    0.0007    1.6377    1.6377    0.0000      "
        "0.00000",
        "  4   0   0  69.1186   69.1186   69.1190    0.0004    1.3579    1.3579    0.0000      "
        "1.00000",
        "  3   3   1  76.3628   76.3628   76.3637    0.0009    1.2461    1.2461    0.0000      "
        "1.00000",
        "  4   2   2  88.0163   88.0163   88.0148   -0.0015    1.1087    1.1087    0.0000      "
        "1.00000",
        s,
    };
    EXPECT_EQ(CrLfLines(b.pad()), expected);
    EXPECT_EQ(b.form.grid.cell(3, datagrid::kWeight), "0");
    EXPECT_EQ(b.form.grid.Row(), 0);  // the data type was read last
    EXPECT_EQ(b.form.grid.Col(), datagrid::kPosition);
}

// Silicon peaks at a detector angle 2θ of 10°, as energies (keV) or spacings (Å), a cubic cell
// started at 5.40; the zero and wavelength boxes ticked too.
void FillSiliconEnergies(Workbench& b) {
    // Here the comparison is by text, since the cell holds a copy of the data type. The same
    // reflections are then typed either as spacings or as photon energies.
    const bool spacings = b.form.grid.cell(0, datagrid::kPosition) == kKindSpacing;
    // For this command the wavelength box holds the detector angle 2θ in degrees, so θ is 5.
    b.form.txt.text = "10";
    b.setCell(kCubic, {"5.40"});
    b.tick({box::kA, box::kZero, box::kWavelength});
    int row = 1;
    for (const auto& r : CellReflections("silicon"))
        b.setRow(row++, r.h, r.k, r.l, NumberText(spacings ? r.d : r.energy));
}

TEST(EnergyDispersive, RefinesSiliconFromEnergiesOrSpacings) {
    for (const char* dataType : {kKindEnergy, kKindSpacing}) {
        SCOPED_TRACE(dataType);
        Workbench b(dataType);
        FillSiliconEnergies(b);
        int shown = 0;
        // Counts the calls that tell the window its controls have changed. The command unticks the
        // zero and wavelength boxes itself, so at least one call is needed for the window to show
        // it.
        b.cell.controlsChanged = [&] { ++shown; };
        b.energyDispersive();
        const std::string pad = b.pad();
        EXPECT_FALSE(b.form.chkRefine[box::kZero].value);
        EXPECT_FALSE(b.form.chkRefine[box::kWavelength].value);
        EXPECT_GE(shown, 1);
        EXPECT_EQ(LineStartingWith(pad, "Starting values", 8),
                  "Wavelength and zero are not refined..");
        // The report gives half of the typed detector angle: 10 becomes 5.
        EXPECT_EQ(LineStartingWith(pad, "Summary of work...", 1),
                  "energy dispersive data, detector angle, theta 5");
        // This compares pointers, which works because dataType is a copy of one of the two
        // constants in the loop above.
        EXPECT_EQ(LineStartingWith(pad, "Summary of work...", 2),
                  dataType == kKindSpacing ? "Input data d /A" : "Input data ");
        EXPECT_EQ(LineStartingWith(pad, "Results :", -1),
                  "Energy dispersive data, no zero correction available");
        EXPECT_EQ(LineStartingWith(pad, "Results :", 1).substr(0, 9), "  5.43159");
        // The separator follows the volume directly, as this report has neither a wavelength line
        // nor a zero line.
        EXPECT_EQ(LineStartingWith(pad, "cell volume", 1), kSeparatorLine);
        EXPECT_EQ(LineStartingWith(pad, "  H   K   L  Eexp/keV", 0),
                  "  H   K   L  Eexp/keV  Ecalc/keV  diff.E/keV   d calc.   d exp.    diff.d    "
                  "weight");
        // At a fixed angle the energy goes with 1/d: 12.398 / (2 · 3.1359 · sin 5°) gives about
        // 22.68 keV for 1 1 1. Both data types must print the same row, so spacings have to be
        // converted to energies for the table.
        EXPECT_EQ(LineStartingWith(pad, "  H   K   L  Eexp/keV", 1),
                  "  1   1   1   22.6808   22.6808      0.0000    3.1359    3.1359    0.0000     "
                  "1.000");
        EXPECT_EQ(b.world.messages.shown.size(), 0u);
    }
}

TEST(EnergyDispersive, Refusals) {
    const char* detector = "I expect here an angle of the detector 2 theta, in degrees...";
    // A detector angle of 0 passes the range check and fails later, because the conversion between
    // energy and spacing divides by sin θ. The case with positions in 2θ changes only the heading
    // cell, which is enough to have the data refused.
    ExpectRefusals(
        {
            {"detector above 180", [](CellForm& f) { f.txt.text = "181"; }, detector},
            {"negative detector", [](CellForm& f) { f.txt.text = "-1"; }, detector},
            {"no cycle", [](CellForm& f) { f.txtDetails[1].text = "0"; },
             "Inconsistent value in the Steps field..."},
            {"positions in 2θ",
             [](CellForm& f) { f.grid.setCell(0, datagrid::kPosition, kKindTwoTheta); },
             "Only d/A or E /keV are accepted here..."},
            // 100 keV at 10° is a spacing of 0.711 Å, below λp/2 = 0.77 Å.
            {"an energy beyond the pseudo-wavelength",
             [](CellForm& f) { f.grid.setCell(3, datagrid::kPosition, "100"); },
             "Invalid procedure call or argument"},
            {"detector angle 0", [](CellForm& f) { f.txt.text = "0"; }, "Division by zero"},
            {"no empty H cell",
             [](CellForm& f) {
                 // The same full H column ends leastSquares with a type mismatch; here it is
                 // reported as too little data.
                 for (int r = 12; r < f.grid.Rows(); ++r)
                     f.grid.setCell(r, datagrid::kH, "1");
             },
             kNotEnoughData},
        },
        kKindEnergy, FillSiliconEnergies, &Workbench::energyDispersive);
}

}  // namespace
}  // namespace orvel
