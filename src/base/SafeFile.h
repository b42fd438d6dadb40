// Writing over a user's file without putting it at risk. The new content goes to a temporary file
// in the target's folder; only when it is complete, flushed and on the disk is it renamed over the
// target, in one step. Until then the target is not touched: a save that fails (a full disk, an
// error of the command) leaves the old file byte for byte as it was and removes the temporary
// file. Every command that writes over a file the user named, or over a file of the program's
// own folders, writes through here.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/TextFile.h"

namespace orvel {

class OrvelError;

class SafeFile {
  public:
    enum class Start {
        Empty,       // the new content replaces the target's
        WithTarget,  // the new content begins as a copy of the target's (an append)
    };

    // Creates the temporary file beside target (beside the file a symbolic link names). A target
    // that exists but is not a regular file (a folder, a device, a pipe) or may not be written:
    // path/file access error (75); a folder that does not exist: path not found (76); one that
    // cannot be written: path/file access error (75).
    explicit SafeFile(const std::string& target, Start start = Start::Empty);
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    // Without commit(): discard().
    ~SafeFile();

    TextWriter& out();
    const std::string& target() const { return target_; }

    // Flushes the temporary file to the disk and renames it over the target. A failure (disk full
    // (61), device I/O error (57), the rename refused: path/file access error (75)) is raised
    // after the temporary file has been removed; the target is then as it was.
    void commit();
    // Closes and removes the temporary file; the target stays as it was.
    void discard();

  private:
    std::string target_;  // the file renamed over (a symbolic link resolved)
    std::string temp_;
    std::optional<TextWriter> out_;
};

// Writes target through write, safely: the file is replaced when write returns, left as it was
// when write (or the commit) raises; the error goes on to the caller.
void WriteFileSafely(const std::string& target, const std::function<void(TextWriter&)>& write,
                     SafeFile::Start start = SafeFile::Start::Empty);

// The report line after a save that failed with e: its cause, and that the old file is unchanged
// (or, when there was none, that nothing was written).
std::string UnchangedFileLine(const std::string& target, const OrvelError& e);

}  // namespace orvel
