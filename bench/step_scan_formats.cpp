// The Philips PC-UDF, Philips RD, Riet7 and Sietronics CPI readers against xylib's readers of the
// same formats, each pair on the same 32,700-point file; prints the ratios (ours / xylib).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "RatioReporter.h"
#include "pattern/PhilipsFormats.h"
#include "pattern/Riet7Format.h"
#include "pattern/SietronicsFormat.h"
#include "support/ScriptedPorts.h"

#ifdef ORVEL_HAVE_XYLIB
#include <xylib/xylib.h>
#endif

namespace {

// Compares readers in pairs, one pair per format, on scan files that this program writes to the
// temporary directory. Three files come from the program's own writers and the RD file is
// assembled byte by byte. Each format's names, reader and path sit in a static object built on
// first use. The main function walks the table of these objects twice: once to register the pairs,
// once to look up their times under the same labels.
constexpr int kPoints = 32700;
using Command = void (*)(orvel::Workspace&);

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// A 32,700-point scan written by one of our writers.
std::string WrittenFile(Command writer, const std::string& name) {
    const std::string path = TempPath(name);
    orvel::test::ScriptedWorld w;
    orvel::PatternStore& s = w.ws.store;
    s.nrPoints = kPoints;
    // The points are counted from 1, so the array needs one element more than the scan; element 0
    // stays 0.
    s.yData.assign(kPoints + 1, 0.0);
    for (int i = 1; i <= kPoints; ++i)
        s.yData[i] = 1000 + (i * 37 % 5000);
    s.startX = 5;
    s.stepX = 0.005;
    // The last point lies kPoints - 1 steps after the first: 5 + 32,699 · 0.005 = 168.495.
    s.endX = 5 + (kPoints - 1) * 0.005;
    s.hasXRange = s.hasY = true;
    // The path must be queued before the writer runs, because the scripted file port answers its
    // file choice.
    w.files.choose(path);
    writer(w.ws);
    return path;
}

std::string RdFile() {
    const std::string path = TempPath("orvel_bench_scan.rd");
    // The header is 250 zero bytes, with the mark at the front and three doubles at offsets 214,
    // 222 and 230. The counts follow from byte 250, so the file holds 250 + 2 · 32,700 = 65,650
    // bytes.
    std::string b(250, '\0');
    b[0] = 'V';
    b[1] = '3';
    const double step = 0.005, start = 5, end = 5 + (kPoints - 1) * 0.005;
    std::memcpy(&b[214], &step, 8);
    std::memcpy(&b[222], &start, 8);
    std::memcpy(&b[230], &end, 8);
    for (int i = 0; i < kPoints; ++i) {
        // Counts run from 30 to 1529 and are stored as two bytes, low byte first. For i = 100,
        // 3700 % 1500 = 700 gives 730, written as DA 02.
        const unsigned w = 30 + static_cast<unsigned>(i * 37 % 1500);
        b.push_back(static_cast<char>(w & 0xff));
        b.push_back(static_cast<char>(w >> 8));
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
    return path;
}

struct Format {
    const char* label;
    Command reader;
    const char* xylibName;
    std::string path;
};

// The static object makes the first call write the file; later calls reuse its path.
Format& Udf() {
    static Format f{"Philips PC-UDF", orvel::mnuPhilips_Click, "philips_udf",
                    WrittenFile(orvel::mnuSavePhilips_Click, "orvel_bench_scan.udf")};
    return f;
}
Format& Rd() {
    static Format f{"Philips RD", orvel::mnuPhilipsBinary_Click, "philips_rd", RdFile()};
    return f;
}
Format& Riet7() {
    static Format f{"Riet7", orvel::mnuRiet7_Click, "riet7",
                    WrittenFile(orvel::mnuSaveRiet_Click, "orvel_bench_scan.riet7")};
    return f;
}
Format& Cpi() {
    static Format f{"Sietronics CPI", orvel::mnuOpenSietronics_Click, "cpi",
                    WrittenFile(orvel::mnuSaveSietronics_Click, "orvel_bench_scan.cpi")};
    return f;
}

// A fresh world per run keeps the scripted ports' records small.
void Ours(benchmark::State& state, Format& (*format)()) {
    Format& f = format();
    for (auto _ : state) {
        orvel::test::ScriptedWorld w;
        w.files.choose(f.path);
        f.reader(w.ws);
        // A reader that fails or stops early is reported as an error instead of passing for a fast
        // one. As the store is new in each pass, a count from the previous pass cannot hide this.
        if (w.ws.store.nrPoints != kPoints) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(w.ws.store.yData.data());
    }
}

#ifdef ORVEL_HAVE_XYLIB
void Xylib(benchmark::State& state, Format& (*format)()) {
    Format& f = format();
    for (auto _ : state) {
        std::unique_ptr<xylib::DataSet> ds(xylib::load_file(f.path, f.xylibName));
        if (ds->get_block(0)->get_point_count() != kPoints) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(ds.get());
    }
}
#endif

// Holds functions, not objects, so no file is written during static initialization.
Format& (*const kFormats[])() = {Udf, Rd, Riet7, Cpi};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (auto format : kFormats) {
        // This first call creates the scan file, which keeps the writing out of the timed loops.
        const std::string label = format().label;
        benchmark::RegisterBenchmark(("Ours/" + label).c_str(), Ours, format)
            ->Unit(benchmark::kMillisecond);
#ifdef ORVEL_HAVE_XYLIB
        benchmark::RegisterBenchmark(("Xylib/" + label).c_str(), Xylib, format)
            ->Unit(benchmark::kMillisecond);
#endif
    }
    orvel::bench::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    for (auto format : kFormats) {
        const std::string label = format().label;
        orvel::bench::PrintRatio(rep, (label + " reader / xylib").c_str(), "Ours/" + label,
                                 "Xylib/" + label);
    }
    benchmark::Shutdown();
    return 0;
}
