// What the fuzz entries do with one input, shared by the entries (fuzz/) and by the test that
// replays their seeds and grown corpora (tests/pattern/FuzzReplayTest.cpp). Each returns false
// for an input that shows a fault; an entry stops there, the test fails.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Errors.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/Frames.h"
#include "pattern/GsasTools.h"
#include "pattern/PatternFormats.h"
#include "pattern/PatternStore.h"
#include "pattern/RemoveChars.h"
#include "pattern/ShelxHkl.h"
#include "support/BulkReadings.h"
#include "support/FuzzWorld.h"

namespace orvel::test::fuzz {

// Every presence flag has its array of nrPoints + 1 values.
inline bool FlagsHoldTheirData(const PatternStore& s) {
    const auto holds = [&s](bool flag, const std::vector<double>& v) {
        return !flag || (s.nrPoints >= 0 && v.size() > static_cast<std::size_t>(s.nrPoints));
    };
    return holds(s.hasFullX, s.xData) && holds(s.hasY, s.yData) && holds(s.hasEsd, s.esdData);
}

// The report lines of a reading.
class KeptLog : public ReadingLog {
  public:
    void report(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// The same points, flags and range in two stores.
inline bool SameStore(const PatternStore& a, const PatternStore& b) {
    const auto same = [&](const std::vector<double>& u, const std::vector<double>& v) {
        const std::size_t n = a.nrPoints < 0 ? 0 : static_cast<std::size_t>(a.nrPoints) + 1;
        if (std::min(u.size(), n) != std::min(v.size(), n)) return false;
        for (std::size_t i = 0; i < std::min(u.size(), n); ++i)
            if (std::memcmp(&u[i], &v[i], sizeof(double)) != 0) return false;  // NaN, -0 too
        return true;
    };
    return a.nrPoints == b.nrPoints && a.hasFullX == b.hasFullX && a.hasY == b.hasY &&
           a.hasEsd == b.hasEsd && same(a.xData, b.xData) && same(a.yData, b.yData) &&
           same(a.esdData, b.esdData);
}

// A reader of the table of formats on the input without its dialogue: the first byte chooses the
// reader options (ignored lines 0 to 3, the no-header mark) and, for a reader that reads its file
// in windows, a small window (1 to 32 bytes); the rest is the file; the store starts empty.
// Afterwards every presence flag must have its array of nrPoints + 1 values, and the reading in
// the small window must give the same report lines, error and store as the usual one.
inline bool ReadInput(const PatternReader& reader, std::string_view input) {
    const auto options = static_cast<std::uint8_t>(input.empty() ? 0 : input.front());
    const std::string_view bytes = input.substr(input.empty() ? 0 : 1);
    struct Reading {
        PatternSession pattern;
        KeptLog log;
        std::optional<OrvelError> error;
    };
    const auto read = [&](const PatternReader& r, Reading& out) {
        out.pattern.readerOptions.ignoreLines = static_cast<std::int16_t>(options & 3);
        out.pattern.readerOptions.noHeader = (options & 4) != 0;
        out.error = ReadPatternBytes(r, bytes, out.pattern, out.log);
    };
    Reading usual;
    read(reader, usual);
    if (!FlagsHoldTheirData(usual.pattern.store)) return false;
    if (reader.setup.window == 0) return true;
    PatternReader small = reader;
    small.setup.window = 1 + (options >> 3);
    Reading inWindows;
    read(small, inWindows);
    const auto sameError = [](const std::optional<OrvelError>& a,
                              const std::optional<OrvelError>& b) {
        return a.has_value() == b.has_value() &&
               (!a || (a->number() == b->number() && a->description() == b->description()));
    };
    return usual.log.lines == inWindows.log.lines && sameError(usual.error, inWindows.error) &&
           SameStore(usual.pattern.store, inWindows.pattern.store);
}

// The bulk readings of free-format numbers and of lines against the readings one item or one
// line at a time: the same values, error and final position; and each token the one-pass number
// reading decides against the number rules.
inline bool BulkReadingsAgree(std::string_view input) {
    using namespace orvel::test::bulk;
    const std::string text(input);
    const std::size_t size = text.size();
    const std::size_t start = size > 0 ? static_cast<std::uint8_t>(text[0]) % (size + 1) : 0;
    if (!(Bulk(text, start, 1000, true) == Items(text, start, 1000, true))) return false;
    if (!(BulkToEndInPlace(text, start, 3) == Items(text, start, 3, true))) return false;
    if (!(Bulk(text, start, 50, false) == Items(text, start, 50, false))) return false;
    if (!TokensAgree(text)) return false;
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

// ---- Commands that write files ----------------------------------------------------------------

// The input taken a piece at a time; what is not there reads as zeros.
class Pieces {
  public:
    explicit Pieces(std::string_view bytes) : rest_(bytes) {}
    std::uint8_t byte() { return rest_.empty() ? 0 : static_cast<std::uint8_t>(take(1)[0]); }
    std::int16_t int16() { return static_cast<std::int16_t>(byte() | (byte() << 8)); }
    double raw() {
        double v = 0;
        const std::string_view b = take(sizeof v);
        std::memcpy(&v, b.data(), b.size());
        return v;
    }
    std::string_view take(std::size_t n) {
        const std::string_view piece = rest_.substr(0, n);
        rest_.remove_prefix(piece.size());
        return piece;
    }
    std::size_t left() const { return rest_.size(); }

  private:
    std::string_view rest_;
};

inline std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Only these names are in the scratch folder: no temporary file was left behind.
inline bool OnlyFiles(std::initializer_list<std::string_view> allowed) {
    for (const std::string& name : ScratchFolder::names()) {
        bool known = false;
        for (std::string_view a : allowed)
            known = known || name == a;
        if (!known) return false;
    }
    return true;
}

// A store made of the input, written by one writer of the table of formats into a file of the
// scratch folder (over an old file, or where there was none), and the file written read back by
// every reader of the format. The first byte chooses the writer and whether there is an old file;
// the second the presence flags and whether the values are taken raw (any double) or tame (from
// 16-bit numbers); then come the start and the step, the title's length and its bytes, and the
// intensities. Faults: a temporary file left, a failed or refused save that changed the old file
// or left a new one, a save reported done without its file, a reader that then leaves a flag
// without its data.
inline bool WriteAndReadBack(std::string_view input) {
    std::vector<std::pair<const PatternFormat*, const SaveItem*>> writers;
    for (const PatternFormat& f : PatternFormats())
        for (const SaveItem& item : f.saveItems())
            writers.emplace_back(&f, &item);
    Pieces in(input);
    const std::uint8_t choice = in.byte();
    const auto [format, writer] = writers[choice % writers.size()];
    const bool withOldFile = (choice & 0x80) != 0;
    const std::uint8_t flags = in.byte();
    const bool raw = (flags & 0x10) != 0;

    PatternSession pattern;
    PatternStore& s = pattern.store;
    s.startX = raw ? in.raw() : in.int16() / 100.0;
    s.stepX = raw ? in.raw() : in.int16() / 10000.0;
    s.dataTitle = std::string(in.take(in.byte()));
    const std::size_t n = std::min<std::size_t>(in.left() / (raw ? 8 : 2), 65536);
    s.nrPoints = static_cast<std::int32_t>(n);
    s.xData.assign(n + 1, 0.0);
    s.yData.assign(n + 1, 0.0);
    s.esdData.assign(n + 1, 0.0);
    for (std::size_t i = 1; i <= n; ++i) {
        const double y = raw ? in.raw() : in.int16();
        s.xData[i] = s.startX + static_cast<double>(i - 1) * s.stepX;
        s.yData[i] = y;
        s.esdData[i] = std::fabs(y) / 10;
    }
    s.endX = s.startX + (static_cast<double>(n) - 1) * s.stepX;
    s.hasFullX = (flags & 1) != 0;
    s.hasXRange = (flags & 2) != 0;
    s.hasY = (flags & 4) != 0;
    s.hasEsd = (flags & 8) != 0;

    ScratchFolder::clear();
    const std::filesystem::path target = ScratchFolder::path() / "out.dat";
    const std::string old = "the old file\r\n";
    if (withOldFile) WriteBytes(target, old);
    FuzzWorld world;
    world.answering.files = {target.string()};
    world.answering.answers = {"0", "0.02"};  // a range the check asks for
    writer->command(world.ctx, pattern);

    bool ok = OnlyFiles({"out.dat"});
    const bool chosen = world.answering.files.empty();
    const std::string& pad = world.ctx.pad.text();
    const bool failed = pad.find("nothing was written to") != std::string::npos ||
                        pad.find(" is unchanged.") != std::string::npos;
    if (!chosen || failed) {
        ok = ok && (withOldFile ? FileBytes(target) == old : !std::filesystem::exists(target));
    } else {
        ok = ok && std::filesystem::exists(target);
        const std::string bytes = FileBytes(target);
        for (const OpenItem& item : format->openItems()) {
            PatternSession back;
            back.readerOptions.ignoreLines = format->readBackIgnoring;
            ReadingLog log;
            ReadPatternBytes(*item.reader, bytes, back, log);
            ok = ok && FlagsHoldTheirData(back.store);
        }
    }
    ScratchFolder::clear();
    return ok;
}

// One file tool on the input as its file: the first byte chooses the tool (HSTDMP extraction,
// reflection list to SHELX lines over an old file, removal of stray characters), the rest is the
// file. Faults: a temporary file left; a failed conversion that changed the old output; a
// converted reflection line that is not 32 columns; a cleaned line with a stray character or
// empty.
inline bool FileToolOutputs(std::string_view input) {
    const std::uint8_t tool = input.empty() ? 0 : static_cast<std::uint8_t>(input[0]) % 3;
    ScratchFolder::clear();
    const std::filesystem::path& dir = ScratchFolder::path();
    WriteBytes(dir / "in.txt", input.substr(input.empty() ? 0 : 1));
    FuzzWorld world;
    PatternSession pattern;
    world.answering.files = {(dir / "in.txt").string()};
    bool ok = true;
    if (tool == 0) {
        // The extract goes into the current folder.
        std::error_code ec;
        const std::filesystem::path here = std::filesystem::current_path(ec);
        std::filesystem::current_path(dir, ec);
        mnuHstdmpold_Click(world.ctx, pattern);
        std::filesystem::current_path(here, ec);
        ok = OnlyFiles({"in.txt", kHstdmpFile});
    } else if (tool == 1) {
        const std::string old = "   1   1   1     10.      1.   1\r\n";
        WriteBytes(dir / "out.hkl", old);
        world.answering.files.push_back((dir / "out.hkl").string());
        world.answering.answers = {"1"};
        mnu_reflist_Click(world.ctx, pattern);
        const std::string out = FileBytes(dir / "out.hkl");
        ok = OnlyFiles({"in.txt", "out.hkl"}) && out.starts_with(old);
        if (world.ctx.pad.text().find("succesfully converted") == std::string::npos)
            ok = ok && out == old;
        for (std::size_t at = 0; ok && at < out.size(); at += 34)
            ok = at + 34 <= out.size() && out.compare(at + 32, 2, "\r\n") == 0;
    } else {
        world.answering.files.push_back((dir / "clean.txt").string());
        mnuRemovechars_Click(world.ctx, pattern);
        ok = OnlyFiles({"in.txt", "clean.txt"});
        const std::string out = FileBytes(dir / "clean.txt");
        std::size_t lineStart = 0;
        for (std::size_t i = 0; ok && i < out.size(); ++i) {
            const auto c = static_cast<unsigned char>(out[i]);
            if (c == '\r') {
                ok = i > lineStart && i + 1 < out.size() && out[i + 1] == '\n';
                ++i;  // the LF
                lineStart = i + 1;
            } else {
                ok = c >= 32 && c <= 126;
            }
        }
    }
    ScratchFolder::clear();
    return ok;
}

}  // namespace orvel::test::fuzz
