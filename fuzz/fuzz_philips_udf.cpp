// libFuzzer entry: the reader mnuPhilips_Click on arbitrary bytes.
#include "FuzzWorkspace.h"
#include "pattern/PhilipsFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvel::fuzz::RunOnBytes(data, size, orvel::mnuPhilips_Click);
}
