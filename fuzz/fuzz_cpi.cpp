// libFuzzer entry: the reader mnuOpenSietronics_Click on arbitrary bytes.
#include "FuzzWorkspace.h"
#include "pattern/SietronicsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvel::fuzz::RunOnBytes(data, size, orvel::mnuOpenSietronics_Click);
}
