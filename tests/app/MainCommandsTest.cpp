/*
 * Runs the main window's commands against scripted ports and compares what they leave behind: the
 * report pad's text, saved files, opened pages, started programs and message boxes. Each test
 * builds its own ScriptedWorld, queues the answers a dialog will need, and only then calls the
 * command. Most pad texts are compared whole, so an added, missing or reordered line fails the
 * test.
 */
#include "app/MainCommands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "base/Errors.h"
#include "base/ReportPad.h"
#include "platform/Ports.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

using test::ScriptedWorld;
using test::TempFolder;

// Must equal the time the scripted world's clock gives, since no test here sets that clock.
const std::string kStamp = "2026-12-18 17:53:14";
const std::string kSep = kSeparatorLine;

TEST(MainFormLoad, WritesTheBannerTheListAndTheHintsInOrder) {
    ScriptedWorld w;
    // Starts away from 0 so that the check below can see the load step reset it.
    w.ws.pattern.readerOptions.ignoreLines = 5;
    std::size_t padWhenFilled = 0;
    // The callback notes the pad's length at the moment it is called, which fixes its place in the
    // sequence.
    MainFormLoad(w.ws, [&] { padWhenFilled = w.pad().size(); });
    const std::string banner =
        "Orvel v3.beta loaded.\r\nversion 0.1 december 2000\r\n" + kSep + "\r\n" + kStamp + "\r\n";
    const std::string& pad = w.pad();
    ASSERT_EQ(pad.substr(0, banner.size()), banner);
    EXPECT_EQ(padWhenFilled, banner.size()) << "the radiation list is filled after the banner";
    EXPECT_EQ(w.ws.pattern.readerOptions.ignoreLines, 0);

    const std::vector<std::string> hints = {
        "If the ASCII file is from Unix/linux systems",
        "Tools/Remove strange characters in Orvel. \r\n",
        "You may try it before actually reading the data. The use of this function is "
        "harmless...\r\n" +
            kSep + "\r\nThis program uses dinamic memory allocations",
        "listed in the file.  All errors",
        "It is advisable to carefully check all the output of this program.\r\n" + kSep + "\r\n" +
            kSep + "\r\nNote that the treatment",
        "values of the intensity.  You may need",
        "(see the Graphic/Edit menu).\r\n"};
    // Each search starts behind the previous hit, so the hints must come in this order. The text
    // between them is not compared, but the last hint must end the pad.
    std::size_t at = banner.size();
    for (const std::string& h : hints) {
        std::size_t found = pad.find(h, at);
        ASSERT_NE(found, std::string::npos) << h;
        at = found + h.size();
    }
    EXPECT_EQ(at, pad.size());
}

TEST(MainFormLoad, AnErrorIsReportedAndSkipsTheRest) {
    ScriptedWorld w;
    // A plain standard exception, not an OrvelError, has to be caught and its text reported as
    // well.
    MainFormLoad(w.ws, [] { throw std::runtime_error("list broke"); });
    // Comparing everything after the time stamp shows that none of the hints followed the error.
    EXPECT_EQ(w.pad().substr(w.pad().find(kStamp) + kStamp.size()),
              "\r\nerror encountered, list broke\r\n");
}

TEST(ClearReport, LeavesOneDatedLine) {
    ScriptedWorld w;
    AppendToReportPad(w.ws, "something");
    ClearReport(w.ws);
    EXPECT_EQ(w.pad(), "report deleted " + kStamp + "\r\n");
}

TEST(SaveReportPad, CancelWritesNothingAndAddsOnlyTheFirstLine) {
    ScriptedWorld w;
    AppendToReportPad(w.ws, "old");
    // Queued before the command, which asks for the file name while it runs.
    w.files.cancel();
    SaveReportPad(w.ws);
    EXPECT_EQ(w.pad(), "old\r\n" + kSep + "\r\nSaving report\r\n");
}

