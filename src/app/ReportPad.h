// The report pad: the system's running log. The pad is a model (its text, its capacity and the
// overflow rule); the main window's text box is a view that follows it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace orvel {

struct Workspace;

inline constexpr const char* kProgramTitle = "Orvel v3.beta";
inline constexpr const char* kApplicationTitle = "Orvel3";  // title of untitled message boxes
inline constexpr const char* kSeparatorLine = "-------------------------------------------------";

class ReportPad {
public:
    // Told of every change: either text appended at the end, or the whole text replaced.
    using Listener = std::function<void(std::string_view appended, bool replacedWhole)>;

    const std::string& text() const { return text_; }
    void setListener(Listener listener) { listener_ = std::move(listener); }

    void append(std::string_view text);   // appends text as it is (no line end added)
    void replace(std::string_view text);  // replaces the whole content

private:
    std::string text_;
    Listener listener_;
};

// Lets pending events run, then appends text followed by CR LF to the pad.
void AppendToReportPad(Workspace& ws, std::string_view text);

}  // namespace orvel
