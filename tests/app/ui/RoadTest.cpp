// From a measured pattern to a refined cell through the menus, as a user works: File > Open,
// "&Graphic ", the graph window's smoothing, automatic background, K-alpha-2 stripping and peak
// search, "Export peaks to " > "UnitCell window (this program)", the reflections of a trial
// cell on the report pad, h, k and l typed into the data grid, least squares with the zero, the
// refined reflections drawn on the graph, and the report pad saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <cmath>
#include <cstdio>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "app/ui/Selvo3Main.h"
#include "base/Grid.h"
#include "cell/CellForm.h"
#include "cell/CrystalSystem.h"
#include "cell/ui/FrmRefine.h"
#include "graph/ui/FrmGraph.h"
#include "pattern/FormatFixture.h"
#include "support/TextLines.h"
#include "support/ui/ProgramWindows.h"
#include "support/ui/Typing.h"

namespace orvel {
namespace {

constexpr double kDegree = 57.29577951307855;

// ---- The LaB6 pattern the test measures --------------------------------------------------------

constexpr double kLab6A = 4.156826;  // Å
constexpr double kCuKa1 = 1.54056, kCuKa2 = 1.54439;
constexpr double kKa2Ratio = 0.5;
// The diffractometer reads every angle this much high: the refined zero (real − measured) is
// its negative.
constexpr double kZeroShift = 0.03;

// The lines of LaB6 (Pm-3m) up to 115° with copper, one index triple for each h² + k² + l², and
// their areas relative to the 110: |F|² of La at 0, 0, 0 and B at x, ½, ½ (x = 0.1975) with
// scattering factors falling with sin θ / λ, times multiplicity and Lorentz-polarisation. The
// 222 and the 400 are the weakest, 1.5 and 2.5 % of the 110.
struct Lab6Line {
    int h, k, l;
    double area;
};
constexpr Lab6Line kLab6Lines[] = {
    {1, 0, 0, 51.5}, {1, 1, 0, 100}, {1, 1, 1, 46.8}, {2, 0, 0, 24.6}, {2, 1, 0, 50.4},
    {2, 1, 1, 21.7}, {2, 2, 0, 8.9}, {3, 0, 0, 29.5}, {3, 1, 0, 20.7}, {3, 1, 1, 11.0},
    {2, 2, 2, 1.5},  {3, 2, 0, 6.2}, {3, 2, 1, 13.7}, {4, 0, 0, 2.5},  {4, 1, 0, 10.8},
    {3, 3, 0, 9.1},  {3, 3, 1, 3.4}, {4, 2, 0, 5.2},
};

// Its indices as the grid and the markers show them: "110".
std::string Indices(const Lab6Line& line) {
    return std::to_string(line.h) + std::to_string(line.k) + std::to_string(line.l);
}

// 2θ (degrees) of a line of a cubic cell.
double CubicTwoTheta(double lambda, double a, const Lab6Line& line) {
    const int n = line.h * line.h + line.k * line.k + line.l * line.l;
    return 2 * std::asin(lambda * std::sqrt(n) / (2 * a)) * kDegree;
}

// A pseudo-Voigt of unit area, half Lorentzian, half Gaussian.
double PseudoVoigt(double dx, double fwhm) {
    const double ln2 = std::log(2.0), pi = std::acos(-1.0), u = dx / fwhm;
    const double gauss = std::sqrt(4 * ln2 / pi) / fwhm * std::exp(-4 * ln2 * u * u);
    const double lorentz = 2 / (pi * fwhm) / (1 + 4 * u * u);
    return 0.5 * gauss + 0.5 * lorentz;
}

// 5000 points from 15° in steps of 0.02°, as "2θ count" lines: the K-alpha-1 and K-alpha-2 peaks
// of every line (widths 0.08° to 0.11° by Caglioti's rule), the 110 about 20000 counts high, on
// a background falling from 300 to 100 counts, with Poisson noise of a fixed seed.
std::string Lab6Pattern() {
    std::mt19937 noise(20261218);
    std::string text;
    char line[48];
    for (int i = 0; i < 5000; ++i) {
        const double x = 15 + 0.02 * i;
        double y = 300 - 2 * (x - 15);
        for (const Lab6Line& l : kLab6Lines) {
            for (const auto& [lambda, share] : {std::pair{kCuKa1, 1.0}, {kCuKa2, kKa2Ratio}}) {
                const double centre = CubicTwoTheta(lambda, kLab6A, l) + kZeroShift;
                const double t = std::tan(centre / 2 / kDegree);
                const double fwhm = std::sqrt(0.004 * t * t - 0.002 * t + 0.006);
                y += share * 20 * l.area * PseudoVoigt(x - centre, fwhm);
            }
        }
        std::poisson_distribution<long> counts(y);
        std::snprintf(line, sizeof line, "%.2f %ld\r\n", x, counts(noise));
        text += line;
    }
    return text;
}

// ---- The road ----------------------------------------------------------------------------------

// A reflection of the list "send to report pad " writes.
struct Reflection {
    int h, k, l;
    double d, twoTheta;
};

// What least squares reports: the six cell lines, volume, wavelength and zero.
struct Refined {
    std::vector<std::string> report;  // every line the command wrote
    std::vector<std::string> lines;   // "Results :" and the nine lines after it
    double a = 0, c = 0, zero = 0;
};

// Which reflections a space group allows, for the user choosing among them.
bool Any(const Reflection&) {
    return true;
}

// The obverse setting of a rhombohedral lattice on hexagonal axes: −h + k + l = 3n.
bool Obverse(const Reflection& r) {
    return ((-r.h + r.k + r.l) % 3 + 3) % 3 == 0;
}

struct Road : test::ProgramWindowsTest {
    std::size_t padMark = 0;

