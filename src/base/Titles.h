// The program's titles and the separator line of the logs.
#pragma once

namespace orvel {

inline constexpr const char* kProgramTitle = "Orvel v3.beta";
inline constexpr const char* kApplicationTitle = "Orvel3";  // title of untitled message boxes
inline constexpr const char* kSeparatorLine = "-------------------------------------------------";

}  // namespace orvel
