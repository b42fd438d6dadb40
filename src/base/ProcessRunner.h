// The outside-process runner: the one place that starts outside programs.
//
// A command is one text, the program's name followed by its arguments; it is split into an
// argument list (SplitCommandLine: blanks separate, double quotes group), so characters such as
// ">" or "|" reach the program as arguments. A bare program name is looked up in the current
// folder first, then on PATH; a name ending in ".exe" that is not found is also tried without
// ".exe". The program starts in the current folder.
//
// Two names stand for the desktop's own programs: "write.exe" followed by a file name opens the
// file with the desktop's program for it, "notepad.exe" starts the desktop's text editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvel {

struct Context;

// The result of a start that failed: hexadecimal 80040000 plus the error number (a missing
// program, 53, gives -2147221451).
inline constexpr std::int32_t kStartFailureBase = -2147221504;

// The command split into its arguments, the program's name first. Blanks and tabs separate;
// a double quote starts or ends a quoted part in which blanks are kept; backslashes are kept
// unless they come before a double quote (2n backslashes and a quote: n backslashes and the
// quote groups; 2n + 1: n backslashes and a literal quote); "" inside quotes is one quote.
std::vector<std::string> SplitCommandLine(std::string_view command);

// Starts the command and waits for it to end, letting all events run every 100 ms; returns the
// program's exit code or the failure code of the start. The wait also ends when the program is
// told to quit (the result is then 259, still running). The window style (0 hidden, 1 normal,
// 2 minimised, 3 maximised, 4 normal without focus, 6 minimised without focus) is corrected to
// 6 outside 0..6.
std::int32_t ShellAndWait(Context& ctx, std::string_view command, int windowStyle = 6);

// As ShellAndWait; while waiting it asks the program's top-level window to close once its title
// begins with "FINISHED" in any case.
std::int32_t ShellWaitAndCloseFinished(Context& ctx, std::string_view command, int windowStyle = 6);

// Starts the command without waiting and returns its top-level window, or 0 (none found, or the
// start failed).
std::int32_t ShellAndFindWindow(Context& ctx, std::string_view command, int windowStyle = 6);

// ---- Outside programs in their own folders ---------------------------------------------------
// Each outside program lives in a folder of its own with its exchange files; it is started by its
// full path with that folder as its working folder, and the files it leaves are found whatever
// the letter case of their names.

// Where program `name` of folder is: its path, and 0; or the error a start would meet, 53 (no
// such file, also without ".exe" when the name ends in ".exe") or 70 (found but not runnable).
struct ProgramLocation {
    std::string path;
    int error = 0;
};
ProgramLocation LocateProgramIn(const std::string& folder, const std::string& name);

// Starts program `name` of folder, found as LocateProgramIn finds it, with args, in that folder,
// and waits as ShellWaitAndCloseFinished does; the same results.
std::int32_t RunInFolderWaitAndCloseFinished(Context& ctx, const std::string& folder,
                                             const std::string& name,
                                             const std::vector<std::string>& args = {},
                                             int windowStyle = 6);

// The error number of a start that failed, from the result of a start and wait; 0 for an exit
// code.
int StartFailureNumber(std::int32_t result);

// The path of the file of folder named `name` in any letter case (the exact name first, else the
// first in byte order); "" when there is none.
std::string FindFileIgnoringCase(const std::string& folder, std::string_view name);
// Removes every file of folder named `name` in any letter case; a failure is ignored.
void RemoveFilesIgnoringCase(const std::string& folder, std::string_view name);

// Starts the desktop's text editor (the first of the common editors found on PATH) with args,
// without waiting. False when no editor was found or it could not be started; the user is then
// told kTextEditorMissing.
inline constexpr const char* kTextEditorMissing = "Error: maybe Notepad is missing ?";
bool StartTextEditor(Context& ctx, const std::vector<std::string>& args = {}, int windowStyle = 3);

}  // namespace orvel
