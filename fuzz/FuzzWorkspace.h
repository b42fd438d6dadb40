// A workspace for the fuzz entries: the file dialog always chooses one temporary file that holds
// the fuzzer's bytes; every box answers OK or an empty text.
#pragma once

#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Context.h"
#include "pattern/PatternStore.h"
#include "platform/posix/PosixProcess.h"

namespace orvel::fuzz {

struct Boxes : MessageBoxPort, InputBoxPort {
    MsgAnswer show(const MessageRequest&) override { return MsgAnswer::Ok; }
    std::string ask(const InputRequest&) override { return std::string(); }
};
struct Files : FileDialogPort {
    std::string path;
    bool show(CommonDialog& d, DialogAction) override {
        d.fileName = path;
        return true;
    }
};
struct Quiet : BusyPointerPort, EventPumpPort, ClockPort, DesktopPort {
    bool busy_ = false;
    void setBusy(bool b) override { busy_ = b; }
    bool busy() const override { return busy_; }
    void letRepaint() override {}
    void letAllEvents() override {}
    bool quitRequested() const override { return false; }
    DateTime now() const override { return {}; }
    std::string clipboardText() override { return {}; }
    void setClipboardText(const std::string&) override {}
    bool openDocument(const std::string&) override { return false; }
    void beep() override {}
};

// The first byte chooses the reader options (ignored lines 0 to 3, no-header mark); the rest is
// the file. The pattern store starts empty for every input.
template <class Reader>
int RunOnBytes(const std::uint8_t* data, std::size_t size, Reader reader) {
    static Boxes boxes;
    static Files files;
    static Quiet quiet;
    if (files.path.empty()) {
        char name[] = "/tmp/orvel_fuzz_XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0) std::abort();
        ::close(fd);
        files.path = name;
    }
    const std::uint8_t options = size > 0 ? data[0] : 0;
    std::FILE* f = std::fopen(files.path.c_str(), "wb");
    if (!f) std::abort();
    if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
    Context ctx(Ports{boxes, boxes, files, quiet, quiet, quiet, quiet, SystemProcesses(),
                      SystemWindowProbe()});
    PatternSession pattern;
    pattern.readerOptions.ignoreLines = static_cast<std::int16_t>(options & 3);
    pattern.readerOptions.noHeader = (options & 4) != 0;
    reader(ctx, pattern);
    return 0;
}

}  // namespace orvel::fuzz
