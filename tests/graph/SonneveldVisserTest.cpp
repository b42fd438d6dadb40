#include "graph/SonneveldVisser.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graph/CurveFixture.h"
#include "graph/GraphCurves.h"
#include "graph/Treatment.h"
#include "support/ScopedPath.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"
#include "support/TextLines.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using test::CrLfLines;
using test::CurvesOf;
using test::ScopedPath;
using test::ScriptedWorld;
using test::TempFolder;

// The description of the fault is appended directly, hence the space at the end.
constexpr const char* kTrap = " Error encountered in mnuPeakSonneveld, abort. ";

// The system's processes, with every start recorded.
class RecordingStarts : public ProcessPort {
  public:
    struct Start {
        std::string program;
        std::vector<std::string> args;
        std::string folder;
        int style;
    };
    Started start(const std::string& program, const std::vector<std::string>& args,
                  const std::string& folder, int windowStyle) override {
        // Recorded before the system is asked, so an attempt that fails to start is listed too.
        starts.push_back({program, args, folder, windowStyle});
        return SystemProcesses().start(program, args, folder, windowStyle);
    }
    std::optional<std::int32_t> exitCode(std::int32_t taskId) override {
        return SystemProcesses().exitCode(taskId);
    }
    void release(std::int32_t taskId) override { SystemProcesses().release(taskId); }
    std::vector<Start> starts;
};

// Height 1 at the centre with a standard deviation of 0.05°, two steps of the 0.025° grid: a
// neighbour one step away still has exp(-0.125) = 0.88.
double Gauss(double x, double centre) {
    return std::exp(-0.5 * std::pow((x - centre) / 0.05, 2));
}

// A program folder whose "peak" folder holds the two stand-in programs, one of them without
// ".exe" as a build for this desktop names it; a pattern in the store and the graph's curves.
class SonneveldVisserTest : public ::testing::Test {
  protected:
    SonneveldVisserTest() {
        // From here on the starts made by the command pass through the recorder on their way to
        // the system.
        world.processes.target = &processes;
        world.ws.programFolder = program.path();
        fs::create_directory(peak());
        Install("pk_transd", "pk_transd.exe");
        Install("peak", "peak");
    }

    std::string peak() const { return program.file("peak"); }
    std::string inPeak(const std::string& name) const { return peak() + "/" + name; }
    std::string read(const std::string& name) const { return test::ReadBytes(inPeak(name)); }
    void write(const std::string& name, const std::string& bytes) const {
        program.write(std::string("peak/") + name, bytes);
    }

    void Install(const std::string& standin, const std::string& as) const {
        fs::copy_file(fs::path(ORVEL_STANDIN_DIR) / standin, inPeak(as));
        // The owner needs the right to run the copy and also to write it, as a later test
        // overwrites one program with text.
        fs::permissions(inPeak(as), fs::perms::owner_all);
    }

    // n points from 5.5° in steps of 0.025°, column 1 = profile(2θ).
    template <class Profile>
    void Load(std::int32_t n, Profile profile, const std::string& title = "Quartz, run 7") {
        // The store and the curve must describe the same grid, because start and step go into the
        // header of the exchange file. Point i lies at 5.5 + 0.025 * (i - 1), so 7.0° is point 61.
        PatternStore& s = world.ws.pattern.store;
        s.nrPoints = n;
        s.startX = 5.5;
        s.stepX = 0.025;
        s.dataTitle = title;
        curves() = CurvesOf(5.5, 0.025, n, profile);
    }

    // An earlier search's list, shown.
    void OldList() {
        // Recognisable values for the tests that must tell an untouched list from one that was
        // cleared or partly overwritten.
        curves().peakCount = 2;
        curves().x(2, 1) = 6.0f;
        curves().y(9, 1) = 11.0f;
        curves().x(2, 2) = 7.0f;
        curves().y(9, 2) = 22.0f;
        curves().peaksReady = true;
    }
    void ExpectOldList() {
        EXPECT_EQ(curves().peakCount, 2);
        EXPECT_EQ(curves().x(2, 2), 7.0f);
        EXPECT_EQ(curves().y(9, 2), 22.0f);
        EXPECT_TRUE(curves().peaksReady);
    }

    bool Run(int subset = kSubsetRaw) {
        return mnuPeakSonneveld_Click(world.ws, world.ws.pattern, curves(), subset);
    }

