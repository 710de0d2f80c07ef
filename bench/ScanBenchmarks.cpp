// A measured scan turned into factors and planned from: a selenium K-edge scan of 1000 points,
// 1 eV apart from 300 eV below to 699 eV above the edge, with a white line, against the
// computed Cromer-Liberman table read from the build's data folder.

#include "data/DataSet.h"
#include "plan/PlanSource.h"
#include "scan/ScanAnalysis.h"
#include "scan/ScanPlan.h"

#include <benchmark/benchmark.h>

#include <cmath>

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

void configure(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMicrosecond)
        ->MinTime(0.2)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(benchmarkScanToFactors)->Apply(configure);
BENCHMARK(benchmarkPlanFromScan)->Apply(configure);

} // namespace
