// The bulk readings of TextFile.h and the item-by-item and line-by-line readings they stand for,
// each as a Reading (values bit for bit, error, final position), so that the tests and the fuzz
// entry compare them alike.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "app/Errors.h"
#include "app/TextFile.h"
#include "app/TextRules.h"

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

// ---- The readings one item or one line at a time ---------------------------------------------

// count items, or with toEnd up to count items until only blanks are left.
inline Reading Items(const std::string& text, std::size_t start, std::size_t count, bool toEnd) {
    TextReader in = TextReader::fromBytes(text);
    in.seek(start);
    Reading r;
    try {
        while (r.values.size() < count && !(toEnd && OnlyBlanks(in)))
            r.values.push_back(Bits(ReadFreeFormatItem<double>(in)));
    } catch (const OrvelError& e) {
        r.error = e.number();
    }
    r.position = in.position();
    return r;
}

// Per line: the first `count` items of the line as free-format items (0 for those missing), or
// (count 0) the line's ParseNumberPrefix.
inline Reading Lines(const std::string& text, std::size_t lines, std::size_t count) {
    TextReader in = TextReader::fromBytes(text);
    Reading r;
    try {
        for (std::size_t l = 0; l < lines; ++l) {
            const std::string line(ReadTextLineView(in));
            if (count == 0) {
                r.values.push_back(Bits(ParseNumberPrefix(line)));
                continue;
            }
            std::vector<double> v(count, 0.0);
            std::size_t pos = 0;
            for (std::size_t j = 0; j < count && NextItemStart(line, pos) < line.size(); ++j)
                v[j] = ReadFreeFormatItem<double>(line, pos);
            for (const double x : v)
                r.values.push_back(Bits(x));
        }
    } catch (const OrvelError& e) {
        r.error = e.number();
    }
    r.position = in.position();
    return r;
}

// ---- The bulk readings, in the same shape ----------------------------------------------------

inline Reading BulkToEndInPlace(const std::string& text, std::size_t start, std::size_t limit) {
    TextReader in = TextReader::fromBytes(text);
    Reading r;
    const double unread = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> out(limit + 1, unread);
    std::size_t pos = start;
    std::size_t n = 0;
    try {
        n = ReadFreeFormatNumbersToEnd(in, in.bytes(), pos, out.data(), limit);
    } catch (const OrvelError& e) {
        r.error = e.number();
        while (n < limit && !std::isnan(out[n]))
            ++n;
    }
    for (std::size_t k = 0; k < n; ++k)
        r.values.push_back(Bits(out[k]));
    r.position = pos;
    return r;
}

// What Items reads, read in bulk.
inline Reading Bulk(const std::string& text, std::size_t start, std::size_t count, bool toEnd) {
    TextReader in = TextReader::fromBytes(text);
    in.seek(start);
    Reading r;
    std::vector<double> out;
    std::size_t done = 0;
    try {
        if (toEnd) {
            ReadFreeFormatNumbersToEnd(in, out, count);
        } else {
            out.resize(count);
            ReadFreeFormatNumbers(in, out.data(), count, done);
        }
    } catch (const OrvelError& e) {
        r.error = e.number();
    }
    if (!toEnd) out.resize(done);
    for (const double x : out)
        r.values.push_back(Bits(x));
    r.position = in.position();
    return r;
}

inline Reading BulkLines(const std::string& text, std::size_t lines, std::size_t count) {
    TextReader in = TextReader::fromBytes(text);
    Reading r;
    const std::size_t columns = count == 0 ? 1 : count;
    std::vector<std::vector<double>> out(columns, std::vector<double>(lines, 0.0));
    double* const pointers[3] = {out[0].data(), columns > 1 ? out[1].data() : nullptr,
                                 columns > 2 ? out[2].data() : nullptr};
    std::size_t done = 0;
    try {
        if (count == 0)
            ReadLinePrefixes(in, pointers[0], lines, done);
        else
            ReadLineValues(in, count, pointers, lines, done);
    } catch (const OrvelError& e) {
        r.error = e.number();
    }
    for (std::size_t l = 0; l < done; ++l)
        for (std::size_t j = 0; j < columns; ++j)
            r.values.push_back(Bits(out[j][l]));
    r.position = in.position();
    return r;
}

}  // namespace orvel::test::bulk