TEST(SaveReportPad, WritesThePadAndOneMoreLineEnd) {
    ScriptedWorld w;
    TempFolder dir;
    AppendToReportPad(w.ws, "old");
    w.files.choose(dir.file("pad.txt"));
    SaveReportPad(w.ws);
    const std::string expected =
        "old\r\n" + kSep + "\r\nSaving report\r\nThe file is " + dir.file("pad.txt") + "\r\n";
    EXPECT_EQ(w.pad(), expected);
    // The file holds the lines the command itself added, so "The file is" must reach the pad
    // before the pad is written. The extra line end goes to the file alone.
    EXPECT_EQ(dir.read("pad.txt"), expected + "\r\n");
    EXPECT_EQ(w.files.shown.at(0).action, DialogAction::Save);
}

TEST(SaveReportPad, AFailingWriteIsReported) {
    ScriptedWorld w;
    TempFolder dir;
    // The folders in this path do not exist, so the file cannot be created.
    w.files.choose(dir.file("no/such/folder/pad.txt"));
    SaveReportPad(w.ws);
    const std::string tail = "The file is " + dir.file("no/such/folder/pad.txt") +
                             "\r\nAn error has occured.\r\n" + ErrorDescription(err::PathNotFound) +
                             ": nothing was written to " + dir.file("no/such/folder/pad.txt") +
                             ".\r\n";
    // A pad shorter than the tail would make the unsigned subtraction below wrap and substr throw,
    // so the test stops here first.
    ASSERT_GE(w.pad().size(), tail.size());
    EXPECT_EQ(w.pad().substr(w.pad().size() - tail.size()), tail);
}

// Gives each help test an empty temporary folder as the program folder, so the page is missing
// until a test writes it.
struct HelpFixture : ::testing::Test {
    ScriptedWorld w;
    TempFolder program;
    void SetUp() override { w.ws.programFolder = program.path(); }
    std::string intro() const {
        return "reading the OVL2HLP.html file, it should be located in :" + program.path() + "\r\n";
    }
};

TEST_F(HelpFixture, OpensThePageAndLeavesTheProgramFolderCurrent) {
    program.write("ovl2hlp.html", "<html></html>");
    HelpContents(w.ws);
    EXPECT_EQ(w.pad(), intro());
    ASSERT_EQ(w.desktop.opened.size(), 1u);
    EXPECT_EQ(w.desktop.opened[0], program.file("ovl2hlp.html"));
    EXPECT_EQ(w.ws.currentFolder, program.path());
    // The folder is kept in the workspace alone: ws.currentFolder moves while the process stays
    // where it was.
    EXPECT_FALSE(std::filesystem::equivalent(std::filesystem::current_path(), program.path()))
        << "the process's own current folder never changes";
}

TEST_F(HelpFixture, MissingPageOrFailingOpenerAppendsTheErrorLineAndASeparator) {
    const std::string failure =
        "An error has occured : no registered browser or ovl2hlp.html is missing ?  \r\n" + kSep +
        "\r\n";
    // First round: the page does not exist, so the command must fail before it reaches the
    // desktop.
    HelpContents(w.ws);
    EXPECT_EQ(w.pad(), intro() + failure);
    EXPECT_TRUE(w.desktop.opened.empty()) << "a missing page is not handed to the desktop";

    program.write("ovl2hlp.html", "<html></html>");
    // Second round: the page exists and just the opener fails, yet the report must read the same.
    w.desktop.openSucceeds = false;
    // Drops the first round's text. The dated line it leaves is why the expected pad starts with
    // "report deleted".
    ClearReport(w.ws);
    HelpContents(w.ws);
    EXPECT_EQ(w.pad(), "report deleted " + kStamp + "\r\n" + intro() + failure);
}

TEST(WebPages, AuthorPageFallsBackThenGivesUp) {
    ScriptedWorld w;
    OpenAuthorPage(w.ws, kAuthorPageAddress);
    // A successful opening leaves no trace in the pad.
    EXPECT_EQ(w.pad(), "");
    w.desktop.openSucceeds = false;
    OpenAuthorPage(w.ws, kAuthorPageAddress);
    EXPECT_EQ(w.pad(),
              "An error has occured.\r\nThe file where this address should be stored is, "
              "_OvlInternalData.txt\r\nTrying again, at the address internally stored.\r\n"
              "An error occured. You don't have a browser ?..\r\n" +
                  kStamp + "\r\n");
    // The first entry is from the successful call, the other two from the failing one: the given
    // address, then the fallback. The list therefore includes attempts that failed.
    EXPECT_EQ(w.desktop.opened, (std::vector<std::string>{kAuthorPageAddress, kAuthorPageAddress,
                                                          kAuthorFallbackAddress}));
}

