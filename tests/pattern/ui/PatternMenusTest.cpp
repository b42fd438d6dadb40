/*
 * Triggers the window's pattern menu items over the fixture's scripted dialogs and checks the
 * store, the files written or the item texts that result. The format tests run as chains: an open
 * item fills the store, a save item writes it out, and a later open reads that file again, so
 * moving a step changes what the following ones work on. The menu tests compare the order of the
 * items and follow the header options from a click into the reader options.
 */
#include "pattern/ui/PatternMenus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QStringList>

#include <string>

#include "pattern/ui/MenuItemFixture.h"

namespace orvel {
namespace {

using PatternMenusTest = test::MenuItemFixture;

TEST_F(PatternMenusTest, OpenAndSaveItemsRunTheirFormats) {
    program.write("in.txt", "10 100\r\n10.5 200\r\n");
    // The choice has to be in place before trigger(), as the file dialog is answered while the
    // command runs.
    w.files.choose(program.file("in.txt"));
    item("mnuXY")->trigger();
    EXPECT_EQ(w.ws.pattern.store.nrPoints, 2);
    EXPECT_EQ(w.ws.pattern.store.yData[2], 200);

    w.files.choose(program.file("out.grf"));
    item("mnuExportDplot")->trigger();
    EXPECT_TRUE(program.read("out.grf").starts_with("DPLOT/W v1.2\r\n"));

    // Swap exchanges the two columns: the first point 10, 100 now has 100 as its x.
    item("mnuSwap")->trigger();
    EXPECT_EQ(w.ws.pattern.store.xData[1], 100);
}

// The menu's items, "-" for a separator, a sub-menu's items in brackets after its name.
std::string Layout(QMenu* menu) {
    std::string text;
    for (QAction* a : menu->actions()) {
        if (!text.empty()) text += ' ';
        text += a->isSeparator() ? std::string("-") : a->objectName().toStdString();
        // The sub-menu follows its own item directly, as in mnuLine(mnuAscii1 mnuAscii2
        // mnuAscii3), and the recursion handles deeper levels the same way.
        if (a->menu()) text += "(" + Layout(a->menu()) + ")";
    }
    return text;
}

TEST_F(PatternMenusTest, OpenAndSaveAsHoldTheFormatsInGroups) {
    EXPECT_EQ(Layout(item("mnuOpen")->menu()),
              "mnuDbws mnuGsasESD mnuGsasSTD mnuOpenLHPM mnuPhilips mnuPhilipsBinary mnuRiet7 "
              "mnuScintag mnuSiemens mnuOpenSietronics mnuWppf - "
              "mnuLine(mnuAscii1 mnuAscii2 mnuAscii3) mnuY mnuXY mnuXYZ - "
              "mnumxp18 mnuMacScience - mOpenCustom");
    EXPECT_EQ(Layout(item("mnuSave")->menu()),
              "mnuSaveDbws mnuSaveGsasESD mnuSaveGsasSTD mnuSaveLHPM mnuSavePhilips mnuSaveRiet "
              "mnuSaveScintag mnuSaveSiemens mnuSaveSietronics mnuSaveWppf1 mnuSaveWppf2 - "
              "mnuSaveY mnuSaveXY mnuSaveXYZ - mnuExportDplot");
}

TEST_F(PatternMenusTest, HeaderItemsShowTheOptions) {
    QStringList order;  // the two items with a separator between them
    for (QAction* a : item("mnuHeader")->menu()->actions())
        order << (a->isSeparator() ? "-" : a->objectName());
    EXPECT_EQ(order.join(" ").toStdString(), "mnuWithout - mnuIgnore");

    QAction* ignore = item("mnuIgnore");
    EXPECT_EQ(ignore->text(), "&Ignore first: none");
    // The answer must be queued before the trigger, which asks for the number of lines.
    w.input.answer("3");
    ignore->trigger();
    EXPECT_EQ(ignore->text(), "&Ignore the first 3 lines");
    EXPECT_EQ(w.ws.pattern.readerOptions.ignoreLines, 3);

    QAction* without = item("mnuWithout");
    EXPECT_TRUE(without->isCheckable());
    EXPECT_FALSE(without->isChecked());
    // One trigger flips both the check mark and noHeader, and the second flips both back.
    without->trigger();
    EXPECT_TRUE(without->isChecked());
    EXPECT_TRUE(w.ws.pattern.readerOptions.noHeader);
    without->trigger();
    EXPECT_FALSE(without->isChecked());
    EXPECT_FALSE(w.ws.pattern.readerOptions.noHeader);
}

TEST_F(PatternMenusTest, DbwsLhpmAndGsasItemsRunTheirCommands) {
    const std::pair<const char*, const char*> pairs[] = {{"mnuSaveDbws", "mnuDbws"},
                                                         {"mnuSaveLHPM", "mnuOpenLHPM"},
                                                         {"mnuSaveGsasESD", "mnuGsasESD"},
                                                         {"mnuSaveGsasSTD", "mnuGsasSTD"}};
    for (const auto& [save, open] : pairs) {
        s.nrPoints = 10;
        s.yData.assign(11, 0.0);
        for (int i = 1; i <= 10; ++i)
            s.yData[static_cast<std::size_t>(i)] = 100 + i;
        s.startX = 10;
        s.stepX = 0.02;
        s.endX = 10.18;
        s.hasY = s.hasXRange = true;
        run(save, "menu.dat");
        // Zeroed counts and a cleared hasY make sure that the checks below see what the open item
        // read.
        s.yData.assign(11, 0.0);
        s.hasY = false;
        run(open, "menu.dat");
        EXPECT_TRUE(s.hasY) << open;
        EXPECT_EQ(s.nrPoints, 10) << open;
        EXPECT_EQ(s.yData[10], 110) << open;
    }
}

TEST_F(PatternMenusTest, PhilipsRiet7AndCpiItemsRunTheirFormats) {
    program.write("in.udf",
                  "DataAngleRange,   1.0000,   1.1000,/\r\nScanStepSize,   0.050,/\r\n"
                  "RawScan\r\n 10, 20, 30,/\r\n");
    run("mnuPhilips", "in.udf");
    // From 1.0 to 1.1 in steps of 0.05 makes three points, one for each count.
    EXPECT_EQ(s.nrPoints, 3);
    run("mnuSaveRiet", "out.riet7");
    run("mnuRiet7", "out.riet7");
    EXPECT_EQ(s.yData[3], 30);
    run("mnuSaveSietronics", "out.cpi");
    run("mnuOpenSietronics", "out.cpi");
    EXPECT_EQ(s.dataTitle, "SIETRONICS XRD SCAN");
    run("mnuSavePhilips", "out.udf");
    // SampleIdent carries the title that came in with the CPI file, since both commands share the
    // store.
    EXPECT_TRUE(program.read("out.udf").starts_with("SampleIdent,SIETRONICS XRD SCAN,/\r\n"));

    std::string rd(250, '\0');
    rd[0] = 'V';
    rd[1] = '3';
    // The file is all zero bytes but for the mark and the 0x0a near its end, so the step reads as
    // 0 and the division by it fails.
    program.write("in.rd", rd + std::string("\x0a\x00", 2));
    run("mnuPhilipsBinary", "in.rd");
    EXPECT_FALSE(s.hasY);  // step 0: the error line
    EXPECT_NE(w.pad().find("An error has occured: Division by zero"), std::string::npos);
}

TEST_F(PatternMenusTest, SiemensScintagWppfAndMacItemsRunTheirFormats) {
    program.write("in.uxd", "_START=5\r\n_STEPSIZE=0.5\r\n_COUNTS\r\n10 20 30\r\n");
    run("mnuSiemens", "in.uxd");
    EXPECT_EQ(s.nrPoints, 3);
    run("mnuSaveScintag", "out.scintag");
    run("mnuScintag", "out.scintag");
    // Three points from 5 at a step of 0.5 end at 5 + 2 * 0.5 = 6.
    EXPECT_EQ(s.xData[3], 6);
    EXPECT_TRUE(s.hasEsd);
    run("mnuSaveSiemens", "out.uxd");
    EXPECT_NE(program.read("out.uxd").find("_STEPCOUNT=  0003\r\n"), std::string::npos);
    run("mnuSaveWppf2", "out2.wppf");
    run("mnuSaveWppf1", "out1.wppf");
    run("mnuWppf", "out1.wppf");
    EXPECT_EQ(s.yData[3], 30);
    EXPECT_FALSE(s.hasXRange);

    std::string mac = "start: 50000 stopa: 50000 stepw: 200";
    mac.resize(1024, ' ');
    program.write("in.mac", mac + std::string("\x50\xc3\x00\x00\x07\x00\x00\x00", 8));
    run("mnuMacScience", "in.mac");
    EXPECT_EQ(s.xData[1], 5);
    EXPECT_EQ(s.yData[1], 7);
    // Read high byte first, the count bytes 07 00 00 00 give 7 * 16777216 = 117440512 instead of
    // 7.
    run("mnumxp18", "in.mac");
    EXPECT_EQ(s.yData[1], 117440512);
}

}  // namespace
}  // namespace orvel
