// libFuzzer entry: the file tools (HSTDMP extraction, reflection list to SHELX lines, removal of
// stray characters) run as commands on arbitrary bytes as their input file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!orvel::test::fuzz::FileToolOutputs(input)) __builtin_trap();
    return 0;
}
