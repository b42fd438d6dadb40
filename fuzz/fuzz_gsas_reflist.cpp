// libFuzzer entry: a GSAS R/ascii reflection list read record by record and written as SHELX
// reflection lines, as the reflection-list converter does, on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!orvel::test::fuzz::ReflistLinesFit(input)) __builtin_trap();  // a line always fits
    return 0;
}
