#include <gtest/gtest.h>

#include <QAction>
#include <filesystem>

#include "app/ui/Selvo3Main.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

TEST(DbwsGsasMenus, EachItemRunsItsCommand) {
    test::ScriptedWorld w;
    test::TempFolder folder;
    w.ws.programFolder = folder.path();
    Selvo3Main main(w.ws);
    PatternStore& s = w.ws.store;
    const std::string path = (std::filesystem::path(folder.path()) / "menu.dat").string();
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
        w.files.choose(path);
        ASSERT_NE(main.menuAction(save), nullptr) << save;
        main.menuAction(save)->trigger();
        s.yData.assign(11, 0.0);
        s.hasY = false;
        w.files.choose(path);
        ASSERT_NE(main.menuAction(open), nullptr) << open;
        main.menuAction(open)->trigger();
        EXPECT_TRUE(s.hasY) << open;
        EXPECT_EQ(s.nrPoints, 10) << open;
        EXPECT_EQ(s.yData[10], 110) << open;
    }
}

}  // namespace
}  // namespace orvel
