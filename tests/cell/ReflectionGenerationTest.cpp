/*
 * Checks how the lattice planes of a unit cell are listed, at three levels: the record table by
 * itself, the whole `putdata` command, and the window's menu items with their grids. The command
 * asks for the 2θ limit, the limits of h, k and l and, in some crystal systems, the centring
 * symbol, so a test queues its answers in that order before the call. The table enumerates index
 * triples, keeps those within the limit, drops repeats and then drops what the centring forbids.
 * Results are compared with pad lines, grid rows and spacings read from text fixtures.
 */
#include "cell/ReflectionGeneration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/Titles.h"
#include "cell/CellFixture.h"
#include "cell/DataType.h"
#include "support/ScriptedPorts.h"
#include "support/TextLines.h"

namespace orvel {
namespace {

using test::CrLfLines;
using test::ScriptedWorld;
using Lines = std::vector<std::string>;
using Hkl = std::tuple<int, int, int>;

const std::string kSep = kSeparatorLine;
// Pad lines are compared whole, so the spaces between the headings count.
const std::string kHeader = "           h    k    l       d /A   2 theta /deg";
// Printed as a single line after a symbol is refused; the text must match the program's letter for
// letter.
const std::string kAllowed =
    "Allowed symbols: Triclinic P; Monoclinic P, C; Orthorombic P, C, I, F; Tetragonal P, I; "
    "Hexagonal P; Trigonal R; Cubic P, I, F.";

// These numbers are passed as the crystal system and also index `kSystemNames`, so the two must
// keep the same order.
constexpr int kCubic = 0, kTetragonal = 1, kOrthorhombic = 2, kRhombohedral = 3, kHexagonal = 4,
              kMonoclinic = 5, kTriclinic = 6;
const char* const kSystemNames[] = {"Cubic",     "Tetragonal", "Orthorhombic", "Rhombohedral",
                                    "Hexagonal", "Monoclinic", "Triclinic"};

// Keeps the order of the records, so comparing the result checks the sorting as well as the choice
// of planes.
std::vector<Hkl> Indices(const std::vector<ReflectionRecord>& list) {
    std::vector<Hkl> out;
    for (const ReflectionRecord& r : list)
        out.emplace_back(r.h, r.k, r.l);
    return out;
}

// ---- Oracle fixtures (tests/cell/oracle, written by make_reflection_fixtures.py) -------------

std::string OracleFile(const std::string& name) {
    // The directory is fixed when the tests are built, so they find their fixtures from any
    // working directory.
    return std::string(ORVEL_TEST_SOURCE_DIR) + "/cell/oracle/" + name;
}

// The stream must already stand behind the name; the six numbers follow as three lengths and three
// angles.
ReciprocalAxes ReadAxes(std::istream& in) {
    ReciprocalAxes r;
    in >> r.a >> r.b >> r.c >> r.alpha >> r.beta >> r.gamma;
    return r;
}

// The reciprocal cells of the test cells, by name.
ReciprocalAxes OracleReciprocal(const std::string& name) {
    std::ifstream in(OracleFile("reciprocal_cells.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == name) return ReadAxes(fields);
    }
    // An unknown name marks the test as failed but still returns default axes, so the caller runs
    // on and may report further failures that stem from this one.
    ADD_FAILURE() << "no reciprocal cell " << name;
    return {};
}

// The cell, the wavelength and the limits stay text because they are fed in as a user would type
// them. Only the spacings are compared as numbers.
struct OracleList {
    std::vector<std::string> cell;
    std::string wavelength, limit, index;
    std::vector<double> d;
};

OracleList ReadOracleList(const std::string& name) {
    std::ifstream in(OracleFile(name));
    // A file that cannot be opened is reported here and gives an empty list, since this check does
    // not end the test.
    EXPECT_TRUE(in) << name;
    OracleList o;
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("#")) continue;
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "cell") {
            o.cell.resize(6);
            for (std::string& c : o.cell)
                fields >> c;
        } else if (key == "wavelength") {
            fields >> o.wavelength;
        } else if (key == "limit") {
            fields >> o.limit;
        } else if (key == "index") {
            fields >> o.index;
        } else if (key == "d") {
            // The count stands on the "d" line and the values come after it, so they are read from
            // the file and not from the line. What is left of the last value's line then passes
            // through the loop as an empty key that matches nothing.
            std::size_t n = 0;
            fields >> n;
            o.d.resize(n);
            for (double& d : o.d)
                in >> d;
        }
    }
    return o;
}

