// The free XY reader against xylib's text reader on the same 32,700-point file, and the XY
// writer against fprintf "%13.3f"; prints both ratios (ours / peer).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "RatioReporter.h"
#include "pattern/FreeFormats.h"
#include "support/ScriptedPorts.h"

#ifdef ORVEL_HAVE_XYLIB
#include <xylib/xylib.h>
#endif

namespace {

// Times reading and writing of one generated pattern, each beside a simpler or foreign way of
// doing the same job. The generated text file feeds everything: both readers parse it, and both
// writing benchmarks first load it through our reader to fill a store. The reporter collects the
// times by function name, and main divides ours by the peer's, so a ratio below 1 means that ours
// is faster.
constexpr int kPoints = 32700;

std::string TempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

const std::string& XYFile() {
    static const std::string path = [] {
        std::string p = TempPath("orvel_bench_free_xy.txt");
        std::FILE* f = std::fopen(p.c_str(), "wb");
        // X runs from 5.000 to 70.398, and Y repeats a sawtooth above 1000. For i = 1 the line is
        // "5.002 1005.286". The file is opened in binary mode, so the line ends stay CR LF as
        // written here.
        for (int i = 0; i < kPoints; ++i)
            std::fprintf(f, "%.3f %.3f\r\n", 5.0 + 0.002 * i, 1000.0 + (i * 37 % 5000) / 7.0);
        std::fclose(f);
        return p;
    }();
    return path;
}

// A fresh world per run keeps the scripted ports' records small.
void ReadWithFreeXY(benchmark::State& state) {
    for (auto _ : state) {
        orvel::test::ScriptedWorld w;
        w.files.choose(XYFile());
        orvel::mnuXY_Click(w.ws, w.ws.pattern);
        if (w.ws.pattern.store.nrPoints != kPoints) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(w.ws.pattern.store.yData.data());
    }
}

#ifdef ORVEL_HAVE_XYLIB
void ReadWithXylib(benchmark::State& state) {
    for (auto _ : state) {
        // The unique_ptr frees the data set before the next iteration, which keeps memory from
        // growing over the run.
        std::unique_ptr<xylib::DataSet> ds(xylib::load_file(XYFile(), "text"));
        if (ds->get_block(0)->get_point_count() != kPoints) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(ds.get());
    }
}
#endif

void WriteWithXYWriter(benchmark::State& state) {
    const std::string out = TempPath("orvel_bench_xy_out.txt");
    for (auto _ : state) {
        // Loading the store is kept out of the measurement; the clock runs again just before the
        // save.
        state.PauseTiming();
        orvel::test::ScriptedWorld w;
        w.files.choose(XYFile());
        orvel::mnuXY_Click(w.ws, w.ws.pattern);
        // This choice has to follow the read, which uses the input path chosen before it.
        w.files.choose(out);
        state.ResumeTiming();
        orvel::mnuSaveXY_Click(w.ws, w.ws.pattern);
    }
}

void WriteWithFprintf(benchmark::State& state) {
    // The store is loaded once, ahead of the loop, because the loop only reads from it.
    orvel::test::ScriptedWorld w;
    w.files.choose(XYFile());
    orvel::mnuXY_Click(w.ws, w.ws.pattern);
    const orvel::PatternStore& s = w.ws.pattern.store;
    const std::string out = TempPath("orvel_bench_printf_out.txt");
    for (auto _ : state) {
        std::FILE* f = std::fopen(out.c_str(), "wb");
        std::fprintf(f, "title\r\n");
        // The store's points start at index 1. Each line takes 13 + 4 + 13 + 2 = 32 bytes, so the
        // 32,700 points make 1,046,400 bytes after the title line.
        for (int i = 1; i <= s.nrPoints; ++i)
            std::fprintf(f, "%13.3f,   %13.3f\r\n", s.xData[i], s.yData[i]);
        // Closing inside the loop makes the flush of the buffered bytes part of the measured time.
        std::fclose(f);
    }
}

}  // namespace

BENCHMARK(ReadWithFreeXY)->Unit(benchmark::kMillisecond);
#ifdef ORVEL_HAVE_XYLIB
BENCHMARK(ReadWithXylib)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(WriteWithXYWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteWithFprintf)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    orvel::bench::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    orvel::bench::PrintRatio(rep, "free XY reader / xylib text reader", "ReadWithFreeXY",
                             "ReadWithXylib");
    orvel::bench::PrintRatio(rep, "XY writer / fprintf \"%13.3f\"", "WriteWithXYWriter",
                             "WriteWithFprintf");
    benchmark::Shutdown();
    return 0;
}
