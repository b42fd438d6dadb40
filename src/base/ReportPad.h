// The report pad: the system's running log. The pad is a model (its text, its capacity and the
// overflow rule); the main window's text box is a view that follows it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/Titles.h"

namespace orvel {

struct Context;

// The overflow file, beside the executable (or in the user's data folder when the program
// folder cannot be written).
inline constexpr const char* kReportPadBackupName = "Ov3_ReportPad.bak";
// The notice that replaces a full pad once its content is safe in the backup file.
inline constexpr const char* kReportPadOverflowNotice =
    "An error has occured. Report appended to Ov3_ReportPad.bak";
// The notice when the backup could be written nowhere.
inline constexpr const char* kReportPadLostNotice =
    "An error has occured. The report pad was full and could not be written to "
    "Ov3_ReportPad.bak";

// Text taken from a file into a report line (a title, a header line, a key) keeps at most this
// many characters, so that one long line of a file cannot flood the pad.
inline constexpr std::size_t kReportTextLength = 200;
inline std::string_view ReportText(std::string_view fileText) {
    return fileText.substr(0, kReportTextLength);
}

class ReportPad {
  public:
    // Told of every change: either text appended at the end, or the whole text replaced.
    using Listener = std::function<void(std::string_view appended, bool replacedWhole)>;

    // Large enough for long sessions, small enough for the text box to stay responsive.
    static constexpr std::size_t kDefaultCapacity = 4u * 1024u * 1024u;

    ReportPad() = default;
    explicit ReportPad(std::size_t capacity) : capacity_(capacity) {}

    const std::string& text() const { return text_; }
    std::size_t capacity() const { return capacity_; }
    void setCapacity(std::size_t capacity) { capacity_ = capacity; }
    void setListener(Listener listener) { listener_ = std::move(listener); }

    // True when text can be appended without going beyond the capacity.
    bool fits(std::string_view text) const {
        return text.size() <= capacity_ && text_.size() <= capacity_ - text.size();
    }
    void append(std::string_view text);   // appends text as it is (no line end added)
    void replace(std::string_view text);  // replaces the whole content

  private:
    std::string text_;
    std::size_t capacity_ = kDefaultCapacity;
    Listener listener_;
};

// Lets pending events run, then appends text followed by CR LF to the pad. When the pad is
// full, its whole content goes to the backup file, the pad is replaced by the date and time and
// the overflow notice, and text is appended after the notice (on the notice's line). Never fails.
void AppendToReportPad(Context& ctx, std::string_view text);

}  // namespace orvel
