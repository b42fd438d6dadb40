// The ports: what the operating system and the window system give the core. Qt-free interfaces;
// src/platform/qt implements them on Qt, tests/support scripts them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvel {

// ---- Message box -----------------------------------------------------------------------------
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    std::string text;                  // CR LF shows as a line break
    std::optional<std::string> title;  // none: the application title "Orvel3"
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = 1;  // 1-based position of the default button
};

class MessageBoxPort {
  public:
    virtual ~MessageBoxPort() = default;
    // Shows the box and returns the button chosen; Escape answers Cancel where there is one
    // (No for Yes/No, Ok for a box with OK only).
    virtual MsgAnswer show(const MessageRequest& request) = 0;
};

// ---- Input box -------------------------------------------------------------------------------
struct InputRequest {
    std::string prompt;
    std::optional<std::string> title;  // none: the application title
    std::string defaultAnswer;
};

class InputBoxPort {
  public:
    virtual ~InputBoxPort() = default;
    // The text typed; Cancel gives "" like an empty answer.
    virtual std::string ask(const InputRequest& request) = 0;
};

// ---- Common file dialog ----------------------------------------------------------------------
// The properties of the system's one file dialog; they persist between uses (FileName keeps the
// last name chosen by any window).
struct CommonDialog {
    std::string filter;    // "description|pattern|description|pattern..."
    int filterIndex = 1;   // 1-based entry shown first
    std::string fileName;  // in: initial name; out: the name chosen
    long flags = 0;        // 4096 file must exist, 2048 path must exist, 2 ask before overwrite
    std::string dialogTitle;
};

enum class DialogAction { Open = 1, Save = 2 };

class FileDialogPort {
  public:
    virtual ~FileDialogPort() = default;
    // Shows the dialog modally. True with dialog.fileName set when a file was chosen; false on
    // Cancel (the properties are then unchanged).
    virtual bool show(CommonDialog& dialog, DialogAction action) = 0;
};

// ---- Busy pointer ----------------------------------------------------------------------------
class BusyPointerPort {
  public:
    virtual ~BusyPointerPort() = default;
    // A state, not a stack: the pointer is the hourglass or the arrow.
    virtual void setBusy(bool hourglass) = 0;
    virtual bool busy() const = 0;
    // The pointer over the main window alone (a dialog shown meanwhile keeps the arrow); also a
    // state. Without a main window it does nothing.
    virtual void setMainWindowBusy(bool hourglass) { (void)hourglass; }
};

// ---- Letting pending events run --------------------------------------------------------------
class EventPumpPort {
  public:
    virtual ~EventPumpPort() = default;
    // Inside a command: repaints and timers only (no user input), throttled to a few times per
    // 100 ms, so one command never starts inside another.
    virtual void letRepaint() = 0;
    // The wait for an outside program: every pending event runs, user input included.
    virtual void letAllEvents() = 0;
    // True once the program has been told to quit (a wait for an outside program then ends).
    virtual bool quitRequested() const = 0;
};

// ---- Clock -----------------------------------------------------------------------------------
struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class ClockPort {
  public:
    virtual ~ClockPort() = default;
    virtual DateTime now() const = 0;
};

// ---- Desktop services ------------------------------------------------------------------------
class DesktopPort {
  public:
    virtual ~DesktopPort() = default;
    virtual std::string clipboardText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;
    // Opens a document or an address with the desktop's program for it; false when that failed.
    virtual bool openDocument(const std::string& pathOrUrl) = 0;
    virtual void beep() = 0;
};

// ---- Outside programs ----------------------------------------------------------------------
// Starting outside programs and following them to their end, and looking at their windows.
// A program is started from its file and an argument list; no shell ever reads a command.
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

// All the ports a workspace holds, by reference.
struct Ports {
    MessageBoxPort& messages;
    InputBoxPort& input;
    FileDialogPort& files;
    BusyPointerPort& busy;
    EventPumpPort& events;
    ClockPort& clock;
    DesktopPort& desktop;
    ProcessPort& processes;
    WindowProbePort& windowProbe;
};

}  // namespace orvel
