// The LHPM reader on the largest LHPM file of the real data (cime.dat, 7699 points) and the DBWS
// reader on a written 32,700-point DBWS file, each against xylib's dbws reader on the same file;
// prints the ratios (ours / xylib).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "RatioReporter.h"
#include "pattern/DbwsFormats.h"
#include "support/ScriptedPorts.h"

#ifdef ORVEL_HAVE_XYLIB
#include <xylib/xylib.h>
#endif

namespace {

// Times two file readers against a peer library and prints how their times compare. Each benchmark
// function passes its reader, file path and expected point count to a shared loop, which reads the
// whole file once per iteration. The paths come from functions that hold them in statics, so a
// file made here is written once and then reused. The reporter stores the times under the
// benchmark function names, and main looks them up by the same names after the run. Without xylib
// the peer names have no times, and no ratio is printed.
constexpr int kPoints = 32700;

const std::string& LhpmFile() {
    static const std::string path = std::string(ORVEL_REALDATA_DIR) + "/lhpm/cime.dat";
    return path;
}

const std::string& DbwsFile() {
    // The first call writes the file. It comes while the arguments of Ours or Xylib are evaluated,
    // before their loops start, so the writing is not timed.
    static const std::string path = [] {
        const std::string p =
            (std::filesystem::temp_directory_path() / "orvel_bench_dbws.dat").string();
        orvel::test::ScriptedWorld w;
        orvel::PatternStore& s = w.ws.store;
        s.nrPoints = kPoints;
        // Points are numbered from 1, so the array has one element more than there are points and
        // element 0 stays unused.
        s.yData.assign(kPoints + 1, 0.0);
        for (int i = 1; i <= kPoints; ++i)
            s.yData[static_cast<std::size_t>(i)] = 1000.0 + (i * 37 % 5000) / 7.0;
        s.startX = 5;
        s.stepX = 0.002;
        // The last of n points lies n - 1 steps from the start: 5 + 32699 * 0.002 = 70.398.
        s.endX = 5 + (kPoints - 1) * 0.002;
        s.hasY = s.hasXRange = true;
        w.files.choose(p);
        orvel::mnuSaveDbws_Click(w.ws);
        return p;
    }();
    return path;
}

void Ours(benchmark::State& state, void (*reader)(orvel::Workspace&), const std::string& path,
          int points) {
    for (auto _ : state) {
        // The world is built and destroyed inside the timed loop, so its cost is part of our time.
        orvel::test::ScriptedWorld w;
        w.files.choose(path);
        reader(w.ws);
        if (w.ws.store.nrPoints != points) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(w.ws.store.yData.data());
    }
}

void ReadLhpmWithOurs(benchmark::State& state) {
    Ours(state, orvel::mnuOpenLHPM_Click, LhpmFile(), 7699);
}
void ReadDbwsWithOurs(benchmark::State& state) {
    Ours(state, orvel::mnuDbws_Click, DbwsFile(), kPoints);
}

#ifdef ORVEL_HAVE_XYLIB
void Xylib(benchmark::State& state, const std::string& path, int points) {
    for (auto _ : state) {
        // The loaded data set is owned here and freed at the end of each iteration, so freeing it
        // is timed too.
        std::unique_ptr<xylib::DataSet> ds(xylib::load_file(path, "dbws"));
        if (ds->get_block(0)->get_point_count() != points) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(ds.get());
    }
}
void ReadLhpmWithXylib(benchmark::State& state) {
    Xylib(state, LhpmFile(), 7699);
}
void ReadDbwsWithXylib(benchmark::State& state) {
    Xylib(state, DbwsFile(), kPoints);
}
#endif

}  // namespace

BENCHMARK(ReadLhpmWithOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadDbwsWithOurs)->Unit(benchmark::kMillisecond);
#ifdef ORVEL_HAVE_XYLIB
BENCHMARK(ReadLhpmWithXylib)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadDbwsWithXylib)->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    orvel::bench::RatioReporter c;
    benchmark::RunSpecifiedBenchmarks(&c);
    // The names must match the registered functions exactly, since PrintRatio returns silently
    // when either is not found.
    orvel::bench::PrintRatio(c, "LHPM reader (cime.dat) / xylib dbws", "ReadLhpmWithOurs",
                             "ReadLhpmWithXylib");
    orvel::bench::PrintRatio(c, "DBWS reader (32,700 points) / xylib dbws", "ReadDbwsWithOurs",
                             "ReadDbwsWithXylib");
    benchmark::Shutdown();
    return 0;
}
