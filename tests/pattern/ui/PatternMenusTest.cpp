#include "pattern/ui/PatternMenus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QStringList>

#include "pattern/ui/MenuItemFixture.h"

namespace orvel {
namespace {

using PatternMenusTest = test::MenuItemFixture;

TEST_F(PatternMenusTest, OpenAndSaveItemsRunTheirFormats) {
    program.write("in.txt", "10 100\r\n10.5 200\r\n");
    w.files.choose(program.file("in.txt"));
    item("mnuXY")->trigger();
    EXPECT_EQ(w.ws.pattern.store.nrPoints, 2);
    EXPECT_EQ(w.ws.pattern.store.yData[2], 200);

    w.files.choose(program.file("out.grf"));
    item("mnuExportDplot")->trigger();
    EXPECT_TRUE(program.read("out.grf").starts_with("DPLOT/W v1.2\r\n"));

    item("mnuSwap")->trigger();
    EXPECT_EQ(w.ws.pattern.store.xData[1], 100);
}

TEST_F(PatternMenusTest, HeaderItemsShowTheOptions) {
    QStringList order;  // the two items with a separator between them
    for (QAction* a : item("mnuHeader")->menu()->actions())
        order << (a->isSeparator() ? "-" : a->objectName());
    EXPECT_EQ(order.join(" ").toStdString(), "mnuWithout - mnuIgnore");

    QAction* ignore = item("mnuIgnore");
    EXPECT_EQ(ignore->text(), "&Ignore first: none");
    w.input.answer("3");
    ignore->trigger();
    EXPECT_EQ(ignore->text(), "&Ignore the first 3 lines");
    EXPECT_EQ(w.ws.pattern.readerOptions.ignoreLines, 3);

    QAction* without = item("mnuWithout");
    EXPECT_TRUE(without->isCheckable());
    EXPECT_FALSE(without->isChecked());
    without->trigger();
    EXPECT_TRUE(without->isChecked());
    EXPECT_TRUE(w.ws.pattern.readerOptions.noHeader);
    without->trigger();
    EXPECT_FALSE(without->isChecked());
    EXPECT_FALSE(w.ws.pattern.readerOptions.noHeader);
}

}  // namespace
}  // namespace orvel
