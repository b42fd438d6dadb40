// A disk that fills up: for one scope every file this process writes can grow to limit bytes
// only, as on a disk with no more room (the process's file-size limit; a write beyond it fails
// instead of raising the signal that would end the process). Pipes and the terminal are not
// affected.
#pragma once

#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

namespace orvel::test {

class FullDisk {
  public:
    explicit FullDisk(rlim_t limit) {
        if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) throw std::runtime_error("no file-size limit");
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        if (setrlimit(RLIMIT_FSIZE, &lowered) != 0) throw std::runtime_error("no file-size limit");
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedSignal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

  private:
    rlimit saved_{};
    void (*savedSignal_)(int) = nullptr;
};

}  // namespace orvel::test
