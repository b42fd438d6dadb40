/*
 * Turns a command text into a running process and, where asked, follows it to its end. The text is
 * split into arguments, the first is resolved to a program file or a desktop program, and the
 * start yields a task, an opened document or a failure code. Callers must test for failure and
 * document before using the task, which they then either poll until it ends or release at once.
 * Programs kept in their own folders skip the splitting and join the same path at the start. The
 * remaining functions find and remove files by name without regard to letter case.
 */
#include "base/ProcessRunner.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/Services.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// Returned when the wait is abandoned; a caller cannot tell it from a program that itself exits
// with 259.
constexpr std::int32_t kStillActive = 259;
constexpr auto kPollInterval = std::chrono::milliseconds(100);

// The desktop's text editors, in the order they are looked for.
constexpr const char* kTextEditors[] = {"gedit",  "gnome-text-editor", "kate",
                                        "kwrite", "mousepad",          "pluma",
                                        "xed",    "leafpad",           "featherpad"};

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The conversion to unsigned char is needed because tolower is undefined for negative
        // values other than EOF, which bytes above 127 can give where char is signed.
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

bool EndsWithExe(std::string_view name) {
    // More than four characters are required, so a bare ".exe" does not count and is never cut
    // down to an empty name.
    return name.size() > 4 && SameNameIgnoringCase(name.substr(name.size() - 4), ".exe");
}

