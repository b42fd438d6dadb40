// The bad input a user's machine gives the readers and the writers, as one table: binary files
// whose records end early, a line far too long for the report pad, more counts than a pattern may
// have, a pipe, a device or a folder given as the file, Cancel in the file dialog, a store
// without points, and one broken file for each reader whose error must be named.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/ReportPad.h"
#include "pattern/DbwsFormats.h"
#include "pattern/FormatFixture.h"
#include "pattern/PatternFormats.h"
#include "support/PeakMemory.h"
#include "support/ScriptedPorts.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using test::ScriptedWorld;
using test::TempFolder;

// ---- Files -------------------------------------------------------------------------------------

// A MXP18 (big-endian) or MAC Science file: the 1024-byte header, then n records of X (in
// 1/10000 degree, from 10° in steps of 0.02°) and Y = the record's number.
std::string MacFile(const std::string& header, int n, bool bigEndian) {
    std::string b = header;
    b.resize(1024, '\0');
    const auto put = [&](std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<char>(u >> (8 * (bigEndian ? 3 - k : k))));
    };
    for (int i = 1; i <= n; ++i) {
        put(100000 + 200 * (i - 1));
        put(i);
    }
    return b;
}

// A header for 101 points from 10° to 12° in steps of 0.02°.
const std::string kMacHeader = "start: 100000 stopa: 120000 stepw: 200";

// A first line of this many bytes: large enough to show where the memory goes, small enough to
// write on every run.
constexpr std::size_t kLongLine = 24u << 20;

// ---- The table ---------------------------------------------------------------------------------

// What a case leaves for its check.
struct Outcome {
    std::string command;  // the reader's short name, or the writer's item name
    ScriptedWorld& w;
    std::vector<std::string> pad;     // the lines this command appended
    PatternStore before;              // the store as the case left it for the command
    std::optional<long long> growth;  // resident memory the command needed at its peak
    std::size_t fileBytes = 0;        // the size of the file chosen
    const PatternStore& store() const { return w.ws.pattern.store; }
};

enum class Runs { OneReader, EveryReader, EveryWriter };

struct BadInput {
    const char* name;
    Runs runs;
    bool fails;           // the readers end in their error path (where a reader may show a box)
    const char* readers;  // OneReader: the short names it runs on, separated by blanks
    // The file chosen in the dialog for that command (empty: Cancel), written into dir.
    std::function<std::string(TempFolder& dir, const std::string& command)> file;
    // The store and the options the command starts from; the answers it will be given.
    std::function<void(ScriptedWorld& w, const std::string& command)> before;
    std::function<void(const Outcome& o)> check;
};

void PreloadPattern(PatternStore& s) {
    s = PatternStore{};
    s.nrPoints = 3;
    s.xData = {0, 1, 2, 3};
    s.yData = {0, 4, 5, 6};
    s.esdData = {0, 7, 8, 9};
    s.startX = 1;
    s.stepX = 1;
    s.endX = 3;
    s.dataTitle = "the pattern before";
    s.hasFullX = s.hasXRange = s.hasY = s.hasEsd = true;
}

bool SameStore(const PatternStore& a, const PatternStore& b) {
    return a.xData == b.xData && a.yData == b.yData && a.esdData == b.esdData &&
           a.nrPoints == b.nrPoints && a.startX == b.startX && a.endX == b.endX &&
           a.stepX == b.stepX && a.dataTitle == b.dataTitle && a.hasFullX == b.hasFullX &&
           a.hasXRange == b.hasXRange && a.hasY == b.hasY && a.hasEsd == b.hasEsd;
}

// A file whose reading stops in a way each reader's error path reports, and the pad's last line
// then: the reader's own error line where it names the cause, else the cause line.
struct BrokenFile {
    std::string bytes;
    std::string lastLine;
    std::int16_t ignoreLines = 0;
};

