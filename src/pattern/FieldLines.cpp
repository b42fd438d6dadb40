#include "pattern/FieldLines.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/Errors.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "base/TextScan.h"
#include "pattern/Frames.h"

namespace orvel {

long long FieldLinesCanHold(std::int32_t lines, const FieldLines& f) {
    return static_cast<long long>(std::max<std::int32_t>(lines, 0)) * f.perLine;
}

namespace {

// True when the first token of line is word, in any case.
bool StartsWithWord(std::string_view line, std::string_view word) {
    if (word.empty()) return false;
    const std::size_t from = line.find_first_not_of(' ');
    if (from == std::string_view::npos || line.size() - from < word.size()) return false;
    for (std::size_t j = 0; j < word.size(); ++j) {
        char c = line[from + j];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != word[j]) return false;
    }
    const std::size_t after = from + word.size();
    return after == line.size() || line[after] == ' ';
}

}  // namespace

void ReadFieldLines(ReaderRun& r, std::int32_t n, const FieldLines& f) {
    TextReader& in = r.file();
    PatternStore& s = r.store();
    if (n < 0 || s.yData.size() <= static_cast<std::size_t>(n)) Raise(err::SubscriptOutOfRange);
    double* const y = s.yData.data();
    const int perLine = f.perLine;
    // Fields of eight columns that hold the value whole, on lines of up to two windows, are
    // read from the masks of their line.
    const bool masked = f.valueOffset == 0 && f.width == 8;
    const long long lineCount = (static_cast<long long>(n) + perLine - 1) / perLine;
    std::int32_t i = 0;
    std::int32_t held = 0;  // the last value that stands in the file
    scan::LineInWindows line;
    for (long long l = 0; l < lineCount; ++l) {
        const bool inMasks = masked && scan::ReadTextLineInWindows(in, line);
        const std::string_view text = inMasks ? line.text : ReadTextLineView(in);
        if (StartsWithWord(text, f.endWord)) break;
        const auto want = static_cast<std::size_t>(std::min(perLine, n - i));
        const std::size_t last =
            inMasks ? scan::ReadEightColumnFields(line, want, y + i + 1)
                    : scan::ReadFixedFields(text, want, f.width, f.valueOffset, y + i + 1);
        if (last > 0) held = i + static_cast<std::int32_t>(last);
        i += static_cast<std::int32_t>(want);
        r.stored(held);
        if (want < static_cast<std::size_t>(perLine) && !f.paddedRecords)
            Raise(err::SubscriptOutOfRange);  // a field beyond n
    }
    if (held < n) Raise(err::InputPastEnd);
}

}  // namespace orvel