// ---- Runs of the whole command ------------------------------------------------------------

ReciprocalAxes CubicAxes(double a) {
    // With right angles each reciprocal length is simply 1/a, so a = 4 gives 0.25, and the angles
    // stay at 90.
    return {1 / a, 1 / a, 1 / a, 90, 90, 90};
}

ReflectionInputs Inputs(int system, const std::vector<std::string>& cell,
                        const std::string& wavelength = "1.540562") {
    ReflectionInputs in;
    // Reads six texts without checking, so callers must pass at least that many.
    for (std::size_t i = 0; i < 6; ++i)
        in.cell[i] = cell[i];
    in.wavelength = wavelength;
    in.crystalSystem = system;
    in.crystalSystemName = kSystemNames[system];
    return in;
}

ReflectionInputs Cubic4() {
    return Inputs(kCubic, {"4", "4", "4", "90", "90", "90"});
}

struct PutdataTest : ::testing::Test {
    ScriptedWorld w;

    // Queues the answers (2θ limit, h, k, l and, where asked, the symbol) and runs the command.
    std::optional<std::vector<ReflectionRecord>> Run(const ReflectionInputs& in,
                                                     const Lines& answers, std::int16_t dest) {
        // All runs of one test draw on the same queue. The answers must match the questions
        // exactly, or a later run would start with a leftover.
        for (const std::string& a : answers)
            w.input.answer(a);
        auto result = putdata(w.ws, in, dest);
        // The busy sign must be off again however the run ended, also when it returned no list.
        EXPECT_FALSE(w.busy.busy());
        return result;
    }
    Lines Pad() const { return CrLfLines(w.pad()); }
};

