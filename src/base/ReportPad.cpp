/*
 * Keeps the running log within its capacity by moving a full pad out to a backup file and starting
 * again with a notice. The pad's own methods change the text and tell the listener without
 * checking the capacity, so the free function asks fits() before it adds a line. The backup comes
 * before the replacement, which drops the old content.
 */
#include "base/ReportPad.h"

#include "base/Context.h"
#include "base/Errors.h"
#include "base/TextFile.h"
#include "base/TextRules.h"

namespace orvel {

void ReportPad::append(std::string_view text) {
    text_.append(text);
    if (listener_) listener_(text, false);
}

void ReportPad::replace(std::string_view text) {
    text_.assign(text);
    if (listener_) listener_(text_, true);
}

namespace {

std::string JoinPath(const std::string& folder, const char* name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Appends the pad's content, as one print item, to the backup file in folder.
bool WriteBackup(const std::string& folder, const std::string& content) {
    if (folder.empty()) return false;
    // The explicit close inside Trap brings a failed flush out as an error; the writer's
    // destructor would close without a word.
    return Trap(
        [&] {
            TextWriter out =
                TextWriter::open(JoinPath(folder, kReportPadBackupName), TextWriter::Mode::Append);
            WriteLine(out, content);
            out.close();
        },
        [](const OrvelError&) {});
}

}  // namespace

void AppendToReportPad(Context& ctx, std::string_view text) {
    ctx.ports.events.letRepaint();
    std::string line;
    line.reserve(text.size() + 2);
    line.append(text);
    line += "\r\n";
    ReportPad& pad = ctx.pad;
    // With capacity 100 and 95 characters held, "abcd" needs 6 with its line end: 95 > 94, so the
    // pad overflows.
    if (pad.fits(line)) {
        pad.append(line);
        return;
    }

    const std::string& content = pad.text();
    const std::string* folder = nullptr;
    for (const std::string* f : {&ctx.programFolder, &ctx.userDataFolder}) {
        if (WriteBackup(*f, content)) {
            folder = f;
            break;
        }
    }
    bool saved = folder != nullptr;
    std::string notice = GeneralDateText(ctx.ports.clock.now());
    notice += "\r\n";
    notice += saved ? kReportPadOverflowNotice : kReportPadLostNotice;
    // content refers to the pad's own text, so from here on it reads as the notice.
    pad.replace(notice);
    // When no backup could be written, a line that still does not fit is dropped.
    if (pad.fits(line)) {
        pad.append(line);
    } else if (saved) {
        // A text larger than the whole pad: keep it with the content it follows.
        WriteBackup(*folder, std::string(text));
    }
}

}  // namespace orvel
