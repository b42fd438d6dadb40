// The main window's Header menu: the two reader options.
#pragma once

#include <string>

namespace orvel {

struct Context;
struct PatternSession;

inline constexpr const char* kHeaderMenuCaption = "Header";
inline constexpr const char* kWithoutCaption = "I &don't have a header";
inline constexpr const char* kIgnoreStartCaption = "&Ignore first: none";

// "&Ignore": asks for the number of leading lines to skip, sets readerOptions.ignoreLines and
// logs the choice; returns the item's new caption. A refused answer sets 0 and the start
// caption, silently.
std::string mnuIgnore_Click(Context& ctx, PatternSession& pattern);

// "I &don't have a header": inverts readerOptions.noHeader (the item's check mark) and logs when
// it is now set.
void mnuWithout_Click(Context& ctx, PatternSession& pattern);

}  // namespace orvel