// The places a program name stands for: the path itself when it names a folder, otherwise the
// current folder (when asked for) and then each folder of PATH; relative ones from the current
// folder.
std::vector<fs::path> Places(const fs::path& here, const std::string& name, bool inCurrentFolder) {
    if (name.find('/') != std::string::npos) return {here / name};
    std::vector<fs::path> places;
    if (inCurrentFolder) places.push_back(here / name);
    const char* path = std::getenv("PATH");
    // An unset PATH is treated as an empty list, which the loop below still reads as one empty
    // entry, the current folder.
    std::string_view list = path ? path : "";
    while (true) {
        std::size_t colon = list.find(':');
        std::string_view folder = list.substr(0, colon);
        // Joining paths drops the left side when the right one is absolute, so /usr/bin gives
        // /usr/bin/name, while tools gives here/tools/name. An empty entry, as between two colons,
        // means the current folder.
        places.push_back(folder.empty() ? here / name : here / fs::path(folder) / name);
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return places;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool IsRunnable(const fs::path& p) {
    std::error_code ec;
    fs::file_status st = fs::status(p, ec);
    if (ec) return false;
    const fs::perms exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return (st.permissions() & exec) != fs::perms::none;
}

struct ProgramFile {
    std::string path;
    int error = 0;  // 0 found; 53 missing; 70 found but not runnable
};

// Searches all the places for the name as given, then once more without its ".exe": "fit.exe" is
// looked for everywhere before "fit" is. A file that cannot be run does not end the search, since
// a runnable one may follow; the first such file is remembered only to report 70 instead of 53.
ProgramFile FindProgramFile(const fs::path& here, std::string name, bool inCurrentFolder) {
    std::optional<fs::path> notRunnable;
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (const fs::path& p : Places(here, name, inCurrentFolder)) {
            if (!IsFile(p)) continue;
            if (IsRunnable(p)) return {p.string(), 0};
            if (!notRunnable) notRunnable = p;
        }
        if (!EndsWithExe(name)) break;
        name.resize(name.size() - 4);
    }
    if (notRunnable) return {notRunnable->string(), err::PermissionDenied};
    return {std::string(), err::FileNotFound};
}

std::string FindTextEditor(const fs::path& here) {
    for (const char* editor : kTextEditors) {
        ProgramFile f = FindProgramFile(here, editor, false);
        if (f.error == 0) return f.path;
    }
    return std::string();
}

int CorrectedStyle(int windowStyle) {
    return windowStyle < 0 || windowStyle > 6 ? 6 : windowStyle;
}

// What a start gave: a task to follow, a document handed to the desktop, or a failure code.
struct Launch {
    // Meaningful only when failure is 0 and document is false.
    std::int32_t task = 0;
    std::int32_t failure = 0;
    bool document = false;
};

Launch Failed(int errorNumber) {
    return Launch{0, kStartFailureBase + errorNumber, false};
}

Launch StartProgram(Context& ctx, const std::string& program, const std::vector<std::string>& args,
                    const std::string& folder, int style) {
    ProcessPort::Started s = ctx.ports.processes.start(program, args, folder, style);
    if (s.error != 0) return Failed(s.error);
    return Launch{s.taskId, 0, false};
}

Launch Start(Context& ctx, std::string_view command, int windowStyle) {
    const int style = CorrectedStyle(windowStyle);
    std::vector<std::string> args = SplitCommandLine(command);
    if (args.empty()) return Failed(err::InvalidCall);
    std::string name = args.front();
    args.erase(args.begin());

    std::string program;
    // With arguments, write.exe opens a document; without them it falls through to the text editor
    // below. A name containing a slash is taken as a real program in both cases.
    if (name.find('/') == std::string::npos && SameNameIgnoringCase(name, "write.exe") &&
        !args.empty()) {
        // The arguments are joined again with single blanks, so an unquoted name works: write.exe
        // my notes.txt opens "my notes.txt". Runs of blanks survive only inside quotes.
        std::string file = args.front();
        for (std::size_t i = 1; i < args.size(); ++i)
            file += " " + args[i];
        fs::path p = fs::path(CurrentFolder(ctx)) / file;
        if (ctx.ports.desktop.openDocument(p.string())) return Launch{0, 0, true};
        // The desktop gives no reason for refusing, so the file's presence decides between the two
        // errors.
        return Failed(IsFile(p) ? err::InvalidCall : err::FileNotFound);
    }
    if (name.find('/') == std::string::npos &&
        (SameNameIgnoringCase(name, "notepad.exe") || SameNameIgnoringCase(name, "write.exe"))) {
        program = FindTextEditor(CurrentFolder(ctx));
        if (program.empty()) return Failed(err::FileNotFound);
    } else {
        ProgramFile f = FindProgramFile(CurrentFolder(ctx), name, true);
        if (f.error != 0) return Failed(f.error);
        program = f.path;
    }
    return StartProgram(ctx, program, args, CurrentFolder(ctx), style);
}

bool TitleSaysFinished(const std::string& title) {
    static constexpr std::string_view kFinished = "FINISHED";
    std::string_view t(title);
    t = t.substr(0, 255);
    return t.size() >= kFinished.size() && SameNameIgnoringCase(t.substr(0, 8), kFinished);
}

// Polls the task every 100 ms, letting all events run between polls, until it ends or the
// program is told to quit. A window other than 0 is asked to close while its title says the
// program has finished.
std::int32_t Wait(Context& ctx, std::int32_t task, std::int32_t window) {
    // The exit code is read before events run and tested after them, so a task that has ended
    // still gets one round of events, and its code wins over a request to quit. The task is
    // released here only when the wait is given up. The close request is repeated on each poll
    // while the title still matches.
    while (true) {
        if (window != 0 && TitleSaysFinished(ctx.ports.windowProbe.windowTitle(window)))
            ctx.ports.windowProbe.requestClose(window);
        std::optional<std::int32_t> code = ctx.ports.processes.exitCode(task);
        ctx.ports.events.letAllEvents();
        if (code) return *code;
        if (ctx.ports.events.quitRequested()) {
            ctx.ports.processes.release(task);
            return kStillActive;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace

// One pass over the text. inArgument is kept apart from current so that an empty pair of quotes
// still yields an argument: a "b c" "" gives a, b c and an empty one.
std::vector<std::string> SplitCommandLine(std::string_view command) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false, inQuotes = false;
    std::size_t i = 0;
    const std::size_t n = command.size();
    while (i < n) {
        const char c = command[i];
        if ((c == ' ' || c == '\t') && !inQuotes) {
            if (inArgument) args.push_back(current);
            current.clear();
            inArgument = false;
            ++i;
        } else if (c == '\\') {
            std::size_t j = i;
            while (j < n && command[j] == '\\')
                ++j;
            const std::size_t count = j - i;
            inArgument = true;
            // Three backslashes and a quote give one backslash and a literal quote, and the quote
            // is skipped. After an even count the quote is left for the next round, where it opens
            // or closes a quoted part.
            if (j < n && command[j] == '"') {
                current.append(count / 2, '\\');
                if (count % 2 == 1) {
                    current += '"';
                    ++j;
                }
            } else {
                current.append(count, '\\');
            }
            i = j;
        } else if (c == '"') {
            inArgument = true;
            // A doubled quote adds one quote and the quoted part goes on: "a""b" gives a"b.
            if (inQuotes && i + 1 < n && command[i + 1] == '"') {
                current += '"';
                i += 2;
            } else {
                inQuotes = !inQuotes;
                ++i;
            }
        } else {
            current += c;
            inArgument = true;
            ++i;
        }
    }
    // The last argument has no blank after it to store it; a quote left open simply runs to the
    // end of the text.
    if (inArgument) args.push_back(current);
    return args;
}

std::int32_t ShellAndWait(Context& ctx, std::string_view command, int windowStyle) {
    Launch l = Start(ctx, command, windowStyle);
    if (l.failure != 0) return l.failure;
    if (l.document) return 0;
    return Wait(ctx, l.task, 0);
}

std::int32_t ShellWaitAndCloseFinished(Context& ctx, std::string_view command, int windowStyle) {
    Launch l = Start(ctx, command, windowStyle);
    if (l.failure != 0) return l.failure;
    if (l.document) return 0;
    // The window is looked up once, before the wait begins; if none is found, the 0 turns off the
    // title check and this becomes a plain wait.
    return Wait(ctx, l.task, ctx.ports.windowProbe.findTopLevelWindow(l.task));
}

std::int32_t ShellAndFindWindow(Context& ctx, std::string_view command, int windowStyle) {
    Launch l = Start(ctx, command, windowStyle);
    if (l.failure != 0 || l.document) return 0;
    std::int32_t window = ctx.ports.windowProbe.findTopLevelWindow(l.task);
    // Nobody will wait for this task, so it is released as soon as its window has been looked up.
    ctx.ports.processes.release(l.task);
    return window;
}

// folder must not be empty: it is the slash from joining it to a bare name that limits the search
// to that one place.
ProgramLocation LocateProgramIn(const std::string& folder, const std::string& name) {
    // A path with a folder in it is not searched for on PATH.
    ProgramFile f = FindProgramFile(fs::path(), (fs::path(folder) / name).string(), false);
    return ProgramLocation{f.path, f.error};
}

std::int32_t RunInFolderWaitAndCloseFinished(Context& ctx, const std::string& folder,
                                             const std::string& name,
                                             const std::vector<std::string>& args,
                                             int windowStyle) {
    ProgramLocation program = LocateProgramIn(folder, name);
    // The plain error number is converted to the same failure code that a failed start gives, so
    // callers decode both with StartFailureNumber.
    if (program.error != 0) return Failed(program.error).failure;
    Launch l = StartProgram(ctx, program.path, args, folder, CorrectedStyle(windowStyle));
    if (l.failure != 0) return l.failure;
    return Wait(ctx, l.task, ctx.ports.windowProbe.findTopLevelWindow(l.task));
}

int StartFailureNumber(std::int32_t result) {
    // Widened to 64 bits because subtracting the negative base from a positive exit code can
    // overflow 32. A result of -2147221451 gives 53; exit code 0 gives 2147221504, which is beyond
    // 0xFFFF and so returns 0.
    const std::int64_t n = std::int64_t{result} - kStartFailureBase;
    return n > 0 && n <= 0xFFFF ? static_cast<int>(n) : 0;
}

std::string FindFileIgnoringCase(const std::string& folder, std::string_view name) {
    std::error_code ec;
    const fs::path exact = fs::path(folder) / name;
    if (fs::is_regular_file(exact, ec)) return exact.string();
    std::string found;
    // A folder that cannot be read sets ec and ends the loop, leaving the result empty.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!SameNameIgnoringCase(entry, name) || !IsFile(it->path())) continue;
        // Directory order is unspecified, so the smallest path is kept to make the choice
        // repeatable.
        if (found.empty() || it->path().string() < found) found = it->path().string();
    }
    return found;
}

void RemoveFilesIgnoringCase(const std::string& folder, std::string_view name) {
    std::error_code ec;
    // Matches are collected before anything is removed, because whether a directory iterator
    // notices files deleted during the walk is unspecified.
    std::vector<fs::path> matches;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (SameNameIgnoringCase(it->path().filename().string(), name) && IsFile(it->path()))
            matches.push_back(it->path());
    for (const fs::path& p : matches)
        fs::remove(p, ec);
}

bool StartTextEditor(Context& ctx, const std::vector<std::string>& args, int windowStyle) {
    std::string editor = FindTextEditor(CurrentFolder(ctx));
    if (editor.empty()) return false;
    ProcessPort::Started s =
        ctx.ports.processes.start(editor, args, CurrentFolder(ctx), CorrectedStyle(windowStyle));
    if (s.error != 0) return false;
    // The editor is left to run by itself, so its task is given up at once.
    ctx.ports.processes.release(s.taskId);
    return true;
}

}  // namespace orvel