const std::map<std::string, BrokenFile>& BrokenFiles() {
    static const std::map<std::string, BrokenFile> files = {
        {"dbws",
         {"  10.000   0.000  80.000    t\r\n1 2\r\n",
          "The cause: Division by zero (reading stopped in line 1)"}},
        {"lhpm",
         {"  10.000   0.000  80.000    t\r\n1 2\r\n",
          "The cause: Division by zero (reading stopped in line 1)"}},
        {"gsas_esd",
         {"t\r\nBANK 1 4 1 CONST 1000 2 0 0 ESD\r\n1 2 3 x\r\n", "Reading stopped in line 3."}},
        {"gsas_std",
         {"t\r\nBANK 1 20 2 CONST 1000 2 0 0 STD\r\n       1       2\r\n",
          "Reading stopped in line 3."}},
        {"philips_udf", {"RawScan\r\n1, 2, x3\r\n/\r\n", "Reading stopped in line 2."}},
        {"philips_rd", {"V3 too short", "An error has occured: Input past end of file"}},
        {"riet7",
         {"t\r\n2\r\n3\r\n4\r\n", "The cause: Input past end of file (reading stopped in line 4)"}},
        {"scintag",
         {"t\r\n5 6\r\n", "The cause: Input past end of file (reading stopped in line 2)"}},
        {"siemens",
         {";c\r\n_START\r\n_COUNTS\r\n1\r\n",
          "The cause: Invalid procedure call or argument (reading stopped in line 2)"}},
        {"cpi",
         {"t\r\n5\r\n6\r\n0\r\nSCANDATA\r\n1\r\n",
          "The cause: Division by zero (reading stopped in line 5)"}},
        {"wppf",
         {"t\r\n40000 0 5 6 1\r\n 1 2\r\n", "The cause: Overflow (reading stopped in line 2)"}},
        {"line_y", {"1\r\n2\r\n", "The cause: Subscript out of range", 5}},
        {"free_y", {"1 2\r\n3 abc\r\n", "The cause: Type mismatch (reading stopped in line 2)"}},
        {"line_xy",
         {"1 10\r\n2 20\r\nend of data\r\n4 40\r\n",
          "The cause: Type mismatch (reading stopped in line 3)"}},
        {"free_xy",
         {"1 10\r\n2 20\r\n3\r\n",
          "The cause: Input past end of file (reading stopped in line 3)"}},
        {"line_xyz",
         {"1 2 3 a\r\n4 b 6 c\r\n", "The cause: Type mismatch (reading stopped in line 2)"}},
        {"free_xyz",
         {"1 10 1\r\n2 20\r\n", "The cause: Input past end of file (reading stopped in line 2)"}},
        {"mxp18",
         {MacFile("", 1, true), "An error has occured, location: mnuMxp18, Division by zero"}},
        {"macscience", {std::string(100, 'h'), "The cause: Input past end of file"}},
    };
    return files;
}

// The pad's last line holds text.
void LastLineHas(const Outcome& o, const std::string& text) {
    ASSERT_FALSE(o.pad.empty()) << o.command;
    EXPECT_NE(o.pad.back().find(text), std::string::npos) << o.command << ": " << o.pad.back();
}