    GraphCurves& curves() { return world.ws.graph.curves; }
    std::string& title() { return world.ws.pattern.store.dataTitle; }
    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const MessageRequest& m : world.messages.shown)
            texts.push_back(m.text);
        return texts;
    }

    ScriptedWorld world;
    TempFolder program;
    RecordingStarts processes;
};

TEST_F(SonneveldVisserTest, FindsThePeaksOfTheActiveCurveThroughBothPrograms) {
    // Both centres fall on grid points, 61 and 261, so the highest samples are exactly 20 + 900 =
    // 920 and 20 + 300 = 320.
    Load(400, [](double x) { return 20 + 900 * Gauss(x, 7.0) + 300 * Gauss(x, 12.0); });
    OldList();
    const fs::path before = fs::current_path();
    world.messages.answer(MsgAnswer::Ok);  // the notice
    world.messages.answer(MsgAnswer::No);  // do not show the report
    ASSERT_TRUE(Run());

    ASSERT_EQ(processes.starts.size(), 2u);
    // pk_transd has to come first, and peak is found although its file lacks ".exe".
    EXPECT_EQ(processes.starts[0].program, inPeak("pk_transd.exe"));
    EXPECT_EQ(processes.starts[1].program, inPeak("peak"));
    for (const RecordingStarts::Start& s : processes.starts) {
        EXPECT_TRUE(s.args.empty());
        EXPECT_EQ(s.folder, peak());
        EXPECT_EQ(s.style, 6);
    }
    // The change of folder is kept in the workspace only; the working directory of the test
    // process must stay as it was.
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(world.ws.currentFolder, peak()) << "the peak folder is the system's current one";

    // The stand-in reports the highest point of each peak; its height comes back scaled.
    ASSERT_EQ(curves().peakCount, 2);
    EXPECT_FLOAT_EQ(curves().x(2, 1), 7.0f);
    EXPECT_FLOAT_EQ(curves().x(2, 2), 12.0f);
    // The heights are multiplied by 1.02: 920 becomes 938.4 and 320 becomes 326.4.
    EXPECT_NEAR(curves().y(9, 1), 1.02 * 920, 0.01);
    EXPECT_NEAR(curves().y(9, 2), 1.02 * 320, 0.01);
    EXPECT_TRUE(curves().peaksReady);
    EXPECT_EQ(title(), "Quartz, run 7 (peaks)");
    EXPECT_FALSE(world.busy.busy());

    ASSERT_EQ(world.messages.shown.size(), 2u);
    EXPECT_EQ(world.messages.shown[0].text,
              "This use the method of Sonneveld and Visser and most of their routine. You can "
              "adjust the parameters listed in the table of the graph for your data.");
    EXPECT_FALSE(world.messages.shown[0].title);
    const MessageRequest& question = world.messages.shown[1];
    EXPECT_EQ(question.text,
              "2 peaks have been detected. The details of the peaks are saved in the file "
              "List.lst, subdirectory \\PEAK. Do you want to see the list now ? ");
    EXPECT_EQ(question.title, "Orvel v3.beta");
    EXPECT_EQ(question.buttons, MsgButtons::YesNo);
    EXPECT_EQ(question.defaultButton, 2);
    for (const char* name : {"ov_pkdta", "peakin.dat", "lstpk.lst", "list.lst"})
        EXPECT_TRUE(program.exists(std::string("peak/") + name)) << name;

    // Once more on the smoothed curve: no notice this time, the smoothed curve is handed over.
    for (std::int32_t i = 1; i <= curves().n; ++i)
        curves().y(2, i) = static_cast<float>(20 + 500 * Gauss(curves().x(1, i), 9.0));
    // Clears the record of messages so that the count below covers the second run alone.
    world.messages.shown.clear();
    world.messages.answer(MsgAnswer::No);
    ASSERT_TRUE(Run(kSubsetSmoothed));
    EXPECT_EQ(world.messages.shown.size(), 1u);
    ASSERT_EQ(curves().peakCount, 1);
    EXPECT_FLOAT_EQ(curves().x(2, 1), 9.0f);
    // The title set by the first run was written to the exchange file again, so the suffix is
    // added a second time.
    EXPECT_EQ(title(), "Quartz, run 7 (peaks) (peaks)");
}

