// The bulk readings of TextFile.h and the item-by-item and line-by-line readings they stand for,
// each as a Reading (values bit for bit, error, final position), so that the tests and the fuzz
// entry compare them alike.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "base/TextFile.h"
#include "base/TextRules.h"

namespace orvel::test::bulk {

struct Reading {
    std::vector<std::uint64_t> values;  // bit patterns
    int error = 0;
    std::size_t position = 0;

    bool operator==(const Reading&) const = default;
};

inline void PrintTo(const Reading& r, std::ostream* os) {
    *os << r.values.size() << " values, error " << r.error << ", position " << r.position;
}

inline std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

inline bool OnlyBlanks(const TextReader& in) {
    return NextItemStart(in.bytes(), in.position()) >= in.size();
}

// read(in, values) on a reader over text from start: the values it gave, the error it raised
// (0: none) and where the reader stands after it.
template <class Read>
Reading Capture(const std::string& text, std::size_t start, Read read) {
    TextReader in = TextReader::fromBytes(text);
    in.seek(start);
    Reading r;
    std::vector<double> values;
    try {
        read(in, values);
    } catch (const OrvelError& e) {
        r.error = e.number();
    }
    for (const double x : values)
        r.values.push_back(Bits(x));
    r.position = in.position();
    return r;
}

// ---- The readings one item or one line at a time ---------------------------------------------

// count items, or with toEnd up to count items until only blanks are left.
inline Reading Items(const std::string& text, std::size_t start, std::size_t count, bool toEnd) {
    return Capture(text, start, [&](TextReader& in, std::vector<double>& values) {
        while (values.size() < count && !(toEnd && OnlyBlanks(in)))
            values.push_back(ReadFreeFormatItem<double>(in));
    });
}

// Per line: the first `count` items of the line as free-format items (0 for those missing), or
// (count 0) the line's ParseNumberPrefix.
inline Reading Lines(const std::string& text, std::size_t lines, std::size_t count) {
    return Capture(text, 0, [&](TextReader& in, std::vector<double>& values) {
        for (std::size_t l = 0; l < lines; ++l) {
            const std::string line(ReadTextLineView(in));
            if (count == 0) {
                values.push_back(ParseNumberPrefix(line));
                continue;
            }
            std::vector<double> v(count, 0.0);
            std::size_t pos = 0;
            for (std::size_t j = 0; j < count && NextItemStart(line, pos) < line.size(); ++j)
                v[j] = ReadFreeFormatItem<double>(line, pos);
            values.insert(values.end(), v.begin(), v.end());
        }
    });
}

// Each token of text (the bytes between blanks, tabs, line ends and commas) that the one-pass
// reading decides has the value the number rules give it, bit for bit.
inline bool TokensAgree(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find_first_of(" \t\r\n,", pos), text.size());
        const std::string_view token = text.substr(pos, end - pos);
        double fast = 0.0, rules = 0.0;
        if (ParseNumberToken(token, &fast) &&
            !(ParseNumberItemByRules(token, &rules) && Bits(fast) == Bits(rules)))
            return false;
        pos = end + 1;
    }
    return true;
}

// ---- The bulk readings, in the same shape ----------------------------------------------------

// What Items reads, read in bulk.
inline Reading Bulk(const std::string& text, std::size_t start, std::size_t count, bool toEnd) {
    return Capture(text, start, [&](TextReader& in, std::vector<double>& values) {
        if (toEnd) {
            ReadFreeFormatNumbersToEnd(in, values, count);
            return;
        }
        values.resize(count);
        std::size_t done = 0;
        try {
            ReadFreeFormatNumbers(in, values.data(), count, done);
        } catch (...) {
            values.resize(done);
            throw;
        }
    });
}

// What Items reads to the end, read in bulk over the reader's bytes as a text.
inline Reading BulkToEndInPlace(const std::string& text, std::size_t start, std::size_t limit) {
    std::size_t pos = start;
    Reading r = Capture(text, 0, [&](TextReader& in, std::vector<double>& values) {
        values.assign(limit + 1, std::numeric_limits<double>::quiet_NaN());  // not read yet
        std::size_t n = 0;
        try {
            n = ReadFreeFormatNumbersToEnd(in, in.bytes(), pos, values.data(), limit);
        } catch (...) {
            while (n < limit && !std::isnan(values[n]))
                ++n;
            values.resize(n);
            throw;
        }
        values.resize(n);
    });
    r.position = pos;
    return r;
}

// What Lines reads, read in bulk.
inline Reading BulkLines(const std::string& text, std::size_t lines, std::size_t count) {
    return Capture(text, 0, [&](TextReader& in, std::vector<double>& values) {
        const std::size_t columns = count == 0 ? 1 : count;
        std::vector<std::vector<double>> out(columns, std::vector<double>(lines, 0.0));
        double* const pointers[3] = {out[0].data(), columns > 1 ? out[1].data() : nullptr,
                                     columns > 2 ? out[2].data() : nullptr};
        std::size_t done = 0;
        const auto keep = [&] {
            for (std::size_t l = 0; l < done; ++l)
                for (std::size_t j = 0; j < columns; ++j)
                    values.push_back(out[j][l]);
        };
        try {
            if (count == 0)
                ReadLinePrefixes(in, pointers[0], lines, done);
            else
                ReadLineValues(in, count, pointers, lines, done);
        } catch (...) {
            keep();
            throw;
        }
        keep();
    });
}

}  // namespace orvel::test::bulk