    void SetUp() override {
        ProgramWindowsTest::SetUp();
        padMark = w.pad().size();
    }

    // The lines the report pad got since the last call; they stay in padLines.
    std::vector<std::string> padLines;
    const std::vector<std::string>& newPadLines() {
        const std::string text = w.pad().substr(padMark);
        padMark = w.pad().size();
        padLines = test::CrLfLines(text);
        return padLines;
    }
    const Grid& dataGrid() const { return w.ws.cell.frmRefine.grid; }

    // ---- The main window
    void ignoreLines(const char* count) {
        w.input.answer(count);
        main->menuAction("mnuIgnore")->trigger();
    }
    void open(const char* item, const std::string& path) {
        w.files.choose(path);
        main->menuAction(item)->trigger();
    }
    void graphic() {
        main->menuAction("mnuGraphic")->trigger();
        ASSERT_TRUE(graph->isVisible());
        ASSERT_FALSE(main->isVisible());
    }

    // ---- The graph window, each treatment with its defaults unless the test says otherwise
    void graphItem(const char* name) {
        QAction* a = graph->menuAction(name);
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }
    void smooth() { graphItem("mnuSmoothSavitzkyParabola"); }
    void removeBackground() {
        w.messages.answer(MsgAnswer::Ok);  // the method's notice
        for (const char* a : {"20", "0.3", "25"})
            w.input.answer(a);
        graphItem("mnuBackgroundAutomatic");
    }
    // Ladell/Dong with its default histogram of 7 slices.
    void stripKAlpha2() {
        w.input.answer("7");
        w.input.answer("0.5");
        graphItem("mnuKa2Dong");
    }
    void findPeaks(const char* threshold) {
        w.messages.answer(MsgAnswer::Ok);  // the search's notice
        w.input.answer(threshold);
        graphItem("mnuGraphPeaks");
    }
    void exportPeaks() {
        graphItem("mnuExportUnitCell");
        ASSERT_TRUE(cell->isVisible());
    }
    // The 2θ of the data grid's rows, as the export wrote them.
    std::vector<double> gridPositions() const {
        std::vector<double> out;
        for (int r = 1; r < dataGrid().Rows() && !dataGrid().cell(r, 4).empty(); ++r)
            out.push_back(std::stod(dataGrid().cell(r, 4)));
        return out;
    }

