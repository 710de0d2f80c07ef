// A measured scan turned into factors and planned from: a selenium K-edge scan of 1000 points,
// 1 eV apart from 300 eV below to 699 eV above the edge, with a white line, against the
// computed Cromer-Liberman table read from the build's data folder. And the Kramers-Kronig
// transform alone on the long scans of quick EXAFS, 10⁴ to 10⁶ points.

#include "data/DataSet.h"
#include "plan/PlanSource.h"
#include "scan/KramersKronig.h"
#include "scan/ScanAnalysis.h"
#include "scan/ScanPlan.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include <sys/resource.h>

namespace {

using namespace vortela;

constexpr int Selenium = 34;
constexpr int ScanPoints = 1000;

struct SeleniumScan {
    ElementTables tables;
    MeasuredScan scan;
};

const SeleniumScan& seleniumScan() {
    static const SeleniumScan made = [] {
        SeleniumScan made;
        made.tables = readElementTables(VORTELA_BENCH_DATA_DIR, DataSet::CromerLiberman, Selenium);
        const Real edge = made.tables.edges[0];
        made.scan.fileName = "selenium.xdi";
        for (int k = 0; k < ScanPoints; ++k) {
            made.scan.energy.push_back(edge - 300 + k);
        }
        const TableAtScan table = tableAtEnergies(*made.tables.curve, edge, made.scan.energy);
        for (int k = 0; k < ScanPoints; ++k) {
            const Real line = 3 * std::exp(-std::pow((made.scan.energy[k] - edge - 3) / 2, 2));
            made.scan.mu.push_back((table.f2[k] + line) / 0.7 + 0.2);
        }
        return made;
    }();
    return made;
}

void benchmarkScanToFactors(benchmark::State& run) {
    const SeleniumScan& made = seleniumScan();
    const Real edge = made.tables.edges[0];
    for (auto _ : run) {
        ScanResult result =
            analyseScan(made.scan, *made.tables.curve, 0, edge, DataSet::CromerLiberman);
        benchmark::DoNotOptimize(result);
    }
}

void benchmarkPlanFromScan(benchmark::State& run) {
    const SeleniumScan& made = seleniumScan();
    const ScanResult result = analyseScan(made.scan, *made.tables.curve, 0, made.tables.edges[0],
                                          DataSet::CromerLiberman);
    for (auto _ : run) {
        WavelengthPlan plan = planFromScan(result, *made.tables.curve, made.tables.edges, {});
        benchmark::DoNotOptimize(plan);
    }
}

// A Δf'' as the scale fit leaves it on a quick-EXAFS scan of 1000 eV around the Se K edge: a
// white line, EXAFS wiggles, noise of 1 %, and steps that vary by ±20 % around their mean.
struct LongScan {
    std::vector<Real> energy;
    std::vector<Real> deltaF2;
};

LongScan longScan(std::size_t points) {
    LongScan made;
    std::mt19937_64 random(points);
    std::uniform_real_distribution<Real> uniform(0, 1);
    const Real meanStep = 1000.0 / static_cast<Real>(points);
    Real e = 12358;
    for (std::size_t k = 0; k < points; ++k) {
        const Real above = e - 12658;
        const Real line = 3 * std::exp(-std::pow((above - 3) / 2, 2));
        const Real wiggle = above > 0 ? 0.3 * std::sin(above / 15) * std::exp(-above / 400) : 0;
        made.energy.push_back(e);
        made.deltaF2.push_back(line + wiggle + 0.04 * (uniform(random) - 0.5));
        e += meanStep * (0.8 + 0.4 * uniform(random));
    }
    return made;
}

// The process's peak resident memory so far, in MB; run one size alone to read its own.
double peakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

void benchmarkKramersKronigAtPoints(benchmark::State& run) {
    const LongScan scan = longScan(static_cast<std::size_t>(run.range(0)));
    for (auto _ : run) {
        std::vector<Real> shift = kramersKronigShiftAtPoints(scan.energy, scan.deltaF2);
        benchmark::DoNotOptimize(shift);
    }
    run.counters["peak_MB"] = peakResidentMegabytes();
}

// The pairwise sum the fast form replaced, for comparison.
void benchmarkKramersKronigPairwise(benchmark::State& run) {
    const LongScan scan = longScan(static_cast<std::size_t>(run.range(0)));
    for (auto _ : run) {
        std::vector<Real> shift =
            kramersKronigShiftPairwise(scan.energy, scan.deltaF2, scan.energy);
        benchmark::DoNotOptimize(shift);
    }
}

void configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMicrosecond)
        ->MinTime(0.2)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(benchmarkScanToFactors)->Apply(configure);
BENCHMARK(benchmarkPlanFromScan)->Apply(configure);
BENCHMARK(benchmarkKramersKronigAtPoints)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(benchmarkKramersKronigPairwise)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
