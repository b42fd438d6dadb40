/*
 * Checks the dialog, pointer, message box and file copy services without a real user interface. A
 * ScriptedWorld supplies the ports: a test first queues the answers, then calls the service with
 * w.ws, and afterwards looks at the recorded requests and at the names kept in w.ws.chosen.
 * Answers are used up in the order they were queued, so they must be queued before the calls. The
 * copy tests need no ports and work on real files in a temporary folder.
 */
#include "base/Services.h"

#include <gtest/gtest.h>

#include "base/Errors.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

using test::ScriptedWorld;
using test::TempFolder;

TEST(ChooseFile, OpenAndSaveSetTheirDialogAndTheirOwnName) {
    ScriptedWorld w;
    w.files.choose("/data/in.dat");
    w.files.choose("/data/out.txt");
    EXPECT_TRUE(ChooseFile(w.ws, FileDialogMode::Open));
    EXPECT_TRUE(ChooseFile(w.ws, FileDialogMode::Save));
    EXPECT_EQ(w.ws.chosen.inputFileName, "/data/in.dat");
    EXPECT_EQ(w.ws.chosen.outputFileName, "/data/out.txt");

    // An ASSERT, because the lines below index both entries and would read past the end if a
    // dialog were absent.
    ASSERT_EQ(w.files.shown.size(), 2u);
    const auto& open = w.files.shown[0];
    EXPECT_EQ(open.action, DialogAction::Open);
    EXPECT_EQ(open.dialog.filter,
              "text file (*.txt) |*.txt|data file (*.dat) |*.dat|GSAS lst file (*.lst) |*.lst|"
              "show all (*.*) |*.*");
    // The index counts from 1: the open filter has four pairs, so 4 selects "show all"; the save
    // filter has three, so there it is 3.
    EXPECT_EQ(open.dialog.filterIndex, 4);
    EXPECT_EQ(open.dialog.flags, 6148);
    EXPECT_EQ(open.dialog.dialogTitle, "Orvel v3.beta - Input file");
    const auto& save = w.files.shown[1];
    EXPECT_EQ(save.action, DialogAction::Save);
    EXPECT_EQ(save.dialog.filter,
              "text file (*.txt) |*.txt|data file (*.dat) |*.dat|show all (*.*) |*.*");
    EXPECT_EQ(save.dialog.filterIndex, 3);
    EXPECT_EQ(save.dialog.flags, 2055);
    EXPECT_EQ(save.dialog.dialogTitle, "Orvel v3.beta - Output file");
    EXPECT_EQ(save.dialog.fileName, "") << "a save dialog starts without a name";
}

TEST(ChooseFile, OpenStartsAtTheNameChosenLastAnywhere) {
    ScriptedWorld w;
    w.files.choose("/data/saved.txt");
    w.files.cancel();
    ASSERT_TRUE(ChooseFile(w.ws, FileDialogMode::Save));
    EXPECT_FALSE(ChooseFile(w.ws, FileDialogMode::Open));
    // A cancelled dialog is recorded too, so entry 1 is the open dialog and shows the name it was
    // given at the start.
    EXPECT_EQ(w.files.shown[1].dialog.fileName, "/data/saved.txt");
}

TEST(ChooseFile, CancelAndWrongModeLeaveBothNamesAndThePointer) {
    ScriptedWorld w;
    // Both names start filled, so a cancel that cleared one of them would be noticed.
    w.ws.chosen = {"in", "out"};
    w.busy.setBusy(true);  // a caller's hourglass survives the dialog
    w.files.cancel();
    w.files.cancel();
    EXPECT_FALSE(ChooseFile(w.ws, FileDialogMode::Open));
    EXPECT_FALSE(ChooseFile(w.ws, FileDialogMode::Save));
    // No answer is queued for this mode; the count of 2 below shows that it brings up no dialog at
    // all.
    EXPECT_FALSE(ChooseFile(w.ws, static_cast<FileDialogMode>(3)));
    EXPECT_EQ(w.ws.chosen.inputFileName, "in");
    EXPECT_EQ(w.ws.chosen.outputFileName, "out");
    EXPECT_EQ(w.files.shown.size(), 2u);
    EXPECT_TRUE(w.busy.busy());
}

