// The ports: what the operating system and the window system give the core. Qt-free interfaces;
// src/platform/qt implements them on Qt, tests/support scripts them.
#pragma once

#include <optional>
#include <string>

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

// All the ports a workspace holds, by reference.
struct Ports {
    MessageBoxPort& messages;
    InputBoxPort& input;
    FileDialogPort& files;
    BusyPointerPort& busy;
    EventPumpPort& events;
    ClockPort& clock;
    DesktopPort& desktop;
};

}  // namespace orvel
