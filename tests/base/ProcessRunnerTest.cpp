#include "base/ProcessRunner.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include <gtest/gtest.h>

#include "app/Workspace.h"
#include "support/ScopedPath.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using test::ScopedCurrentFolder;
using test::ScopedPath;
using test::ScriptedWorld;
using test::TempFolder;

// The path is quoted so that a blank in the folder's name does not split it; callers append
// arguments after the closing quote.
std::string Standin(const std::string& name) {
    return "\"" + std::string(ORVEL_STANDIN_DIR) + "/" + name + "\"";
}

// A copy of a stand-in program in folder under another name.
void CopyStandin(const TempFolder& folder, const std::string& standin, const std::string& as) {
    // copy_file throws if the target exists, so a name can be used only once per folder.
    fs::copy_file(fs::path(ORVEL_STANDIN_DIR) / standin, folder.file(as));
    fs::permissions(folder.file(as), fs::perms::owner_all);
}

// A file that cannot be opened gives an empty list, so a program that wrote nothing shows up as a
// failed comparison.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The system's processes, with the styles asked for recorded; on request each start returns
// only once the program has ended, so the first poll finds it ended.
class RecordingProcesses : public ProcessPort {
  public:
    Started start(const std::string& program, const std::vector<std::string>& args,
                  const std::string& folder, int windowStyle) override {
        // Recorded before the start is tried, so an empty list proves that the runner gave up
        // without reaching this port.
        styles.push_back(windowStyle);
        Started s = SystemProcesses().start(program, args, folder, windowStyle);
        lastTask = s.taskId;
        if (s.error == 0 && endBeforeFirstPoll) {
            // WNOWAIT leaves the ended child waitable. Without it this call would consume the exit
            // status, and the later exitCode() would have nothing to collect.
            siginfo_t info{};
            waitid(P_PID, static_cast<id_t>(s.taskId), &info, WEXITED | WNOWAIT);
        }
        return s;
    }
    std::optional<std::int32_t> exitCode(std::int32_t taskId) override {
        ++polls;
        return SystemProcesses().exitCode(taskId);
    }
    void release(std::int32_t taskId) override { SystemProcesses().release(taskId); }

    // Ends a sleeper left running: creates its stop file and waits until it has gone, before the
    // test removes the folder the file is in.
    void stopLastTask(const fs::path& stopFile) const {
        // The file must come first: waitpid blocks until the sleeper has seen it and ended.
        std::ofstream(stopFile).put('x');
        waitpid(static_cast<pid_t>(lastTask), nullptr, 0);
    }

    // Window styles in order of the start requests, one entry for each.
    std::vector<int> styles;
    std::int32_t lastTask = 0;
    bool endBeforeFirstPoll = false;
    // Stays 0 when a call starts a program without waiting for it.
    int polls = 0;
};

// An event pump that runs a test's own code each time all events are let run.
class HookedEvents : public EventPumpPort {
  public:
    void letRepaint() override {}
    void letAllEvents() override {
        // Counted before the hook runs, so the hook sees 1 on the first call. The hook may itself
        // start a wait, which re-enters this method and goes on with the same count.
        ++calls;
        if (hook) hook(calls);
    }
    bool quitRequested() const override { return quit; }
    std::function<void(int)> hook;
    int calls = 0;
    bool quit = false;
};

// One console window per program, whose titles come from a script; a close request ends the
// program by creating the file its sleeper waits for.
class ScriptedProbe : public WindowProbePort {
  public:
    std::int32_t findTopLevelWindow(std::int32_t) override { return 42; }
    std::string windowTitle(std::int32_t window) override {
        EXPECT_EQ(window, 42);
        ++titlesRead;
        // Titles are handed out in order and the last one is repeated, so a poll that comes late
        // still sees the final state. No script means an untitled window.
        if (titles.empty()) return "";
        std::string t = titles.front();
        if (titles.size() > 1) titles.pop_front();
        return t;
    }
    void requestClose(std::int32_t window) override {
        EXPECT_EQ(window, 42);
        ++closeRequests;
        std::ofstream(stopFile).put('x');
    }
    std::deque<std::string> titles;
    // Must be set to the sleeper's own stop file before a run that may ask for a close.
    fs::path stopFile;
    int titlesRead = 0;
    int closeRequests = 0;
};

