// libFuzzer entry: the bulk readings of free-format numbers and of lines against the readings one
// item or one line at a time, on arbitrary bytes; any difference in the values, the error or the
// final position stops the run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/BulkReadings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvel::test::bulk;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t start = size > 0 ? data[0] % (size + 1) : 0;
    if (!(Bulk(text, start, 1000, true) == Items(text, start, 1000, true))) __builtin_trap();
    if (!(BulkToEndInPlace(text, start, 3) == Items(text, start, 3, true))) __builtin_trap();
    if (!(Bulk(text, start, 50, false) == Items(text, start, 50, false))) __builtin_trap();
    const std::size_t lines = orvel::CountTextLines(text) + 1;
    for (std::size_t count = 0; count <= 3; ++count)
        if (!(BulkLines(text, lines, count) == Lines(text, lines, count))) __builtin_trap();
    return 0;
}
