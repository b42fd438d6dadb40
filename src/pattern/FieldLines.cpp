#include "pattern/FieldLines.h"

#include <algorithm>
#include <string_view>

#include "app/Errors.h"
#include "app/TextFile.h"
#include "app/TextRules.h"
#include "pattern/Frames.h"

namespace orvel {

long long FieldLinesCanHold(std::int32_t lines, const FieldLines& f) {
    return static_cast<long long>(std::max<std::int32_t>(lines, 0)) * f.perLine;
}

namespace {

// Only blanks and tabs (or nothing).
bool IsBlankField(std::string_view field) {
    for (const char c : field)
        if (c != ' ' && c != '\t') return false;
    return true;
}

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
    double* y = s.yData.data();
    const long long lineCount = (static_cast<long long>(n) + f.perLine - 1) / f.perLine;
    std::int32_t i = 0;
    std::int32_t held = 0;  // the last value that stands in the file
    for (long long l = 0; l < lineCount; ++l) {
        const std::string_view text = ReadTextLineView(in);
        if (StartsWithWord(text, f.endWord)) break;
        for (int k = 0; k < f.perLine; ++k) {
            if (i == n) Raise(err::SubscriptOutOfRange);
            ++i;
            const std::size_t from = static_cast<std::size_t>(k) * f.width;
            if (from >= text.size()) continue;
            const std::string_view field = text.substr(from, f.width);
            y[i] = ParseNumberPrefix(field.substr(std::min(f.valueOffset, field.size())));
            if (!IsBlankField(field)) {
                held = i;
                r.stored(i);
            }
        }
    }
    if (held < n) Raise(err::InputPastEnd);
}

}  // namespace orvel
