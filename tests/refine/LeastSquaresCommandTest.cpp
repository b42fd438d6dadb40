#include "refine/LeastSquaresCommand.h"

#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "base/Titles.h"

#include "refine/RefineFixture.h"
#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

using test::CellReflections;
using test::FreshInput;
using test::LineStartingWith;
using test::ReciprocalCellStandIn;
using test::ScriptedWorld;
using test::SetRow;

// A real cell: its reflections at 1.540593 Å typed with 4 decimals, every 2θ read 0.05° too
// high, refined from a start off the true cell with the zero.
struct RealCell {
    const char* name;
    int crystalSystem;
    const char* start;       // the six cell boxes
    const char* ticked;      // boxes: 0..5 a..gamma, 6 wavelength, 7 zero
    bool reversedIndices;    // l k h in place of h k l
    const char* cell;        // the true cell
    double lengthTolerance;  // what the 4 decimals of the data allow
};

std::vector<std::string> Words(const char* text) {
    std::istringstream s(text);
    std::vector<std::string> words;
    for (std::string w; s >> w;)
        words.push_back(w);
    return words;
}

TEST(LeastSquaresCommand, RefinesRealCells) {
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
        ScriptedWorld world;
        RefineSession session;
        session.lsqWeightNoticeShown = true;
        RefineInput in = FreshInput("2 theta");
        in.crystalSystem = c.crystalSystem;
        const std::vector<std::string> start = Words(c.start), cell = Words(c.cell);
        for (std::size_t i = 0; i < 6; ++i)
            in.cell[i] = start[i];
        for (const std::string& b : Words(c.ticked))
            in.refine[static_cast<std::size_t>(std::stoi(b))] = true;
        int row = 1;
        for (const auto& r : CellReflections(c.name)) {
            const std::string position = NumberText(r.twoTheta + 0.05);
            if (c.reversedIndices)
                SetRow(in, row++, r.l, r.k, r.h, position);
            else
                SetRow(in, row++, r.h, r.k, r.l, position);
        }
        mnuCELLLSTSQ_Click(world.ws, session, in, ReciprocalCellStandIn);

        const std::string pad = world.pad();
        for (int i = 0; i < 6; ++i) {
            const double value =
                ParseNumberPrefix(LineStartingWith(pad, "Results :", i + 1).substr(0, 9));
            // A direct angle of 120 comes back as 119.99997 (ACOS's constant 3.141592).
            const double tolerance = i < 3 ? c.lengthTolerance : 0.5e-4;
            EXPECT_NEAR(value, std::stod(cell[static_cast<std::size_t>(i)]), tolerance) << pad;
        }
        EXPECT_EQ(LineStartingWith(pad, "zero error").substr(45, 8), "-0.0500(");
    }
}

// Silicon in 2θ, read 0.05° high: a cubic cell started at 5.40 with a and the zero ticked.
RefineInput SiliconInput() {
    RefineInput in = FreshInput("2 theta");
    in.crystalSystem = 0;
    in.cell = {"5.40", "5.40", "5.40", "90", "90", "90"};
    in.refine[box::kA] = in.refine[box::kZero] = true;
    int row = 1;
    for (const auto& r : CellReflections("silicon"))
        SetRow(in, row++, r.h, r.k, r.l, NumberText(r.twoTheta + 0.05));
    return in;
}