TEST_F(SonneveldVisserTest, WritesTheExchangeFileInFixedFields) {
    // 25 points: two full lines of ten are handed over, points 21 to 25 are not.
    const double first[] = {0, 1234.5678, 123456792, 7.25, 0.001, -3.5};
    // The zeros only set up the grid; the loop then replaces column 1 with values that try the
    // number format.
    Load(25, [](double) { return 0.0; });
    for (std::int32_t i = 1; i <= 25; ++i)
        curves().y(1, i) = static_cast<float>(i <= 6 ? first[i - 1] : 1.5 * i);
    world.messages.answer(MsgAnswer::Ok);
    world.messages.answer(MsgAnswer::No);
    ASSERT_TRUE(Run());

    std::string line4;
    for (int i = 11; i <= 20; ++i) {
        char field[16];
        std::snprintf(field, sizeof field, "%12.2f", 1.5 * i);
        line4 += field;
    }
    // A line of ten zeros follows the data as its end mark, in a format of its own: one decimal
    // and a trailing blank.
    std::string zeros;
    for (int k = 0; k < 10; ++k)
        zeros += "        0.0 ";
    // Fields are 12 characters wide with two decimals, and a third only where it is not zero:
    // 1234.5678 becomes 1234.568, -3.5 becomes -3.50. 123456792.00 fills its field completely, so
    // no blank separates it from the number before it; a reader must cut by position, not by
    // blanks.
    EXPECT_EQ(read("ov_pkdta"),
              "Quartz, run 7\r\n"
              "   5.500   0.025\r\n"
              "        0.00    1234.568123456792.00        7.25       0.001"
              "       -3.50       10.50       12.00       13.50       15.00\r\n" +
                  line4 + "\r\n" + zeros + "\r\n");
}

TEST_F(SonneveldVisserTest, HandsOverAtMost8980Points) {
    const std::string cut =
        "The routine PeakSearch of Sonneveld and Visser is limited to 9000 points. The search "
        "will be made only for the first 9000 points ";
    struct Case {
        std::int32_t points, handedOver;
        bool message;
    } cases[] = {{8980, 8980, false}, {8981, 8800, true}};
    // One point above the limit costs far more than one point: 8981 points are cut to 8800, while
    // 8980 go over whole.
    for (const Case& c : cases) {
        Load(
            c.points, [](double) { return 0.0; }, "");
        // The replies are queued in the order of the boxes: the limit message, if it comes, and
        // then the question about the report.
        if (c.message) world.messages.answer(MsgAnswer::Ok);
        world.messages.answer(MsgAnswer::No);
        world.messages.shown.clear();
        world.ws.noticesShown.insert("mnuPeakSonneveld");
        for (std::int32_t i = 1; i <= c.points; ++i)
            curves().y(1, i) = static_cast<float>(i);  // the last value written names its point
        // The list is dictated, so the run succeeds whatever a search would make of a steadily
        // rising curve.
        write("lstpk.lst.want", "t\r\n1\r\n50.0 100.0 0.1\r\n");
        ASSERT_TRUE(Run()) << c.points;

        const std::vector<std::string> lines = CrLfLines(read("ov_pkdta"));
        // Title, header and closing zeros make three lines, and each data line carries ten points:
        // 8980 points give 901 lines.
        ASSERT_EQ(lines.size(), 3u + c.handedOver / 10) << c.points;
        EXPECT_EQ(lines[0], "");
        // The last data line stands just before the zeros. Its final field is the ordinal of the
        // last point handed over, as each value equals its index.
        const std::string& last = lines[lines.size() - 2];
        EXPECT_EQ(last.substr(last.size() - 12), "     " + std::to_string(c.handedOver) + ".00");
        EXPECT_EQ(!messages().empty() && messages().front() == cut, c.message) << c.points;
    }
}