class RunnerTest : public ::testing::Test {
  protected:
    ScriptedWorld world;
    HookedEvents events;
    RecordingProcesses processes;
    ScriptedProbe probe;
    // The ports are declared above because members are initialised in order of declaration and ws
    // is built from them.
    Workspace ws{Ports{world.messages, world.input, world.files, world.busy, events, world.clock,
                       world.desktop, processes, probe}};
    TempFolder temp;
};

TEST_F(RunnerTest, ReturnsTheProgramsOwnExitCode) {
    EXPECT_EQ(ShellAndWait(ws, Standin("exit_code") + " 3"), 3);
    EXPECT_EQ(ShellAndWait(ws, Standin("exit_code") + " 0"), 0);
    EXPECT_EQ(ShellWaitAndCloseFinished(ws, Standin("exit_code") + " 17"), 17);
    // Three runs, each with at least one poll, give at least three calls.
    EXPECT_GE(events.calls, 3);  // every poll lets the events run
    // Covers a program that is already over at the first poll; its code must not be lost.
    processes.endBeforeFirstPoll = true;
    EXPECT_EQ(ShellAndWait(ws, Standin("exit_code") + " 3"), 3);
    EXPECT_TRUE(world.pad().empty());
    EXPECT_TRUE(world.messages.shown.empty());
}