const BadInput kBadInputs[] = {
    {"binary records that end early keep the points there are and their end angle", Runs::OneReader,
     false, "mxp18 macscience",
     [](TempFolder& dir, const std::string& r) {
         dir.write("short.bin", MacFile(kMacHeader, 96, r == "mxp18"));
         return dir.file("short.bin");
     },
     nullptr,
     [](const Outcome& o) {
         const PatternStore& s = o.store();
         EXPECT_EQ(s.nrPoints, 96);
         EXPECT_DOUBLE_EQ(s.endX, 10 + 95 * 0.02);
         EXPECT_DOUBLE_EQ(s.xData[96], s.endX);
         EXPECT_TRUE(s.hasXRange && s.hasFullX && s.hasY);
         EXPECT_EQ(o.pad.end()[-2], "Done...");
         // What the system writes of it, it reads back as it was.
         TempFolder dir;
         o.w.files.choose(dir.file("back.dat"));
         mnuSaveDbws_Click(o.w.ws, o.w.ws.pattern);
         o.w.files.choose(dir.file("back.dat"));
         mnuDbws_Click(o.w.ws, o.w.ws.pattern);
         EXPECT_EQ(o.store().nrPoints, 96);
         EXPECT_DOUBLE_EQ(o.store().endX, 10 + 95 * 0.02);
         EXPECT_EQ(o.store().yData[96], 96);
         EXPECT_TRUE(
             o.w.pad().ends_with("Done, " + NowText(o.w.ws) + "\r\n" + kSeparatorLine + "\r\n"));
     }},
    {"a first line of many megabytes is cut in the pad and read in twice the file's memory",
     Runs::OneReader, false, "gsas_esd gsas_std wppf",
     [](TempFolder& dir, const std::string& r) {
         std::string rest = r == "wppf" ? "\r\n0 0 5 6 1\r\n1 2 3 4 5 6 7 8 9 10\r\n"
                            : r == "gsas_esd"
                                ? "\r\nBANK 1 2 1 CONST 1000 2 0 0 ESD\r\n1 1 2 1\r\n"
                                : "\r\nBANK 1 2 1 CONST 1000 2 0 0 STD\r\n   1   2\r\n";
         {
             std::ofstream out(dir.file("long.dat"), std::ios::binary);
             out << std::string(kLongLine, 'T') << rest;
         }
         return dir.file("long.dat");
     },
     nullptr,
     [](const Outcome& o) {
         EXPECT_EQ(o.store().dataTitle.size(), kLongLine);  // the title is the file's
         EXPECT_TRUE(o.store().hasY);
         // The title goes to the pad cut to its first 200 characters.
         std::size_t longest = 0;
         for (const std::string& line : o.pad)
             longest = std::max(longest, line.size());
         EXPECT_LE(longest, std::string("The title in this file is: ").size() + kReportTextLength);
         const std::string& pad = o.w.pad();
         const std::size_t cut = pad.find(std::string(kReportTextLength, 'T'));
         ASSERT_NE(cut, std::string::npos);
         EXPECT_EQ(pad.substr(cut + kReportTextLength, 2), "\r\n");
#ifndef __SANITIZE_ADDRESS__  // the sanitizer's own bookkeeping takes memory too
         if (o.growth) {
             EXPECT_LE(*o.growth, 2 * static_cast<long long>(o.fileBytes) + (1 << 20));
         }
#endif
     }},
    {"more counts than a pattern may have are refused at the cap, without reading on",
     Runs::OneReader, true, "siemens free_y",
     [](TempFolder& dir, const std::string& r) {
         std::string counts;
         for (int i = 1; i <= 1001; ++i)
             counts += std::to_string(i) + (i % 8 == 0 ? "\r\n" : " ");
         counts += " not read\r\n";  // a reading that went on would fail here instead
         dir.write("many.txt",
                   (r == "siemens" ? "_START=5\r\n_STEPSIZE=0.02\r\n_COUNTS\r\n" : "") + counts);
         return dir.file("many.txt");
     },
     [](ScriptedWorld& w, const std::string&) { w.ws.pattern.pointCap = 1000; },
     [](const Outcome& o) {
         EXPECT_FALSE(o.store().hasY);
         EXPECT_TRUE(o.pad.back().starts_with("The cause: A pattern has at most 1000 points"))
             << o.pad.back();
     }},
    {"a pipe is refused at once", Runs::EveryReader, true, nullptr,
     [](TempFolder& dir, const std::string&) {
         mkfifo(dir.file("pipe").c_str(), 0600);
         return dir.file("pipe");
     },
     nullptr, [](const Outcome& o) { LastLineHas(o, "Path/File access error"); }},
    {"a device is refused at once", Runs::EveryReader, true, nullptr,
     [](TempFolder&, const std::string&) { return std::string("/dev/zero"); }, nullptr,
     [](const Outcome& o) { LastLineHas(o, "Path/File access error"); }},
    {"a folder is refused at once", Runs::EveryReader, true, nullptr,
     [](TempFolder& dir, const std::string&) {
         fs::create_directory(dir.file("folder"));
         return dir.file("folder");
     },
     nullptr, [](const Outcome& o) { LastLineHas(o, "Path/File access error"); }},
    {"a missing file is named", Runs::EveryReader, true, nullptr,
     [](TempFolder& dir, const std::string&) { return dir.file("missing.dat"); }, nullptr,
     [](const Outcome& o) { LastLineHas(o, "File not found"); }},
    {"Cancel keeps the pattern in memory", Runs::EveryReader, false, nullptr,
     [](TempFolder&, const std::string&) { return std::string(); },
     [](ScriptedWorld& w, const std::string&) { PreloadPattern(w.ws.pattern.store); },
     [](const Outcome& o) { EXPECT_TRUE(SameStore(o.store(), o.before)) << o.command; }},
    {"a store without points is no data to write", Runs::EveryWriter, false, nullptr,
     [](TempFolder& dir, const std::string&) { return dir.file("out.dat"); },
     [](ScriptedWorld& w, const std::string&) {
         PreloadPattern(w.ws.pattern.store);
         w.ws.pattern.store.nrPoints = 0;  // as a read that found nothing leaves it
         w.messages.answer(MsgAnswer::Ok);
     },
     [](const Outcome& o) {
         EXPECT_EQ(o.pad.back(), "I don't have any data...") << o.command;
         EXPECT_TRUE(o.w.files.shown.empty()) << o.command;
         o.w.files.answers.clear();  // the dialog never came
     }},
    {"each reader's error is followed by its cause", Runs::EveryReader, true, nullptr,
     [](TempFolder& dir, const std::string& r) {
         dir.write("broken.dat", BrokenFiles().at(r).bytes);
         return dir.file("broken.dat");
     },
     [](ScriptedWorld& w, const std::string& r) {
         w.ws.pattern.readerOptions.ignoreLines = BrokenFiles().at(r).ignoreLines;
     },
     [](const Outcome& o) {
         ASSERT_FALSE(o.pad.empty());
         EXPECT_EQ(o.pad.back(), BrokenFiles().at(o.command).lastLine) << o.command;
     }},
};

