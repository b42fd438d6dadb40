// The converter in one table, from the table of formats, at 32,700 and at 1,000,000 points.
//
// Readers: every reader of a format that xylib also reads, on the file the format's writer wrote
// (the RD scan, which has no writer, is made here), and the two XY readers also on XY files in
// exponent form ("%.6e") and with long decimals ("%.6f"), as other programs export them. For each:
// our time over xylib's on the same file in the same run (the fastest of seven runs each), whether
// both read the same values, and the peak of the memory each allocates for the reading, per
// point. The memory is counted by this program's operator new: every allocation of the store, the
// file's bytes (or the window of them that a reader of windows holds) and xylib's data goes
// through it.
//
// Writers: every writer, its throughput, and its time over that of fprintf writing the same bytes
// (one fprintf a line, its format and values taken from the writer's own file).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include "RatioReporter.h"
#include "pattern/PatternFormats.h"
#include "support/ScriptedPorts.h"

#ifdef ORVEL_HAVE_XYLIB
#include <xylib/xylib.h>
#endif

// ---- Counting allocator ------------------------------------------------------------------------
//
// The bytes allocated through operator new and not yet freed, and their peak since it was last
// reset. The program runs one thread; the bench library allocates nothing while a reading runs.

namespace {
std::size_t gLive = 0;
std::size_t gPeak = 0;

void* Counted(std::size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (!p) throw std::bad_alloc();
    gLive += malloc_usable_size(p);
    gPeak = std::max(gPeak, gLive);
    return p;
}
void Uncounted(void* p) noexcept {
    if (!p) return;
    gLive -= malloc_usable_size(p);
    std::free(p);
}
}  // namespace

void* operator new(std::size_t n) {
    return Counted(n);
}
void* operator new[](std::size_t n) {
    return Counted(n);
}
void operator delete(void* p) noexcept {
    Uncounted(p);
}
void operator delete[](void* p) noexcept {
    Uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Uncounted(p);
}

namespace {

constexpr std::int32_t kSizes[] = {32700, 1000000};

// The 2θ scale of a pattern of n points: from 5° in steps of 0.005°, or from 0° in steps of 0.001°
// for the large pattern, whose range still fits the fields of three decimals and eight columns.
struct Scale {
    double start, step;
};
Scale ScaleOf(std::int32_t n) {
    return n <= 100000 ? Scale{5, 0.005} : Scale{0, 0.001};
}

std::string TempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("orvel_bench_" + name)).string();
}

// Where the writers write: a folder in memory when the machine has one, so that the flushes to
// the disk that both sides make do not swamp what the writing itself takes.
const std::filesystem::path& WritingFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        return std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
                   ? shm
                   : std::filesystem::temp_directory_path();
    }();
    return folder;
}

std::string WritingPath(const std::string& name) {
    return (WritingFolder() / ("orvel_bench_" + name)).string();
}

std::string SizeName(std::int32_t n) {
    return n >= 1000000 ? std::to_string(n / 1000000) + "M" : std::to_string(n);
}

// The pattern: full X, range, deviations and a title, so that every writer writes it as it is.
void FillPattern(orvel::PatternStore& s, std::int32_t n) {
    s = orvel::PatternStore{};
    const auto [kStart, kStep] = ScaleOf(n);
    s.nrPoints = n;
    s.xData.assign(static_cast<std::size_t>(n) + 1, 0.0);
    s.yData.assign(static_cast<std::size_t>(n) + 1, 0.0);
    s.esdData.assign(static_cast<std::size_t>(n) + 1, 0.0);
    for (std::int32_t i = 1; i <= n; ++i) {
        s.xData[i] = (i - 1) * kStep + kStart;
        s.yData[i] = 1000 + (i * 37 % 5000) + 0.25;
        s.esdData[i] = 30 + (i % 17);
    }
    s.startX = kStart;
    s.stepX = kStep;
    s.endX = (n - 1) * kStep + kStart;
    s.dataTitle = "Benchmark pattern of " + std::to_string(n) + " points";
    s.hasFullX = s.hasXRange = s.hasY = s.hasEsd = true;
}

