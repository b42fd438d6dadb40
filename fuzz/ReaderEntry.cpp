// libFuzzer entry of one reader of the table of formats, the one whose short name the build gives
// (ORVEL_FUZZ_READER; the entry fuzz_<name> is built for each seeds folder fuzz/seeds/fuzz_<name>
// without a source of its own): its parsing of arbitrary bytes, without the dialogue.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "pattern/PatternFormats.h"
#include "support/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orvel::OpenItem* const item = [] {
        const orvel::OpenItem* found = orvel::FindOpenItem(ORVEL_FUZZ_READER);
        if (!found) std::abort();  // no reader of that name in the table
        return found;
    }();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!orvel::test::fuzz::ReadInput(*item->reader, input)) __builtin_trap();
    return 0;
}
