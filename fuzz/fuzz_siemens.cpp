// libFuzzer entry: the reader mnuSiemens_Click on arbitrary bytes.
#include "FuzzWorkspace.h"
#include "pattern/SiemensFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvel::fuzz::RunOnBytes(data, size, orvel::mnuSiemens_Click);
}
