// Stand-in for the peak-search program of the Sonneveld-Visser peak search: checks "ov_pkdta"
// and reads the intensity scale of "peakin.dat" in its working folder, and writes "lstpk.lst"
// (a title line, the count, then position, height over the scale and a width per peak) and its
// report "list.lst". A peak is a point above both neighbours (not below the right one) and above
// a tenth of the largest intensity. See PeakExchange.h for the steering.
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include "PeakExchange.h"

int main(int argc, char**) {
    standin::RefuseArguments(argc);
    const standin::Exchange e = standin::ReadExchange();
    std::string scaleFile;
    for (const char* name : {"peakin.dat", "PEAKIN.DAT"})
        if (standin::Exists(name)) scaleFile = name;
    if (scaleFile.empty()) standin::Refuse("no peakin.dat in the working folder");
    std::istringstream in(standin::ReadAll(scaleFile));
    std::string title;
    std::getline(in, title);
    double unused = 0, scale = 0;
    if (!(in >> unused >> unused >> unused >> scale) || scale == 0)
        standin::Refuse("peakin.dat holds no intensity scale");

    double largest = 0;
    for (double v : e.y)
        largest = std::max(largest, v);
    std::string list, report = "Sonneveld-Visser peak search (stand-in)\r\n";
    int count = 0;
    for (std::size_t i = 1; i + 1 < e.y.size(); ++i) {
        if (!(e.y[i] > e.y[i - 1] && e.y[i] >= e.y[i + 1] && e.y[i] > largest / 10)) continue;
        char line[128];
        std::snprintf(line, sizeof line, "%12.4f %14.4f %8.4f\r\n", e.start + double(i) * e.step,
                      e.y[i] / scale, 2 * e.step);
        list += line;
        report += line;
        ++count;
    }
    standin::WriteResult("lstpk.lst",
                         e.title + " (peaks)\r\n" + std::to_string(count) + "\r\n" + list);
    standin::WriteResult("list.lst", report);
    return 0;
}