// A command a case runs: the reader's short name or the writer's item name, the command, and
// for a reader its setup.
struct Command {
    std::string name;
    PatternCommand run;
    const ReaderSetup* reader;
};

std::vector<Command> CommandsOf(const BadInput& c) {
    std::vector<Command> commands;
    for (const PatternFormat& f : PatternFormats()) {
        if (c.runs == Runs::EveryWriter) {
            for (const SaveItem& item : f.saveItems())
                commands.push_back({item.name, item.command, nullptr});
            continue;
        }
        for (const OpenItem& item : f.openItems()) {
            const std::string id = item.id;
            const std::string list = c.readers ? " " + std::string(c.readers) + " " : "";
            if (c.runs == Runs::EveryReader || list.find(" " + id + " ") != std::string::npos)
                commands.push_back({id, item.command, &item.reader->setup});
        }
    }
    return commands;
}

TEST(BadInput, EveryCaseOfTheTable) {
    for (const BadInput& c : kBadInputs) {
        SCOPED_TRACE(c.name);
        const auto commands = CommandsOf(c);
        EXPECT_FALSE(commands.empty());
        for (const Command& command : commands) {
            const std::string& name = command.name;
            SCOPED_TRACE(name);
            ScriptedWorld w;
            TempFolder dir;
            if (c.before) c.before(w, name);
            // A reader that shows its error's description in a box (Riet7).
            if (c.fails && command.reader->descriptionBox) w.messages.answer(MsgAnswer::Ok);
            const std::string path = c.file(dir, name);
            if (path.empty())
                w.files.cancel();
            else
                w.files.choose(path);
            std::error_code ec;
            const std::size_t bytes =
                fs::is_regular_file(path, ec) ? static_cast<std::size_t>(fs::file_size(path)) : 0;
            Outcome o{name, w, {}, w.ws.pattern.store, std::nullopt, bytes};
            w.ws.pad.replace("");
            o.growth = test::PeakGrowth([&] { command.run(w.ws, w.ws.pattern); });
            o.pad = test::CrLfLines(w.pad());
            c.check(o);
        }
    }
}

}  // namespace
}  // namespace orvel
