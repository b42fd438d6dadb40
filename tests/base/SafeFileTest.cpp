/*
 * Saves small texts through WriteFileSafely in a temporary folder and checks what is left on disk
 * after success and after each kind of failure. The tests go through WriteText, or call
 * WriteFileSafely directly when the writing itself has to fail, and errorOf turns a raised error
 * into its number. Each failing save is followed by reading the old file back and, in most cases,
 * by listing the folder, which is what shows that no temporary file stayed. The old file has to
 * exist before the save that must replace or keep it.
 */
#include "base/SafeFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "support/ErrorOf.h"
#include "support/FullDisk.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

void WriteText(const std::string& path, const std::string& text,
               SafeFile::Start start = SafeFile::Start::Empty) {
    WriteFileSafely(
        path, [&](TextWriter& out) { out.write(text); }, start);
}

TEST(SafeFile, ReplacesTheTargetWholeOrNotAtAll) {
    TempFolder dir;
    const std::string path = dir.file("data.txt");
    WriteText(path, "first");
    EXPECT_EQ(dir.read("data.txt"), "first");
    WriteText(path, "second, longer");
    EXPECT_EQ(dir.read("data.txt"), "second, longer");

    // An error of the writing: the old file stays byte for byte.
    EXPECT_EQ(test::errorOf([&] {
                  WriteFileSafely(path, [](TextWriter& out) {
                      out.write("half of it");
                      // The error comes after some text was handed over, so a writer working
                      // straight on the target would already have damaged the old content.
                      Raise(err::Overflow);
                  });
              }),
              err::Overflow);
    EXPECT_EQ(dir.read("data.txt"), "second, longer");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"data.txt"});
}

TEST(SafeFile, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
    TempFolder dir;
    const std::string old(300, 'o');
    dir.write("data.txt", old);
    const std::string big(100000, 'n');  // more than the buffer: the disk fills while writing
    // 2000 characters are still more than the 1000 given to FullDisk, so the short save has to
    // fail like the long one.
    for (const std::size_t size : {big.size(), std::size_t{2000}}) {
        int error = 0;
        {
            // The limit lives only inside this block; the checks below run after it has ended.
            test::FullDisk disk(1000);
            error = test::errorOf([&] { WriteText(dir.file("data.txt"), big.substr(0, size)); });
        }
        EXPECT_EQ(error, err::DeviceIO) << size;
        EXPECT_EQ(dir.read("data.txt"), old) << size;
        EXPECT_EQ(dir.names(), std::vector<std::string>{"data.txt"}) << size;
    }
}

TEST(SafeFile, AnAppendCopiesTheOldContentFirst) {
    TempFolder dir;
    const std::string path = dir.file("list.hkl");
    WriteText(path, "new\r\n", SafeFile::Start::WithTarget);  // no old file: a new one
    WriteText(path, "more\r\n", SafeFile::Start::WithTarget);
    EXPECT_EQ(dir.read("list.hkl"), "new\r\nmore\r\n");
}

TEST(SafeFile, KeepsThePermissionsAndTheLinkOfTheOldFile) {
    TempFolder dir;
    const std::string real = dir.file("real.txt");
    WriteText(real, "old");
    // Unlike 0644 or 0600, the usual modes of new and of private temporary files, 0640 shows
    // whether the mode was carried over.
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    fs::create_symlink(real, dir.file("link.txt"));
    WriteText(dir.file("link.txt"), "new");
    // Renaming a new file onto the link's own path would turn the link into a regular file and
    // leave "old" in real.txt.
    EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(dir.read("real.txt"), "new");
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST(SafeFile, WhatCannotBeWrittenOverIsRefusedBeforeAnythingIsWritten) {
    TempFolder dir;
    // Nobody reads this pipe, so an ordinary blocking open for writing would wait forever; the
    // refusal has to come first.
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    fs::create_directory(dir.file("folder"));
    EXPECT_EQ(test::errorOf([&] { WriteText(dir.file("pipe"), "x"); }), err::PathFileAccess);
    EXPECT_EQ(test::errorOf([&] { WriteText(dir.file("folder"), "x"); }), err::PathFileAccess);
    EXPECT_EQ(test::errorOf([&] { WriteText(dir.file("no/such/folder/x"), "x"); }),
              err::PathNotFound);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"folder", "pipe"}));

    // A file the user may not write (the superuser may write any).
    dir.write("read-only.txt", "kept");
    ASSERT_EQ(chmod(dir.file("read-only.txt").c_str(), 0444), 0);
    if (geteuid() != 0) {
        EXPECT_EQ(test::errorOf([&] { WriteText(dir.file("read-only.txt"), "x"); }),
                  err::PathFileAccess);
        EXPECT_EQ(dir.read("read-only.txt"), "kept");
    }
}

TEST(SafeFile, TheLineAfterAFailedSaveSaysWhatIsLeft) {
    TempFolder dir;
    dir.write("old.txt", "x");
    const OrvelError full(err::DiskFull);
    // Both calls pass the same error; the wording differs because old.txt exists and new.txt was
    // never made.
    EXPECT_EQ(UnchangedFileLine(dir.file("old.txt"), full),
              "Disk full: the old file " + dir.file("old.txt") + " is unchanged.");
    EXPECT_EQ(UnchangedFileLine(dir.file("new.txt"), full),
              "Disk full: nothing was written to " + dir.file("new.txt") + ".");
}

}  // namespace
}  // namespace orvel
