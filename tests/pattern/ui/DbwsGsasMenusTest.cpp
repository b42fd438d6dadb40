/*
 * Writes a ten-point pattern through each save item, clears the counts in the store, then opens
 * the same file through the partner item. Counts that come back must have passed through the file,
 * so each pair checks both its commands at once.
 */
#include "pattern/ui/DbwsGsasMenus.h"

#include <gtest/gtest.h>

#include "pattern/ui/MenuItemFixture.h"

namespace orvel {
namespace {

using DbwsGsasMenus = test::MenuItemFixture;

TEST_F(DbwsGsasMenus, EachItemRunsItsCommand) {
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
        // The tenth point lies nine steps after the first: 10 + 9 * 0.02 = 10.18.
        s.endX = 10.18;
        s.hasY = s.hasXRange = true;
        run(save, "menu.dat");
        s.yData.assign(11, 0.0);
        s.hasY = false;
        run(open, "menu.dat");
        EXPECT_TRUE(s.hasY) << open;
        EXPECT_EQ(s.nrPoints, 10) << open;
        EXPECT_EQ(s.yData[10], 110) << open;
    }
}

}  // namespace
}  // namespace orvel
