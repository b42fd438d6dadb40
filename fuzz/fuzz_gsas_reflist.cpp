// libFuzzer entry: a GSAS R/ascii reflection list read record by record and written as SHELX
// reflection lines, as the reflection-list converter does, on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Errors.h"
#include "base/TextFile.h"
#include "base/TextRules.h"
#include "pattern/ShelxHkl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orvel;
    TextReader in = TextReader::fromBytes(std::string(reinterpret_cast<const char*>(data), size));
    try {
        while (!in.atEnd()) {
            const GsasReflistRecord rec = ReadGsasReflistRecord(in);
            const std::string line =
                ShelxHklLine(RoundHalfEven<std::int16_t>(rec.h), RoundHalfEven<std::int16_t>(rec.k),
                             RoundHalfEven<std::int16_t>(rec.l), rec.fo2, rec.sigma, 1);
            if (line.size() != 32) __builtin_trap();  // a line that is written always fits
        }
    } catch (const OrvelError&) {
        // The converter's trap.
    }
    return 0;
}
