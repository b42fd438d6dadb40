// The points xylib reads from a file (test-only; needs ORVEL_HAVE_XYLIB).
#pragma once

#ifdef ORVEL_HAVE_XYLIB
#include <xylib/xylib.h>

#include <memory>
#include <string>
#include <vector>

namespace orvel::test {

struct XylibPoints {
    std::vector<double> x, y;
};

// Block 0, columns 1 (x) and 2 (y), of the file read as format (xylib's name).
inline XylibPoints LoadWithXylib(const std::string& path, const std::string& format) {
    std::unique_ptr<xylib::DataSet> ds(xylib::load_file(path, format));
    const xylib::Block* b = ds->get_block(0);
    XylibPoints p;
    const int n = b->get_point_count();
    for (int i = 0; i < n; ++i) {
        p.x.push_back(b->get_column(1).get_value(i));
        p.y.push_back(b->get_column(2).get_value(i));
    }
    return p;
}

}  // namespace orvel::test
#endif
