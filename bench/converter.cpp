// The converter in one table. For every format that xylib also reads: our reader's time over
// xylib's on the same 32,700-point file in the same run (the fastest of five runs each). For
// every writer: its throughput on the 32,700-point pattern. The files are written by our writers
// (the RD scan, which has no writer, is made here).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "pattern/DbwsFormats.h"
#include "pattern/DplotExport.h"
#include "pattern/FreeFormats.h"
#include "pattern/GsasFormats.h"
#include "pattern/PhilipsFormats.h"
#include "pattern/Riet7Format.h"
#include "pattern/ScintagFormat.h"
#include "pattern/SiemensFormat.h"
#include "pattern/SietronicsFormat.h"
#include "pattern/WppfFormats.h"
#include "support/ScriptedPorts.h"

#ifdef ORVEL_HAVE_XYLIB
#include <xylib/xylib.h>
#endif

namespace {

using Command = void (*)(orvel::Context&, orvel::PatternSession&);
constexpr std::int32_t kPoints = 32700;
constexpr double kStart = 5, kStep = 0.005;

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("orvel_bench_" + name)).string();
}

// The pattern: full X, range, deviations and a title, so that every writer writes it as it is.
void FillPattern(orvel::PatternStore& s) {
    s = orvel::PatternStore{};
    s.nrPoints = kPoints;
    s.xData.assign(kPoints + 1, 0.0);
    s.yData.assign(kPoints + 1, 0.0);
    s.esdData.assign(kPoints + 1, 0.0);
    for (std::int32_t i = 1; i <= kPoints; ++i) {
        s.xData[i] = (i - 1) * kStep + kStart;
        s.yData[i] = 1000 + (i * 37 % 5000) + 0.25;
        s.esdData[i] = 30 + (i % 17);
    }
    s.startX = kStart;
    s.stepX = kStep;
    s.endX = (kPoints - 1) * kStep + kStart;
    s.dataTitle = "Benchmark pattern of 32700 points";
    s.hasFullX = s.hasXRange = s.hasY = s.hasEsd = true;
}

std::string Written(Command writer, const std::string& name) {
    const std::string path = TempPath(name);
    orvel::test::ScriptedWorld w;
    FillPattern(w.ws.pattern.store);
    w.files.choose(path);
    writer(w.ws, w.ws.pattern);
    return path;
}

// An RD scan: the header's step, start and end, then one 16-bit word a point.
std::string RdScan() {
    const std::string path = TempPath("scan.rd");
    std::string b(250, '\0');
    b[0] = 'V';
    b[1] = '3';
    const double step = kStep, start = kStart, end = (kPoints - 1) * kStep + kStart;
    std::memcpy(&b[214], &step, 8);
    std::memcpy(&b[222], &start, 8);
    std::memcpy(&b[230], &end, 8);
    for (std::int32_t i = 0; i < kPoints; ++i) {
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
    const char* name;
    Command writer;        // nullptr: none
    const char* fileName;  // of the written file
    Command reader;        // nullptr: none (or xylib does not read the format)
    std::int16_t ignoreLines;
    const char* xylibType;  // nullptr: xylib does not read the format
    std::string path;       // the file both readers read
};

std::vector<Format>& Formats() {
    using namespace orvel;
    static std::vector<Format> formats = [] {
        std::vector<Format> f = {
            {"Y", mnuSaveY_Click, "y.txt", mnuY_Click, 1, "text", ""},
            {"Line Y", nullptr, "y.txt", mnuAscii1_Click, 1, "text", ""},
            {"XY", mnuSaveXY_Click, "xy.txt", mnuXY_Click, 1, "text", ""},
            {"Line XY", nullptr, "xy.txt", mnuAscii2_Click, 1, "text", ""},
            {"XYZ", mnuSaveXYZ_Click, "xyz.txt", mnuXYZ_Click, 1, "text", ""},
            {"Line XYZ", nullptr, "xyz.txt", mnuAscii3_Click, 1, "text", ""},
            {"DBWS", mnuSaveDbws_Click, "scan.dbws", mnuDbws_Click, 0, "dbws", ""},
            {"LHPM", mnuSaveLHPM_Click, "scan.lhpm", mnuOpenLHPM_Click, 0, "riet7", ""},
            {"GSAS ESD", mnuSaveGsasESD_Click, "scan.esd", nullptr, 0, nullptr, ""},
            {"GSAS STD", mnuSaveGsasSTD_Click, "scan.std", nullptr, 0, nullptr, ""},
            {"Philips UDF", mnuSavePhilips_Click, "scan.udf", mnuPhilips_Click, 0, "philips_udf",
             ""},
            {"Philips RD", nullptr, "", mnuPhilipsBinary_Click, 0, "philips_rd", RdScan()},
            {"Riet7", mnuSaveRiet_Click, "scan.riet7", mnuRiet7_Click, 0, "riet7", ""},
            {"Sietronics CPI", mnuSaveSietronics_Click, "scan.cpi", mnuOpenSietronics_Click, 0,
             "cpi", ""},
            {"WPPF/Profit 1", mnuSaveWppf1_Click, "scan.wppf1", nullptr, 0, nullptr, ""},
            {"WPPF/Profit 2", mnuSaveWppf2_Click, "scan.wppf2", nullptr, 0, nullptr, ""},
            {"Scintag", mnuSaveScintag_Click, "scan.scintag", nullptr, 0, nullptr, ""},
            {"Siemens", mnuSaveSiemens_Click, "scan.uxd", mnuSiemens_Click, 0, "uxd", ""},
            {"DPLOT", mnuExportDplot_Click, "scan.grf", nullptr, 0, nullptr, ""},
        };
        for (Format& x : f) {
            if (x.writer) x.path = Written(x.writer, x.fileName);
            if (x.path.empty()) x.path = TempPath(x.fileName);  // written by the row above
        }
        return f;
    }();
    return formats;
}

std::uintmax_t FileBytes(const std::string& path) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : n;
}

