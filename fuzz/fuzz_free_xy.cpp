// libFuzzer entry: the reader mnuXY_Click on arbitrary bytes.
#include "FuzzWorkspace.h"
#include "pattern/FreeFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvel::fuzz::RunOnBytes(data, size, orvel::mnuXY_Click);
}