TEST_F(RunnerTest, FailedStartsGiveTheFailureCode) {
    // The code for a program that was not found; StartFailureNumber turns it into 53.
    const std::int32_t missing = -2147221451;
    EXPECT_EQ(ShellAndWait(ws, "no_such_orvel_program"), missing);
    EXPECT_EQ(ShellAndWait(ws, "no_such_orvel_program.exe /x"), missing);
    EXPECT_EQ(ShellWaitAndCloseFinished(ws, temp.file("missing")), missing);
    // The finding call reports a window or 0, so a failed start looks the same as no window.
    EXPECT_EQ(ShellAndFindWindow(ws, "no_such_orvel_program"), 0);
    EXPECT_EQ(ShellAndWait(ws, "   "), kStartFailureBase + 5);

    // The file exists but has no execute permission, which gives a different code from a missing
    // one.
    std::ofstream(temp.file("data")).put('x');
    fs::permissions(temp.file("data"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ShellAndWait(ws, temp.file("data")), kStartFailureBase + 70);
    // A folder is not a program.
    EXPECT_EQ(ShellAndWait(ws, temp.path()), missing);
    // These failures are found before the process port is asked to start anything.
    EXPECT_TRUE(processes.styles.empty());
    EXPECT_TRUE(world.pad().empty());
}

TEST_F(RunnerTest, WindowStylesOutsideTheKnownOnesBecomeMinimisedWithoutFocus) {
    // Pairs of the style given and the style passed on: 0, 3 and 6 go through, while 7, 9 and -1
    // lie outside the range and become 6.
    const std::pair<int, int> cases[] = {{9, 6}, {-1, 6}, {7, 6}, {0, 0}, {3, 3}, {6, 6}};
    for (auto [given, passed] : cases) {
        processes.styles.clear();
        EXPECT_EQ(ShellAndWait(ws, Standin("exit_code") + " 1", given), 1);
        EXPECT_EQ(processes.styles, std::vector<int>{passed}) << given;
    }
    // Leaving the style out has the same effect as 6.
    processes.styles.clear();
    ShellAndWait(ws, Standin("exit_code"));
    EXPECT_EQ(processes.styles, std::vector<int>{6});
}

TEST_F(RunnerTest, RedirectionAndPipeCharactersReachTheProgramAsArguments) {
    ScopedCurrentFolder here(temp.path());
    EXPECT_EQ(ShellAndWait(ws, Standin("echo_args") + " _ovlHKL > debug"), 0);
    EXPECT_EQ(Lines(temp.file("echo_args.out")),
              (std::vector<std::string>{"_ovlHKL", ">", "debug"}));
    // A shell would have taken the last two words as a redirection and created this file.
    EXPECT_FALSE(fs::exists(temp.file("debug")));

    // The two blanks inside the quotes survive, while the unquoted words split at blanks only, so
    // ;rm stays one argument.
    EXPECT_EQ(ShellAndWait(ws, Standin("echo_args") + " \"a  b\" | ;rm x"), 0);
    EXPECT_EQ(Lines(temp.file("echo_args.out")),
              (std::vector<std::string>{"a  b", "|", ";rm", "x"}));
}

TEST(SplitCommandLine, SplitsAtBlanksAndGroupsInQuotes) {
    using V = std::vector<std::string>;
    // The literals carry C++ escapes on top of the command's own: "a \\\"b" is the command a \"b.
    // A quote left open runs to the end of the line, and an empty command has no arguments.
    const std::pair<std::string, V> cases[] = {
        {"hklgen.exe", {"hklgen.exe"}},
        {"  a   b\tc  ", {"a", "b", "c"}},
        {"prog _ovlHKL > debug", {"prog", "_ovlHKL", ">", "debug"}},
        {"write.exe \"C:/my files/out.txt\"", {"write.exe", "C:/my files/out.txt"}},
        {"a\"b c\"d e", {"ab cd", "e"}},        // quotes group inside a word
        {"a \"\" b", {"a", "", "b"}},           // an empty quoted argument counts
        {"a \"x\"\"y\"", {"a", "x\"y"}},        // "" inside quotes is one quote
        {"a \\\"b", {"a", "\"b"}},              // \" is a literal quote
        {"a \\\\\"b c\"", {"a", "\\b c"}},      // \\" is a backslash, the quote groups
        {"a C:\\dir\\x", {"a", "C:\\dir\\x"}},  // other backslashes stay
        {"a \"unclosed b", {"a", "unclosed b"}},
        {"", {}},
    };
    for (const auto& [command, expected] : cases)
        EXPECT_EQ(SplitCommandLine(command), expected) << command;
}

TEST_F(RunnerTest, BareNamesAreFoundInTheCurrentFolderFirstThenOnPath) {
    // A program of the current folder wins over one of the same name on PATH ("true" gives 0).
    CopyStandin(temp, "exit_code", "true");
    {
        // Exit code 7 can only come from the copy. The second call shows that a trailing .exe is
        // dropped when no such file exists.
        ScopedCurrentFolder here(temp.path());
        EXPECT_EQ(ShellAndWait(ws, "true 7"), 7);
        EXPECT_EQ(ShellAndWait(ws, "true.exe 8"), 8);
    }
    // With an empty current folder only PATH can supply the program, and its first entry, which
    // does not exist, must be passed over.
    TempFolder empty;
    ScopedCurrentFolder here(empty.path());
    ScopedPath path("/nonexistent-orvel:" + std::string(ORVEL_STANDIN_DIR));
    EXPECT_EQ(ShellAndWait(ws, "exit_code 4"), 4);
    EXPECT_EQ(ShellAndWait(ws, "exit_code.exe 5"), 5);
    EXPECT_EQ(ShellAndWait(ws, "EXIT_CODE 5"), -2147221451);  // names keep their case
}

TEST_F(RunnerTest, TheProgramStartsInTheCurrentFolder) {
    CopyStandin(temp, "echo_args", "hklgen");
    ScopedCurrentFolder here(temp.path());
    EXPECT_EQ(ShellAndWait(ws, "hklgen.exe _ovlHKL"), 0);
    // The output file lies in the temporary folder only if the child was started there.
    EXPECT_EQ(Lines(temp.file("echo_args.out")), std::vector<std::string>{"_ovlHKL"});
}

TEST_F(RunnerTest, TheSystemsCurrentFolderIsFollowedNotTheProcesss) {
    // A command made a folder current (the peak search, Help): programs are found and start
    // there, while the process's own current folder stays where it was.
    CopyStandin(temp, "echo_args", "hklgen");
    TempFolder elsewhere;
    ScopedCurrentFolder here(elsewhere.path());
    // From here the workspace and the process disagree about the current folder, and the
    // workspace's has to win both for finding the program and for starting it.
    ws.currentFolder = temp.path();
    EXPECT_EQ(ShellAndWait(ws, "hklgen.exe _ovlHKL"), 0);
    EXPECT_EQ(Lines(temp.file("echo_args.out")), std::vector<std::string>{"_ovlHKL"});
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), elsewhere.path()));
}

