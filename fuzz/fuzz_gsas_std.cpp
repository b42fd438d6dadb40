// libFuzzer entry: the reader mnuGsasSTD_Click on arbitrary bytes.
#include "FuzzWorkspace.h"
#include "pattern/GsasFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvel::fuzz::RunOnBytes(data, size, orvel::mnuGsasSTD_Click);
}