TEST(LeastSquaresCommand, RefusesWhatItCannotRefine) {
    struct Case {
        const char* what;
        std::function<void(RefineInput&)> change;
        const char* line;  // the last line of the report
    };
    const char* cellRefused = "Incorrect starting cell parameters. Try again.";
    const char* wavelength = "Wrong wavelength...";
    const char* steps = "Inconsistent value in the Steps field...";
    const Case cases[] = {
        {"a of 0", [](RefineInput& in) { in.cell[0] = "0"; }, cellRefused},
        {"negative b", [](RefineInput& in) { in.cell[1] = "-5.4"; }, cellRefused},
        {"c not a number", [](RefineInput& in) { in.cell[2] = "x"; }, cellRefused},
        {"gamma above 180", [](RefineInput& in) { in.cell[5] = "180.5"; }, cellRefused},
        // 180 passes the check; the cell then has no volume.
        {"alpha of 180", [](RefineInput& in) { in.cell[3] = "180"; },
         "Invalid procedure call or argument"},
        {"wavelength 0", [](RefineInput& in) { in.wavelength = "0"; }, wavelength},
        {"wavelength -1", [](RefineInput& in) { in.wavelength = "-1"; }, wavelength},
        {"wavelength above 5", [](RefineInput& in) { in.wavelength = "5.01"; }, wavelength},
        {"no cycle", [](RefineInput& in) { in.cycles = "0"; }, steps},
        {"1001 cycles", [](RefineInput& in) { in.cycles = "1001"; }, steps},
        {"cycles a word, wavelength wrong too",
         [](RefineInput& in) {
             in.cycles = "ten";
             in.wavelength = "9";
         },
         "Type mismatch"},
        {"four reflections", [](RefineInput& in) { in.data.text(5, 1).clear(); }, kNotEnoughData},
        {"empty K", [](RefineInput& in) { in.data.text(2, 2).clear(); }, "Type mismatch"},
        {"no empty H: the spare row is read",
         [](RefineInput& in) {
             for (int r = 12; r < in.data.rows(); ++r)
                 in.data.text(r, 1) = "1";
         },
         "Type mismatch"},
        {"a d of λ/2 or less",
         [](RefineInput& in) {
             in.data.text(0, 4) = "d /A";
             for (int r = 1; r <= 11; ++r)
                 in.data.text(r, 4) = "2";
             in.data.text(4, 4) = "0.7";
         },
         "Invalid procedure call or argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWorld world;
        RefineSession session;
        session.lsqWeightNoticeShown = true;
        RefineInput in = SiliconInput();
        c.change(in);
        mnuCELLLSTSQ_Click(world.ws, session, in, ReciprocalCellStandIn);
        EXPECT_EQ(test::CrLfLines(world.pad()).back(), c.line) << world.pad();
        EXPECT_EQ(world.pad().find("Results :"), std::string::npos);
        EXPECT_FALSE(world.busy.busy());
    }
}

TEST(LeastSquaresCommand, NoticeOnceAndAFailedEngineWritesNoResults) {
    ScriptedWorld world;
    world.messages.answer(MsgAnswer::Ok);
    RefineSession session;
    RefineInput in = SiliconInput();
    in.cycles = "1";
    mnuCELLLSTSQ_Click(world.ws, session, in, ReciprocalCellStandIn);
    ASSERT_EQ(world.messages.shown.size(), 1u);
    EXPECT_EQ(world.messages.shown[0].text,
              "The Weight column must contain positive values...A zero in the weigth column will "
              "remove the corresponding line from the cell refinement...You can automatically add "
              "values in this or other column by the command <Data/Input data in column>");
    EXPECT_FALSE(world.messages.shown[0].title.has_value());
    EXPECT_TRUE(session.lsqWeightNoticeShown);

    // Every weight 0: the engine fails, the command closes after its line.
    world.ws.pad.replace("");
    for (int r = 1; r <= 11; ++r)
        in.data.text(r, 5) = "0";
    mnuCELLLSTSQ_Click(world.ws, session, in, ReciprocalCellStandIn);
    const auto lines = test::CrLfLines(world.pad());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Error in least squares general routine...");
    EXPECT_EQ(lines.back(), kSeparatorLine);
    EXPECT_EQ(world.pad().find("Results :"), std::string::npos);
    EXPECT_EQ(world.messages.shown.size(), 1u);
    EXPECT_FALSE(world.busy.busy());
}

TEST(LeastSquaresCommand, NothingTickedRepeatsTheStart) {
    ScriptedWorld world;
    RefineSession session;
    session.lsqWeightNoticeShown = true;
    RefineInput in = SiliconInput();
    in.refine = {};
    mnuCELLLSTSQ_Click(world.ws, session, in, ReciprocalCellStandIn);
    const std::string pad = world.pad();
    EXPECT_EQ(LineStartingWith(pad, "Starting values", 8),
              "Nothing to do...No refinement selected...");
    EXPECT_EQ(pad.find("Error flag in matrix inversion..."), std::string::npos);
    EXPECT_EQ(LineStartingWith(pad, "Results :", 1), "  5.40000(0.00000)         0.18519  ");
    EXPECT_EQ(LineStartingWith(pad, "zero error"),
              "zero error (2theta real - 2theta measured) = 0.0000(0.0000)");
}

// Six silicon spacings in Å at 1.540562 Å, only a ticked, the third weight typed as -2.
TEST(LeastSquaresCommand, ReportLines) {
    ScriptedWorld world;
    RefineSession session;
    session.lsqWeightNoticeShown = true;
    RefineInput in = FreshInput("d /A");
    in.wavelength = "1.540562";
    in.crystalSystem = 0;
    in.cell = {"5.4", "5.4", "5.4", "90", "90", "90"};
    in.refine[box::kA] = true;
    const char* rows[][5] = {{"1", "1", "1", "3.1359", "1"},  {"2", "2", "0", "1.9204", "1"},
                             {"3", "1", "1", "1.6377", "-2"}, {"4", "0", "0", "1.3579", "1"},
                             {"3", "3", "1", "1.2461", "1"},  {"4", "2", "2", "1.1087", "1"}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 5; ++c)
            in.data.text(r + 1, c + 1) = rows[r][c];
    mnuCELLLSTSQ_Click(world.ws, session, in, ReciprocalCellStandIn);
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
    EXPECT_EQ(test::CrLfLines(world.pad()), expected);
    EXPECT_EQ(in.data.text(3, 5), "0");
}

// Silicon peaks at a detector angle 2θ of 10°, as energies (keV) or spacings (Å), a cubic cell
// started at 5.40; the zero and wavelength boxes ticked too.
RefineInput SiliconEnergies(const char* dataType = "E /keV") {
    RefineInput in = FreshInput(dataType);
    in.wavelength = "10";
    in.crystalSystem = 0;
    in.cell = {"5.40", "5.40", "5.40", "90", "90", "90"};
    in.refine[box::kA] = in.refine[box::kZero] = in.refine[box::kWavelength] = true;
    int row = 1;
    for (const auto& r : CellReflections("silicon"))
        SetRow(in, row++, r.h, r.k, r.l,
               NumberText(std::string(dataType) == "d /A" ? r.d : r.energy));
    return in;
}

TEST(EnergyDispersive, RefinesSiliconFromEnergiesOrSpacings) {
    for (const char* dataType : {"E /keV", "d /A"}) {
        SCOPED_TRACE(dataType);
        ScriptedWorld world;
        RefineInput in = SiliconEnergies(dataType);
        mnuCellDispEnergy_Click(world.ws, in, ReciprocalCellStandIn);
        const std::string pad = world.pad();
        EXPECT_FALSE(in.refine[box::kZero]);
        EXPECT_FALSE(in.refine[box::kWavelength]);
        EXPECT_EQ(LineStartingWith(pad, "Starting values", 8),
                  "Wavelength and zero are not refined..");
        EXPECT_EQ(LineStartingWith(pad, "Summary of work...", 1),
                  "energy dispersive data, detector angle, theta 5");
        EXPECT_EQ(LineStartingWith(pad, "Summary of work...", 2),
                  std::string(dataType) == "d /A" ? "Input data d /A" : "Input data ");
        EXPECT_EQ(LineStartingWith(pad, "Results :", -1),
                  "Energy dispersive data, no zero correction available");
        EXPECT_EQ(LineStartingWith(pad, "Results :", 1).substr(0, 9), "  5.43159");
        EXPECT_EQ(LineStartingWith(pad, "cell volume", 1), kSeparatorLine);
        EXPECT_EQ(LineStartingWith(pad, "  H   K   L  Eexp/keV", 0),
                  "  H   K   L  Eexp/keV  Ecalc/keV  diff.E/keV   d calc.   d exp.    diff.d    "
                  "weight");
        EXPECT_EQ(LineStartingWith(pad, "  H   K   L  Eexp/keV", 1),
                  "  1   1   1   22.6808   22.6808      0.0000    3.1359    3.1359    0.0000     "
                  "1.000");
        EXPECT_EQ(world.messages.shown.size(), 0u);
    }
}

TEST(EnergyDispersive, Refusals) {
    struct Case {
        const char* what;
        std::function<void(RefineInput&)> change;
        const char* line;
    };
    const char* detector = "I expect here an angle of the detector 2 theta, in degrees...";
    const Case cases[] = {
        {"detector above 180", [](RefineInput& in) { in.wavelength = "181"; }, detector},
        {"negative detector", [](RefineInput& in) { in.wavelength = "-1"; }, detector},
        {"no cycle", [](RefineInput& in) { in.cycles = "0"; },
         "Inconsistent value in the Steps field..."},
        {"positions in 2θ", [](RefineInput& in) { in.data.text(0, 4) = "2 theta"; },
         "Only d/A or E /keV are accepted here..."},
        // 100 keV at 10° is a spacing of 0.711 Å, below λp/2 = 0.77 Å.
        {"an energy beyond the pseudo-wavelength",
         [](RefineInput& in) { in.data.text(3, 4) = "100"; }, "Invalid procedure call or argument"},
        {"detector angle 0", [](RefineInput& in) { in.wavelength = "0"; }, "Division by zero"},
        {"no empty H cell",
         [](RefineInput& in) {
             for (int r = 12; r < in.data.rows(); ++r)
                 in.data.text(r, 1) = "1";
         },
         kNotEnoughData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWorld world;
        RefineInput in = SiliconEnergies();
        c.change(in);
        mnuCellDispEnergy_Click(world.ws, in, ReciprocalCellStandIn);
        EXPECT_EQ(test::CrLfLines(world.pad()).back(), c.line) << world.pad();
        EXPECT_EQ(world.pad().find("Results :"), std::string::npos);
        EXPECT_FALSE(world.busy.busy());
    }
}

}  // namespace
}  // namespace orvel
