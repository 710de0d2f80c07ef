// Arbitrary text as a scan, read in each layout: either a table, from which the signal is then
// formed and, for a scan of bounded length, scaled and transformed against a small table made
// in memory around its energies, or an error naming the file.
#include "data/CurveStore.h"
#include "scan/ScanAnalysis.h"
#include "scan/ScanError.h"
#include "scan/ScanFile.h"
#include "scan/ScanSignal.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

namespace {

// The longest scan the fit and the transform are run on: the reader is the target, and the
// transform's time grows with the square of the points.
constexpr std::size_t LongestAnalysedScan = 1000;

// A free-atom-like table around an edge: f'' a step with a slope on each side, f' the dip
// its jump makes, 200 points from half to one and a half times the edge's energy.
vortela::CurveSlot tableAround(vortela::Real edge) {
    vortela::CurveSlot table;
    table.Symbol = "Se";
    constexpr int Points = 200;
    table.PointCount = Points;
    for (int k = 0; k < Points; ++k) {
        const vortela::Real energy = edge * (0.5 + (k + 0.5) / Points);
        const bool above = energy > edge;
        table.Energy[static_cast<std::size_t>(k)] = energy;
        table.F2[static_cast<std::size_t>(k)] = above ? 4 - energy / edge : 0.5 * edge / energy;
        table.F1[static_cast<std::size_t>(k)] =
            -2 + 3.5 / std::numbers::pi * std::log(std::abs(energy - edge) / edge);
    }
    return table;
}

void analyse(const vortela::MeasuredScan& scan) {
    if (scan.energy.size() > LongestAnalysedScan || scan.energy.size() < 2) {
        return;
    }
    const vortela::Real edge = (scan.energy.front() + scan.energy.back()) / 2;
    if (!(edge > 0) || !std::isfinite(edge) || !(edge < 1e9)) {
        return;
    }
    try {
        vortela::analyseScan(scan, tableAround(edge), 0, edge, vortela::DataSet::CromerLiberman);
    } catch (const vortela::ScanError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (vortela::ScanLayout layout :
         {vortela::ScanLayout::Detect, vortela::ScanLayout::Xdi, vortela::ScanLayout::PlainColumns,
          vortela::ScanLayout::RawCounts}) {
        try {
            const vortela::ScanTable table = vortela::readScanText(text, "scan.txt", layout);
            vortela::SignalColumns byNumber;
            byNumber.i0 = "2";
            byNumber.ifluor = {"3", "2"};
            vortela::SignalColumns monitorAlone;
            monitorAlone.i0 = "3";
            for (const vortela::SignalColumns& columns :
                 {vortela::SignalColumns{}, byNumber, monitorAlone}) {
                try {
                    analyse(vortela::measureAbsorption(table, columns));
                } catch (const vortela::ScanError&) {
                }
            }
        } catch (const vortela::ScanError&) {
        }
    }
    return 0;
}
