// Every command that writes over a file, run on a disk that fills up while the new file is
// written: the old file stays byte for byte, no temporary file is left beside it, and the report
// pad's last line says that the old file is unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/MainCommands.h"
#include "base/ReportPad.h"
#include "cell/CellForm.h"
#include "cell/GridFiles.h"
#include "graph/GraphCurves.h"
#include "graph/PeakList.h"
#include "pattern/GsasTools.h"
#include "pattern/PatternFormats.h"
#include "pattern/RemoveChars.h"
#include "support/FullDisk.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using test::ScriptedWorld;
using test::TempFolder;

constexpr rlim_t kRoom = 1024;  // bytes a file may grow to: every output here is larger
const std::string kOld = "the old file\r\n";

// n lines of text that spell out their number.
std::string Lines(int n, const std::string& prefix) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += prefix + std::to_string(i) + " 10.020 1234.5 1000.0 999.0\r\n";
    return text;
}

// A pattern every writer takes without a question: 3000 points with X, range and deviations.
void FillStore(PatternStore& s) {
    const std::int32_t n = 3000;
    s.nrPoints = n;
    s.xData.assign(n + 1, 0.0);
    s.yData.assign(n + 1, 0.0);
    s.esdData.assign(n + 1, 0.0);
    for (std::int32_t i = 1; i <= n; ++i) {
        s.xData[i] = 5 + (i - 1) * 0.02;
        s.yData[i] = 1000 + i % 97;
        s.esdData[i] = 30;
    }
    s.startX = 5;
    s.stepX = 0.02;
    s.endX = 5 + (n - 1) * 0.02;
    s.dataTitle = "full disk";
    s.hasFullX = s.hasXRange = s.hasY = s.hasEsd = true;
}

struct Save {
    std::string name;
    std::string target;  // in the test's folder (also the current folder)
    // Writes the command's input files and queues its answers; then runs it.
    std::function<void(ScriptedWorld&, TempFolder&)> prepare;
    std::function<void(ScriptedWorld&)> run;
    bool reports = true;  // the command reports its failures (the peak export is silent)
};