    // ---- The unit-cell window
    void chooseSystem(int index) {
        cell->cmbCellType()->setCurrentIndex(index);
        emit cell->cmbCellType()->activated(index);
    }
    void chooseRadiation(int index) {
        cell->cmbWave()->setCurrentIndex(index);
        emit cell->cmbWave()->activated(index);
    }
    // "Compute HKL, d / theta" > "send to report pad ": the list as the pad shows it.
    std::vector<Reflection> generate(const char* limit, const char* hk, const char* l,
                                     const char* symbol) {
        for (const char* a : {limit, hk, hk, l})
            w.input.answer(a);
        if (*symbol) w.input.answer(symbol);
        cell->menuAction("mnuGenerate")->trigger();
        std::vector<Reflection> list;
        bool table = false;
        for (const std::string& line : newPadLines()) {
            if (line == "           h    k    l       d /A   2 theta /deg") table = true;
            Reflection r{};
            int row = 0;
            if (table && std::sscanf(line.c_str(), "%d %d %d %d %lf %lf", &row, &r.h, &r.k, &r.l,
                                     &r.d, &r.twoTheta) == 6)
                list.push_back(r);
        }
        return list;
    }
    // For each peak of the data grid the user picks, among the reflections the space group
    // allows, the one nearest in 2θ, and types its h, k and l into the row's first three cells.
    void assign(const std::vector<Reflection>& list, bool (*allowed)(const Reflection&)) {
        const std::vector<double> peaks = gridPositions();
        for (std::size_t i = 0; i < peaks.size(); ++i) {
            const Reflection* best = nullptr;
            for (const Reflection& r : list)
                if (allowed(r) && (!best || std::fabs(r.twoTheta - peaks[i]) <
                                                std::fabs(best->twoTheta - peaks[i])))
                    best = &r;
            ASSERT_NE(best, nullptr);
            test::Click(cell->grid(), static_cast<int>(i) + 1, 1, Qt::LeftButton);
            for (int index : {best->h, best->k, best->l}) {
                for (char c : std::to_string(index))
                    test::Press(cell->grid(), c == '-' ? Qt::Key_Minus : Qt::Key_0 + (c - '0'));
                test::Press(cell->grid(), Qt::Key_Return);
            }
        }
    }
    // "least squares" with the boxes given and the zero ticked.
    Refined refine(const std::vector<int>& boxes) {
        for (int b : boxes)
            cell->chkRefine(b)->click();
        cell->chkRefine(7)->click();
        w.messages.answer(MsgAnswer::Ok);  // the notice on the weights
        cell->menuAction("mnuCELLLSTSQ")->trigger();
        Refined r;
        r.report = newPadLines();
        const std::vector<std::string>& lines = r.report;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == "Results :")
                r.lines.assign(lines.begin() + static_cast<long>(i),
                               lines.begin() + static_cast<long>(std::min(i + 10, lines.size())));
        if (r.lines.size() == 10) {
            r.a = std::stod(r.lines[1].substr(0, 9));
            r.c = std::stod(r.lines[3].substr(0, 9));
            const std::string& zero = r.lines[9];
            r.zero = std::stod(zero.substr(zero.find("= ") + 2));
        }
        return r;
    }
    // The refined reflections into the data grid, then drawn on the graph as simulated peaks.
    void drawReflections(const QString& a, const char* limit, const char* hkl, const char* symbol) {
        test::TypeInto(cell->txtRefine(0), a);
        for (const char* answer : {limit, hkl, hkl, hkl})
            w.input.answer(answer);
        if (*symbol) w.input.answer(symbol);
        cell->menuAction("mnuPutinGrid")->trigger();
        cell->menuAction("mnuExportDataToGraphic")->trigger();
        graphItem("mnuSimulatePeaks");
    }
    // The simulated-peak markers on the chart: (2θ, label).
    std::vector<std::pair<double, std::string>> simulatedMarkers() const {
        std::vector<std::pair<double, std::string>> out;
        for (const auto& [index, m] : graph->chart().markers())
            if (m.symbol == MarkerSymbol::Cross && m.x > 0) out.emplace_back(m.x, m.text);
        return out;
    }

