// Curve tables for the graph treatment tests, and the smoothing fixture computed by scipy
// (fixtures/make_smoothing_fixture.py).
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graph/GraphCurves.h"

namespace orvel::test {

// A curve table loaded as the graph window loads it: column 1 of curveX and curveY.
inline GraphCurves CurvesOf(const std::vector<double>& x, const std::vector<double>& y) {
    GraphCurves c;
    c.reset(static_cast<std::int32_t>(y.size()));
    for (std::size_t i = 0; i < y.size(); ++i) {
        c.x(1, static_cast<long long>(i) + 1) = static_cast<float>(x.empty() ? i + 1 : x[i]);
        c.y(1, static_cast<long long>(i) + 1) = static_cast<float>(y[i]);
    }
    return c;
}
inline GraphCurves CurvesOf(const std::vector<double>& y) {
    return CurvesOf({}, y);
}

// Column `column` of points 1..N.
inline std::vector<float> ColumnOf(GraphCurves& c, int column) {
    std::vector<float> v;
    for (int i = 1; i <= c.n; ++i)
        v.push_back(c.y(column, i));
    return v;
}

// The columns of fixtures/smoothing.txt by name, each of points 1..N (element 0 is point 1). x
// and y are the single-precision values the references were computed from.
using Columns = std::map<std::string, std::vector<double>>;
inline Columns SmoothingFixture() {
    Columns columns;
    std::ifstream in(std::string(ORVEL_TEST_SOURCE_DIR) + "/graph/fixtures/smoothing.txt");
    std::string line;
    if (!std::getline(in, line)) {
        ADD_FAILURE() << "smoothing.txt not found";
        return columns;
    }
    std::vector<std::string> names;
    std::istringstream head(line);
    for (std::string name; head >> name;)
        names.push_back(name);
    while (std::getline(in, line)) {
        std::istringstream row(line);
        for (const std::string& name : names) {
            double v = 0;
            row >> v;
            columns[name].push_back(name == "x" || name == "y" ? static_cast<float>(v) : v);
        }
    }
    return columns;
}

}  // namespace orvel::test
