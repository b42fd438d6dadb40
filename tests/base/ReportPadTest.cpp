/*
 * Checks how text is appended to a report pad of limited size and what happens when it is full.
 * Lines go in through AppendToReportPad, and the tests compare the pad, the listener's view and
 * the backup file. On overflow the old content moves to a backup in the program folder or, failing
 * that, the user's folder, and the pad starts again with a stamped notice.
 */
#include "base/ReportPad.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

using test::ScriptedWorld;
using test::TempFolder;

// Has to match the time given by the scripted clock, as it is part of the expected notices.
const std::string kStamp = "2026-12-18 17:53:14";

TEST(ReportPad, AppendsLetEventsRunAndEndEachCallWithCrLf) {
    ScriptedWorld w;
    std::string seen;
    int replaced = 0;
    w.ws.pad.setListener([&](std::string_view s, bool whole) {
        if (whole) ++replaced;
        seen.append(s);
    });
    AppendToReportPad(w.ws, "one");
    AppendToReportPad(w.ws, "");
    AppendToReportPad(w.ws, "two\r\nthree");
    // Empty text still adds its line end, which gives the blank line.
    EXPECT_EQ(w.pad(), "one\r\n\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(seen, w.pad()) << "the view is told only of the appended pieces";
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(w.events.repaints, 3);
}

TEST(ReportPad, ContentExactlyAtCapacityStillFits) {
    ScriptedWorld w;
    w.ws.pad.setCapacity(10);
    AppendToReportPad(w.ws, "12345678");  // 8 + CR LF = 10
    EXPECT_EQ(w.pad(), "12345678\r\n");
}

// A pad 10 bytes short of its capacity; the notice and a short line fit after an overflow.
struct OverflowFixture : ::testing::Test {
    ScriptedWorld w;
    TempFolder program;
    TempFolder user;
    const std::string notice = kStamp + "\r\n" + kReportPadOverflowNotice;
    std::string old;
    void SetUp() override {
        w.ws.programFolder = program.path();
        w.ws.userDataFolder = user.path();
        // After an overflow 30 bytes are left behind the notice, line ends included.
        w.ws.pad.setCapacity(notice.size() + 30);
        AppendToReportPad(w.ws, "first line");
        // The first line takes 10 + 2 = 12 bytes and this one adds its own line end of 2, which
        // leaves exactly 10 free.
        AppendToReportPad(w.ws, std::string(w.ws.pad.capacity() - 10 - 12 - 2, '.'));
        old = w.pad();
        ASSERT_EQ(old.size(), w.ws.pad.capacity() - 10);
    }
};

TEST_F(OverflowFixture, FullPadGoesToTheBackupAndTheLineFollowsTheNotice) {
    // 9 + 2 = 11 bytes meet 10 free ones.
    AppendToReportPad(w.ws, "123456789");  // one byte too many with its CR LF
    EXPECT_EQ(w.pad(), notice + "123456789\r\n");
    EXPECT_EQ(program.read(kReportPadBackupName), old + "\r\n");
    EXPECT_FALSE(user.exists(kReportPadBackupName));

    AppendToReportPad(w.ws, "next");
    EXPECT_EQ(w.pad(), notice + "123456789\r\nnext\r\n");
}

TEST_F(OverflowFixture, BackupIsOnlyEverAppendedTo) {
    program.write(kReportPadBackupName, "earlier run\r\n");
    // 26 + 2 = 28 bytes: too many for the full pad, but few enough for the emptied one.
    AppendToReportPad(w.ws, "this does not fit any more");
    EXPECT_EQ(program.read(kReportPadBackupName), "earlier run\r\n" + old + "\r\n");
}

TEST_F(OverflowFixture, UnwritableProgramFolderFallsBackToTheUserFolder) {
    w.ws.programFolder = program.file("no such folder");
    AppendToReportPad(w.ws, "does not fit");
    EXPECT_EQ(user.read(kReportPadBackupName), old + "\r\n");
    EXPECT_EQ(w.pad(), notice + "does not fit\r\n");
}

TEST_F(OverflowFixture, NoWritableFolderStillFreesThePadAndSaysSo) {
    w.ws.programFolder = program.file("missing");
    w.ws.userDataFolder = "";
    w.ws.pad.setCapacity(w.ws.pad.capacity() + 100);
    // Filled to 3 bytes below the enlarged capacity, so the 6 bytes of "kept" and its line end
    // overflow.
    w.ws.pad.replace(std::string(w.ws.pad.capacity() - 3, 'o'));
    AppendToReportPad(w.ws, "kept");
    EXPECT_EQ(w.pad(), kStamp + "\r\n" + kReportPadLostNotice + "kept\r\n");
}

TEST_F(OverflowFixture, TextLargerThanThePadIsKeptInTheBackup) {
    std::string huge(200, 'h');
    AppendToReportPad(w.ws, huge);
    // 202 bytes do not fit behind the notice either, so the text follows the old content into the
    // backup and the pad keeps the notice alone.
    EXPECT_EQ(w.pad(), notice);
    EXPECT_EQ(program.read(kReportPadBackupName), old + "\r\n" + huge + "\r\n");
}

}  // namespace
}  // namespace orvel
