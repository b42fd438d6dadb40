// What the fuzz entries do with one input, shared by the entries (fuzz/) and by the test that
// replays their seeds and grown corpora (tests/pattern/FuzzReplayTest.cpp). Each returns false
// for an input that shows a fault; an entry stops there, the test fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Errors.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/Frames.h"
#include "pattern/PatternStore.h"
#include "pattern/ShelxHkl.h"
#include "support/BulkReadings.h"

namespace orvel::test::fuzz {

// A reader of the table of formats on the input without its dialogue: the first byte chooses the
// reader options (ignored lines 0 to 3, the no-header mark), the rest is the file; the store
// starts empty. Afterwards every presence flag must have its array of nrPoints + 1 values.
inline bool ReadInput(const PatternReader& reader, std::string_view input) {
    PatternSession pattern;
    const auto options = static_cast<std::uint8_t>(input.empty() ? 0 : input.front());
    pattern.readerOptions.ignoreLines = static_cast<std::int16_t>(options & 3);
    pattern.readerOptions.noHeader = (options & 4) != 0;
    ReadingLog log;
    ReadPatternBytes(reader, input.substr(input.empty() ? 0 : 1), pattern, log);
    const PatternStore& s = pattern.store;
    const auto holds = [&s](bool flag, const std::vector<double>& v) {
        return !flag || (s.nrPoints >= 0 && v.size() > static_cast<std::size_t>(s.nrPoints));
    };
    return holds(s.hasFullX, s.xData) && holds(s.hasY, s.yData) && holds(s.hasEsd, s.esdData);
}

// The bulk readings of free-format numbers and of lines against the readings one item or one
// line at a time: the same values, error and final position.
inline bool BulkReadingsAgree(std::string_view input) {
    using namespace orvel::test::bulk;
    const std::string text(input);
    const std::size_t size = text.size();
    const std::size_t start = size > 0 ? static_cast<std::uint8_t>(text[0]) % (size + 1) : 0;
    if (!(Bulk(text, start, 1000, true) == Items(text, start, 1000, true))) return false;
    if (!(BulkToEndInPlace(text, start, 3) == Items(text, start, 3, true))) return false;
    if (!(Bulk(text, start, 50, false) == Items(text, start, 50, false))) return false;
    const std::size_t lines = CountTextLines(text) + 1;
    for (std::size_t count = 0; count <= 3; ++count)
        if (!(BulkLines(text, lines, count) == Lines(text, lines, count))) return false;
    return true;
}

// A GSAS R/ascii reflection list read record by record and written as SHELX reflection lines, as
// the reflection-list converter does: every line written fits its 32 columns.
inline bool ReflistLinesFit(std::string_view input) {
    TextReader in = TextReader::fromBytes(input);
    try {
        while (!in.atEnd()) {
            const GsasReflistRecord rec = ReadGsasReflistRecord(in);
            const std::string line =
                ShelxHklLine(RoundHalfEven<std::int16_t>(rec.h), RoundHalfEven<std::int16_t>(rec.k),
                             RoundHalfEven<std::int16_t>(rec.l), rec.fo2, rec.sigma, 1);
            if (line.size() != 32) return false;
        }
    } catch (const OrvelError&) {
        // The converter's trap.
    }
    return true;
}

}  // namespace orvel::test::fuzz