TEST(ChooseFile, MainWindowPointerIsTheHourglassOnlyWhileTheDialogIsUp) {
    ScriptedWorld w;
    // A dialog that samples the pointer at the moment it is shown. Both flags start at the
    // opposite of what is expected, so the test also fails if show is never called.
    struct Watching : FileDialogPort {
        test::ScriptedBusy* pointer = nullptr;
        bool mainBusyWhileShown = false;
        bool screenBusyWhileShown = true;
        bool show(CommonDialog&, DialogAction) override {
            mainBusyWhileShown = pointer->mainWindowBusy;
            screenBusyWhileShown = pointer->busy();
            // Not an OrvelError, so this covers foreign exceptions as well, and the pointer has to
            // be put back on the way out of a throw.
            throw std::runtime_error("dialog broke");
        }
    } dialog;
    dialog.pointer = &w.busy;
    Ports ports = w.ports();
    // The ports of w with only the file dialog exchanged, so the pointer that ChooseFile changes
    // is still w.busy. The list is positional and has to follow the order of the members of Ports.
    Workspace ws{Ports{ports.messages, ports.input, dialog, ports.busy, ports.events, ports.clock,
                       ports.desktop, ports.processes, ports.windowProbe}};
    EXPECT_FALSE(ChooseFile(ws, FileDialogMode::Open)) << "a failing dialog is a cancel";
    EXPECT_TRUE(dialog.mainBusyWhileShown);
    EXPECT_FALSE(dialog.screenBusyWhileShown) << "the dialog itself keeps the arrow";
    EXPECT_FALSE(w.busy.mainWindowBusy);
    EXPECT_FALSE(w.busy.busy());
}

TEST(SetBusyCursor, SetsThePointerAndLetsEventsRun) {
    ScriptedWorld w;
    SetBusyCursor(w.ws, true);
    EXPECT_TRUE(w.busy.busy());
    SetBusyCursor(w.ws, false);
    EXPECT_FALSE(w.busy.busy());
    EXPECT_EQ(w.events.repaints, 2);
}

TEST(ConfirmOkCancel, TrueOnlyForOk) {
    ScriptedWorld w;
    w.messages.answer(MsgAnswer::Ok);
    w.messages.answer(MsgAnswer::Cancel);
    EXPECT_TRUE(ConfirmOkCancel(w.ws, "Close ?", "Orvel v3.beta Kestrin"));
    EXPECT_FALSE(ConfirmOkCancel(w.ws, "Close ?", "t"));
    const MessageRequest& box = w.messages.shown[0];
    EXPECT_EQ(box.text, "Close ?");
    EXPECT_EQ(box.title, "Orvel v3.beta Kestrin");
    EXPECT_EQ(box.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(box.defaultButton, 1);
}

TEST(CopyFileChunked, CopiesEveryLengthExactlyAndReplacesTheDestination) {
    TempFolder dir;
    for (std::size_t n : {0u, 1u, 1024u, 2500u}) {
        std::string bytes;
        for (std::size_t i = 0; i < n; ++i)
            bytes += static_cast<char>(i * 7 % 256);
        dir.write("src", bytes);
        // The old destination is longer than every source; a copy that did not shorten it would
        // leave a tail of "z".
        dir.write("dst", std::string(5000, 'z'));
        EXPECT_EQ(CopyFileChunked(dir.file("src"), dir.file("dst")), static_cast<double>(n));
        EXPECT_EQ(dir.read("dst"), bytes) << n << " bytes";
    }
}

TEST(CopyFileChunked, SameFileIsLeftAlone) {
    TempFolder dir;
    dir.write("a.dat", "keep me");
    // The second path differs as text but leads to the same file. Comparing the strings would miss
    // that, and emptying the destination would destroy the source. The result is still the length,
    // 7 bytes.
    EXPECT_EQ(CopyFileChunked(dir.file("a.dat"), dir.path() + "/./a.dat"), 7.0);
    EXPECT_EQ(dir.read("a.dat"), "keep me");
}

TEST(CopyFileChunked, FailuresRaiseAndMissingSourceDeletesNothing) {
    TempFolder dir;
    dir.write("dst", "old");
    try {
        CopyFileChunked(dir.file("missing"), dir.file("dst"));
        FAIL() << "no error";
    } catch (const OrvelError& e) {
        EXPECT_EQ(e.number(), err::FileNotFound);
    }
    // The source has to be found before the destination is emptied, or a mistyped source name
    // would cost the old file.
    EXPECT_EQ(dir.read("dst"), "old");

    dir.write("src", "x");
    EXPECT_THROW(CopyFileChunked(dir.file("src"), dir.file("no/such/folder/dst")), OrvelError);
}

}  // namespace
}  // namespace orvel
