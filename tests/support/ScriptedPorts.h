// Scripted ports for tests: message and input boxes and file dialogs answer from queues; a
// prompt with no queued answer fails the running test. Everything shown is recorded.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/Workspace.h"
#include "platform/Ports.h"
#include "platform/posix/PosixProcess.h"

namespace orvel::test {

class ScriptedMessages : public MessageBoxPort {
  public:
    void answer(MsgAnswer a) { answers.push_back(a); }
    MsgAnswer show(const MessageRequest& request) override;
    std::deque<MsgAnswer> answers;
    std::vector<MessageRequest> shown;
};

class ScriptedInput : public InputBoxPort {
  public:
    void answer(std::string a) { answers.push_back(std::move(a)); }
    std::string ask(const InputRequest& request) override;
    std::deque<std::string> answers;
    std::vector<InputRequest> asked;
};

class ScriptedFiles : public FileDialogPort {
  public:
    // A queued empty name means Cancel.
    void choose(std::string path) { answers.push_back(std::move(path)); }
    void cancel() { answers.push_back(std::string()); }
    bool show(CommonDialog& dialog, DialogAction action) override;
    std::deque<std::string> answers;
    struct Shown {
        CommonDialog dialog;
        DialogAction action;
    };
    std::vector<Shown> shown;
};

class ScriptedBusy : public BusyPointerPort {
  public:
    void setBusy(bool hourglass) override {
        busy_ = hourglass;
        ++changes;
    }
    bool busy() const override { return busy_; }
    void setMainWindowBusy(bool hourglass) override { mainWindowBusy = hourglass; }
    int changes = 0;
    bool mainWindowBusy = false;

  private:
    bool busy_ = false;
};

class ScriptedEvents : public EventPumpPort {
  public:
    void letRepaint() override { ++repaints; }
    void letAllEvents() override { ++allEvents; }
    bool quitRequested() const override { return quit; }
    int repaints = 0;
    int allEvents = 0;
    bool quit = false;
};

class FixedClock : public ClockPort {
  public:
    DateTime now() const override { return time; }
    DateTime time{2026, 12, 18, 17, 53, 14};
};

class ScriptedDesktop : public DesktopPort {
  public:
    std::string clipboardText() override { return clipboard; }
    void setClipboardText(const std::string& text) override { clipboard = text; }
    bool openDocument(const std::string& pathOrUrl) override {
        opened.push_back(pathOrUrl);
        return openSucceeds;
    }
    void beep() override { ++beeps; }
    std::string clipboard;
    std::vector<std::string> opened;
    bool openSucceeds = true;
    int beeps = 0;
};

// The system's processes and window probe, unless a test puts others in.
class SwitchedProcesses : public ProcessPort {
  public:
    Started start(const std::string& program, const std::vector<std::string>& args,
                  const std::string& workingFolder, int windowStyle) override {
        return target->start(program, args, workingFolder, windowStyle);
    }
    std::optional<std::int32_t> exitCode(std::int32_t taskId) override {
        return target->exitCode(taskId);
    }
    void release(std::int32_t taskId) override { target->release(taskId); }
    ProcessPort* target = &SystemProcesses();
};

class SwitchedWindowProbe : public WindowProbePort {
  public:
    std::int32_t findTopLevelWindow(std::int32_t taskId) override {
        return target->findTopLevelWindow(taskId);
    }
    std::string windowTitle(std::int32_t window) override { return target->windowTitle(window); }
    void requestClose(std::int32_t window) override { target->requestClose(window); }
    WindowProbePort* target = &SystemWindowProbe();
};

// All scripted ports and a workspace over them. At the end of the test, answers left in the
// queues fail it too (a prompt the test expected never came).
class ScriptedWorld {
  public:
    ScriptedWorld();
    ~ScriptedWorld();
    ScriptedMessages messages;
    ScriptedInput input;
    ScriptedFiles files;
    ScriptedBusy busy;
    ScriptedEvents events;
    FixedClock clock;
    ScriptedDesktop desktop;
    SwitchedProcesses processes;
    SwitchedWindowProbe windowProbe;
    Ports ports();
    Workspace ws;

    std::string pad() const { return ws.pad.text(); }
};

}  // namespace orvel::test