TEST_F(RunnerTest, AFinishedConsoleWindowIsClosedOnlyByTheClosingWait) {
    probe.stopFile = temp.file("closed");
    // The third title is the first to say that the program has finished, in mixed case, so the
    // closing wait has to read at least three and compare without regard to case.
    probe.titles = {"", "DICVOL91 running", "fInIsHeD - press Enter"};
    // The sleeper runs until the named file exists and then ends with code 5.
    const std::string command = Standin("sleeper") + " \"" + probe.stopFile.string() + "\" 5";
    EXPECT_EQ(ShellWaitAndCloseFinished(ws, command), 5);
    // The program needs a moment to end after the request, and a poll in between may ask again, so
    // the count is a lower limit.
    EXPECT_GE(probe.closeRequests, 1);
    EXPECT_GE(probe.titlesRead, 3);

    // The plain wait never looks at the window: the program ends when the user closes it.
    fs::remove(probe.stopFile);
    probe.titles = {"FINISHED"};
    probe.titlesRead = probe.closeRequests = 0;
    // Reset so that the hook's third call is counted from the start of this wait.
    events.calls = 0;
    events.hook = [&](int call) {
        if (call == 3) std::ofstream(probe.stopFile).put('x');
    };
    EXPECT_EQ(ShellAndWait(ws, command), 5);
    EXPECT_EQ(probe.titlesRead, 0);
    EXPECT_EQ(probe.closeRequests, 0);
}

TEST_F(RunnerTest, FindWindowDoesNotWait) {
    const fs::path stop = temp.file("stop");
    EXPECT_EQ(ShellAndFindWindow(ws, Standin("sleeper") + " \"" + stop.string() + "\" 0"), 42);
    // Without a poll or an event run the call cannot have waited, although the sleeper is still
    // running.
    EXPECT_EQ(processes.polls, 0);
    EXPECT_EQ(events.calls, 0);
    processes.stopLastTask(stop);
}

TEST_F(RunnerTest, NestedWaitsEndInnerFirst) {
    const fs::path stop = temp.file("inner-stop");
    std::vector<std::string> ended;
    int innerCalls = 0;
    bool innerStarted = false;
    events.hook = [&](int) {
        if (!innerStarted) {
            // Set before the inner wait, because that wait runs this same hook again; set
            // afterwards, each event run would start yet another program.
            innerStarted = true;  // the user starts a second program while the first runs
            std::int32_t r = ShellAndWait(ws, Standin("sleeper") + " \"" + stop.string() + "\" 2");
            // Reached only when the inner wait has returned. Until then the hook's later calls
            // take the other branch, and the third of them creates the stop file.
            ended.push_back("inner " + std::to_string(r));
        } else if (++innerCalls == 3) {
            std::ofstream(stop).put('x');
        }
    };
    std::int32_t outer = ShellAndWait(ws, Standin("exit_code") + " 1");
    ended.push_back("outer " + std::to_string(outer));
    // The outer program needs no stop file and may end long before the inner one, yet its wait
    // cannot return until the hook has, and its exit code must still be there.
    EXPECT_EQ(ended, (std::vector<std::string>{"inner 2", "outer 1"}));
}