// One workspace reads the file again and again, as the program opens file after file into its
// one store; the report pad and the ports' records are emptied between the reads, untimed.
void Read(benchmark::State& state, const Format* f) {
    orvel::test::ScriptedWorld w;
    w.ws.pattern.readerOptions.ignoreLines = f->ignoreLines;
    for (auto _ : state) {
        state.PauseTiming();
        w.ws.pad.replace("");
        w.files.shown.clear();
        w.messages.shown.clear();
        w.files.choose(f->path);
        state.ResumeTiming();
        f->reader(w.ws, w.ws.pattern);
        if (w.ws.pattern.store.nrPoints != kPoints) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(w.ws.pattern.store.yData.data());
    }
}

#ifdef ORVEL_HAVE_XYLIB
void ReadWithXylib(benchmark::State& state, const Format* f) {
    for (auto _ : state) {
        std::unique_ptr<xylib::DataSet> ds(xylib::load_file(f->path, f->xylibType));
        if (ds->get_block(0)->get_point_count() != kPoints) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(ds.get());
    }
}
#endif

void Write(benchmark::State& state, const Format* f) {
    orvel::test::ScriptedWorld w;
    const std::string out = TempPath(std::string("out_") + f->fileName);
    for (auto _ : state) {
        state.PauseTiming();
        FillPattern(w.ws.pattern.store);
        w.ws.pad.replace("");
        w.files.choose(out);
        state.ResumeTiming();
        f->writer(w.ws, w.ws.pattern);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileBytes(out)));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const Format& f : Formats()) {
        const std::string n = f.name;
#ifdef ORVEL_HAVE_XYLIB
        if (f.reader && f.xylibType) {
            // Five runs each, the fastest kept (RatioReporter).
            benchmark::RegisterBenchmark(("read/" + n).c_str(), Read, &f)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5);
            benchmark::RegisterBenchmark(("xylib/" + n).c_str(), ReadWithXylib, &f)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5);
        }
#endif
        if (f.writer)
            benchmark::RegisterBenchmark(("write/" + n).c_str(), Write, &f)
                ->Unit(benchmark::kMillisecond);
    }
    orvel::bench::RatioReporter rep;
    rep.quiet = true;
    benchmark::RunSpecifiedBenchmarks(&rep);

    std::printf("%-16s %12s %10s %12s %10s\n", "format", "read ms", "xylib ms", "read/xylib",
                "write MB/s");
    for (const Format& f : Formats()) {
        const std::string n = f.name;
        const auto ours = rep.times.find("read/" + n), theirs = rep.times.find("xylib/" + n);
        const auto write = rep.times.find("write/" + n);
        char ratio[32] = "-", readMs[32] = "-", xylibMs[32] = "-", mbs[32] = "-";
        if (ours != rep.times.end() && theirs != rep.times.end() && theirs->second > 0) {
            std::snprintf(readMs, sizeof readMs, "%.2f", ours->second);
            std::snprintf(xylibMs, sizeof xylibMs, "%.2f", theirs->second);
            std::snprintf(ratio, sizeof ratio, "%.2f", ours->second / theirs->second);
        }
        if (write != rep.times.end() && write->second > 0)
            std::snprintf(
                mbs, sizeof mbs, "%.0f",
                static_cast<double>(FileBytes(TempPath(std::string("out_") + f.fileName))) / 1e6 /
                    (write->second / 1e3));
        std::printf("%-16s %12s %10s %12s %10s\n", f.name, readMs, xylibMs, ratio, mbs);
    }
    benchmark::Shutdown();
    return 0;
}
