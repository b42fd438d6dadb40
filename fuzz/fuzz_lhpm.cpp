// libFuzzer entry: the reader mnuOpenLHPM_Click on arbitrary bytes.
#include "FuzzWorkspace.h"
#include "pattern/DbwsFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvel::fuzz::RunOnBytes(data, size, orvel::mnuOpenLHPM_Click);
}
