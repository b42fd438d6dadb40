// The one pattern of the system: 2θ, intensity and standard deviation per point.
//
// Whoever sets a presence flag has sized the matching array to at least nrPoints + 1 elements;
// arrays may be longer (Truncate and the graph window shorten nrPoints only). A false flag says
// nothing about its array, which may hold an earlier pattern's values. Every reader clears the
// four flags and resets dataTitle before it asks for its file (the reader frame, Frames.h), then
// sets the flags its format provides; verificadate (PatternChecks.h) completes the store before
// a writer uses it. Points stay in file order; X is expected to ascend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvel {

// The most points a pattern may have: no header, line count or file size sizes the store beyond
// it, and no reader holds more values than that while it reads.
inline constexpr long long kMaxPatternPoints = 50'000'000;

struct PatternStore {
    // Elements 1..nrPoints are used; element 0 is unused so that indices read as the system's.
    std::vector<double> xData;    // 2θ in degrees
    std::vector<double> yData;    // intensity in counts
    std::vector<double> esdData;  // standard deviation of the intensity
    std::int32_t nrPoints = 0;
    double startX = 0.0;  // degrees 2θ
    double endX = 0.0;
    double stepX = 0.0;
    std::string dataTitle;
    bool hasFullX = false;   // one X per point
    bool hasXRange = false;  // start, step and end known
    bool hasY = false;
    bool hasEsd = false;

    void clearFlags() { hasFullX = hasXRange = hasY = hasEsd = false; }
};

// The header options of the text readers.
struct ReaderOptions {
    std::int16_t ignoreLines = 0;  // leading lines the text readers skip
    bool noHeader = false;         // "I don't have a header" is checked
};

// The pattern subsystem's state for the whole run: the store and the header options.
struct PatternSession {
    PatternStore store;
    ReaderOptions readerOptions;
    long long pointCap = kMaxPatternPoints;  // the readers' cap (tests lower it)
};

}  // namespace orvel
