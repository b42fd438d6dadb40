// libFuzzer entry: the bulk readings of free-format numbers and of lines against the readings one
// item or one line at a time, on arbitrary bytes; any difference in the values, the error or the
// final position stops the run.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!orvel::test::fuzz::BulkReadingsAgree(input)) __builtin_trap();
    return 0;
}
