// Curve tables for the treatment tests: the raw curve of a profile on an even 2θ grid, or of
// given values; and the smoothing fixture computed by scipy (fixtures/make_smoothing_fixture.py).
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graph/GraphCurves.h"

namespace orvel::test {

// n points from start in steps of step (each 2θ computed from its index, then narrowed to single
// precision, as the load narrows the store's values); column 1 = profile(2θ).
template <class Profile>
GraphCurves CurvesOf(double start, double step, std::int32_t n, Profile profile) {
    GraphCurves c;
    c.reset(n);
    for (std::int32_t i = 1; i <= n; ++i) {
        const float x = static_cast<float>(start + (i - 1) * step);
        c.x(1, i) = x;
        c.y(1, i) = static_cast<float>(profile(static_cast<double>(x)));
    }
    return c;
}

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
