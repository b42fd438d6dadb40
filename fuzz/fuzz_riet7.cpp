// libFuzzer entry: the reader mnuRiet7_Click on arbitrary bytes.
#include "FuzzWorkspace.h"
#include "pattern/Riet7Format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvel::fuzz::RunOnBytes(data, size, orvel::mnuRiet7_Click);
}
