// The table of formats: its Open commands are their readers with the dialogue around them, its
// names are unique, and the README's table of formats lists it.
#include "pattern/PatternFormats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pattern/Frames.h"
#include "support/ScriptedPorts.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceFolder = fs::path(ORVEL_TEST_SOURCE_DIR) / "..";

// The report lines of a parsing, dated as the scripted clock dates them.
class CollectedLines : public ReadingLog {
  public:
    void report(std::string_view text) override { lines.emplace_back(text); }
    DateTime now() const override { return test::FixedClock().now(); }
    std::vector<std::string> lines;
};

// The store bit for bit, as text, for a comparison that shows where two stores differ.
std::string Describe(const PatternStore& s) {
    std::ostringstream o;
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    o << "points " << s.nrPoints << ", range " << bits(s.startX) << " " << bits(s.stepX) << " "
      << bits(s.endX) << ", title \"" << s.dataTitle << "\", flags " << s.hasFullX << s.hasXRange
      << s.hasY << s.hasEsd;
    for (const auto* v : {&s.xData, &s.yData, &s.esdData}) {
        o << "\n" << v->size() << ":";
        for (const double x : *v)
            o << " " << bits(x);
    }
    return o.str();
}

// Inputs of a reader's fuzz entry: the seeds and the first of the grown corpus; the first byte
// chooses the reader options (ignored lines 0 to 3, the no-header mark), the rest is the file.
std::vector<std::string> Inputs(const OpenItem& item) {
    std::vector<std::string> inputs;
    for (const char* kind : {"seeds", "corpus"}) {
        const fs::path folder = kSourceFolder / "fuzz" / kind / ("fuzz_" + std::string(item.id));
        if (!fs::is_directory(folder)) continue;
        std::vector<fs::path> files;
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        files.resize(std::min<std::size_t>(files.size(), 20));
        for (const fs::path& f : files)
            inputs.push_back(test::ReadBytes(f.string()));
    }
    return inputs;
}

TEST(PatternFormats, EachOpenCommandIsItsReaderWithTheDialogueAround) {
    test::TempFolder dir;
    const std::string path = dir.file("in.dat");
    for (const PatternFormat& f : PatternFormats()) {
        for (const OpenItem& item : f.openItems()) {
            for (const std::string& input : Inputs(item)) {
                ReaderOptions options;
                const auto first = static_cast<std::uint8_t>(input.empty() ? 0 : input[0]);
                options.ignoreLines = static_cast<std::int16_t>(first & 3);
                options.noHeader = (first & 4) != 0;
                const std::string bytes = input.substr(input.empty() ? 0 : 1);
                dir.write("in.dat", bytes);

                test::ScriptedWorld w;
                w.ws.pattern.readerOptions = options;
                w.files.choose(path);
                w.messages.answer(MsgAnswer::Ok);  // for a trap that shows its error
                item.command(w.ws, w.ws.pattern);
                w.messages.answers.clear();

                PatternSession alone;
                alone.readerOptions = options;
                CollectedLines log;
                ReadPatternBytes(*item.reader, bytes, alone, log, path);

                ASSERT_EQ(Describe(w.ws.pattern.store), Describe(alone.store))
                    << item.name << " on \"" << bytes << "\"";
                std::string pad;
                for (const std::string& line : item.reader->setup.beforeDialog)
                    pad += line + "\r\n";
                for (const std::string& line : log.lines)
                    pad += line + "\r\n";
                ASSERT_TRUE(w.pad().starts_with(pad))
                    << item.name << " on \"" << bytes << "\": " << w.pad() << "\nwanted first\n"
                    << pad;
            }
        }
    }
}

// The menus and the fuzz entries find the items by their names.
TEST(PatternFormats, NamesAreUnique) {
    std::set<std::string> names, ids, formats;
    for (const PatternFormat& f : PatternFormats()) {
        EXPECT_TRUE(formats.insert(f.name).second) << f.name;
        for (const OpenItem& item : f.openItems()) {
            EXPECT_TRUE(names.insert(item.name).second) << item.name;
            EXPECT_TRUE(ids.insert(item.id).second) << item.id;
        }
        for (const SaveItem& item : f.saveItems())
            EXPECT_TRUE(names.insert(item.name).second) << item.name;
    }
}

// The cells of a README row: "| a | b |" gives {"a", "b"}.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::size_t pos = 1;
    while (pos < row.size()) {
        const std::size_t end = row.find(" |", pos);
        if (end == std::string::npos) break;
        cells.push_back(row.substr(pos + 1, end - pos - 1));
        pos = end + 2;
    }
    return cells;
}

// The README's table of formats, row by row: the format, its Open and Save as captions, text or
// binary, and its name in xylib, as the table of formats has them; the notes are the README's.
TEST(PatternFormats, TheReadmeListsTheTableOfFormats) {
    std::vector<std::string> want;
    for (const PatternFormat& f : PatternFormats()) {
        std::string open, save;
        for (const OpenItem& item : f.openItems()) {
            if (!open.empty()) open += ", ";
            if (item.inLineMenu) open += "\"" + std::string(kLineMenuCaption) + "\" > ";
            open += "\"" + std::string(item.caption) + "\"";
        }
        for (const SaveItem& item : f.saveItems())
            save += (save.empty() ? "\"" : ", \"") + std::string(item.caption) + "\"";
        want.push_back(std::string(f.name) + " | " + (open.empty() ? "-" : open) + " | " +
                       (save.empty() ? "-" : save) + " | " +
                       (f.storage == Storage::Text ? "text" : "binary") + " | " +
                       (f.xylib ? f.xylib : "-"));
    }

    std::istringstream readme(test::ReadBytes((kSourceFolder / "README.md").string()));
    std::vector<std::string> rows;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("| format | Open | Save as |")) {
            inTable = true;
        } else if (inTable && line.starts_with("|---")) {
            continue;
        } else if (inTable && line.starts_with("| ")) {
            const std::vector<std::string> cells = Cells(line);
            ASSERT_EQ(cells.size(), 6u) << line;
            rows.push_back(cells[0] + " | " + cells[1] + " | " + cells[2] + " | " + cells[3] +
                           " | " + cells[4]);
        } else if (inTable) {
            break;
        }
    }
    EXPECT_EQ(rows, want);
}

}  // namespace
}  // namespace orvel
