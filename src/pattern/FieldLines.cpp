#include "pattern/FieldLines.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/Errors.h"
#include "base/PlainNumber.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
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
    double* const y = s.yData.data();
    const int perLine = f.perLine;
    const std::size_t width = f.width;
    const std::size_t offset = f.valueOffset;
    // Fields of eight columns that hold the value whole, on lines of up to two windows, are
    // read from the masks of their line.
    const bool masked = offset == 0 && width == 8;
    const long long lineCount = (static_cast<long long>(n) + perLine - 1) / perLine;
    std::int32_t i = 0;
    std::int32_t held = 0;  // the last value that stands in the file
    const auto full = [&] {
        r.stored(held);
        Raise(err::SubscriptOutOfRange);
    };
    LineInWindows line;
    for (long long l = 0; l < lineCount; ++l) {
        const bool inMasks = masked && ReadTextLineInWindows(in, line);
        const std::string_view text = inMasks ? line.text : ReadTextLineView(in);
        if (StartsWithWord(text, f.endWord)) break;
        const std::size_t size = text.size();
        if (inMasks) {
            // Eight fields to a window; the fields past the end of the line stay 0.
            const auto want = static_cast<std::size_t>(std::min(perLine, n - i));
            const std::size_t fields = std::min(want, (size + 7) / 8);
            const char* p = text.data();
            double* value = y + i + 1;
            const std::size_t whole = std::min(fields, size / 8);  // of eight columns
            for (std::size_t k = 0; k < fields; k += 8) {
                std::uint64_t blanks = line.windows[k / 8].blank;
                std::uint64_t dots = line.windows[k / 8].dot;
                const std::size_t last = std::min(fields, k + 8);
                for (std::size_t j = k; j < last; ++j, p += 8, ++value, blanks >>= 8, dots >>= 8) {
                    // A whole field is read with its width known to the compiler.
                    const unsigned len = j < whole ? 8 : static_cast<unsigned>(size % 8);
                    const plain::FieldKind kind =
                        j < whole ? plain::FieldValue(p, 8, blanks, dots, *value)
                                  : plain::FieldValue(p, len, blanks, dots, *value);
                    switch (kind) {
                        case plain::FieldKind::Plain:
                            held = i + static_cast<std::int32_t>(j) + 1;
                            break;
                        case plain::FieldKind::Blank:
                            *value = 0.0;
                            break;
                        case plain::FieldKind::Other:
                            *value = ParseNumberPrefix(std::string_view(p, len));
                            if (!IsBlankField(std::string_view(p, len)))
                                held = i + static_cast<std::int32_t>(j) + 1;
                            break;
                    }
                }
            }
            i += static_cast<std::int32_t>(want);
            if (want < static_cast<std::size_t>(perLine)) full();  // a field beyond n
        } else {
            for (int k = 0; k < perLine; ++k) {
                if (i == n) full();
                ++i;
                const std::size_t from = static_cast<std::size_t>(k) * width;
                if (from >= size) continue;
                const std::string_view field = text.substr(from, width);
                y[i] = ParseNumberPrefix(field.substr(std::min(offset, field.size())));
                if (!IsBlankField(field)) held = i;
            }
        }
        r.stored(held);
    }
    if (held < n) Raise(err::InputPastEnd);
}

}  // namespace orvel
