// Stand-in for the transformation program of the Sonneveld-Visser peak search: checks "ov_pkdta"
// in its working folder and writes "peakin.dat": a title line, then the point count, start, step
// and the intensity scale (the largest intensity over 1000). See PeakExchange.h for the steering.
#include <algorithm>
#include <cstdio>

#include "PeakExchange.h"

int main(int argc, char**) {
    standin::RefuseArguments(argc);
    const standin::Exchange e = standin::ReadExchange();
    double largest = 0;
    for (double v : e.y)
        largest = std::max(largest, v);
    const double scale = largest > 0 ? largest / 1000 : 1;
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "%zu %.5f %.5f %.6g\r\n", e.y.size(), e.start, e.step,
                  scale);
    standin::WriteResult("peakin.dat", e.title + " (transformed)\r\n" + numbers);
    return 0;
}