TEST_F(PutdataTest, TheWorkedCubicCasesByCentring) {
    const struct {
        const char* symbol;
        std::vector<Hkl> planes;
    } cases[] = {
        {"P", {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {2, 0, 0}, {2, 1, 0}, {2, 1, 1}}},
        {"I", {{1, 1, 0}, {2, 0, 0}, {2, 1, 1}}},
        {"F", {{1, 1, 1}, {2, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        // The pad keeps growing over the three runs; searching from here on finds only what this
        // run wrote.
        const std::size_t from = w.pad().size();
        const auto planes = Run(Cubic4(), {"60", "10", "10", "10", c.symbol}, kToReportPad);
        ASSERT_TRUE(planes);
        EXPECT_EQ(Indices(*planes), c.planes);
        EXPECT_NE(w.pad().find("cubic cell, " + std::string(c.symbol) + "\r\n" +
                                   std::to_string(c.planes.size()) + " planes...\r\n",
                               from),
                  std::string::npos);
    }
}

TEST_F(PutdataTest, TheReportPadOfTheFaceCentredCubicCell) {
    const auto planes = Run(Cubic4(), {"60", "10", "10", "10", "F"}, kToReportPad);
    ASSERT_TRUE(planes);
    // The volume 4³ = 64 has the reciprocal 0.015625, printed as 0.0156. Plane 1 1 1 has d = 4/√3
    // = 2.30940, and sin θ = 1.540562 / 4.6188 = 0.33354 gives 2θ = 38.968.
    const Lines want = {
        "The maximum value for h,k,l is related to the available memory... ",
        kSep,
        "Direct and reciprocal values of the parameters:",
        "  4.0000           0.2500  ",
        "  4.0000           0.2500  ",
        "  4.0000           0.2500  ",
        " 90.0000          90.0000  ",
        " 90.0000          90.0000  ",
        " 90.0000          90.0000  ",
        " 64.0000           0.0156  ",
        kSep,
        "Computing d, theta. This may take a while, please wait.",
        "Wavelength used : 1.540562",
        "2 theta limit : 60",
        "HKL limits :10  10  10",
        "cubic cell, F",
        "2 planes...",
        kSep,
        kHeader,
        kSep,
        // Each index stands under its letter of the header line.
        "   1       1    1    1      2.30940   38.96774 ",
        "   2       2    0    0      2.00000   45.30492 ",
    };
    EXPECT_EQ(Pad(), want);
    // Exactly five questions; the defaults offered below happen to be valid answers too.
    EXPECT_EQ(w.input.asked.size(), 5u);
    const Lines prompts = {"Input the maximum 2 theta : ", "Input the maximum h value : ",
                           "Input the maximum k value : ", "Input the maximum l value :",
                           "Input the Bravais symbol (standard setting only: P, I, F) :"};
    const Lines defaults = {"60", "10", "10", "10", "P"};
    for (std::size_t i = 0; i < prompts.size(); ++i) {
        EXPECT_EQ(w.input.asked[i].prompt, prompts[i]);
        EXPECT_EQ(w.input.asked[i].title, "Orvel v3.beta");
        EXPECT_EQ(w.input.asked[i].defaultAnswer, defaults[i]);
    }
    // The records carry the values in single precision, not the rounded text of the pad.
    EXPECT_FLOAT_EQ((*planes)[0].d, 2.309401f);
    EXPECT_FLOAT_EQ((*planes)[0].twoTheta, 38.96774f);
}

TEST_F(PutdataTest, TheLastEnumeratedTripleTakesPart) {
    // Limits of 1 make 1 1 1 the last of the eight triples. Its spacing of 2.309 is within the
    // limit, so an enumeration or sort that stopped one short would lose it.
    const auto planes = Run(Cubic4(), {"60", "1", "1", "1", "P"}, kToDataGrid);
    ASSERT_TRUE(planes);
    EXPECT_EQ(Indices(*planes), (std::vector<Hkl>{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}}));
    EXPECT_EQ(Pad().back(), "data sent to grid, as h,k,l and d; weigth is 1");
}

TEST_F(PutdataTest, AZeroWavelengthSendsAnEmptyList) {
    const auto planes = Run(Inputs(kCubic, {"4", "4", "4", "90", "90", "90"}, "0"),
                            {"60", "10", "10", "10", "P"}, kToReportPad);
    // A wavelength of 0 is accepted and gives a list with nothing in it. That differs from a
    // refused run, which returns no list at all.
    ASSERT_TRUE(planes);
    EXPECT_TRUE(planes->empty());
    const Lines pad = Pad();
    EXPECT_EQ(Lines(pad.end() - 4, pad.end()), (Lines{"0 planes...", kSep, kHeader, kSep}));
}

TEST_F(PutdataTest, TheStandardGridGetsTheTableOnThePadAndTheSpacings) {
    const auto planes = Run(Cubic4(), {"60", "10", "10", "10", "P"}, kToStandardGrid);
    ASSERT_TRUE(planes);
    const Lines pad = Pad();
    // The last twelve lines are six of heading and six of planes, so the slice ends just before
    // the first plane.
    EXPECT_EQ(
        Lines(pad.end() - 12, pad.end() - 6),
        (Lines{"6 planes...", kSep, "Data sent to standard grid, theroretical values, as d values",
               kSep, kHeader, kSep}));
    EXPECT_EQ(pad.back(), "   6       2    1    1      1.63299   56.28926 ");
    // These texts have at least two and at most five decimals: 4 becomes 4.00 and 2.309401 becomes
    // 2.3094. The data grid rows below write 4 without decimals and go to six.
    EXPECT_EQ(StandardGridTexts(*planes),
              (Lines{"4.00", "2.82843", "2.3094", "2.00", "1.78885", "1.63299"}));
    const auto rows = DataGridRows(*planes);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (std::array<std::string, 5>{"1", "0", "0", "4", "1"}));
    EXPECT_EQ(rows[1], (std::array<std::string, 5>{"1", "1", "0", "2.828427", "1"}));
}

TEST_F(PutdataTest, AnotherDestinationRunsToThePlaneCountAndSendsNothing) {
    // The number 4 is none of the known destinations: the planes are still computed and returned,
    // but the pad ends with their count and no table follows.
    const auto planes = Run(Cubic4(), {"60", "10", "10", "10", "P"}, 4);
    ASSERT_TRUE(planes);
    EXPECT_EQ(planes->size(), 6u);
    EXPECT_EQ(Pad().back(), "6 planes...");
}

TEST_F(PutdataTest, TheBravaisQuestionOfEachSystem) {
    // One general cell serves every system, since only the question and its log are looked at
    // here.
    const std::vector<std::string> any = {"5", "6", "7", "80", "85", "95"};
    const struct {
        int system;
        std::optional<std::string> answer;  // none: no question
        Lines log;                          // the lines between "HKL limits" and the count
        bool runs;
    } cases[] = {
        {kCubic, "P", {"cubic cell, P"}, true},
        {kCubic, "i", {"cubic cell, I"}, true},
        {kCubic, " I", {"cubic cell,  I", kAllowed, ""}, false},
        {kCubic, "", {"cubic cell, ", kAllowed, ""}, false},  // Cancel
        {kCubic, "C", {"cubic cell, C", kAllowed, ""}, false},
        {kTetragonal, "I", {"tetragonal cell, I"}, true},
        {kTetragonal, "F", {"tetragonal cell, F", kAllowed, ""}, false},
        {kOrthorhombic, "c", {"orthorhombic cell, C"}, true},
        {kOrthorhombic, "F", {"orthorhombic cell, F"}, true},
        {kMonoclinic, "C", {"monoclinic cell, C"}, true},
        {kMonoclinic, "I", {"monoclinic cell, I", kAllowed, ""}, false},
        {kRhombohedral, std::nullopt, {"assuming R cell."}, true},
        {kHexagonal, std::nullopt, {"assuming P cell"}, true},
        {kTriclinic, std::nullopt, {"assuming P cell"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(kSystemNames[c.system]) + " " + c.answer.value_or("-"));
        // A fresh world for each case keeps the pad and the answers of one case out of the next.
        ScriptedWorld world;
        for (const char* a : {"60", "2", "2", "2"})
            world.input.answer(a);
        // Systems without the question get no fifth answer.
        if (c.answer) world.input.answer(*c.answer);
        const auto planes = putdata(world.ws, Inputs(c.system, any), kToReportPad);
        EXPECT_EQ(planes.has_value(), c.runs);
        EXPECT_FALSE(world.busy.busy());
        const Lines pad = CrLfLines(world.pad());
        const auto from = std::find(pad.begin(), pad.end(), "HKL limits :2  2  2");
        ASSERT_NE(from, pad.end());
        Lines log(from + 1, pad.end());
        // A run that goes through prints its table next, so only the lines under test are kept. A
        // refused run is compared to its very end, which shows that nothing follows the refusal.
        if (c.runs) log.resize(c.log.size());
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(PutdataTest, TheChecksOfTheCellAndTheAnswers) {
    // The checks run in a fixed order and the first failure ends the run: cell boxes, wavelength,
    // 2θ limit, index limits, then the volume and the reciprocal cell, before any symbol is asked
    // for. The bounds themselves pass: a wavelength of 5 and limits of 2 and 160.
    const struct {
        const char* what;
        std::vector<std::string> cell;
        std::string wavelength;
        // Only as many answers as the run gets to use. For the overflow cases, 182² = 33124 is
        // above 32767 while 181² = 32761 would fit, and index limits of 31 give 32³ = 32768
        // records, one too many. An index limit of 0 is refused only after all three have been
        // asked.
        Lines answers;
        std::string lastLine;  // empty: the run goes through
    } cases[] = {
        {"a length 0",
         {"0", "4", "4", "90", "90", "90"},
         "1.5",
         {},
         "Incorrect cell parameters. Try again."},
        {"an angle beyond 180",
         {"4", "4", "4", "90", "180.5", "90"},
         "1.5",
         {},
         "Incorrect cell parameters. Try again."},
        {"an empty box",
         {"4", "", "4", "90", "90", "90"},
         "1.5",
         {},
         "Incorrect cell parameters. Try again."},
        {"λ beyond 5", {"4", "4", "4", "90", "90", "90"}, "5.01", {}, "Wrong wavelength..."},
        {"λ negative", {"4", "4", "4", "90", "90", "90"}, "-1", {}, "Wrong wavelength..."},
        {"λ 5", {"4", "4", "4", "90", "90", "90"}, "5", {"60", "1", "1", "1", "P"}, ""},
        {"limit 160", {"4", "4", "4", "90", "90", "90"}, "1.5", {"160", "1", "1", "1", "P"}, ""},
        {"limit 2", {"4", "4", "4", "90", "90", "90"}, "1.5", {"2", "1", "1", "1", "P"}, ""},
        {"limit 160.5",
         {"4", "4", "4", "90", "90", "90"},
         "1.5",
         {"160.5"},
         "Choose another value for 2 theta limit."},
        {"limit 1.9",
         {"4", "4", "4", "90", "90", "90"},
         "1.5",
         {"1.9"},
         "Choose another value for 2 theta limit."},
        {"limit cancelled", {"4", "4", "4", "90", "90", "90"}, "1.5", {""}, "Type mismatch"},
        {"index limit 0, after all three",
         {"4", "4", "4", "90", "90", "90"},
         "1.5",
         {"60", "0", "10", "10"},
         "Choose another values for max H, K, L (higher than 1)."},
        {"index limit not a number",
         {"4", "4", "4", "90", "90", "90"},
         "1.5",
         {"60", "x"},
         "Type mismatch"},
        {"index limit beyond 16 bits",
         {"4", "4", "4", "90", "90", "90"},
         "1.5",
         {"60", "40000"},
         "Overflow"},
        {"an index square beyond 16 bits",
         {"4", "4", "4", "90", "90", "90"},
         "1.5",
         {"60", "182", "1", "1"},
         "Overflow"},
        {"more than 32767 records",
         {"4", "4", "4", "90", "90", "90"},
         "1.5",
         {"60", "31", "31", "31"},
         "Overflow"},
        {"no reciprocal cell",  // angles that enclose a volume of exactly 0
         {"4", "4", "4", "60", "60", "120"},
         "1.5",
         {"60", "1", "1", "1"},
         "Error in computing the reciproc cell."},
        {"no volume",
         {"4", "4", "4", "180", "90", "90"},
         "1.5",
         {"60", "1", "1", "1"},
         "Invalid procedure call or argument"},
        {"no such cell",
         {"4", "4", "4", "10", "10", "100"},
         "1.5",
         {"60", "1", "1", "1"},
         "Invalid procedure call or argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedWorld world;
        for (const std::string& a : c.answers)
            world.input.answer(a);
        const auto planes = putdata(world.ws, Inputs(kCubic, c.cell, c.wavelength), kToReportPad);
        EXPECT_EQ(planes.has_value(), c.lastLine.empty());
        EXPECT_FALSE(world.busy.busy());
        if (!c.lastLine.empty()) {
            // The message must be the last line, so nothing may be printed once the run has
            // stopped.
            EXPECT_EQ(CrLfLines(world.pad()).back(), c.lastLine);
        }
    }
}

// ---- The window's items ------------------------------------------------------------------

struct ComputeHkl : test::CellTest {
    // The cubic cell a = 4 in the window's boxes, the wavelength given.
    void cubic4(const char* wavelength = "1.540562") {
        // Only the first length is typed; with the cubic type selected the other lengths and the
        // angles follow, and the runs read a full cell of 4, 4, 4, 90, 90, 90.
        SelectCellType(w.ws, cell, kCubic);
        SetCellBox(w.ws, cell, 0, "4");
        form.txt.text = wavelength;
    }
    void answer(const Lines& answers) {
        for (const std::string& a : answers)
            w.input.answer(a);
    }
};

TEST_F(ComputeHkl, SendToDataGridReplacesTheRowsWithTheSpacingsAndWeightOne) {
    cubic4();
    // A long grid with a filled row far down shows that old rows are removed and not just
    // overwritten from the top.
    grid.setRows(150);
    Put(grid, 120, {"9", "9", "9", "9", "9"});
    answer({"60", "10", "10", "10", "P"});
    mnuPutinGrid_Click(w.ws, cell);
    EXPECT_EQ(grid.Rows(), 9) << "the heading row, 6 planes and two empty rows";
    EXPECT_EQ(grid.cell(0, 4), "d /A");
    EXPECT_EQ(RowText(grid, 1), "1|0|0|4|1");
    EXPECT_EQ(RowText(grid, 2), "1|1|0|2.828427|1");
    EXPECT_EQ(RowText(grid, 6), "2|1|1|1.632993|1");
    for (int r = 1; r <= 6; ++r)
        EXPECT_EQ(grid.cell(r, 5), "1") << r;
    EXPECT_EQ(RowText(grid, 7), "||||");
    EXPECT_EQ(grid.cell(8, 0), "8");
    EXPECT_EQ(LastLine(), "data sent to grid, as h,k,l and d; weigth is 1");
}

TEST_F(ComputeHkl, TheDataTypeIsDAlsoWhenTheRunStopsEarly) {
    cubic4("6");
    // Starts from 2θ so that the change of the heading to d can be seen. The heading changes
    // before the wavelength is checked, while the rows are cleared only once the run has produced
    // a list, so the 20 survives.
    mnuSetDataType_Click(w.ws, cell, 0);
    grid.setCell(1, 4, "20");
    mnuPutinGrid_Click(w.ws, cell);
    EXPECT_EQ(grid.cell(0, 4), "d /A");
    EXPECT_EQ(grid.cell(1, 4), "20");
    EXPECT_EQ(LastLine(), "Wrong wavelength...");

    cubic4("0");  // no plane at all: the cleared grid keeps its heading row and two rows
    answer({"60", "10", "10", "10", "P"});
    mnuPutinGrid_Click(w.ws, cell);
    EXPECT_EQ(grid.Rows(), 3);
}

TEST_F(ComputeHkl, SendToStandardGridFillsTheTheoreticalColumn) {
    cubic4();
    grid1.setCell(1, 1, "4.01");
    // Row 12 lies beyond the new end of the grid and must go, whereas the observed value in row 1
    // must stay.
    grid1.setCell(12, 0, "gone");
    answer({"60", "10", "10", "10", "I"});
    mnuSendHKLToStd_Click(w.ws, cell);
    // The heading, three planes and one empty row, which also becomes the current row.
    EXPECT_EQ(grid1.Rows(), 5);
    EXPECT_EQ(Column(grid1, 0, 4), (Lines{"2.82843", "2.00", "1.63299", ""}));
    EXPECT_EQ(grid1.cell(1, 1), "4.01") << "the observed column is kept";
    EXPECT_EQ(grid1.Row(), 4);
    EXPECT_EQ(LastLine(), "   3       2    1    1      1.63299   56.28926 ");

    cubic4("0");
    answer({"60", "10", "10", "10", "P"});
    mnuSendHKLToStd_Click(w.ws, cell);
    // With no planes the heading and the one empty row remain.
    EXPECT_EQ(grid1.Rows(), 2);
}

TEST_F(ComputeHkl, SendToReportPadReadsTheWindowsCell) {
    cubic4();
    answer({"60", "10", "10", "10", "F"});
    mnuGenerate_Click(w.ws, cell);
    const Lines pad = CrLfLines(w.pad());
    EXPECT_EQ(Lines(pad.end() - 2, pad.end()),
              (Lines{"   1       1    1    1      2.30940   38.96774 ",
                     "   2       2    0    0      2.00000   45.30492 "}));
    EXPECT_NE(std::find(pad.begin(), pad.end(), "cubic cell, F"), pad.end());
    EXPECT_EQ(grid.Rows(), 20) << "no grid changes";
}

// ---- The record table ---------------------------------------------------------------------

std::vector<ReflectionRecord> Planes(int system, const ReciprocalAxes& recip, int maxIndex,
                                     float limit, char centring = 'P') {
    // Works the table without questions, in the order limit, repeats, centring. The default P
    // forbids nothing, so most callers see the effect of the first two steps alone.
    ScriptedWorld w;
    const double lambda = 1.540562;
    ReflectionTable table(w.ws, system, recip, lambda, static_cast<std::int16_t>(maxIndex),
                          static_cast<std::int16_t>(maxIndex), static_cast<std::int16_t>(maxIndex));
    table.selectCandidates(limit);
    table.dropRepeats();
    table.dropForbidden(centring);
    return table.planes();
}

bool Lists(const std::vector<Hkl>& list, const Hkl& hkl) {
    return std::find(list.begin(), list.end(), hkl) != list.end();
}

TEST(ReflectionTable, OfEachRunOfEqualKeysTheFirstAfterTheSortStays) {
    // In the cubic system the sum of squares decides: 3 0 0 and 2 2 1 both give 9, so only the
    // first after the sort stays, although they are different planes with the same spacing.
    const auto cubic = Indices(Planes(kCubic, CubicAxes(4), 10, 100));
    EXPECT_TRUE(Lists(cubic, {1, 0, 0}));
    EXPECT_FALSE(Lists(cubic, {0, 1, 0}));
    EXPECT_TRUE(Lists(cubic, {2, 1, 0}));
    EXPECT_TRUE(Lists(cubic, {3, 0, 0}));
    EXPECT_FALSE(Lists(cubic, {2, 2, 1}));

    // Here h² + k² and l must both agree: 2 1 0 and 1 2 0 share 5 and 0, and one of them goes.
    const auto tetragonal =
        Indices(Planes(kTetragonal, {0.25, 0.25, 1 / 6.0, 90, 90, 90}, 10, 100));
    EXPECT_TRUE(Lists(tetragonal, {1, 0, 0}));
    EXPECT_FALSE(Lists(tetragonal, {0, 1, 0}));
    EXPECT_TRUE(Lists(tetragonal, {2, 1, 0}));
    EXPECT_FALSE(Lists(tetragonal, {1, 2, 0}));
}

TEST(ReflectionTable, OfFriedelPairsTheMemberEnumeratedFirstStays) {
    // A triple and its opposite have the same spacing. Which one stays follows from the
    // enumeration, so -1 1 0 is listed and 1 -1 0 is not.
    const auto triclinic = Indices(Planes(kTriclinic, OracleReciprocal("triclinic"), 3, 60));
    EXPECT_TRUE(Lists(triclinic, {1, 0, 0}));
    EXPECT_FALSE(Lists(triclinic, {-1, 0, 0}));
    EXPECT_TRUE(Lists(triclinic, {-1, 1, 0}));
    EXPECT_FALSE(Lists(triclinic, {1, -1, 0}));

    // 1 0 1 and -1 0 1 differ in spacing when β is not 90°, so both are listed, each without its
    // opposite.
    const auto monoclinic = Indices(Planes(kMonoclinic, OracleReciprocal("monoclinic"), 3, 60));
    EXPECT_TRUE(Lists(monoclinic, {1, 0, 1}));
    EXPECT_FALSE(Lists(monoclinic, {-1, 0, -1}));
    EXPECT_TRUE(Lists(monoclinic, {-1, 0, 1}));
    EXPECT_FALSE(Lists(monoclinic, {1, 0, -1}));
}

TEST(ReflectionTable, TheHexagonalOrder) {
    std::vector<Hkl> first;  // the triples of l = 0 with h² + k² + hk = 1
    for (const ReflectionRecord& r : Planes(kHexagonal, OracleReciprocal("hexagonal"), 3, 60))
        if (r.l == 0 && r.h * r.h + r.k * r.k + r.h * r.k == 1) first.emplace_back(r.h, r.k, r.l);
    // Six triples meet the condition and five of them stay, in this order; equal spacing alone
    // does not make a repeat in the hexagonal system.
    EXPECT_EQ(first, (std::vector<Hkl>{{0, 1, 0}, {-1, 1, 0}, {1, 0, 0}, {1, -1, 0}, {0, -1, 0}}));
}

TEST(ReflectionTable, TheEnumerationOfEachSystem) {
    ScriptedWorld w;
    ReflectionTable rhombohedral(w.ws, kRhombohedral, OracleReciprocal("rhombohedral"), 1.5, 10, 10,
                                 5);
    const auto& r = rhombohedral.records();
    ASSERT_EQ(r.size(), 4851u);  // 21 · 21 · 11
    // This enumeration starts at the upper limits and counts down with l changing fastest, so the
    // second record is 10 10 4 and the last has all three indices at their negative limits.
    EXPECT_EQ(Indices({r.front(), r[1], r.back()}),
              (std::vector<Hkl>{{10, 10, 5}, {10, 10, 4}, {-10, -10, -5}}));

    ReflectionTable cubic(w.ws, kCubic, CubicAxes(4), 1.5, 2, 3, 4);
    // The cubic enumeration counts up from 0, without negative indices: 3 · 4 · 5 = 60 records.
    // The index h changes fastest, so 0 1 0 comes at position 3, after h = 0, 1 and 2.
    EXPECT_EQ(cubic.records().size(), 60u);
    EXPECT_EQ(Indices({cubic.records()[1], cubic.records()[3]}),
              (std::vector<Hkl>{{1, 0, 0}, {0, 1, 0}}));
    // The triple 0 0 0 has no spacing; it stays in the table with zeros, so positions still follow
    // the enumeration.
    const ReflectionRecord& origin = cubic.records()[0];
    EXPECT_EQ(origin.d, 0.0f);
    EXPECT_EQ(origin.twoTheta, 0.0f);

    // 7 is one past the last crystal system and enumerates nothing.
    ReflectionTable none(w.ws, 7, CubicAxes(4), 1.5, 2, 2, 2);
    EXPECT_TRUE(none.records().empty());
}

TEST(ReflectionTable, AVeryLargeOrthorhombicCellLosesItsFirstReflection) {
    // With a = 100 the plane 1 0 0 has sin θ = 1.540562 / 200 = 0.0077. That is below the bound of
    // 0.01 in the orthorhombic system, while the cubic system keeps it at 2θ = 0.883°.
    const ReciprocalAxes axes = CubicAxes(100);
    const auto orthorhombic = Planes(kOrthorhombic, axes, 1, 60);
    EXPECT_FALSE(Lists(Indices(orthorhombic), {1, 0, 0}));  // sin θ below 0.01
    const auto cubic = Planes(kCubic, axes, 1, 60);
    ASSERT_FALSE(cubic.empty());
    EXPECT_EQ(Indices(cubic)[0], Hkl(1, 0, 0));
    EXPECT_NEAR(cubic[0].twoTheta, 0.883, 0.001);
}

// ---- Against gemmi -----------------------------------------------------------------------

// The 2θ limit and the index limits of the fixture are answered, then the symbol when asked.
void ExpectOracleList(int system, const std::string& fixture, std::optional<std::string> symbol) {
    const OracleList o = ReadOracleList(fixture);
    ScriptedWorld w;
    // The fixture has one index limit, which answers all three questions.
    for (const std::string& a : {o.limit, o.index, o.index, o.index})
        w.input.answer(a);
    if (symbol) w.input.answer(*symbol);
    const auto planes = putdata(w.ws, Inputs(system, o.cell, o.wavelength), kToReportPad);
    ASSERT_TRUE(planes);
    // The lengths must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(planes->size(), o.d.size());
    // Spacings are compared place by place, so the order of the planes is checked too. The indices
    // are not, since another member of the same family may stand for a plane.
    for (std::size_t i = 0; i < o.d.size(); ++i)
        EXPECT_NEAR((*planes)[i].d, o.d[i], 1e-4) << "plane " << i + 1;
}

TEST(ReflectionOracle, LanthanumHexaborideListsTheSpacingsOfGemmi) {
    ExpectOracleList(kCubic, "lab6_cubic_p.txt", "P");
}

TEST(ReflectionOracle, CorundumOnRhombohedralAxesListsTheSpacingsOfGemmi) {
    // No symbol is passed because the rhombohedral system does not ask for one; a queued answer
    // would be left unused.
    ExpectOracleList(kRhombohedral, "corundum_rhombohedral.txt", std::nullopt);
}

// 1 0 0 and 1 -1 0 share the sum h² + k² + l² + hk + hl + kl but not its two parts, and lie next
// to each other when the angle is obtuse: both are listed.
TEST(ReflectionOracle, AnObtuseRhombohedralCellListsTheSpacingsOfGemmi) {
    ExpectOracleList(kRhombohedral, "rhombohedral_obtuse.txt", std::nullopt);
}

}  // namespace
}  // namespace orvel