std::string Written(orvel::PatternCommand writer, const std::string& path, std::int32_t n) {
    orvel::test::ScriptedWorld w;
    FillPattern(w.ws.pattern.store, n);
    w.files.choose(path);
    writer(w.ws, w.ws.pattern);
    return path;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uintmax_t FileBytes(const std::string& path) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : n;
}

// An RD scan: the header's step, start and end, then one 16-bit word a point.
std::string RdScan(std::int32_t n) {
    const std::string path = TempPath("scan_" + SizeName(n) + ".rd");
    std::string b(250, '\0');
    b[0] = 'V';
    b[1] = '3';
    const auto [kStart, kStep] = ScaleOf(n);
    const double step = kStep, start = kStart, end = (n - 1) * kStep + kStart;
    std::memcpy(&b[214], &step, 8);
    std::memcpy(&b[222], &start, 8);
    std::memcpy(&b[230], &end, 8);
    for (std::int32_t i = 0; i < n; ++i) {
        const unsigned w = 30 + static_cast<unsigned>(i * 37 % 1500);
        b.push_back(static_cast<char>(w & 0xff));
        b.push_back(static_cast<char>(w >> 8));
    }
    WriteFile(path, b);
    return path;
}

// X and Y on each line in a printf form, as other programs export them.
std::string ExportedXY(const char* form, const char* name, std::int32_t n) {
    const std::string path = TempPath(std::string(name) + "_" + SizeName(n) + ".xy");
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return path;
    const std::string line = std::string(form) + " " + form + "\n";
    const auto [kStart, kStep] = ScaleOf(n);
    for (std::int32_t i = 1; i <= n; ++i)
        std::fprintf(f, line.c_str(), (i - 1) * kStep + kStart, 1000 + (i * 37 % 5000) + 0.25);
    std::fclose(f);
    return path;
}

// ---- Readings ----------------------------------------------------------------------------------

// A reading timed against xylib's: a reader on a file of n points.
struct Reading {
    const orvel::OpenItem* reader;
    const orvel::PatternFormat* format;
    std::string file;  // what the file holds: the format, or the export form
    std::string path;
    std::int16_t ignoreLines;
    std::int32_t points;
    std::string name;  // of its benchmarks
    // Filled in before the timed runs.
    std::string values;                   // "same", or where the two readings part
    double ourBytes = 0, xylibBytes = 0;  // peak allocation per point
    double fileBytes = 0;                 // the file's size per point
};

std::vector<Reading>& Readings() {
    static std::vector<Reading> readings = [] {
        std::vector<Reading> r;
        for (const std::int32_t n : kSizes) {
            for (const orvel::PatternFormat& f : orvel::PatternFormats()) {
                if (!f.xylib) continue;
                std::string path;
                if (!f.saveItems().empty())
                    path = Written(
                        f.saveItems().front().command,
                        TempPath(std::string(f.saveItems().front().name) + "_" + SizeName(n)), n);
                else if (std::string_view(f.xylib) == "philips_rd")
                    path = RdScan(n);  // the one format without a writer that the benchmark makes
                else
                    continue;
                for (const orvel::OpenItem& item : f.openItems())
                    r.push_back({&item, &f, f.name, path, f.readBackIgnoring, n, {}, {}});
                // The XY exports, for the readers of XY files.
                if (std::string_view(f.name) == "free XY") {
                    for (const auto& [form, name] :
                         {std::pair{"%.6e", "exponents"}, std::pair{"%.6f", "long decimals"}}) {
                        const std::string exported = ExportedXY(form, name, n);
                        for (const orvel::OpenItem& item : f.openItems())
                            r.push_back(
                                {&item, &f, std::string("XY, ") + name, exported, 0, n, {}, {}});
                    }
                }
            }
        }
        for (Reading& reading : r)
            reading.name = reading.file + "/" + reading.reader->id + "/" + SizeName(reading.points);
        return r;
    }();
    return readings;
}

// One workspace reads the file again and again, as the program opens file after file into its
// one store; the report pad and the ports' records are emptied between the reads, untimed.
void Read(benchmark::State& state, const Reading* r) {
    orvel::test::ScriptedWorld w;
    w.ws.pattern.readerOptions.ignoreLines = r->ignoreLines;
    for (auto _ : state) {
        state.PauseTiming();
        w.ws.pad.replace("");
        w.files.shown.clear();
        w.messages.shown.clear();
        w.files.choose(r->path);
        state.ResumeTiming();
        r->reader->command(w.ws, w.ws.pattern);
        if (w.ws.pattern.store.nrPoints != r->points) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(w.ws.pattern.store.yData.data());
    }
}

