// Every fuzz entry's seeds (fuzz/seeds/<entry>) and grown corpus (fuzz/corpus/<entry>) run
// through what the entry runs (support/FuzzInputs.h), so that an input that fuzzing once found
// to fail fails the tests when it fails again. The readers run on the bytes directly, without a
// dialogue, which keeps the thousands of inputs to a few seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pattern/PatternFormats.h"
#include "support/FuzzInputs.h"
#include "support/TempFolder.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzzFolder = fs::path(ORVEL_TEST_SOURCE_DIR) / ".." / "fuzz";

// The entries: one folder of seeds each.
std::vector<std::string> Entries() {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(kFuzzFolder / "seeds"))
        if (e.is_directory()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What the entry of that name runs on one input; empty for a name that is no entry.
std::function<bool(std::string_view)> EntryBody(const std::string& entry) {
    if (entry == "fuzz_numbers_in_bulk") return test::fuzz::BulkReadingsAgree;
    if (entry == "fuzz_gsas_reflist") return test::fuzz::ReflistLinesFit;
    if (entry == "fuzz_writers") return test::fuzz::WriteAndReadBack;
    if (entry == "fuzz_file_tools") return test::fuzz::FileToolOutputs;
    const OpenItem* item = entry.starts_with("fuzz_") ? FindOpenItem(entry.substr(5)) : nullptr;
    if (!item) return {};
    const PatternReader* reader = item->reader;
    return [reader](std::string_view input) { return test::fuzz::ReadInput(*reader, input); };
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, SeedsAndCorpusPass) {
    const std::string& entry = GetParam();
    const auto body = EntryBody(entry);
    ASSERT_TRUE(body) << entry << ": no reader of the table of formats has this short name";
    std::size_t inputs = 0;
    for (const char* kind : {"seeds", "corpus"}) {
        const fs::path folder = kFuzzFolder / kind / entry;
        if (!fs::is_directory(folder)) continue;
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            if (!e.is_regular_file()) continue;
            ++inputs;
            EXPECT_TRUE(body(test::ReadBytes(e.path().string()))) << e.path().string();
        }
    }
    EXPECT_GT(inputs, 0u) << entry;
}

INSTANTIATE_TEST_SUITE_P(Entries, FuzzReplay, ::testing::ValuesIn(Entries()),
                         [](const auto& entry) { return entry.param; });

// Every reader of the table is fuzzed: it has its seeds, and so its entry.
TEST(FuzzEntries, EveryReaderOfTheTableHasSeeds) {
    for (const PatternFormat& f : PatternFormats())
        for (const OpenItem& item : f.openItems())
            EXPECT_TRUE(fs::is_directory(kFuzzFolder / "seeds" / ("fuzz_" + std::string(item.id))))
                << item.name << ": no fuzz/seeds/fuzz_" << item.id;
}

}  // namespace
}  // namespace orvel