TEST(WebPages, OutsideSiteTriesTwiceThenNamesTheAddress) {
    ScriptedWorld w;
    w.desktop.openSucceeds = false;
    OpenOutsideSite(w.ws);
    // One error text per failed attempt, each followed by the time.
    EXPECT_EQ(w.pad(), "An error has occured.\r\n" + kStamp +
                           "\r\nAn error occured. You don't have a browser ?..Try inserting the "
                           "address http://www.ccp14.ac.uk/ in your browser\r\n" +
                           kStamp + "\r\n");
}

// Records the programs started instead of starting them.
struct RecordingProcesses : ProcessPort {
    std::vector<std::string> started;
    // Keeps the program's path, ignores the other arguments and returns a fixed result, so nothing
    // is launched.
    Started start(const std::string& program, const std::vector<std::string>&, const std::string&,
                  int) override {
        started.push_back(program);
        return Started{4242, 0};
    }
    std::optional<std::int32_t> exitCode(std::int32_t) override { return 0; }
    void release(std::int32_t) override {}
};

// Points PATH at an empty temporary folder, so that editors installed on the machine cannot affect
// the search. PATH belongs to the whole process and must be put back for the tests that follow.
struct NotepadFixture : ::testing::Test {
    ScriptedWorld w;
    RecordingProcesses processes;
    TempFolder bin;
    std::optional<std::string> savedPath;
    void SetUp() override {
        w.processes.target = &processes;
        // Copied into a string at once, because setenv may invalidate the pointer getenv returned.
        // An unset PATH leaves savedPath empty, which TearDown tells apart from a PATH set to an
        // empty text.
        if (const char* p = std::getenv("PATH")) savedPath = p;
        setenv("PATH", bin.path().c_str(), 1);
    }
    void TearDown() override {
        if (savedPath)
            setenv("PATH", savedPath->c_str(), 1);
        else
            unsetenv("PATH");
    }
};

TEST_F(NotepadFixture, StartsTheFirstEditorFoundWithoutKeystrokes) {
    bin.write("mousepad", "#!/bin/sh\n");
    // Adds the execute permission, without which the file would not be a runnable program.
    std::filesystem::permissions(bin.file("mousepad"), std::filesystem::perms::owner_all);
    ShellToNotepad(w.ws);
    EXPECT_EQ(processes.started, std::vector<std::string>{bin.file("mousepad")});
    EXPECT_TRUE(w.messages.shown.empty());
}

TEST_F(NotepadFixture, NoEditorSaysNotepadIsMissing) {
    // The answer has to be waiting before the command shows its message box.
    w.messages.answer(MsgAnswer::Ok);
    ShellToNotepad(w.ws);
    EXPECT_TRUE(processes.started.empty());
    ASSERT_EQ(w.messages.shown.size(), 1u);
    EXPECT_EQ(w.messages.shown[0].text, "Error: maybe Notepad is missing ?");
    EXPECT_EQ(w.messages.shown[0].buttons, MsgButtons::Ok);
    EXPECT_FALSE(w.messages.shown[0].title.has_value()) << "the application title";
}

TEST(ConfirmQuit, AsksWithCancelTheDefault) {
    ScriptedWorld w;
    // The answers are used in the order queued: the first question gets Cancel and must give
    // false, the second Ok and true.
    w.messages.answer(MsgAnswer::Cancel);
    w.messages.answer(MsgAnswer::Ok);
    EXPECT_FALSE(ConfirmQuit(w.ws));
    EXPECT_TRUE(ConfirmQuit(w.ws));
    const MessageRequest& box = w.messages.shown.at(0);
    EXPECT_EQ(box.text, "Are you sure you want to quit ? ");
    EXPECT_EQ(box.title, "Orvel v3.beta");
    EXPECT_EQ(box.buttons, MsgButtons::OkCancel);
    // Button 2 of OK and Cancel is Cancel, so accepting the default does not quit.
    EXPECT_EQ(box.defaultButton, 2);
}

}  // namespace
}  // namespace orvel
