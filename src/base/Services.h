// The small services every window uses: the one open/save dialog, the busy pointer, the OK/Cancel
// question and the binary file copy.
#pragma once

#include <string>

#include "base/Titles.h"

namespace orvel {

struct Context;

enum class FileDialogMode : int { Open = 1, Save = 2 };

inline constexpr const char* kOpenFilter =
    "text file (*.txt) |*.txt|data file (*.dat) |*.dat|GSAS lst file (*.lst) |*.lst|show all (*.*) "
    "|*.*";
inline constexpr const char* kSaveFilter =
    "text file (*.txt) |*.txt|data file (*.dat) |*.dat|show all (*.*) |*.*";
inline constexpr long kOpenDialogFlags = 6148;  // file and path must exist, no read-only box
inline constexpr long kSaveDialogFlags = 2055;  // path must exist, ask before overwriting

// Shows the open or the save dialog through ctx.dialog and leaves the chosen path in
// ctx.chosen.inputFileName or ctx.chosen.outputFileName. True exactly when a file was chosen;
// Cancel, any failure and any other mode give false and leave both names as they were.
bool ChooseFile(Context& ctx, FileDialogMode mode);

// The arrow, then the hourglass when busy, then lets pending events run.
void SetBusyCursor(Context& ctx, bool busy);

// A box with prompt, OK and Cancel (OK the default unless defaultButton is 2) and title; true
// exactly for OK.
bool ConfirmOkCancel(Context& ctx, const std::string& prompt, const std::string& title,
                     int defaultButton = 1);

// A message box with OK only and no title of its own.
void ShowMessage(Context& ctx, const std::string& text);

// What a menu item says when its command belongs to a part of the system this version does not
// have yet: "This command is not available in this version: " and the item's caption without
// its access-key marks, in a message box with OK only and no title of its own.
void ShowNotAvailable(Context& ctx, const std::string& caption);

// An input box, titled with the program's title unless told otherwise; Cancel gives "".
std::string AskInput(Context& ctx, const std::string& prompt, const std::string& defaultAnswer,
                     const std::string& title = kProgramTitle);

// The system's current folder (Context::currentFolder; the process's current folder while none has
// been made current), and a name in it: a relative name resolves there, an absolute one stays.
std::string CurrentFolder(const Context& ctx);
std::string InCurrentFolder(const Context& ctx, const std::string& name);

// Copies source to destination byte for byte in chunks of at most 1024 bytes, replacing an
// existing destination without a question, and returns the source's length. The destination is
// replaced only once the copy is complete (SafeFile); when both name the same file nothing is
// touched. Failures (missing source: file not found; destination not writable: path/file access
// error; its folder missing: path not found) are raised, the destination as it was.
double CopyFileChunked(const std::string& source, const std::string& destination);

}  // namespace orvel