#ifdef ORVEL_HAVE_XYLIB
void ReadWithXylib(benchmark::State& state, const Reading* r) {
    for (auto _ : state) {
        try {
            std::unique_ptr<xylib::DataSet> ds(xylib::load_file(r->path, r->format->xylib));
            if (ds->get_block(0)->get_point_count() != r->points)
                state.SkipWithError("wrong count");
            benchmark::DoNotOptimize(ds.get());
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
}

// Two values agree when they are equal to 1e-9 of their size; an RD count also when xylib's is
// up to one below ours (it rounds the word's square over 100 down, and its arithmetic puts an
// exact whole count one lower).
bool Agree(double ours, double theirs, bool rdCount) {
    if (std::fabs(ours - theirs) <= 1e-9 * std::max(1.0, std::fabs(ours))) return true;
    return rdCount && theirs <= ours && ours - theirs <= 1.0;
}

// Reads the file once with each reader, a fresh store for ours: the peaks of the memory each
// allocates, and whether the two give the same points (X from the store's X values or range).
void Compare(Reading& r) {
    orvel::test::ScriptedWorld w;
    w.ws.pattern.readerOptions.ignoreLines = r.ignoreLines;
    w.files.choose(r.path);
    std::size_t before = gLive;
    gPeak = gLive;
    r.reader->command(w.ws, w.ws.pattern);
    r.ourBytes = static_cast<double>(gPeak - before) / r.points;
    r.fileBytes = static_cast<double>(FileBytes(r.path)) / r.points;

    before = gLive;
    gPeak = gLive;
    std::unique_ptr<xylib::DataSet> ds;
    try {
        ds.reset(xylib::load_file(r.path, r.format->xylib));
    } catch (const std::exception& e) {
        r.values = std::string("xylib: ") + e.what();
        return;
    }
    r.xylibBytes = static_cast<double>(gPeak - before) / r.points;

    const orvel::PatternStore& s = w.ws.pattern.store;
    const xylib::Block* b = ds->get_block(0);
    if (s.nrPoints != r.points || b->get_point_count() != r.points) {
        r.values =
            "counts " + std::to_string(s.nrPoints) + " and " + std::to_string(b->get_point_count());
        return;
    }
    // A file of counts alone gives xylib one column and us no X.
    const bool rd = std::string_view(r.format->xylib) == "philips_rd";
    const bool withX = b->get_column_count() >= 2 && (s.hasFullX || s.hasXRange);
    const xylib::Column& yColumn = b->get_column(b->get_column_count() >= 2 ? 2 : 1);
    for (std::int32_t i = 1; i <= s.nrPoints; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double x = s.hasFullX ? s.xData[k] : s.startX + (i - 1) * s.stepX;
        if ((withX && !Agree(x, b->get_column(1).get_value(i - 1), false)) ||
            !Agree(s.yData[k], yColumn.get_value(i - 1), rd)) {
            r.values = "differ at " + std::to_string(i);
            return;
        }
    }
    r.values = "same";
}
#endif

// ---- Writings ----------------------------------------------------------------------------------

// One call of fprintf: a format of "%W.Df" fields and literal text, and the values of its fields.
struct PrintfCall {
    std::string format;
    std::string literal;  // the bytes themselves, for a call without values
    std::vector<double> values;
};

constexpr std::size_t kMaxValuesACall = 16;

// The number field at the start of text (blanks, an optional "-", digits, an optional point and
// decimals) when fprintf writes it back byte for byte: its length, format and value; 0 otherwise.
std::size_t NumberField(std::string_view text, std::string& format, double& value) {
    std::size_t k = 0;
    while (k < text.size() && text[k] == ' ')
        ++k;
    const std::size_t number = k;
    if (k < text.size() && text[k] == '-') ++k;
    const std::size_t digits = k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9')
        ++k;
    if (k == digits) return 0;
    std::size_t decimals = 0;
    bool point = false;
    if (k < text.size() && text[k] == '.') {
        point = true;
        ++k;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9') {
            ++k;
            ++decimals;
        }
    }
    const std::string field(text.substr(0, k));
    value = std::strtod(field.c_str() + number, nullptr);
    format = "%" + std::string(point && decimals == 0 ? "#" : "") + std::to_string(k) + "." +
             std::to_string(decimals) + "f";
    char buf[400];
    if (std::snprintf(buf, sizeof buf, format.c_str(), value) != static_cast<int>(k) ||
        field != buf)
        return 0;
    return k;
}

// The bytes of a file as fprintf calls, one a line (more for a line of many numbers).
std::vector<PrintfCall> AsPrintfCalls(std::string_view bytes) {
    std::vector<PrintfCall> calls;
    PrintfCall call;
    const auto flush = [&] {
        if (!call.format.empty()) calls.push_back(std::move(call));
        call = PrintfCall{};
    };
    for (std::size_t i = 0; i < bytes.size();) {
        std::string format;
        double value = 0;
        if (const std::size_t n = NumberField(bytes.substr(i), format, value)) {
            if (call.values.size() == kMaxValuesACall) flush();
            call.format += format;
            call.values.push_back(value);
            i += n;
            continue;
        }
        const char c = bytes[i++];
        call.format += c == '%' ? std::string("%%") : std::string(1, c);
        call.literal += c;
        if (c == '\n') flush();
    }
    flush();
    return calls;
}

template <std::size_t... I>
void PrintValues(std::FILE* f, const PrintfCall& c, std::index_sequence<I...>) {
    std::fprintf(f, c.format.c_str(), c.values[I]...);
}

template <std::size_t N = 1>
void Print(std::FILE* f, const PrintfCall& c) {
    if constexpr (N <= kMaxValuesACall) {
        if (c.values.size() == N)
            PrintValues(f, c, std::make_index_sequence<N>());
        else
            Print<N + 1>(f, c);
    }
}

// Written as the writers save: into a temporary file of the same folder, flushed to the disk,
// then renamed over the target and the folder flushed.
void WriteWithPrintf(const std::string& path, const std::vector<PrintfCall>& calls) {
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return;
    std::setvbuf(f, nullptr, _IOFBF, 1 << 16);  // as the writers' files
    for (const PrintfCall& c : calls) {
        if (c.values.empty())
            std::fputs(c.literal.c_str(), f);
        else
            Print(f, c);
    }
    std::fflush(f);
    ::fsync(::fileno(f));
    std::fclose(f);
    std::rename(temp.c_str(), path.c_str());
    const int folder = ::open(std::filesystem::path(path).parent_path().c_str(), O_RDONLY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// A writer timed against fprintf writing the same bytes.
struct Writing {
    const orvel::PatternFormat* format;
    const orvel::SaveItem* writer;
    std::int32_t points;
    std::string out, peerOut;  // the files they write
    std::string name;
    std::vector<PrintfCall> calls;  // the writer's file as fprintf calls
    bool sameBytes = false;
};

std::vector<Writing>& Writings() {
    static std::vector<Writing> writings = [] {
        std::vector<Writing> w;
        for (const std::int32_t n : kSizes)
            for (const orvel::PatternFormat& f : orvel::PatternFormats())
                for (const orvel::SaveItem& item : f.saveItems()) {
                    const std::string base = std::string("out_") + item.name + "_" + SizeName(n);
                    w.push_back({&f,
                                 &item,
                                 n,
                                 WritingPath(base),
                                 WritingPath(base + "_printf"),
                                 std::string(item.name) + "/" + SizeName(n),
                                 {}});
                }
        for (Writing& wr : w) {
            Written(wr.writer->command, wr.out, wr.points);
            const std::string bytes = ReadFile(wr.out);
            wr.calls = AsPrintfCalls(bytes);
            WriteWithPrintf(wr.peerOut, wr.calls);
            wr.sameBytes = !bytes.empty() && ReadFile(wr.peerOut) == bytes;
        }
        return w;
    }();
    return writings;
}

void Write(benchmark::State& state, const Writing* wr) {
    orvel::test::ScriptedWorld w;
    for (auto _ : state) {
        state.PauseTiming();
        FillPattern(w.ws.pattern.store, wr->points);
        w.ws.pad.replace("");
        w.files.choose(wr->out);
        state.ResumeTiming();
        wr->writer->command(w.ws, w.ws.pattern);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FileBytes(wr->out)));
}

void WritePrintf(benchmark::State& state, const Writing* wr) {
    for (auto _ : state)
        WriteWithPrintf(wr->peerOut, wr->calls);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Each benchmark runs in rounds over all of them, ours beside its peer, and the fastest run
    // of each is kept (RatioReporter): a busy spell of the machine then slows one run of a few
    // benchmarks, not all the runs of one.
#ifdef ORVEL_HAVE_XYLIB
    for (Reading& r : Readings())
        Compare(r);
    for (int round = 0; round < 7; ++round) {
        for (const Reading& r : Readings()) {
            benchmark::RegisterBenchmark(("read/" + r.name).c_str(), Read, &r)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("xylib/" + r.name).c_str(), ReadWithXylib, &r)
                ->Unit(benchmark::kMillisecond);
        }
    }
#endif
    for (int round = 0; round < 5; ++round) {
        for (const Writing& w : Writings()) {
            benchmark::RegisterBenchmark(("write/" + w.name).c_str(), Write, &w)
                ->Unit(benchmark::kMillisecond);
            if (w.sameBytes)
                benchmark::RegisterBenchmark(("fprintf/" + w.name).c_str(), WritePrintf, &w)
                    ->Unit(benchmark::kMillisecond);
        }
    }
    orvel::bench::RatioReporter rep;
    rep.quiet = true;
    benchmark::RunSpecifiedBenchmarks(&rep);

    std::printf("%-20s %-12s %7s %9s %9s %6s %6s %6s %6s %6s  %s\n", "file", "reader", "points",
                "read ms", "xylib ms", "ratio", "file", "B/pt", "xylib", "ratio", "values");
    for (const Reading& r : Readings()) {
        const auto ours = rep.times.find("read/" + r.name),
                   theirs = rep.times.find("xylib/" + r.name);
        if (ours == rep.times.end() || theirs == rep.times.end() || theirs->second <= 0) continue;
        std::printf("%-20s %-12s %7s %9.2f %9.2f %6.2f %6.1f %6.1f %6.1f %6.2f  %s\n",
                    r.file.c_str(), r.reader->id, SizeName(r.points).c_str(), ours->second,
                    theirs->second, ours->second / theirs->second, r.fileBytes, r.ourBytes,
                    r.xylibBytes, r.xylibBytes > 0 ? r.ourBytes / r.xylibBytes : 0.0,
                    r.values.c_str());
    }
    std::printf(
        "(file: the file's size per point; B/pt: the peak of the memory a reading allocates, per "
        "point, the file's bytes, or its window, included where the reader holds them.)\n");

    std::printf("\n%-20s %-18s %7s %8s %11s %6s\n", "format", "writer", "points", "MB/s",
                "fprintf MB/s", "ratio");
    for (const Writing& w : Writings()) {
        const auto ours = rep.times.find("write/" + w.name);
        if (ours == rep.times.end() || ours->second <= 0) continue;
        const double mb = static_cast<double>(FileBytes(w.out)) / 1e6;
        const auto peer = rep.times.find("fprintf/" + w.name);
        if (peer == rep.times.end() || peer->second <= 0) {
            std::printf("%-20s %-18s %7s %8.0f %11s %6s\n", w.format->name, w.writer->name,
                        SizeName(w.points).c_str(), mb / (ours->second / 1e3), "-", "-");
            continue;
        }
        std::printf("%-20s %-18s %7s %8.0f %11.0f %6.2f\n", w.format->name, w.writer->name,
                    SizeName(w.points).c_str(), mb / (ours->second / 1e3),
                    mb / (peer->second / 1e3), ours->second / peer->second);
    }
    std::printf(
        "(ratio: the writer's time over fprintf's writing the same bytes, one call a line, and "
        "saving them as the writers do; the files are in %s.)\n",
        WritingFolder().c_str());
    benchmark::Shutdown();
    return 0;
}
