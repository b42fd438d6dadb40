// libFuzzer entry: the reader mnumxp18_Click on arbitrary bytes.
#include "FuzzWorkspace.h"
#include "pattern/MacScienceFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvel::fuzz::RunOnBytes(data, size, orvel::mnumxp18_Click);
}
