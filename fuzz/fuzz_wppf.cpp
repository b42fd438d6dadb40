// libFuzzer entry: the reader mnuWppf_Click on arbitrary bytes.
#include "FuzzWorkspace.h"
#include "pattern/WppfFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvel::fuzz::RunOnBytes(data, size, orvel::mnuWppf_Click);
}