    // The road on a measured pattern of a standard, up to the refined cell: every peak the
    // search finds must lie within lineTolerance of a reflection the space group allows.
    struct Standard {
        const char* file;              // under the real-data folder
        const char* openItem;          // its File > Open item
        const char* ignore = nullptr;  // Header > Ignore, or none
        bool stripKAlpha2 = true;      // a copper tube's pattern
        const char* threshold;         // of the peak search, in percent
        int crystalSystem;             // and the nominal cell typed into the boxes a and c
        const char* a;
        const char* c = nullptr;
        const char* wavelength = nullptr;  // typed into the box; none: the window's Cu K-alpha 1
        const char* limit;                 // the reflections' 2θ limit, index limits and symbol
        const char* hk = "10";
        const char* l = "10";
        const char* symbol = "";
        bool (*allowed)(const Reflection&) = Any;
        std::vector<int> refined = {0};  // the cell boxes refined beside the zero
        double lineTolerance;
    };
    struct Reached {
        std::size_t lines = 0;
        Refined cell;
    };
    Reached walk(const Standard& s) {
        if (s.ignore) ignoreLines(s.ignore);
        open(s.openItem, test::RealFile(s.file));
        graphic();
        smooth();
        removeBackground();
        if (s.stripKAlpha2) stripKAlpha2();
        findPeaks(s.threshold);
        exportPeaks();
        chooseSystem(s.crystalSystem);
        if (s.wavelength) {
            chooseRadiation(kOtherRadiationEntry);
            test::TypeInto(cell->txt(), s.wavelength);
        }
        test::TypeInto(cell->txtRefine(0), s.a);
        if (s.c) test::TypeInto(cell->txtRefine(2), s.c);
        newPadLines();
        const std::vector<Reflection> list = generate(s.limit, s.hk, s.l, s.symbol);
        Reached reached;
        for (double peak : gridPositions()) {
            double distance = 1e9;
            for (const Reflection& r : list)
                if (s.allowed(r)) distance = std::min(distance, std::fabs(r.twoTheta - peak));
            EXPECT_LT(distance, s.lineTolerance) << "a peak at " << peak << " that is no line";
            ++reached.lines;
        }
        assign(list, s.allowed);
        reached.cell = refine(s.refined);
        EXPECT_EQ(reached.cell.lines.size(), 10u) << "the result block";
        return reached;
    }
};

// A result line of the cell: the value with five decimals in 9 places, its deviation in
// parentheses, seven blanks and the reciprocal value with five decimals and two blanks in 11.
void ExpectCellLineLayout(const std::string& line) {
    static const std::regex layout(R"(^ *\d+\.\d{5}\(\d\.\d{5}\) {7} *\d+\.\d{5}  $)");
    EXPECT_EQ(line.size(), 36u) << line;
    EXPECT_TRUE(std::regex_match(line, layout)) << line;
}

TEST_F(Road, Lab6FromTheMeasuredPatternToTheRefinedCell) {
    program.write("lab6.xy", Lab6Pattern());
    open("mnuXY", program.file("lab6.xy"));
    EXPECT_EQ(newPadLines(), (std::vector<std::string>{
                                 std::string(49, '-'),
                                 "X, Y : ascii file.",
                                 "The filename is " + program.file("lab6.xy"),
                                 "0 line(s) will be ignored.",
                                 "This file has 5000 lines",
                                 "The number of points is 5000",
                                 "There is no header for this file type...",
                                 "Done...",
                                 "2026-12-18 17:53:14",
                             }));

    graphic();
    smooth();
    removeBackground();
    stripKAlpha2();
    // The default 2 % finds the fourteen strongest lines. A user after every line of a
    // line-position standard lowers it to 0.5 %, which takes the 222 and the 400 (1.5 and 2.5 %
    // of the 110) and still leaves out the noise and what the stripping leaves of the
    // K-alpha-2 lines.
    findPeaks("0.5");
    EXPECT_TRUE(newPadLines().empty()) << "the treatments and the search write nothing";
    exportPeaks();

    const std::vector<double> peaks = gridPositions();
    ASSERT_EQ(peaks.size(), std::size(kLab6Lines)) << "every line up to 115 degrees, no other";
    for (std::size_t i = 0; i < peaks.size(); ++i)
        EXPECT_NEAR(peaks[i], CubicTwoTheta(kCuKa1, kLab6A, kLab6Lines[i]) + kZeroShift, 0.02)
            << Indices(kLab6Lines[i]);
    EXPECT_EQ(dataGrid().Rows(), static_cast<int>(peaks.size()) + 2);
    EXPECT_EQ(dataGrid().cell(0, 4), "2 theta");
    EXPECT_TRUE(newPadLines().empty());

    chooseSystem(kCubic);
    test::TypeInto(cell->txtRefine(0), "4.15");
    const std::vector<Reflection> list = generate("115", "10", "10", "P");
    ASSERT_EQ(list.size(), std::size(kLab6Lines)) << "18 planes below 115 degrees";
    EXPECT_EQ(padLines[3], "  4.1500           0.2410  ");
    EXPECT_EQ(padLines[15], "cubic cell, P");
    EXPECT_EQ(padLines[16], "18 planes...");
    assign(list, Any);
    for (int row = 1; row <= static_cast<int>(peaks.size()); ++row) {
        const Lab6Line& l = kLab6Lines[row - 1];
        EXPECT_EQ(dataGrid().cell(row, 1) + dataGrid().cell(row, 2) + dataGrid().cell(row, 3),
                  Indices(l));
    }

    const Refined r = refine({0});
    // The starting values, the summary, the result block and the table of the 18 reflections.
    const std::string separator(49, '-');
    ASSERT_EQ(r.report.size(), 47u);
    EXPECT_EQ(r.report[0], separator);
    EXPECT_EQ(r.report[1], "Starting values: direct and reciprocal values of the parameters:");
    EXPECT_EQ(r.report[2], "  4.1500           0.2410  ");
    EXPECT_EQ(
        std::vector(r.report.begin() + 9, r.report.begin() + 17),
        (std::vector<std::string>{separator, "Summary of work...", "Input data 2 theta; degrees",
                                  "number of points 18", "Constraints applied in refinement :Cubic",
                                  separator, separator, "Results :"}));
    EXPECT_EQ(r.report[26], separator);
    EXPECT_EQ(r.report[27],
              "  H   K   L  2theta  zero corr. 2th.calc. diff.2th.  d calc.   d exp. "
              "   diff.d      weight");
    for (int row = 0; row < 18; ++row) {
        const std::string& line = r.report[static_cast<std::size_t>(28 + row)];
        const Lab6Line& l = kLab6Lines[row];
        EXPECT_EQ(std::to_string(std::stoi(line.substr(0, 4))) +
                      std::to_string(std::stoi(line.substr(4, 4))) +
                      std::to_string(std::stoi(line.substr(8, 4))),
                  Indices(l))
            << line;
        EXPECT_LT(std::fabs(std::stod(line.substr(42, 10))), 0.01) << "diff.2th. " << line;
    }
    EXPECT_EQ(r.report[46], separator);
    ASSERT_EQ(r.lines.size(), 10u) << "the result block";
    for (int i = 1; i <= 6; ++i)
        ExpectCellLineLayout(r.lines[static_cast<std::size_t>(i)]);
    EXPECT_NEAR(r.a, kLab6A, 0.0005);
    EXPECT_NEAR(r.zero, -kZeroShift, 0.01);
    EXPECT_EQ(r.lines[2], r.lines[1]) << "b repeats a";
    EXPECT_EQ(r.lines[4], " 90.00000(0.00000)        90.00000  ");
    EXPECT_EQ(r.lines[7].substr(0, 14), "cell volume : ");
    EXPECT_EQ(r.lines[8], "lambda =   1.54056(0.00000)");
    EXPECT_EQ(r.lines[9].substr(0, 45), "zero error (2theta real - 2theta measured) = ");

    drawReflections(QString::number(r.a, 'f', 5), "115", "10", "P");  // the cell as refined
    EXPECT_EQ(newPadLines()[16], "18 planes...");
    EXPECT_EQ(std::vector(padLines.begin() + 17, padLines.end()),
              (std::vector<std::string>{"data sent to grid, as h,k,l and d; weigth is 1",
                                        "Conversion done..."}));
    const auto markers = simulatedMarkers();
    ASSERT_EQ(markers.size(), std::size(kLab6Lines));
    for (std::size_t i = 0; i < markers.size(); ++i) {
        EXPECT_NEAR(markers[i].first, CubicTwoTheta(kCuKa1, kLab6A, kLab6Lines[i]), 0.01);
        EXPECT_EQ(markers[i].second, Indices(kLab6Lines[i]));
    }

    w.messages.answer(MsgAnswer::No);  // "Replace raw data with: K alpha 2 stripped ?"
    graphItem("mnuGraphClose");
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(w.messages.shown.back().text, "Replace raw data with: K alpha 2 stripped ?");
    w.files.choose(program.file("session.txt"));
    main->menuAction("mnuSaveReportPad")->trigger();
    EXPECT_EQ(newPadLines(), (std::vector<std::string>{
                                 std::string(49, '-'),
                                 "Saving report",
                                 "The file is " + program.file("session.txt"),
                             }));
    EXPECT_EQ(program.read("session.txt"), w.pad() + "\r\n");
}

// Y2O3 (Ia-3) from a Philips diffractometer, 5° to 150° with copper. At 1 % the search finds 24
// lines from 20° to 99° and nothing else (at 0.5 % the stripping's ripple beside the 440 comes
// through). No file states the cell of this specimen: the maxima lie 0.02° to 0.035° above the
// positions of the nominal 10.604 Å, and the refined cell comes out 0.0015 Å below it with a zero
// of −0.013°; within 0.003 Å is what the data allow.
TEST_F(Road, Y2O3FromItsPhilipsFileToTheCell) {
    const Reached r = walk({.file = "standards/CPD-Y2O3.RD",
                            .openItem = "mnuPhilipsBinary",
                            .threshold = "1",
                            .crystalSystem = kCubic,
                            .a = "10.604",
                            .limit = "100",
                            .symbol = "I",
                            .lineTolerance = 0.06});
    EXPECT_EQ(r.lines, 24u);
    EXPECT_NEAR(r.cell.a, 10.604, 0.003);
    EXPECT_NEAR(r.cell.zero, -0.013, 0.005);
}

// Corundum (R-3c, hexagonal axes) from the same diffractometer. At 3 % the search finds 14 lines
// from 25° to 136° (at 2 % a ripple the stripping leaves beside the 104 comes through); each is
// indexed with the reflection of the obverse setting nearest to it. The maxima lie 0.035° to
// 0.056° below the positions of the nominal cell: the zero takes most of it (+0.064°), and a and
// c come out within 0.002 and 0.005 Å of the nominal 4.759 and 12.992 Å.
TEST_F(Road, CorundumFromItsPhilipsFileToTheHexagonalCell) {
    const Reached r = walk({.file = "standards/CORUNDUM.RD",
                            .openItem = "mnuPhilipsBinary",
                            .threshold = "3",
                            .crystalSystem = kHexagonal,
                            .a = "4.759",
                            .c = "12.992",
                            .limit = "150",
                            .hk = "6",
                            .l = "16",
                            .allowed = Obverse,
                            .refined = {0, 2},
                            .lineTolerance = 0.08});
    EXPECT_EQ(r.lines, 14u);
    EXPECT_NEAR(r.cell.a, 4.759, 0.002);
    EXPECT_NEAR(r.cell.c, 12.992, 0.005);
    EXPECT_NEAR(r.cell.zero, 0.064, 0.01);
}

// CeO2 (Fm-3m) at a synchrotron, 0.4066 Å, from an azimuthally integrated area detector: no
// K-alpha-2 to strip, 23 header lines to ignore. At the default 2 % the search finds 16 lines
// from the 111 to the 622 and nothing else. The certified cell of NIST SRM 674b, 5.411651 Å, is
// the starting cell; the wavelength, given to four digits, bounds the refined cell to about
// 0.0007 Å, and the zero stays within 0.005°.
TEST_F(Road, CeriaFromItsSynchrotronFileToTheCell) {
    const Reached r = walk({.file = "standards/CeO2_Pilatus1M.xy",
                            .openItem = "mnuXY",
                            .ignore = "23",
                            .stripKAlpha2 = false,
                            .threshold = "2",
                            .crystalSystem = kCubic,
                            .a = "5.411651",
                            .wavelength = "0.4066",
                            .limit = "31",
                            .symbol = "F",
                            .lineTolerance = 0.01});
    EXPECT_EQ(r.lines, 16u);
    EXPECT_NEAR(r.cell.a, 5.411651, 0.0007);
    EXPECT_NEAR(r.cell.zero, 0.0, 0.005);
}

}  // namespace
}  // namespace orvel
