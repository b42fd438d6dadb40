// The number rules against the C library in the same run: ParseNumberPrefix against strtod and
// FormatWithMask against snprintf, each over one million values. Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "base/TextRules.h"

namespace {

using orvel::bench::PrintRatio;
using orvel::bench::RatioReporter;

// Builds one set of random number texts and the doubles read from them, both kept for the whole
// run. The parsing benchmarks walk the texts and the formatting benchmarks walk the doubles, so
// both sides of a ratio get identical input. Each loop folds its results into a sum or a total
// length, which keeps the compiler from dropping the calls. The main function fills both sets
// before the benchmarks start and then pairs the times by benchmark name.
constexpr std::size_t kValues = 1000000;

// Texts as data files hold them: 2θ steps, counts, intensities with a few decimals, some
// exponent forms and negative values.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        // The fixed seed gives every run of the same build the same texts, so runs can be
        // compared.
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> angle(2.0, 150.0), counts(0.0, 100000.0);
        std::vector<std::string> out;
        out.reserve(kValues);
        char buf[64];
        for (std::size_t k = 0; k < kValues; ++k) {
            // The remainder deals the five forms out in turn, 200,000 texts each, so neighbouring
            // texts differ in form.
            switch (k % 5) {
                case 0:
                    std::snprintf(buf, sizeof buf, "%.4f", angle(rng));
                    break;
                case 1:
                    std::snprintf(buf, sizeof buf, "%.0f", counts(rng));
                    break;
                case 2:
                    std::snprintf(buf, sizeof buf, "%.3f", counts(rng) / 100.0);
                    break;
                case 3:
                    // For example, 12345.678 becomes 1.234568E+04.
                    std::snprintf(buf, sizeof buf, "%.6E", counts(rng));
                    break;
                default:
                    // The minus sign is part of the format, so the values run from about -0.28571
                    // to -21.42857.
                    std::snprintf(buf, sizeof buf, "-%.5f", angle(rng) / 7.0);
                    break;
            }
            out.emplace_back(buf);
        }
        return out;
    }();
    return texts;
}

const std::vector<double>& Values() {
    // The doubles come from strtod, so the formatting input does not depend on the parser being
    // measured.
    static const std::vector<double> values = [] {
        std::vector<double> out;
        out.reserve(kValues);
        for (const std::string& t : Texts())
            out.push_back(std::strtod(t.c_str(), nullptr));
        return out;
    }();
    return values;
}

void BM_ParseNumberPrefix(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& t : texts)
            sum += orvel::ParseNumberPrefix(t);
        benchmark::DoNotOptimize(sum);
    }
}

void BM_strtod(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        double sum = 0;
        for (const std::string& t : texts)
            sum += std::strtod(t.c_str(), nullptr);
        benchmark::DoNotOptimize(sum);
    }
}

// The mask parsed once, as the writers' loops keep it.
void BM_FormatWithMask(benchmark::State& state, const char* mask) {
    const auto& values = Values();
    // Stands outside the timed loop, so the parsing of the mask is not counted, while snprintf
    // reads its format on every call.
    const orvel::ParsedMask parsed(mask);
    for (auto _ : state) {
        std::size_t total = 0;
        for (double v : values)
            total += orvel::FormatWithMask(v, parsed).size();
        benchmark::DoNotOptimize(total);
    }
}

// The C library's nearest layout of the same mask, made into a std::string as the rule returns.
void BM_snprintf(benchmark::State& state, const char* format) {
    const auto& values = Values();
    for (auto _ : state) {
        std::size_t total = 0;
        char buf[64];
        for (double v : values) {
            // The return value is the length without the closing zero. The longest result,
            // 100000.00000, has 12 characters, so the buffer never cuts one short and n is a valid
            // length for the string.
            const int n = std::snprintf(buf, sizeof buf, format, v);
            total += std::string(buf, static_cast<std::size_t>(n)).size();
        }
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(BM_ParseNumberPrefix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_strtod)->Unit(benchmark::kMillisecond);
// The case name becomes part of the benchmark's name, as in BM_FormatWithMask/mask_decimals; the
// lookups in main must spell it the same way.
BENCHMARK_CAPTURE(BM_FormatWithMask, mask_decimals, "#0.000##")->Unit(benchmark::kMillisecond);
// This format always writes five decimals: 3.5 gives 3.50000.
BENCHMARK_CAPTURE(BM_snprintf, mask_decimals, "%.5f")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FormatWithMask, mask_whole, "#####0. ")->Unit(benchmark::kMillisecond);
// The point and the space are literal text after the rounded number: 12.3 gives "12. ".
BENCHMARK_CAPTURE(BM_snprintf, mask_whole, "%.0f. ")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Filling the sets here, after the argument check, means a mistyped option exits without
    // building a million strings.
    Texts();
    Values();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The time of the first name is divided by that of the second, so a ratio above 1 means the C
    // library was faster.
    PrintRatio(reporter, "ParseNumberPrefix/strtod", "BM_ParseNumberPrefix", "BM_strtod");
    PrintRatio(reporter, "FormatWithMask(\"#0.000##\")/snprintf(\"%.5f\")",
               "BM_FormatWithMask/mask_decimals", "BM_snprintf/mask_decimals");
    PrintRatio(reporter, "FormatWithMask(\"#####0. \")/snprintf(\"%.0f. \")",
               "BM_FormatWithMask/mask_whole", "BM_snprintf/mask_whole");
    benchmark::Shutdown();
    return 0;
}
