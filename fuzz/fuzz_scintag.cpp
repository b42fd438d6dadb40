// libFuzzer entry: the reader mnuScintag_Click on arbitrary bytes.
#include "FuzzWorkspace.h"
#include "pattern/ScintagFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvel::fuzz::RunOnBytes(data, size, orvel::mnuScintag_Click);
}
