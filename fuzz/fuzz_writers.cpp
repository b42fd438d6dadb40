// libFuzzer entry: a store made of arbitrary bytes, written by one writer of the table of
// formats over an old file (or where there was none), and read back by the format's readers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!orvel::test::fuzz::WriteAndReadBack(input)) __builtin_trap();
    return 0;
}
