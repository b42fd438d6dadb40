/*
 * Stores the log text and then tells the listener, passing only the new piece after an append but
 * the whole text after a replacement.
 */
#include "app/ReportPad.h"

#include "app/Workspace.h"

namespace orvel {

void ReportPad::append(std::string_view text) {
    text_.append(text);
    if (listener_) listener_(text, false);
}

void ReportPad::replace(std::string_view text) {
    text_.assign(text);
    if (listener_) listener_(text_, true);
}

void AppendToReportPad(Workspace& ws, std::string_view text) {
    ws.ports.events.letRepaint();
    std::string line(text);
    line += "\r\n";
    ws.pad.append(line);
}

}  // namespace orvel
