// libFuzzer entry: the reader mnuMacScience_Click on arbitrary bytes.
#include "FuzzWorkspace.h"
#include "pattern/MacScienceFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvel::fuzz::RunOnBytes(data, size, orvel::mnuMacScience_Click);
}
