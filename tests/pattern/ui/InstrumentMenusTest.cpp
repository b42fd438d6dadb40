/*
 * Drives the instrument formats as one chain: each opened pattern stays in the fixture's store and
 * is what the next save item writes, so the order of the runs matters. The last part feeds one
 * binary file to two readers.
 */
#include "pattern/ui/InstrumentMenus.h"

#include <gtest/gtest.h>

#include "pattern/ui/MenuItemFixture.h"

namespace orvel {
namespace {

using InstrumentMenusTest = test::MenuItemFixture;

TEST_F(InstrumentMenusTest, EachItemRunsItsFormat) {
    program.write("in.uxd", "_START=5\r\n_STEPSIZE=0.5\r\n_COUNTS\r\n10 20 30\r\n");
    run("mnuSiemens", "in.uxd");
    EXPECT_EQ(s.nrPoints, 3);
    run("mnuSaveScintag", "out.scintag");
    run("mnuScintag", "out.scintag");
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
    // This reader takes the same count bytes high byte first: 7 * 16777216 = 117440512.
    run("mnumxp18", "in.mac");
    EXPECT_EQ(s.yData[1], 117440512);
}

}  // namespace
}  // namespace orvel
