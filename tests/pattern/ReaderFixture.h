// The format test fixture under an earlier name, whose Write gives the written file's bytes;
// new tests use FormatFixture.h (WriteBytes, LoadWithXylib).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pattern/FormatFixture.h"

namespace orvel::test {

struct ReaderFixture : FormatFixture {
    // Runs a writer into dir/name; returns the file's bytes.
    std::string Write(Command writer, const std::string& name = "out.dat") {
        FormatFixture::Write(writer, name);
        return ReadBytes(dir.file(name));
    }
};

#ifdef ORVEL_HAVE_XYLIB
// The (x, y) points of the first block of a file as xylib reads it in the given format.
inline std::vector<std::pair<double, double>> XylibPoints(const std::string& path,
                                                          const std::string& format) {
    const struct XylibPoints p = LoadWithXylib(path, format);
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < p.x.size(); ++i)
        points.emplace_back(p.x[i], p.y[i]);
    return points;
}
#endif

}  // namespace orvel::test
