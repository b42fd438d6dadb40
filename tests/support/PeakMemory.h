// How much resident memory a piece of work needs at its peak: the kernel's high-water mark of
// the process is reset before the work and read after it.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace orvel::test {

// A field of /proc/self/status in bytes ("VmRSS:", "VmHWM:"); -1 when there is none.
inline long long StatusBytes(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string k(key);
    while (std::getline(status, line))
        if (line.compare(0, k.size(), k) == 0) return std::stoll(line.substr(k.size())) * 1024;
    return -1;
}

// The growth of the resident memory at its peak while work runs, in bytes; empty where the
// kernel cannot reset its high-water mark.
inline std::optional<long long> PeakGrowth(const std::function<void()>& work) {
#if defined(__GLIBC__)
    malloc_trim(0);  // memory freed before goes back, so that work cannot reuse it unseen
#endif
    bool reset = false;
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        const bool written = std::fputs("5", refs) >= 0;
        reset = std::fclose(refs) == 0 && written;
    }
    const long long before = StatusBytes("VmRSS:");
    work();
    const long long peak = StatusBytes("VmHWM:");
    if (!reset || before < 0 || peak < 0) return std::nullopt;
    return peak - before;
}

}  // namespace orvel::test