TEST_F(SonneveldVisserTest, TakesTheListInItsOrderScaledAndShowsTheReportOnRequest) {
    // The result files come under upper-case names; a height of 100 at the scale 2 is 204.
    Load(200, [](double) { return 1.0; });
    write("names.upper", "");
    write("peakin.dat.want", "from pk_transd\r\n200 5.5\r\n0.025 2\r\n");
    // The entries are separated by blanks in one line and by commas in the other, and the higher
    // angle comes first: both forms must be read and the order kept.
    write("lstpk.lst.want", "from peak\r\n  2\r\n 30.5 100 0.1\r\n20.25,50.5,0.2\r\n");
    world.ws.noticesShown.insert("mnuPeakSonneveld");
    TempFolder bin;
    fs::copy_file(fs::path(ORVEL_STANDIN_DIR) / "exit_code", bin.file("gedit"));
    struct Case {
        bool editor;
        std::vector<std::string> shown;
    } cases[] = {{true, {}}, {false, {"Error: maybe Notepad is missing ?"}}};
    for (const Case& c : cases) {
        // The search path decides whether an editor is found: one folder holds a program named
        // gedit, the other does not exist.
        ScopedPath path(c.editor ? bin.path() : program.file("no-editors"));
        processes.starts.clear();
        world.messages.shown.clear();
        world.messages.answer(MsgAnswer::Yes);
        if (!c.editor) world.messages.answer(MsgAnswer::Ok);
        ASSERT_TRUE(Run()) << c.editor;

        ASSERT_EQ(curves().peakCount, 2);
        EXPECT_EQ(curves().x(2, 1), 30.5f);
        EXPECT_EQ(curves().y(9, 1), 204.0f);
        EXPECT_EQ(curves().x(2, 2), 20.25f);
        EXPECT_EQ(curves().y(9, 2), static_cast<float>(1.02 * 2 * 50.5));
        EXPECT_TRUE(curves().peaksReady);
        EXPECT_EQ(title(), "from peak");
        std::vector<std::string> shown = messages();
        // The notice was marked as shown, so the question comes first; what remains is the
        // complaint about the editor, if any.
        shown.erase(shown.begin());  // the question
        EXPECT_EQ(shown, c.shown);
        // Without an editor the recorder sees only the two search programs: no third start is
        // attempted.
        ASSERT_EQ(processes.starts.size(), c.editor ? 3u : 2u);
        if (c.editor) {
            EXPECT_EQ(processes.starts[2].program, bin.file("gedit"));
            EXPECT_EQ(processes.starts[2].args, std::vector<std::string>{inPeak("LIST.LST")});
            EXPECT_EQ(processes.starts[2].style, 1);
        }
    }
}

TEST_F(SonneveldVisserTest, AListThatCannotBeTakenWholeEndsTheCommandWithTheEntriesRead) {
    struct Case {
        const char* what;
        std::int32_t points;
        std::string list;
        const char* description;
        std::int16_t count;
    } cases[] = {
        {"no peaks", 600, "t\r\n0\r\n", "No peaks detected under these conditions...", 0},
        {"a negative count", 600, "t\r\n-3\r\n", "No peaks detected under these conditions...", 0},
        {"501 peaks", 600, "", "Subscript out of range", 500},
        {"more peaks than points", 25, "", "Subscript out of range", 25},
        {"a list that ends early", 600, "t\r\n5\r\n1 2 3\r\n4 5 6\r\n7 8 9\r\n10 11",
         "Input past end of file", 3},
        {"a count that is no number", 600, "t\r\nfive\r\n1 2 3\r\n", "Type mismatch", 0},
    };
    for (Case& c : cases) {
        // An empty text stands for a generated list of 501 entries, with a count of 30 for the
        // 25-point curve and 501 otherwise. Entry k lies at position k, so the last one stored can
        // be recognised by its number.
        if (c.list.empty()) {
            c.list = "t\r\n" + std::to_string(c.points == 25 ? 30 : 501) + "\r\n";
            for (int k = 1; k <= 501; ++k)
                c.list += std::to_string(k) + " 10 0.1\r\n";
        }
        Load(c.points, [](double) { return 1.0; });
        OldList();
        world.ws.noticesShown.insert("mnuPeakSonneveld");
        write("lstpk.lst.want", c.list);
        world.messages.shown.clear();
        world.messages.answer(MsgAnswer::Ok);
        EXPECT_FALSE(Run()) << c.what;

        EXPECT_EQ(messages(), std::vector<std::string>{kTrap + std::string(c.description)})
            << c.what;
        // The old list is gone here, unlike in the failures before the list is read. Complete
        // entries stay and a broken one is not counted: "10 11" lacks its third number, so three
        // remain.
        EXPECT_EQ(curves().peakCount, c.count) << c.what;
        if (c.count > 0) {
            // The list that ends early closes with the entry 7 8 9; in the generated lists the
            // position equals the count.
            EXPECT_EQ(curves().x(2, c.count), c.count == 3 ? 7.0f : c.count) << c.what;
        }
        EXPECT_FALSE(curves().peaksReady) << c.what;
        // The title is taken from the first line of the list before the count is read, so it
        // changes even when the count is unusable.
        EXPECT_EQ(title(), "t") << c.what;
        EXPECT_FALSE(world.busy.busy());
    }
}

