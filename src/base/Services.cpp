/*
 * Gives the windows their dialogs, pointer changes and file copy, reaching the user through the
 * ports in Context. A chosen path travels back through ctx.chosen, which is set only after the
 * dialog reports success. ChooseFile turns an OrvelError into false, while the file copy raises
 * its errors to the caller. The copy takes its paths as given; resolving a relative name against
 * the current folder is a separate step for the caller.
 */
#include "base/Services.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/Context.h"
#include "base/Errors.h"
#include "base/ReportPad.h"
#include "base/SafeFile.h"

namespace orvel {

bool ChooseFile(Context& ctx, FileDialogMode mode) {
    bool ok = false;
    BusyPointerPort& pointer = ctx.ports.busy;
    pointer.setMainWindowBusy(true);
    Trap(
        [&] {
            CommonDialog& dialog = ctx.dialog;
            if (mode == FileDialogMode::Open) {
                dialog.filter = kOpenFilter;
                // Filter positions count from 1, so 4 picks the last pair of the open list, *.*;
                // the shorter save list has it at 3.
                dialog.filterIndex = 4;
                dialog.flags = kOpenDialogFlags;
                dialog.dialogTitle = std::string(kProgramTitle) + " - Input file";
                if (ctx.ports.files.show(dialog, DialogAction::Open)) {
                    ctx.chosen.inputFileName = dialog.fileName;
                    ok = true;
                }
            } else if (mode == FileDialogMode::Save) {
                dialog.filter = kSaveFilter;
                dialog.filterIndex = 3;
                // Both modes share ctx.dialog, so a name left by an earlier open would still be in
                // it when the save dialog is shown.
                dialog.fileName.clear();
                dialog.flags = kSaveDialogFlags;
                dialog.dialogTitle = std::string(kProgramTitle) + " - Output file";
                if (ctx.ports.files.show(dialog, DialogAction::Save)) {
                    ctx.chosen.outputFileName = dialog.fileName;
                    ok = true;
                }
            }
        },
        [&](const OrvelError&) { ok = false; });
    // Stands after the Trap call so that it also runs when an OrvelError ended the dialog;
    // otherwise the main window would stay busy.
    pointer.setMainWindowBusy(false);
    return ok;
}

void SetBusyCursor(Context& ctx, bool busy) {
    ctx.ports.busy.setBusy(false);
    if (busy) ctx.ports.busy.setBusy(true);
    ctx.ports.events.letRepaint();
}

bool ConfirmOkCancel(Context& ctx, const std::string& prompt, const std::string& title,
                     int defaultButton) {
    MessageRequest request;
    request.text = prompt;
    request.title = title;
    request.buttons = MsgButtons::OkCancel;
    request.defaultButton = defaultButton;
    return ctx.ports.messages.show(request) == MsgAnswer::Ok;
}

void ShowMessage(Context& ctx, const std::string& text) {
    MessageRequest box;
    box.text = text;
    ctx.ports.messages.show(box);
}

void ShowNotAvailable(Context& ctx, const std::string& caption) {
    std::string text = "This command is not available in this version: ";
    // The access-key marks are dropped one character at a time: "&Open" reads "Open".
    for (char c : caption)
        if (c != '&') text += c;
    ShowMessage(ctx, text);
}

std::string AskInput(Context& ctx, const std::string& prompt, const std::string& defaultAnswer,
                     const std::string& title) {
    InputRequest request;
    request.prompt = prompt;
    request.title = title;
    request.defaultAnswer = defaultAnswer;
    return ctx.ports.input.ask(request);
}

namespace {

// Lets the unique_ptr close the source on each way out of the copy, a raised error included.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::string CurrentFolder(const Context& ctx) {
    if (!ctx.currentFolder.empty()) return ctx.currentFolder;
    // With an error_code, a current folder that cannot be determined gives "." instead of an
    // exception.
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::string(".") : here.string();
}

std::string InCurrentFolder(const Context& ctx, const std::string& name) {
    const std::filesystem::path p(name);
    return p.is_absolute() ? name : (std::filesystem::path(CurrentFolder(ctx)) / p).string();
}

double CopyFileChunked(const std::string& source, const std::string& destination) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // An empty name, a folder or a device also ends here as file not found, before anything is
    // opened.
    if (source.empty() || !fs::is_regular_file(source, ec)) Raise(err::FileNotFound);
    File in(std::fopen(source.c_str(), "rb"));
    if (!in) Raise(err::PathFileAccess);
    const std::uintmax_t length = fs::file_size(source, ec);
    if (ec) Raise(err::PathFileAccess);
    // Two names for one file, such as a link and its target, count as a finished copy, and the
    // length is still returned.
    if (fs::exists(destination, ec) && fs::equivalent(source, destination, ec))
        return static_cast<double>(length);

    // An existing destination is replaced only once the copy is complete.
    SafeFile out(destination);
    char chunk[1024];
    std::uintmax_t copied = 0;
    // The length read at the start fixes the amount: 2500 bytes go as 1024, 1024 and 452, and
    // bytes added to the source meanwhile are left out.
    while (copied < length) {
        const std::size_t want = length - copied >= sizeof chunk
                                     ? sizeof chunk
                                     : static_cast<std::size_t>(length - copied);
        const std::size_t got = std::fread(chunk, 1, want, in.get());
        // The source gave no more bytes before its length was reached. The raise destroys out
        // uncommitted, which removes the temporary file and leaves the destination alone.
        if (got == 0) Raise(err::InputPastEnd);
        out.out().write(std::string_view(chunk, got));
        copied += got;
    }
    out.commit();
    return static_cast<double>(length);
}

}  // namespace orvel
