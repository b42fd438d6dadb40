// What the two stand-ins of the Sonneveld-Visser peak-search programs share: reading and checking
// the exchange file "ov_pkdta" that the system writes in their working folder, and the files
// through which a test steers them.
//
// Steering files in the working folder (none: the stand-ins do their own work):
//   "<result>.want"  the result file is a copy of it (e.g. "lstpk.lst.want");
//   "<result>.none"  the result file is not written (a program that ends without its result);
//   "names.upper"    the result files are written under upper-case names.
// A stand-in given arguments, or finding "ov_pkdta" missing or not laid out as the system writes
// it, writes nothing, says why on its error output and ends with exit code 2.
#pragma once

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace standin {

struct Exchange {
    std::string title;
    double start = 0, step = 0;
    std::vector<double> y;  // the intensities in file order
};

inline bool Exists(const std::string& name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0;
}

inline std::string ReadAll(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

[[noreturn]] inline void Refuse(const std::string& why) {
    std::fprintf(stderr, "stand-in: %s\n", why.c_str());
    std::exit(2);
}

inline void RefuseArguments(int argc) {
    if (argc > 1) Refuse("started with arguments");
}

// The numbers of a text split at blanks; false when a word is not a number.
inline bool Numbers(const std::string& text, std::vector<double>& out) {
    std::istringstream words(text);
    for (std::string w; words >> w;) {
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        if (*end != '\0') return false;
        out.push_back(v);
    }
    return true;
}

// "ov_pkdta": every line ends with CR LF; the title; start and step; lines of ten intensities;
// a last line of ten zero fields.
inline Exchange ReadExchange() {
    if (!Exists("ov_pkdta")) Refuse("no ov_pkdta in the working folder");
    const std::string text = ReadAll("ov_pkdta");
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t crlf = text.find("\r\n", from);
        if (crlf == std::string::npos) Refuse("a line of ov_pkdta does not end with CR LF");
        lines.push_back(text.substr(from, crlf - from));
        from = crlf + 2;
    }
    if (lines.size() < 3) Refuse("ov_pkdta is too short");
    Exchange e;
    e.title = lines[0];
    std::vector<double> range;
    if (lines[1].size() < 16 || !Numbers(lines[1], range) || range.size() != 2)
        Refuse("the range line of ov_pkdta is not start and step");
    e.start = range[0];
    e.step = range[1];
    std::string zeros;
    for (int k = 0; k < 10; ++k)
        zeros += "        0.0 ";
    if (lines.back() != zeros) Refuse("the last line of ov_pkdta is not ten zero fields");
    // Ten fields of 12 columns, read as fixed fields: nothing need stand between them.
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
        if (lines[i].size() != 120)
            Refuse("line " + std::to_string(i + 1) + " of ov_pkdta is not ten fields of 12");
        for (std::size_t k = 0; k < 10; ++k) {
            std::vector<double> value;
            if (!Numbers(lines[i].substr(12 * k, 12), value) || value.size() != 1)
                Refuse("a field of line " + std::to_string(i + 1) + " of ov_pkdta is no number");
            e.y.push_back(value[0]);
        }
    }
    return e;
}

// The name a result file is written under.
inline std::string ResultName(std::string name) {
    if (Exists("names.upper"))
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Writes the result file: the steering copy when there is one, else text; nothing at all when
// the test asks for none.
inline void WriteResult(const std::string& name, const std::string& text) {
    if (Exists(name + ".none")) return;
    const std::string bytes = Exists(name + ".want") ? ReadAll(name + ".want") : text;
    std::ofstream(ResultName(name), std::ios::binary) << bytes;
}

}  // namespace standin
