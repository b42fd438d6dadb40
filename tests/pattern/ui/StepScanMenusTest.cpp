/*
 * Chains the step-scan formats through one store: each open replaces the pattern that the next
 * save writes, so a value checked late has passed through the earlier files too. The last file is
 * made to fail while it is read.
 */
#include "pattern/ui/StepScanMenus.h"

#include <gtest/gtest.h>

#include "pattern/ui/MenuItemFixture.h"

namespace orvel {
namespace {

using StepScanMenusTest = test::MenuItemFixture;

TEST_F(StepScanMenusTest, EachItemRunsItsFormat) {
    program.write("in.udf",
                  "DataAngleRange,   1.0000,   1.1000,/\r\nScanStepSize,   0.050,/\r\n"
                  "RawScan\r\n 10, 20, 30,/\r\n");
    run("mnuPhilips", "in.udf");
    EXPECT_EQ(s.nrPoints, 3);
    run("mnuSaveRiet", "out.riet7");
    run("mnuRiet7", "out.riet7");
    EXPECT_EQ(s.yData[3], 30);
    run("mnuSaveSietronics", "out.cpi");
    run("mnuOpenSietronics", "out.cpi");
    // The title read here goes into the SampleIdent line of the next save.
    EXPECT_EQ(s.dataTitle, "SIETRONICS XRD SCAN");
    run("mnuSavePhilips", "out.udf");
    EXPECT_TRUE(program.read("out.udf").starts_with("SampleIdent,SIETRONICS XRD SCAN,/\r\n"));

    std::string rd(250, '\0');
    rd[0] = 'V';
    rd[1] = '3';
    program.write("in.rd", rd + std::string("\x0a\x00", 2));
    run("mnuPhilipsBinary", "in.rd");
    EXPECT_FALSE(s.hasY);  // step 0: the error line
    EXPECT_NE(w.pad().find("An error has occured: Division by zero"), std::string::npos);
}

}  // namespace
}  // namespace orvel
