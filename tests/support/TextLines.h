// The lines of a CR LF text, as the report pad and the written files hold them.
#pragma once

#include <string>
#include <vector>

namespace orvel::test {

// The lines of a text, split at CR LF (a last line without one included).
inline std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

}  // namespace orvel::test
