// Every menu item of the main, graph and unit-cell windows after their load: visible, enabled and
// checked as the windows' menu tables lay them out, and connected to a command unless it has
// none. The items whose commands belong to parts of the system still to come say so when chosen.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <map>
#include <string>
#include <vector>

#include "app/ui/Selvo3Main.h"
#include "cell/ui/FrmRefine.h"
#include "graph/GraphCommands.h"
#include "graph/ui/FrmGraph.h"
#include "rietveld/ui/FrmKestrinmain.h"
#include "support/StepPattern.h"
#include "support/ui/ProgramWindows.h"

namespace orvel {
namespace {

// The state of an item after the load.
constexpr unsigned kHidden = 1, kDisabled = 2, kChecked = 4;

enum class Handler {
    Command,       // connected to its command
    Submenu,       // opens a menu
    None,          // has no command: choosing it does nothing
    NotAvailable,  // its command belongs to a part still to come, or it has none: it says so
};

struct Item {
    const char* name;
    Handler handler = Handler::Command;
    unsigned state = 0;
};

using H = Handler;

const std::vector<Item> kMainItems = {
    {"mnuFile", H::Submenu},
    {"mnuOpen", H::Submenu},
    {"mnuDbws"},
    {"mnuGsasESD"},
    {"mnuGsasSTD"},
    {"mnuOpenLHPM"},
    {"mnuPhilips"},
    {"mnuPhilipsBinary"},
    {"mnuRiet7"},
    {"mnuScintag"},
    {"mnuSiemens"},
    {"mnuOpenSietronics"},
    {"mnuWppf"},
    {"mnuLine", H::Submenu},
    {"mnuAscii1"},
    {"mnuAscii2"},
    {"mnuAscii3"},
    {"mnuY"},
    {"mnuXY"},
    {"mnuXYZ"},
    {"mnumxp18"},
    {"mnuMacScience"},
    {"mOpenCustom", H::NotAvailable},
    {"mnuSave", H::Submenu},
    {"mnuSaveDbws"},
    {"mnuSaveGsasESD"},
    {"mnuSaveGsasSTD"},
    {"mnuSaveLHPM"},
    {"mnuSavePhilips"},
    {"mnuSaveRiet"},
    {"mnuSaveScintag"},
    {"mnuSaveSiemens"},
    {"mnuSaveSietronics"},
    {"mnuSaveWppf1"},
    {"mnuSaveWppf2"},
    {"mnuSaveY"},
    {"mnuSaveXY"},
    {"mnuSaveXYZ"},
    {"mnuExportDplot"},
    {"mnuSaveReportPad"},
    {"mnuShellNotepad"},
    {"mnuQuit"},
    {"mnuHeader", H::Submenu},
    {"mnuWithout"},
    {"mnuIgnore"},
    {"mnuGraphic"},
    {"mnuRefine"},
    {"mnuRietveld", H::NotAvailable},  // opens the run window, which holds nothing yet
    {"mnuTools", H::Submenu},
    {"mnuHstdmpold"},
    {"mnu_reflist"},
    {"mnuCompute"},
    {"mnuRemovechars"},
    {"mnuTruncate"},
    {"mnuSwap"},
    {"mnuReport", H::Command, kChecked},
    {"mnuClearReport"},
    {"mnuHelp", H::Submenu},
    {"mnuAbout"},
    {"mnuContents"},
    {"mnuWWW"},
    {"mWWWCCp14"},
};

const std::vector<Item> kGraphItems = {
    {"mnuGraphFile", H::Submenu},
    {"mnuGraphRefresh"},
    {"mnuGraphGeneralOptions"},
    {"mnuCustomizeGraph"},
    {"mnuGraphExport"},
    {"mColorSetup", H::Submenu, kHidden},
    {"mColorSetup(0)", H::None},
    {"mColorSetup(1)", H::None},
    {"mColorSetup(2)", H::None},
    {"mColorSetup(3)", H::None},
    {"mColorSetup(4)", H::None},
    {"mColorSetup(5)", H::None},
    {"mColorSetup(6)", H::None},
    {"mnuGraphClose"},
    {"mnuGraphData", H::Submenu},
    {"mnuGraphSmooth", H::Submenu},
    {"mnuSmoothSavitzkyParabola"},
    {"mnuSmoothAdjacent"},
    {"mnuGraphSmoothSG"},
    {"mnuGraphBackground", H::Submenu},
    {"mnuBackgroundAutomatic"},
    {"mnuBackgroundManual"},
    {"mnuForcePositive", H::None, kHidden | kDisabled},
    {"mnuRemove", H::Submenu},
    {"mnuKa2Dong"},
    {"mnuGraphK2strip"},
    {"mnuPeak", H::Submenu},
    {"mnuPeakSonneveld"},
    {"mnuGraphPeaks"},
    {"mnuGraphExportPeaks", H::Submenu, kDisabled},
    {"mnuExportUnitCell"},
    {"exportDI"},
    {"mnuMainPeaks", H::Submenu},
    {"mnuShowPeaks", H::Command, kChecked},
    {"mnuShowPeakNumbers"},
    {"mnuSimulatePeaks"},
    {"mnuInsertPeak"},
    {"mnuDataApplyIntensityCorrection"},
    {"mnuAddtoIntensity"},
    {"mnuApplyZero"},
    {"mnuProfilefit", H::Submenu, kHidden | kDisabled},
    {"mnuGraphActiveSubset", H::Submenu},
    {"workingSubset(0)", H::Command, kChecked},
    {"workingSubset(1)", H::Command, kDisabled},
    {"workingSubset(2)", H::Command, kDisabled},
    {"workingSubset(3)", H::Command, kDisabled},
    {"mnuGraphDetails", H::None, kHidden | kDisabled},
    {"mnuSetPoint", H::Command, kHidden},
    {"mnuSelectDone", H::Command, kHidden},
};

const std::vector<Item> kCellItems = {
    {"mnuFile", H::Submenu},
    {"mnuIgnore"},
    {"mnuImportdata", H::Submenu},
    {"mnuImportascii"},
    {"mnuImport5"},
    {"mnuImportStd"},
    {"mnuExportDataToGraphic"},
    {"mnuExport"},
    {"mnuExportStdGridToAscii"},
    {"mnuQuit"},
    {"mnuEdit", H::Submenu},
    {"mnuSortData"},
    {"mnuSetData", H::Submenu},
    {"mnuSetDataType(0)"},
    {"mnuSetDataType(1)"},
    {"mnuSetDataType(2)", H::Command, kChecked},
    {"mnuSetDataType(3)"},
    {"mnuChangeDataTo", H::Submenu},
    {"mnuChangeDataTo2theta"},
    {"mnuChangeDataToTheta"},
    {"mnuChangeDataToD", H::Command, kDisabled},
    {"mnuChangeDataToEnergy"},
    {"mnuInsertRow"},
    {"mnuDeleteRow"},
    {"mnuDelColumn"},
    {"mnuAdd", H::Submenu},
    {"mnuAddconst"},
    {"mnuAddcol"},
    {"mnuAddreccol"},
    {"mnuAddweight1"},
    {"mnuMultiply", H::Submenu},
    {"mnuMultiplyconst"},
    {"mnuMultiplycol"},
    {"mnuMultiplyreccol"},
    {"mnuReadColumn"},
    {"mnuErase"},
    {"mnuSetDataRows"},
    {"mnuPasteDicvol", H::NotAvailable},
    {"mnuEditStdGrid", H::Submenu},
    {"mnuChangeStdFrom", H::Submenu},
    {"mnuChangeStdFrom2theta", H::Submenu},
    {"mnuChangeStdData2thetaToTheta"},
    {"mnuChangeStdData2thetaToD"},
    {"mnuChangeStdFromTheta", H::Submenu},
    {"mnuChangeStdDataFromthetaTo2theta"},
    {"mnuChangeStdDataFromthetaTod"},
    {"mnuChangeStdFromD", H::Submenu},
    {"mnuChangeStdDataFromdTo2theta"},
    {"mnuChangeStdDataFromdTotheta"},
    {"mnuChangeStdDataFromdToenergy"},
    {"mnuChangeStdDataFromEnergyTod"},
    {"mnuInputStdData"},
    {"mnuInsertRowStd", H::NotAvailable},
    {"mnuDeleteStdRow", H::NotAvailable},
    {"mnuDeleteStdColumn", H::NotAvailable},
    {"mnuClearStd"},
    {"mnuCell", H::Submenu},
    {"mnuAssignHKL", H::NotAvailable},
    {"mnuUnitcellparam", H::Submenu},
    {"mnuCELLLSTSQ"},
    {"mnuCellDispEnBatch", H::None, kHidden},
    {"mnuDavidonFletcher", H::Command, kHidden},
    {"mnuLeastSquares"},
    {"mnuSearchparam", H::Command, kHidden | kDisabled},
    {"mnuCellDispEnergy", H::Command, kDisabled},  // enabled with the last radiation entry
    {"mnuindex", H::Submenu},
    {"mnuIndexDicvol", H::NotAvailable},
    {"mnuUseIto", H::NotAvailable},
    {"mnuUseTreor", H::NotAvailable},
    {"mnuComputeHKL", H::Submenu},
    {"mnuPutinGrid"},
    {"mnuGenerate"},
    {"mnuSendHKLToStd"},
    {"mnuSpaceGroup", H::NotAvailable},
    {"mnuOverlap", H::Submenu},
    {"mnuOverlapFullprof", H::NotAvailable},
    {"mnuOverlapGsas", H::NotAvailable},
    {"mnuOverlapShelx", H::NotAvailable},
};

// Every item of a menu bar, sub-menus before their items, separators left out.
void Collect(const QList<QAction*>& actions, std::map<std::string, QAction*>& out) {
    for (QAction* a : actions) {
        if (a->isSeparator()) continue;
        out.emplace(a->objectName().toStdString(), a);
        if (a->menu()) Collect(a->menu()->actions(), out);
    }
}

std::map<std::string, QAction*> ItemsOf(QMainWindow& window) {
    std::map<std::string, QAction*> items;
    Collect(window.menuBar()->actions(), items);
    return items;
}

// Whether a command is connected to the item's Click. The windows connect their commands with
// one of the program's windows as the context, which this takes apart: a destructive look, for
// the end of a test.
bool Connected(QAction* a, std::initializer_list<QObject*> windows) {
    bool any = false;
    for (QObject* w : windows)
        any = QObject::disconnect(a, SIGNAL(triggered(bool)), w, nullptr) || any;
    return any;
}

bool InGraphCommandTable(const std::string& name) {
    for (const GraphCommand& c : GraphCommands())
        if (name == c.item) return true;
    return false;
}

struct MenuWalk : test::ProgramWindowsTest {
    // Each window after its load: the graph of a stored pattern, the unit-cell window.
    void SetUp() override {
        ProgramWindowsTest::SetUp();
        if (HasFatalFailure()) return;
        test::FillStepPattern(w.ws.pattern.store, 100);
        main->menuAction("mnuGraphic")->trigger();
        main->menuAction("mnuRefine")->trigger();
        ASSERT_TRUE(graph->isLoaded());
        ASSERT_TRUE(cell->isLoaded());
    }

