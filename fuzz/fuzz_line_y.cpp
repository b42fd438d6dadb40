// libFuzzer entry: the reader mnuAscii1_Click on arbitrary bytes.
#include "FuzzWorkspace.h"
#include "pattern/FreeFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvel::fuzz::RunOnBytes(data, size, orvel::mnuAscii1_Click);
}
