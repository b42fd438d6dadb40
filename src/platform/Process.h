// Starting outside programs and following them to their end, and looking at their windows.
// A program is started from its file and an argument list; no shell ever reads a command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvel {

class ProcessPort {
  public:
    struct Started {
        std::int32_t taskId = 0;  // the process id; 0 when the start failed
        int error = 0;            // 0, or the error number of the failed start (53, 70, ...)
    };

    virtual ~ProcessPort() = default;
    // Starts the program file (a path, not searched for) with args as its arguments after the
    // program name, in workingFolder (empty: the current folder). windowStyle is 0..6; a desktop
    // without window styles ignores it.
    virtual Started start(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingFolder, int windowStyle) = 0;
    // The exit code once the process has ended, nothing while it runs. A task that is not known
    // (or whose end was reported already) reads as ended with 0.
    virtual std::optional<std::int32_t> exitCode(std::int32_t taskId) = 0;
    // Nobody will ask for the task's exit code: its end is collected without a caller.
    virtual void release(std::int32_t taskId) = 0;
};

class WindowProbePort {
  public:
    virtual ~WindowProbePort() = default;
    // The first top-level window (one without a parent) that belongs to the task; 0 when none.
    virtual std::int32_t findTopLevelWindow(std::int32_t taskId) = 0;
    virtual std::string windowTitle(std::int32_t window) = 0;
    virtual void requestClose(std::int32_t window) = 0;
};

// The operating system's processes (POSIX), and the window probe of a desktop on which programs
// have no console windows of their own (it finds none).
ProcessPort& SystemProcesses();
WindowProbePort& SystemWindowProbe();

}  // namespace orvel
