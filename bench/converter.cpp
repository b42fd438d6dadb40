// The converter in one table, from the table of formats. For every reader of a format that xylib
// also reads: our reader's time over xylib's on the same 32,700-point file in the same run (the
// fastest of five runs each). For every writer: its throughput on the 32,700-point pattern. The
// files are written by the formats' writers (the RD scan, which has no writer, is made here).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RatioReporter.h"
#include "pattern/PatternFormats.h"
#include "support/ScriptedPorts.h"

#ifdef ORVEL_HAVE_XYLIB
#include <xylib/xylib.h>
#endif

namespace {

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

std::string Written(orvel::PatternCommand writer, const std::string& name) {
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

// A reading timed against xylib's: a format's reader on the format's file.
struct Reading {
    const orvel::OpenItem* reader;
    const orvel::PatternFormat* format;
    std::string path;
};
// A writer timed alone.
struct Writing {
    const orvel::SaveItem* writer;
    std::string out;  // the file it writes
};

std::vector<Reading>& Readings() {
    static std::vector<Reading> readings = [] {
        std::vector<Reading> r;
        for (const orvel::PatternFormat& f : orvel::PatternFormats()) {
            if (!f.xylib) continue;
            std::string path;
            if (!f.saveItems().empty())
                path = Written(f.saveItems().front().command, f.saveItems().front().name);
            else if (std::string_view(f.xylib) == "philips_rd")
                path = RdScan();  // the one format without a writer that the benchmark makes
            else
                continue;
            for (const orvel::OpenItem& item : f.openItems())
                r.push_back({&item, &f, path});
        }
        return r;
    }();
    return readings;
}

std::vector<Writing>& Writings() {
    static std::vector<Writing> writings = [] {
        std::vector<Writing> w;
        for (const orvel::PatternFormat& f : orvel::PatternFormats())
            for (const orvel::SaveItem& item : f.saveItems())
                w.push_back({&item, TempPath(std::string("out_") + item.name)});
        return w;
    }();
    return writings;
}

std::uintmax_t FileBytes(const std::string& path) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : n;
}

// One workspace reads the file again and again, as the program opens file after file into its
// one store; the report pad and the ports' records are emptied between the reads, untimed.
void Read(benchmark::State& state, const Reading* r) {
    orvel::test::ScriptedWorld w;
    w.ws.pattern.readerOptions.ignoreLines = r->format->readBackIgnoring;
    for (auto _ : state) {
        state.PauseTiming();
        w.ws.pad.replace("");
        w.files.shown.clear();
        w.messages.shown.clear();
        w.files.choose(r->path);
        state.ResumeTiming();
        r->reader->command(w.ws, w.ws.pattern);
        if (w.ws.pattern.store.nrPoints != kPoints) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(w.ws.pattern.store.yData.data());
    }
}

#ifdef ORVEL_HAVE_XYLIB
void ReadWithXylib(benchmark::State& state, const Reading* r) {
    for (auto _ : state) {
        std::unique_ptr<xylib::DataSet> ds(xylib::load_file(r->path, r->format->xylib));
        if (ds->get_block(0)->get_point_count() != kPoints) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(ds.get());
    }
}
#endif

void Write(benchmark::State& state, const Writing* wr) {
    orvel::test::ScriptedWorld w;
    for (auto _ : state) {
        state.PauseTiming();
        FillPattern(w.ws.pattern.store);
        w.ws.pad.replace("");
        w.files.choose(wr->out);
        state.ResumeTiming();
        wr->writer->command(w.ws, w.ws.pattern);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileBytes(wr->out)));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
#ifdef ORVEL_HAVE_XYLIB
    for (const Reading& r : Readings()) {
        const std::string id = r.reader->id;
        // Five runs each, the fastest kept (RatioReporter).
        benchmark::RegisterBenchmark(("read/" + id).c_str(), Read, &r)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
        benchmark::RegisterBenchmark(("xylib/" + id).c_str(), ReadWithXylib, &r)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5);
    }
#endif
    for (const Writing& w : Writings())
        benchmark::RegisterBenchmark((std::string("write/") + w.writer->name).c_str(), Write, &w)
            ->Unit(benchmark::kMillisecond);
    orvel::bench::RatioReporter rep;
    rep.quiet = true;
    benchmark::RunSpecifiedBenchmarks(&rep);

    std::printf("%-22s %-12s %10s %10s %12s\n", "format", "reader", "read ms", "xylib ms",
                "read/xylib");
    for (const Reading& r : Readings()) {
        const std::string id = r.reader->id;
        const auto ours = rep.times.find("read/" + id), theirs = rep.times.find("xylib/" + id);
        if (ours == rep.times.end() || theirs == rep.times.end() || theirs->second <= 0) continue;
        std::printf("%-22s %-12s %10.2f %10.2f %12.2f\n", r.format->name, id.c_str(), ours->second,
                    theirs->second, ours->second / theirs->second);
    }
    std::printf("\n%-22s %-18s %10s\n", "format", "writer", "MB/s");
    for (const orvel::PatternFormat& f : orvel::PatternFormats()) {
        for (const orvel::SaveItem& item : f.saveItems()) {
            const auto write = rep.times.find(std::string("write/") + item.name);
            if (write == rep.times.end() || write->second <= 0) continue;
            const auto bytes = FileBytes(TempPath(std::string("out_") + item.name));
            std::printf("%-22s %-18s %10.0f\n", f.name, item.name,
                        static_cast<double>(bytes) / 1e6 / (write->second / 1e3));
        }
    }
    benchmark::Shutdown();
    return 0;
}