    // The window's items are the table's, in the states it gives them. The enabled state of a
    // hidden item is not seen on the menu (a hidden item reads as disabled).
    void expectStates(QMainWindow& window, const std::vector<Item>& table) {
        std::map<std::string, QAction*> items = ItemsOf(window);
        for (const Item& it : table) {
            const auto found = items.find(it.name);
            if (found == items.end()) {
                ADD_FAILURE() << window.objectName().toStdString() << " has no " << it.name;
                continue;
            }
            QAction* a = found->second;
            items.erase(found);
            EXPECT_EQ(a->isVisible(), !(it.state & kHidden)) << it.name;
            if (a->isVisible()) {
                EXPECT_EQ(a->isEnabled(), !(it.state & kDisabled)) << it.name;
            }
            EXPECT_EQ(a->isChecked(), (it.state & kChecked) != 0) << it.name;
            EXPECT_EQ(a->menu() != nullptr, it.handler == H::Submenu) << it.name;
        }
        for (const auto& [name, a] : items)
            ADD_FAILURE() << window.objectName().toStdString() << " has " << name
                          << ", which its table does not list";
    }
    // Items with a command, those marked not available included, are connected; the others are
    // not.
    void expectConnections(QMainWindow& window, const std::vector<Item>& table) {
        std::map<std::string, QAction*> items = ItemsOf(window);
        for (const Item& it : table) {
            if (it.handler == H::Submenu || !items.count(it.name)) continue;
            const bool connected = Connected(items[it.name], {main.get(), graph, cell});
            const bool expected = it.handler == H::Command || it.handler == H::NotAvailable;
            EXPECT_EQ(connected, expected) << it.name;
        }
    }
};

TEST_F(MenuWalk, TheMainWindowsItems) {
    expectStates(*main, kMainItems);
    expectConnections(*main, kMainItems);
}

TEST_F(MenuWalk, TheGraphWindowsItems) {
    expectStates(*graph, kGraphItems);
    // The form holds the enabled state of the hidden items too.
    for (const Item& it : kGraphItems)
        EXPECT_EQ(graph->form().item(it.name).enabled, !(it.state & kDisabled)) << it.name;
    // Every item runs the form's command table; an item with a command has its line there, and
    // the items that reach the unit-cell window have the window to reach.
    for (const Item& it : kGraphItems) {
        if (it.handler == H::Submenu) continue;
        EXPECT_EQ(InGraphCommandTable(it.name), it.handler == H::Command) << it.name;
    }
    EXPECT_TRUE(graph->form().hooks.exportPeaksToUnitCell);
    EXPECT_TRUE(graph->form().hooks.showUnitCellWindow);
    std::map<std::string, QAction*> items = ItemsOf(*graph);
    for (const Item& it : kGraphItems) {
        if (it.handler == H::Submenu) continue;
        EXPECT_TRUE(Connected(items[it.name], {graph})) << it.name;
    }
}

TEST_F(MenuWalk, TheUnitCellWindowsItems) {
    expectStates(*cell, kCellItems);
    const QAction* separator = cell->menuAction("mnuAssignSeparator");
    ASSERT_NE(separator, nullptr);
    EXPECT_FALSE(separator->isVisible())
        << "no line between the hkl assignment and the refinements";
    expectConnections(*cell, kCellItems);
}

TEST_F(MenuWalk, ItemsWithoutTheirCommandSayTheyAreNotAvailable) {
    std::map<std::string, std::string> said;
    for (const auto& [window, table] :
         {std::pair<QMainWindow*, const std::vector<Item>*>{main.get(), &kMainItems},
          {cell, &kCellItems}}) {
        std::map<std::string, QAction*> items = ItemsOf(*window);
        for (const Item& it : *table) {
            if (it.handler != H::NotAvailable) continue;
            w.messages.shown.clear();
            w.messages.answer(MsgAnswer::Ok);
            items.at(it.name)->trigger();
            ASSERT_EQ(w.messages.shown.size(), 1u) << it.name;
            const MessageRequest& box = w.messages.shown[0];
            EXPECT_EQ(box.buttons, MsgButtons::Ok) << it.name;
            EXPECT_FALSE(box.title) << it.name << ": no title of its own";
            said[it.name] = box.text;
        }
    }
    const std::string prefix = "This command is not available in this version: ";
    EXPECT_EQ(said["mnuRietveld"], prefix + "Rietveld");
    EXPECT_EQ(said["mnuIndexDicvol"], prefix + "Use DICVOL ");
    EXPECT_EQ(said["mnuSpaceGroup"], prefix + "Compute HKL - space group check (HKLGEN)");
    EXPECT_EQ(said["mnuOverlapShelx"], prefix + "SHELX .hkl file");
    EXPECT_EQ(said["mOpenCustom"], prefix + "Custom");
    EXPECT_EQ(said["mnuDeleteStdRow"], prefix + "Delete Row");
    EXPECT_EQ(said.size(), 14u);
    EXPECT_TRUE(main->frmKestrinmain().isVisible()) << "\"&Rietveld\" still opens its run window";
}

}  // namespace
}  // namespace orvel