TEST_F(RunnerTest, TheWaitEndsWhenTheProgramIsToldToQuit) {
    const fs::path stop = temp.file("stop");
    events.hook = [&](int call) {
        if (call == 2) events.quit = true;
    };
    // The sleeper is still running, so the wait gives 259 instead of the program's own code 0.
    EXPECT_EQ(ShellAndWait(ws, Standin("sleeper") + " \"" + stop.string() + "\" 0"), 259);
    // Quitting is noticed right after the event run that asked for it; a third run would mean
    // another round of waiting.
    EXPECT_EQ(events.calls, 2);
    processes.stopLastTask(stop);
}

TEST_F(RunnerTest, WriteOpensTheFileWithTheDesktopsProgram) {
    ScopedCurrentFolder here(temp.path());
    // A relative name is completed with the current folder, as the list below shows.
    EXPECT_EQ(ShellAndFindWindow(ws, "write.exe \"result file.out\"", 1), 0);
    // The command is recognised in capitals too, and the unquoted rest counts as one file name,
    // blank included.
    EXPECT_EQ(ShellAndFindWindow(ws, "WRITE.EXE /tmp/x y.txt"), 0);
    EXPECT_EQ(world.desktop.opened,
              (std::vector<std::string>{temp.file("result file.out"), "/tmp/x y.txt"}));
    EXPECT_TRUE(processes.styles.empty());
    world.desktop.openSucceeds = false;
    // A desktop that cannot open the file gives the same code as a program that was not found.
    EXPECT_EQ(ShellAndWait(ws, "write.exe missing.txt"), -2147221451);
}

TEST_F(RunnerTest, NotepadStartsTheDesktopsTextEditor) {
    TempFolder bin;
    CopyStandin(bin, "echo_args", "mousepad");
    CopyStandin(bin, "exit_code", "featherpad");  // later in the list: not taken
    ScopedCurrentFolder here(temp.path());
    {
        ScopedPath path(bin.path());
        EXPECT_EQ(ShellAndWait(ws, "notepad.exe list.lst", 1), 0);
        // Only the echo_args copy writes this file, which shows which of the two editors was
        // taken.
        EXPECT_EQ(Lines(temp.file("echo_args.out")), std::vector<std::string>{"list.lst"});
        EXPECT_TRUE(StartTextEditor(ws));
    }
    // With no editor on PATH the direct call reports false and the command gives the not-found
    // code.
    TempFolder none;
    ScopedPath path(none.path());
    EXPECT_FALSE(StartTextEditor(ws));
    EXPECT_EQ(ShellAndWait(ws, "notepad.exe"), -2147221451);
}

