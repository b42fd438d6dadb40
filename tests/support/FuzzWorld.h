// What the fuzz entries of the commands that write files need: ports that answer every question
// without a person (the file dialogs with the paths given, the message boxes with OK, the input
// boxes from a queue), a context over them, and a scratch folder of the process's own for the
// files, removed with everything in it when the process ends. Plain C++, for the fuzz build
// without GoogleTest as for the replay test.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Context.h"
#include "platform/Ports.h"

namespace orvel::test::fuzz {

class AnsweringPorts : public MessageBoxPort,
                       public InputBoxPort,
                       public FileDialogPort,
                       public BusyPointerPort,
                       public EventPumpPort,
                       public ClockPort,
                       public DesktopPort,
                       public ProcessPort,
                       public WindowProbePort {
  public:
    std::deque<std::string> files;    // the paths the dialogs choose, in turn; then Cancel
    std::deque<std::string> answers;  // the input boxes' answers, in turn; then ""

    MsgAnswer show(const MessageRequest& r) override {
        return r.buttons == MsgButtons::YesNo || r.buttons == MsgButtons::YesNoCancel
                   ? MsgAnswer::Yes
                   : MsgAnswer::Ok;
    }
    std::string ask(const InputRequest&) override { return next(answers); }
    bool show(CommonDialog& dialog, DialogAction) override {
        const std::string path = next(files);
        if (path.empty()) return false;
        dialog.fileName = path;
        return true;
    }
    void setBusy(bool hourglass) override { busy_ = hourglass; }
    bool busy() const override { return busy_; }
    void letRepaint() override {}
    void letAllEvents() override {}
    bool quitRequested() const override { return false; }
    DateTime now() const override { return {2026, 12, 18, 17, 53, 14}; }
    std::string clipboardText() override { return {}; }
    void setClipboardText(const std::string&) override {}
    bool openDocument(const std::string&) override { return false; }
    void beep() override {}
    Started start(const std::string&, const std::vector<std::string>&, const std::string&,
                  int) override {
        return {0, 53};
    }
    std::optional<std::int32_t> exitCode(std::int32_t) override { return 0; }
    void release(std::int32_t) override {}
    std::int32_t findTopLevelWindow(std::int32_t) override { return 0; }
    std::string windowTitle(std::int32_t) override { return {}; }
    void requestClose(std::int32_t) override {}

    Ports ports() { return Ports{*this, *this, *this, *this, *this, *this, *this, *this, *this}; }

  private:
    static std::string next(std::deque<std::string>& queue) {
        if (queue.empty()) return {};
        std::string s = std::move(queue.front());
        queue.pop_front();
        return s;
    }
    bool busy_ = false;
};

// One command's world: the ports and the context over them.
struct FuzzWorld {
    AnsweringPorts answering;
    Context ctx{answering.ports()};
};

// The process's scratch folder, made on first use in the temporary folder (TMPDIR; without one
// in /dev/shm where there is one, so that the saves' syncs cost nothing) and removed with its
// files when the process ends.
class ScratchFolder {
  public:
    static const std::filesystem::path& path() {
        static ScratchFolder folder;
        return folder.path_;
    }
    // The names in the folder.
    static std::vector<std::string> names() {
        std::vector<std::string> list;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path(), ec))
            list.push_back(e.path().filename().string());
        return list;
    }
    // Empties the folder (between two inputs).
    static void clear() {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path(), ec))
            std::filesystem::remove_all(e.path(), ec);
    }

  private:
    ScratchFolder() {
        std::error_code ec;
        const std::filesystem::path base =
            !std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", ec)
                ? std::filesystem::path("/dev/shm")
                : std::filesystem::temp_directory_path(ec);
        std::string pattern = (base / "orvel-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path path_;
};

}  // namespace orvel::test::fuzz
