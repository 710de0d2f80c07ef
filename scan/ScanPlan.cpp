/*
 * Lays the points of a measured scan over a plan computed from a table. planFromScan has
 * planWavelengths build the whole plan first, then overwrites rows with values read at the nearest
 * scan points, and only then computes the ratios and notes, which depend on the final f' and f''.
 * The scan points must be in rising energy, since the first and last stand for its range and
 * spacings are differences of neighbours.
 */
#include "scan/ScanPlan.h"

#include "data/DataSet.h"
#include "data/NumberText.h"
#include "plan/AnomalousSignal.h"

#include <algorithm>
#include <cmath>

namespace vortela {

namespace {

// Half the distance between the neighbours of point k, or the one distance at an end.
Real spacingAround(const std::vector<ScanPoint>& points, std::size_t k) {
    // A lone point has no neighbour to measure against, and the branches below would read past it.
    if (points.size() < 2) {
        return 0;
    }
    if (k == 0) {
        return points[1].energy - points[0].energy;
    }
    if (k + 1 == points.size()) {
        return points[k].energy - points[k - 1].energy;
    }
    // With neighbours at 12650 and 12653 eV the result is 1.5 eV, wherever the point lies between
    // them.
    return (points[k + 1].energy - points[k - 1].energy) / 2;
}

// The strict comparison keeps the lower index on a tie. An empty vector gives 0, which is no valid
// index, so the caller must rule that out first.
std::size_t nearestPoint(const std::vector<ScanPoint>& points, Real energy) {
    std::size_t nearest = 0;
    for (std::size_t k = 1; k < points.size(); ++k) {
        if (std::abs(points[k].energy - energy) < std::abs(points[nearest].energy - energy)) {
            nearest = k;
        }
    }
    return nearest;
}

} // namespace

std::string scanNote(const ScanResult& scan) {
    const ScaleFit& fit = scan.summary.fit;
    const auto range = [](Real from, Real to) {
        return formatFixed(from, 0, 1) + " to " + formatFixed(to, 0, 1) + " eV";
    };
    return "From the scan " + scan.fileName + " (" + scan.summary.signal +
           "): f'' scaled to the table" + dataSetTitle(scan.summary.dataSet) + ", scale " +
           formatFixed(fit.scale, 0, 4) + ", RMS residual " + formatFixed(fit.rmsResidual, 0, 3) +
           " e over " + range(fit.belowFrom, fit.belowTo) + " and " +
           range(fit.aboveFrom, fit.aboveTo) + "; f' by Kramers-Kronig.";
}

WavelengthPlan planFromScan(const ScanResult& scan, const CurveSlot& curve,
                            const std::array<Real, EdgeCount>& edges, const PlanRequest& request) {
    // An edge outside the range names no particular edge and skips the comparison; the test also
    // keeps the EdgeNames index below within bounds.
    const bool knownEdge = request.edge >= 0 && request.edge < EdgeCount;
    if (knownEdge && request.edge != scan.summary.edge) {
        throw PlanError("The scan " + scan.fileName + " is of the " +
                        std::string(EdgeNames[static_cast<std::size_t>(scan.summary.edge)]) +
                        " edge, not the " +
                        std::string(EdgeNames[static_cast<std::size_t>(request.edge)]) + " edge.");
    }
    WavelengthPlan plan = planWavelengths(curve, edges, request);
    if (scan.points.empty()) {
        throw PlanError("The scan " + scan.fileName + " has no points.");
    }
    const std::vector<ScanPoint>& points = scan.points;
    const auto fromScan = [&](WavelengthRole role, std::size_t k) {
        PlannedWavelength& row = plan.wavelengths[static_cast<std::size_t>(role)];
        // Points are numbered from 1 here, so index 0 becomes point 1.
        row.point = static_cast<int>(k) + 1;
        row.energy = points[k].energy;
        row.wavelength = points[k].wavelength;
        row.f1 = points[k].f1Scan;
        row.f2 = points[k].f2Scan;
        row.spacing = spacingAround(points, k);
        row.source = FromScan;
    };
    fromScan(WavelengthRole::Peak, nearestPoint(points, scan.summary.peakEnergy));
    fromScan(WavelengthRole::Inflection, nearestPoint(points, scan.summary.inflectionEnergy));
    const Real first = points.front().energy;
    const Real last = points.back().energy;
    for (const auto& [role, offset] :
         {std::pair{WavelengthRole::LowRemote, request.lowRemoteOffset},
          std::pair{WavelengthRole::HighRemote, request.highRemoteOffset}}) {
        // For an edge at 12658 eV and a scan from 12458 to 12958 eV, an offset of -100 gives 12558
        // and uses the scan, while +400 gives 13058 and keeps the table.
        const Real target = plan.edgeEnergy + offset;
        if (target >= first && target <= last) {
            fromScan(role, nearestPoint(points, target));
        } else {
            // Only the label is set: the row's numbers are still those planWavelengths gave it.
            plan.wavelengths[static_cast<std::size_t>(role)].source = FromTable;
        }
    }

    const auto sites = static_cast<Real>(request.anomalousSites);
    // Read after the inflection row has been filled, so the dispersive ratios refer to the scan's
    // f' and not the table's.
    const Real inflectionF1 = plan.at(WavelengthRole::Inflection).f1;
    for (PlannedWavelength& row : plan.wavelengths) {
        row.bijvoetRatio = bijvoetRatio(sites, plan.nonHydrogenAtoms, row.f2);
        if (row.role != WavelengthRole::Inflection) {
            row.dispersiveRatio =
                dispersiveRatio(sites, plan.nonHydrogenAtoms, inflectionF1, row.f1);
        }
    }
    // The scan places peak and inflection itself: no free-atom note about telling them apart.
    plan.peakAndInflectionInseparable = false;
    plan.separationNote.clear();
    plan.request.curveSource = CurveSource::MeasuredScan;
    // Takes the finished plan, so it comes after the rows, ratios and curve source are set.
    plan.sadNote = sadNoteOf(plan);
    plan.scanNote = scanNote(scan);
    return plan;
}

} // namespace vortela