TEST_F(RunnerTest, AProgramOfItsOwnFolderStartsThereByItsFullPath) {
    const fs::path folder = temp.file("hklgen");
    fs::create_directory(folder);
    CopyStandin(temp, "echo_args", "hklgen/hklgen");  // no ".exe" on this desktop
    const fs::path before = fs::current_path();

    EXPECT_EQ(LocateProgramIn(folder.string(), "hklgen.exe").path, (folder / "hklgen").string());
    // Arguments passed as a list are not split again, so "a b" arrives as one.
    EXPECT_EQ(RunInFolderWaitAndCloseFinished(ws, folder.string(), "hklgen.exe", {"a b", ">"}), 0);
    EXPECT_EQ(Lines(folder / "echo_args.out"), (std::vector<std::string>{"a b", ">"}));
    EXPECT_EQ(processes.styles, std::vector<int>{6});
    // The child ran in its own folder, but the test process must be back, or still, where it was.
    EXPECT_EQ(fs::current_path(), before);

    // Not searched for elsewhere: a program of the current folder or of PATH does not stand in.
    ScopedCurrentFolder here(ORVEL_STANDIN_DIR);
    ScopedPath path(ORVEL_STANDIN_DIR);
    EXPECT_EQ(LocateProgramIn(folder.string(), "exit_code").error, err::FileNotFound);
    EXPECT_EQ(RunInFolderWaitAndCloseFinished(ws, folder.string(), "exit_code"), -2147221451);
    // Here the file carries the .exe name itself and is found, but it cannot be executed.
    std::ofstream(folder / "ito.exe").put('x');
    fs::permissions(folder / "ito.exe", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(LocateProgramIn(folder.string(), "ito.exe").error, err::PermissionDenied);
    // Only the first run reached the process port.
    EXPECT_EQ(processes.styles.size(), 1u);
}

TEST(StartFailureNumber, TellsFailureCodesFromExitCodes) {
    // A negative result alone is no failure: -1 gives 0, as do ordinary codes and the 259 of an
    // abandoned wait.
    const std::pair<std::int32_t, int> cases[] = {
        {-2147221451, 53}, {kStartFailureBase + 70, 70}, {0, 0}, {3, 0}, {259, 0}, {-1, 0}};
    for (auto [result, number] : cases)
        EXPECT_EQ(StartFailureNumber(result), number) << result;
}

TEST_F(RunnerTest, ProgramsReadAnEmptyStandardInput) {
    // What the user could type to the system must not reach a program waiting for an answer.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    ASSERT_EQ(write(pipeEnds[1], "typed\n", 6), 6);
    // With the writing end closed, a program that did read the pipe would get the text and then
    // the end of input, not hang.
    close(pipeEnds[1]);
    // Standard input is swapped only after the assertions above, which could leave the test early,
    // and restored before the result is checked.
    const int savedInput = dup(0);
    dup2(pipeEnds[0], 0);
    close(pipeEnds[0]);
    CopyStandin(temp, "read_stdin", "reader");
    const std::int32_t result = RunInFolderWaitAndCloseFinished(ws, temp.path(), "reader");
    dup2(savedInput, 0);
    close(savedInput);
    EXPECT_EQ(result, 0);
    // The file must exist and be empty; its absence would mean that the program never got as far
    // as reading.
    EXPECT_TRUE(temp.exists("stdin.out"));
    EXPECT_EQ(temp.read("stdin.out"), "");
}

TEST(ResultFiles, AreFoundAndRemovedWhateverTheLetterCaseOfTheirNames) {
    TempFolder folder;
    // The spellings are separate files only where file names are case-sensitive, which this test
    // relies on.
    folder.write("LSTPK.LST", "upper");
    folder.write("Lstpk.lst", "mixed");
    folder.write("lstpk.lst.want", "steering");
    fs::create_directory(folder.file("LIST.LST"));
    // Two spellings match, and the one first in byte order is expected.
    EXPECT_EQ(FindFileIgnoringCase(folder.path(), "lstpk.lst"), folder.file("LSTPK.LST"));
    folder.write("lstpk.lst", "exact");
    // An exact match wins over the others.
    EXPECT_EQ(FindFileIgnoringCase(folder.path(), "lstpk.lst"), folder.file("lstpk.lst"));
    EXPECT_EQ(FindFileIgnoringCase(folder.path(), "list.lst"), "");  // a folder is no file
    EXPECT_EQ(FindFileIgnoringCase(folder.file("missing"), "list.lst"), "");

    // The spelling asked for matches none of the three files exactly, yet all three have to go.
    RemoveFilesIgnoringCase(folder.path(), "LSTPK.lst");
    RemoveFilesIgnoringCase(folder.path(), "list.lst");
    // A missing folder must be passed over quietly.
    RemoveFilesIgnoringCase(folder.file("missing"), "list.lst");
    EXPECT_EQ(FindFileIgnoringCase(folder.path(), "lstpk.lst"), "");
    EXPECT_TRUE(folder.exists("lstpk.lst.want"));
    EXPECT_TRUE(folder.exists("LIST.LST"));
}

}  // namespace
}  // namespace orvel