TEST_F(SonneveldVisserTest, AMissingFolderOrProgramIsNamedAndChangesNothing) {
    struct Case {
        const char* remove;
        std::string description;
    } cases[] = {
        {"peak/pk_transd.exe", "File not found: pk_transd.exe in " + peak()},
        {"peak/peak", "File not found: peak.exe in " + peak()},
        {"peak", "Path not found: " + peak()},
    };
    for (const Case& c : cases) {
        Load(100, [](double) { return 1.0; });
        OldList();
        write("LIST.LST", "the last report");
        // Moved aside and not deleted, so that the same program or the whole folder can be put
        // back for the next case.
        fs::rename(program.file(c.remove), program.file("aside"));
        world.messages.shown.clear();
        world.messages.answer(MsgAnswer::Ok);
        EXPECT_FALSE(Run()) << c.remove;
        // Must precede the checks: in the last case the folder itself was moved, and LIST.LST is
        // read from it below.
        fs::rename(program.file("aside"), program.file(c.remove));

        EXPECT_EQ(messages(), std::vector<std::string>{kTrap + c.description});
        ExpectOldList();
        EXPECT_EQ(title(), "Quartz, run 7");
        // The folder and the programs are checked before the notice, so a failed check leaves the
        // notice still to come.
        EXPECT_TRUE(world.ws.noticesShown.empty());
        EXPECT_TRUE(processes.starts.empty());
        EXPECT_FALSE(program.exists("peak/ov_pkdta"));
        EXPECT_EQ(read("LIST.LST"), "the last report");
    }
}

TEST_F(SonneveldVisserTest, AProgramThatDoesNotRunOrLeavesNoResultKeepsTheOldList) {
    struct Case {
        const char* what;
        const char* steer;  // a steering file, or a program replaced by text
        std::string description;
        const char* title;
    } cases[] = {
        {"no peakin.dat", "peakin.dat.none", "File not found: peakin.dat in " + peak(),
         "Quartz, run 7"},
        {"no lstpk.lst", "lstpk.lst.none", "File not found: lstpk.lst in " + peak(),
         "Quartz, run 7 (transformed)"},
        {"a program that cannot start", "pk_transd.exe",
         "Permission denied: pk_transd.exe in " + peak(), "Quartz, run 7"},
    };
    world.ws.noticesShown.insert("mnuPeakSonneveld");
    for (const Case& c : cases) {
        Load(100, [](double x) { return 1 + 100 * Gauss(x, 6.0); });
        OldList();
        // Results of an earlier run, under other letter cases, must not be taken for new ones.
        write("PEAKIN.DAT", "old\r\n1 2 3 4\r\n");
        write("LstPk.Lst", "old\r\n1\r\n6 1 1\r\n");
        // For the first two cases this creates a steering file, whose content does not matter; for
        // the third it overwrites the program itself.
        write(c.steer, "not a program");
        // Removed so that finding it afterwards proves that this run wrote it.
        fs::remove(inPeak("ov_pkdta"));
        world.messages.shown.clear();
        world.messages.answer(MsgAnswer::Ok);
        EXPECT_FALSE(Run()) << c.what;
        fs::remove(inPeak(c.steer));
        // The overwritten program was deleted with the steering files, so a working copy is
        // installed again.
        if (std::string(c.steer) == "pk_transd.exe") Install("pk_transd", "pk_transd.exe");

        EXPECT_EQ(messages(), std::vector<std::string>{kTrap + c.description}) << c.what;
        EXPECT_TRUE(program.exists("peak/ov_pkdta")) << c.what;  // the programs were run
        ExpectOldList();
        // When lstpk.lst is absent, peakin.dat has already been read and its title taken over,
        // although the old peaks remain. In the other two cases nothing was read, so the title is
        // unchanged.
        EXPECT_EQ(title(), c.title) << c.what;
        EXPECT_FALSE(world.busy.busy());
    }
}

}  // namespace
}  // namespace orvel