std::vector<Save> Saves() {
    std::vector<Save> saves;
    for (const PatternFormat& f : PatternFormats()) {
        for (const SaveItem& item : f.saveItems()) {
            saves.push_back(
                {item.name, "out.dat",
                 [](ScriptedWorld& w, TempFolder& dir) {
                     FillStore(w.ws.pattern.store);
                     w.files.choose(dir.file("out.dat"));
                 },
                 [command = item.command](ScriptedWorld& w) { command(w.ws, w.ws.pattern); }});
        }
    }
    saves.push_back({"mnuSaveReportPad", "pad.txt",
                     [](ScriptedWorld& w, TempFolder& dir) {
                         AppendToReportPad(w.ws, std::string(5000, 'p'));
                         w.files.choose(dir.file("pad.txt"));
                     },
                     [](ScriptedWorld& w) { SaveReportPad(w.ws); }});
    saves.push_back({"mnuHstdmpold", kHstdmpFile,
                     [](ScriptedWorld& w, TempFolder& dir) {
                         std::string listing = " Program HSTDMP\r\n";
                         for (int i = 1; i <= 10; ++i)
                             listing += "skipped\r\n";
                         dir.write("run.lst", listing + Lines(200, "123456789 "));
                         w.files.choose(dir.file("run.lst"));
                     },
                     [](ScriptedWorld& w) { mnuHstdmpold_Click(w.ws, w.ws.pattern); }});
    saves.push_back({"mnu_reflist", "out.hkl",
                     [](ScriptedWorld& w, TempFolder& dir) {
                         std::string list;
                         for (int i = 1; i <= 300; ++i)
                             list += std::to_string(i % 9 + 1) + " 1 1 0 0 0 0 10 1 0 0\r\n";
                         dir.write("list.rfl", list);
                         w.files.choose(dir.file("list.rfl"));
                         w.files.choose(dir.file("out.hkl"));
                         w.input.answer("1");
                     },
                     [](ScriptedWorld& w) { mnu_reflist_Click(w.ws, w.ws.pattern); }});
    saves.push_back({"mnuRemovechars", "clean.txt",
                     [](ScriptedWorld& w, TempFolder& dir) {
                         dir.write("unix.txt", Lines(200, "\t"));
                         w.files.choose(dir.file("unix.txt"));
                         w.files.choose(dir.file("clean.txt"));
                     },
                     [](ScriptedWorld& w) { mnuRemovechars_Click(w.ws, w.ws.pattern); }});
    // The unit-cell window's two grids, full.
    struct GridExport {
        const char* name;
        void (*command)(Context&, CellSession&);
        Grid CellForm::*grid;
    };
    for (const GridExport& e :
         {GridExport{"mnuExport", mnuExport_Click, &CellForm::grid},
          GridExport{"mnuExportStdGridToAscii", mnuExportStdGridToAscii_Click, &CellForm::grid1}}) {
        saves.push_back({e.name, "grid.txt",
                         [grid = e.grid](ScriptedWorld& w, TempFolder& dir) {
                             Form_Load(w.ws, w.ws.cell);
                             Grid& g = w.ws.cell.frmRefine.*grid;
                             g.setRows(60);
                             for (int r = 1; r < g.Rows(); ++r)
                                 for (int c = 0; c < g.Cols(); ++c)
                                     g.setCell(r, c, "28.4423456789");
                             w.files.choose(dir.file("grid.txt"));
                         },
                         [command = e.command](ScriptedWorld& w) { command(w.ws, w.ws.cell); }});
    }
    saves.push_back({"exportDI", "peaks.txt",
                     [](ScriptedWorld& w, TempFolder& dir) {
                         w.messages.answer(MsgAnswer::Yes);
                         w.files.choose(dir.file("peaks.txt"));
                     },
                     [](ScriptedWorld& w) {
                         GraphCurves curves;
                         curves.reset(500);
                         std::vector<Peak> peaks;
                         for (int k = 1; k <= 400; ++k)
                             peaks.push_back({10.0f + 0.1f * k, 100.0f + k});
                         ReplacePeakList(curves, peaks);
                         exportDI_Click(w.ws, curves);
                     },
                     false});
    return saves;
}

TEST(SafeSaves, AFullDiskLeavesEveryOldFileAsItWas) {
    for (const Save& save : Saves()) {
        SCOPED_TRACE(save.name);
        ScriptedWorld w;
        TempFolder dir;
        test::ScopedCurrentFolder here(dir.path());  // "_hstdmp.dat" goes there
        dir.write(save.target, kOld);
        save.prepare(w, dir);
        const std::vector<std::string> before = dir.names();
        {
            test::FullDisk disk(kRoom);
            save.run(w);
        }
        EXPECT_EQ(dir.read(save.target), kOld);
        EXPECT_EQ(dir.names(), before);  // no temporary file left
        const std::string target = dir.file(save.target);
        if (save.reports) {
            EXPECT_TRUE(w.pad().ends_with("Device I/O error: the old file " + target +
                                          " is unchanged.\r\n"))
                << w.pad().substr(w.pad().size() > 300 ? w.pad().size() - 300 : 0);
        }
        EXPECT_FALSE(w.busy.busy());
    }
}

// With room on the disk the same commands replace the old file.
TEST(SafeSaves, WithRoomEveryOldFileIsReplaced) {
    for (const Save& save : Saves()) {
        SCOPED_TRACE(save.name);
        ScriptedWorld w;
        TempFolder dir;
        test::ScopedCurrentFolder here(dir.path());
        dir.write(save.target, kOld);
        save.prepare(w, dir);
        const std::vector<std::string> before = dir.names();
        save.run(w);
        const std::string written = dir.read(save.target);
        EXPECT_GT(written.size(), kRoom);
        // The reflection list's lines follow the old content; everything else replaces it.
        EXPECT_EQ(written.starts_with(kOld), save.name == "mnu_reflist");
        EXPECT_EQ(dir.names(), before);
    }
}

}  // namespace
}  // namespace orvel
