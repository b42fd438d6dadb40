// A value of PATH for one scope; the old value (or its absence) comes back at the end.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace orvel::test {

class ScopedPath {
  public:
    explicit ScopedPath(const std::string& value) {
        if (const char* p = getenv("PATH")) saved_ = p;
        setenv("PATH", value.c_str(), 1);
    }
    ~ScopedPath() {
        if (saved_)
            setenv("PATH", saved_->c_str(), 1);
        else
            unsetenv("PATH");
    }
    ScopedPath(const ScopedPath&) = delete;
    ScopedPath& operator=(const ScopedPath&) = delete;

  private:
    std::optional<std::string> saved_;
};

}  // namespace orvel::test
