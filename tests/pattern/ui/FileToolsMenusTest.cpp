#include "pattern/ui/FileToolsMenus.h"

#include <gtest/gtest.h>

#include "pattern/ui/MenuItemFixture.h"

namespace orvel {
namespace {

using FileToolsMenus = test::MenuItemFixture;

// The Tools items run their commands: each one's file appears where the command writes it.
TEST_F(FileToolsMenus, ToolsItemsRunTheirCommands) {
    test::ScopedCurrentFolder here(program.path());

    program.write("in.txt", "a\tb\n");
    w.files.choose(program.file("in.txt"));
    run("mnuRemovechars", "clean.txt");
    EXPECT_EQ(program.read("clean.txt"), "a b\r\n");

    program.write("list.rfl", "1 2 3 0 0 0 0 10 1 0 0\r\n");
    w.files.choose(program.file("list.rfl"));
    w.input.answer("1");
    run("mnu_reflist", "out.hkl");
    EXPECT_EQ(program.read("out.hkl"), "   1   2   3     10.      1.   1\r\n");

    w.messages.answer(MsgAnswer::Ok);
    run("mnuHstdmpold", "in.txt");
    EXPECT_TRUE(program.exists("_hstdmp.dat"));
}

}  // namespace
}  // namespace orvel
