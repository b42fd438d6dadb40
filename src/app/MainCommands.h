// The commands of the main window that do not need its widgets: the load step, Clear and Save
// report pad, Help contents, the web pages and the quit question.
#pragma once

#include <functional>
#include <string>

namespace orvel {

struct Workspace;

// The addresses the Help menu opens; the one place to change them.
inline constexpr const char* kAuthorPageAddress = "https://www.iucr.org/";
inline constexpr const char* kAuthorFallbackAddress = "https://www.crystallography.net/";
inline constexpr const char* kOutsideSiteAddress = "http://www.ccp14.ac.uk/";

inline constexpr const char* kHelpFileName = "ovl2hlp.html";
inline constexpr const char* kQuitQuestion = "Are you sure you want to quit ? ";
inline constexpr const char* kVersionLine = "version 0.1 december 2000";

// The main window's load step: the banner, the radiation list (fillRadiationList), the header
// option reset and the usage hints. An error appends "error encountered, " and its description
// and skips the steps after it.
void MainFormLoad(Workspace& ws, const std::function<void()>& fillRadiationList);

// Replaces the pad by "report deleted ", the date and time and CR LF.
void ClearReport(Workspace& ws);

// Asks for a file and writes the whole pad to it, followed by CR LF.
void SaveReportPad(Workspace& ws);

// Makes the program folder current and asks the desktop to open the help page there.
void HelpContents(Workspace& ws);

// The author page (with its fallback) and the outside crystallographic site.
void OpenAuthorPage(Workspace& ws, const std::string& authorPageAddress);
void OpenOutsideSite(Workspace& ws);

// Starts the desktop's text editor without waiting; none found: "Error: maybe Notepad is
// missing ?".
void ShellToNotepad(Workspace& ws);

// "Are you sure you want to quit ? " with OK and Cancel, Cancel the default; true for OK.
bool ConfirmQuit(Workspace& ws);

}  // namespace orvel
