// Tools > "Remove strange characters": a copy of a text file with every character outside the
// printable range made a blank, empty lines dropped and CR LF line ends.
#pragma once

#include <string>

namespace orvel {

struct Context;
struct PatternSession;

// Every byte below 32 or above 126 becomes one blank; the line keeps its length.
void BlankStrayCharacters(std::string& line);

void mnuRemovechars_Click(Context& ctx,
                          PatternSession& pattern);  // Tools > "Remove strange characters"

}  // namespace orvel
