#include "scan/ScanAnalysis.h"

#include "data/EdgeEnergies.h"
#include "data/Elements.h"
#include "data/NumberText.h"
#include "plan/PlanInput.h"
#include "plan/PlanSource.h"
#include "plan/WavelengthPlan.h"
#include "scan/KramersKronig.h"
#include "scan/ScanError.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>

namespace vortela {

namespace {

// How far from the edge the table's own jump of f'' is looked for.
constexpr Real EdgeSearchDistance = 20;
// A tabulated f' this far below both its neighbours sits on the edge's singularity.
constexpr Real SingularDip = 4;

struct TablePoint {
    Real energy = 0;
    Real f1 = 0;
    Real f2 = 0;
};

// Linear through a and b, evaluated at energy (a and b at distinct energies).
Real along(Real energy, Real atA, Real valueA, Real atB, Real valueB) {
    return valueA + (valueB - valueA) * (energy - atA) / (atB - atA);
}

// Interpolates one side of the table (rising, distinct energies where it matters) at energy:
// between the two points around it, else along the nearest two at either end.
TablePoint onSide(const std::vector<TablePoint>& side, Real energy) {
    if (side.size() == 1) {
        return {energy, side.front().f1, side.front().f2};
    }
    auto upper = std::upper_bound(side.begin(), side.end(), energy,
                                  [](Real e, const TablePoint& p) { return e < p.energy; });
    if (upper == side.begin()) {
        ++upper;
    } else if (upper == side.end()) {
        --upper;
    }
    const TablePoint& a = *(upper - 1);
    const TablePoint& b = *upper;
    if (b.energy == a.energy) {
        return {energy, b.f1, b.f2};
    }
    return {energy, along(energy, a.energy, a.f1, b.energy, b.f1),
            along(energy, a.energy, a.f2, b.energy, b.f2)};
}

std::string eV(Real energy) {
    return formatFixed(energy, 0, 1) + " eV";
}

[[noreturn]] void fail(const std::string& fileName, const std::string& what) {
    throw ScanError(ScanErrorKind::Unusable, fileName + ": " + what);
}

// The one edge among edges that the scan's energies reach across, for a scan whose file does
// not name its edge. Throws ScanError naming the file when they reach across none or several.
int edgeCrossedByScan(const MeasuredScan& scan, const std::array<Real, EdgeCount>& edges,
                      const std::string& symbol) {
    std::vector<int> crossed;
    for (int k = 0; k < EdgeCount; ++k) {
        const Real edge = edges[static_cast<std::size_t>(k)];
        if (edge > 0 && scan.energy.front() < edge && edge < scan.energy.back()) {
            crossed.push_back(k);
        }
    }
    if (crossed.size() == 1) {
        return crossed.front();
    }
    std::string names;
    for (std::size_t k = 0; k < crossed.size(); ++k) {
        names += (k == 0                    ? ""
                  : k + 1 == crossed.size() ? " and "
                                            : ", ") +
                 std::string(EdgeNames[static_cast<std::size_t>(crossed[k])]);
    }
    fail(scan.fileName,
         "the file does not name its edge (Element.edge), and its energies, " +
             formatFixed(scan.energy.front(), 0, 1) + " to " + eV(scan.energy.back()) +
             ", reach across " +
             (crossed.empty() ? "no edge of " + symbol
                              : "the " + names + " edges of " + symbol + ", not one"));
}

} // namespace

TableAtScan tableAtEnergies(const CurveSlot& table, Real edgeEnergy,
                            std::span<const Real> energies) {
    std::vector<TablePoint> points;
    for (int k = 0; k < table.count(); ++k) {
        const auto at = static_cast<std::size_t>(k);
        points.push_back({table.Energy[at], table.F1[at], table.F2[at]});
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const TablePoint& a, const TablePoint& b) { return a.energy < b.energy; });
    const auto near = [&](const TablePoint& p) {
        return std::abs(p.energy - edgeEnergy) <= EdgeSearchDistance;
    };

    // A point on the singularity, if the table has one, marks the table's own edge.
    std::optional<Real> singularAt;
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
        if (near(points[k]) &&
            points[k].f1 < std::min(points[k - 1].f1, points[k + 1].f1) - SingularDip) {
            singularAt = points[k].energy;
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    }
    // The sides part where f'' rises most near the edge.
    std::size_t firstAbove = points.size();
    Real largestRise = 0;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const bool aroundEdge = points[k].energy <= edgeEnergy + EdgeSearchDistance &&
                                points[k + 1].energy >= edgeEnergy - EdgeSearchDistance;
        const Real rise = points[k + 1].f2 - points[k].f2;
        if (aroundEdge && rise > largestRise) {
            largestRise = rise;
            firstAbove = k + 1;
        }
    }
    TableAtScan result;
    result.edgeEnergy = edgeEnergy;
    if (firstAbove == points.size()) {
        firstAbove = static_cast<std::size_t>(
            std::lower_bound(points.begin(), points.end(), edgeEnergy,
                             [](const TablePoint& p, Real e) { return p.energy < e; }) -
            points.begin());
    } else {
        const Real low = points[firstAbove - 1].energy;
        const Real high = points[firstAbove].energy;
        // The jump lies on the singular point where the table has one; else halfway between
        // the two points that bracket it, as the computed set places them, which is closer to
        // where its f' diverges than a binding energy from another source.
        const Real inside = singularAt.value_or((low + high) / 2);
        result.edgeEnergy = inside > low && inside < high ? inside : (low + high) / 2;
    }
    const Real split = result.edgeEnergy;
    std::vector<TablePoint> below;
    std::vector<TablePoint> above;
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (points[k].energy != split) {
            (k < firstAbove ? below : above).push_back(points[k]);
        }
    }
    if (below.empty() || above.empty()) {
        for (Real energy : energies) {
            const TablePoint value = onSide(below.empty() ? above : below, energy);
            result.f1.push_back(value.f1);
            result.f2.push_back(value.f2);
        }
        return result;
    }

    // f' of a table whose f'' jumps by J at the edge E_t holds (J/π) ln|E − E_t|; that part is
    // taken out before interpolating and put back exactly, so the straight pieces follow only
    // the smooth rest.
    const Real jump = onSide(above, split).f2 - onSide(below, split).f2;
    result.edgeJump = jump;
    const auto edgeLogarithm = [&](Real energy) {
        return energy == split ? 0 : jump / std::numbers::pi * std::log(std::abs(energy - split));
    };
    for (std::vector<TablePoint>* side : {&below, &above}) {
        for (TablePoint& point : *side) {
            point.f1 -= edgeLogarithm(point.energy);
        }
    }
    for (Real energy : energies) {
        const TablePoint value = energy < split ? onSide(below, energy) : onSide(above, energy);
        result.f1.push_back(value.f1 + edgeLogarithm(energy));
        result.f2.push_back(value.f2);
    }

    // Between the scan's points around the edge, f'' is straight from one side's value to the
    // other's, not a jump; f' is made the partner of that f'' by adding the transform of the
    // difference, whose jump also cancels the logarithm above.
    const auto firstOver = std::lower_bound(energies.begin(), energies.end(), split);
    if (firstOver != energies.begin() && firstOver != energies.end()) {
        const auto b = static_cast<std::size_t>(firstOver - energies.begin());
        const auto a = b - 1;
        const Real straight = along(split, energies[a], result.f2[a], energies[b], result.f2[b]);
        const std::array<Real, 4> nodes = {energies[a], split, split, energies[b]};
        const std::array<Real, 4> difference = {0, straight - onSide(below, split).f2,
                                                straight - onSide(above, split).f2, 0};
        const std::vector<Real> shift = kramersKronigShift(nodes, difference, energies);
        for (std::size_t k = 0; k < energies.size(); ++k) {
            result.f1[k] += shift[k];
        }
    }
    return result;
}

ScaleFit fitScale(std::span<const Real> energy, std::span<const Real> mu,
                  std::span<const Real> f2Table, Real edgeEnergy, const std::string& fileName) {
    ScaleFit fit;
    const Real first = energy.empty() ? 0 : energy.front();
    const Real last = energy.empty() ? 0 : energy.back();
    fit.belowFrom = std::max(first, edgeEnergy + ScaleBelowFrom);
    fit.belowTo = std::min(last, edgeEnergy + ScaleBelowTo);
    fit.aboveFrom = std::max(first, edgeEnergy + ScaleAboveFrom);
    fit.aboveTo = last;
    std::vector<std::size_t> used;
    for (std::size_t k = 0; k < energy.size(); ++k) {
        if (energy[k] >= fit.belowFrom && energy[k] <= fit.belowTo) {
            ++fit.belowPoints;
            used.push_back(k);
        } else if (energy[k] >= fit.aboveFrom && energy[k] <= fit.aboveTo) {
            ++fit.abovePoints;
            used.push_back(k);
        }
    }
    if (fit.belowPoints < 2 || fit.abovePoints < 2) {
        fail(fileName, "too few points away from the edge (" + eV(edgeEnergy) +
                           ") to scale the scan: " + std::to_string(fit.belowPoints) +
                           " from edge - 200 to edge - 20 eV and " +
                           std::to_string(fit.abovePoints) +
                           " from edge + 50 eV to the scan's end; two of each are needed");
    }

    // The signal is centred and scaled first, so that the normal equations are well conditioned
    // whatever its units.
    Real mean = 0;
    for (std::size_t k : used) {
        mean += mu[k];
    }
    mean /= static_cast<Real>(used.size());
    Real spread = 0;
    for (std::size_t k : used) {
        spread += (mu[k] - mean) * (mu[k] - mean);
    }
    spread = std::sqrt(spread / static_cast<Real>(used.size()));
    constexpr Real EnergyUnit = 100;
    std::array<std::array<Real, 4>, 3> system{};
    for (std::size_t k : used) {
        const std::array<Real, 3> row = {spread > 0 ? (mu[k] - mean) / spread : 0, 1,
                                         (energy[k] - edgeEnergy) / EnergyUnit};
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::size_t j = 0; j < 3; ++j) {
                system[i][j] += row[i] * row[j];
            }
            system[i][3] += row[i] * f2Table[k];
        }
    }
    // Gaussian elimination with partial pivoting.
    const Real size = system[1][1];
    for (std::size_t column = 0; column < 3; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < 3; ++row) {
            if (std::abs(system[row][column]) > std::abs(system[pivot][column])) {
                pivot = row;
            }
        }
        if (!(std::abs(system[pivot][column]) > 1e-9 * size)) {
            fail(fileName,
                 "the signal is flat or a straight line in energy, so it cannot be scaled");
        }
        std::swap(system[column], system[pivot]);
        for (std::size_t row = 0; row < 3; ++row) {
            if (row != column) {
                const Real factor = system[row][column] / system[column][column];
                for (std::size_t j = column; j < 4; ++j) {
                    system[row][j] -= factor * system[column][j];
                }
            }
        }
    }
    const Real scaled = system[0][3] / system[0][0];
    const Real constant = system[1][3] / system[1][1];
    const Real linear = system[2][3] / system[2][2];
    fit.scale = scaled / spread;
    fit.offset = constant - scaled * mean / spread;
    fit.slope = linear / EnergyUnit;
    if (!(fit.scale > 0) || !std::isfinite(fit.scale)) {
        fail(fileName, "the signal falls where the table's f'' rises across the edge (scale " +
                           formatFixed(fit.scale, 0, 4) + "); is the signal's column right?");
    }
    Real squares = 0;
    for (std::size_t k : used) {
        const Real residual =
            fit.scale * mu[k] + fit.offset + fit.slope * (energy[k] - edgeEnergy) - f2Table[k];
        squares += residual * residual;
    }
    fit.rmsResidual = std::sqrt(squares / static_cast<Real>(used.size()));
    return fit;
}

ScanResult analyseScan(const MeasuredScan& scan, const CurveSlot& table, int edge, Real edgeEnergy,
                       DataSet dataSet) {
    const std::vector<Real>& energy = scan.energy;
    const std::string edgeText = std::string(EdgeNames[static_cast<std::size_t>(edge)]);
    const std::string symbol = table.Symbol;
    if (energy.empty() || !(energy.front() < edgeEnergy && energy.back() > edgeEnergy)) {
        fail(scan.fileName,
             "the scan covers " +
                 (energy.empty() ? std::string("no energies")
                                 : formatFixed(energy.front(), 0, 1) + " to " + eV(energy.back())) +
                 " but does not reach from below to above the " + symbol + " " + edgeText +
                 " edge at " + eV(edgeEnergy));
    }
    const TableAtScan tableValues = tableAtEnergies(table, edgeEnergy, energy);
    const ScaleFit fit = fitScale(energy, scan.mu, tableValues.f2, edgeEnergy, scan.fileName);

    const std::size_t n = energy.size();
    std::vector<Real> f2Scan(n);
    std::vector<Real> deltaF2(n);
    for (std::size_t k = 0; k < n; ++k) {
        f2Scan[k] = fit.scale * scan.mu[k] + fit.offset + fit.slope * (energy[k] - edgeEnergy);
        deltaF2[k] = f2Scan[k] - tableValues.f2[k];
    }
    const std::vector<Real> shift = kramersKronigShiftAtPoints(energy, deltaF2);

    ScanResult result;
    result.fileName = scan.fileName;
    result.points.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        ScanPoint& point = result.points[k];
        point.energy = energy[k];
        point.wavelength = CodataWavelengthEnergyProduct / energy[k];
        point.f2Scan = f2Scan[k];
        point.f1Scan = tableValues.f1[k] + shift[k];
        point.f2Table = tableValues.f2[k];
        point.f1Table = tableValues.f1[k];
    }
    ScanSummary& summary = result.summary;
    summary.symbol = symbol;
    summary.edge = edge;
    summary.edgeEnergy = edgeEnergy;
    summary.dataSet = dataSet;
    summary.signal = scan.signal;
    summary.fit = fit;
    // The best point within a window around the edge, else within the whole scan.
    const auto best = [&](Real below, Real above, auto better) {
        const ScanPoint* found = nullptr;
        for (const bool whole : {false, true}) {
            for (const ScanPoint& point : result.points) {
                const bool inside =
                    point.energy >= edgeEnergy - below && point.energy <= edgeEnergy + above;
                if ((whole || inside) && (found == nullptr || better(point, *found))) {
                    found = &point;
                }
            }
            if (found != nullptr) {
                break;
            }
        }
        return found;
    };
    const ScanPoint* peak =
        best(PeakBelowEdge, PeakAboveEdge,
             [](const ScanPoint& a, const ScanPoint& b) { return a.f2Scan > b.f2Scan; });
    const ScanPoint* inflection =
        best(InflectionAroundEdge, InflectionAroundEdge,
             [](const ScanPoint& a, const ScanPoint& b) { return a.f1Scan < b.f1Scan; });
    summary.peakEnergy = peak->energy;
    summary.peakF2 = peak->f2Scan;
    summary.inflectionEnergy = inflection->energy;
    summary.inflectionF1 = inflection->f1Scan;
    return result;
}

CurveSlot scanCurve(const ScanResult& scan) {
    CurveSlot curve;
    curve.Symbol = scan.summary.symbol;
    curve.DataSetLabel = " (scan: " + scan.fileName + ")";
    const std::size_t total = scan.points.size();
    const std::size_t kept = std::min<std::size_t>(total, MaxPoints);
    curve.PointCount = static_cast<std::int32_t>(kept);
    for (std::size_t k = 0; k < kept; ++k) {
        // Evenly over the scan, its first and last points always kept.
        const std::size_t from = kept > 1 ? k * (total - 1) / (kept - 1) : 0;
        curve.Energy[k] = scan.points[from].energy;
        curve.F1[k] = scan.points[from].f1Scan;
        curve.F2[k] = scan.points[from].f2Scan;
    }
    return curve;
}

ScanResult analyseScanFile(const std::string& path, const ScanOptions& options,
                           const std::string& dataFolder) {
    return analyseScanTable(readScanFile(path), options, dataFolder);
}

ScanResult analyseScanTable(const ScanTable& table, const ScanOptions& options,
                            const std::string& dataFolder) {
    const std::string& name = table.fileName;

    std::string symbol;
    if (!options.element.empty()) {
        int z = 0;
        const std::string& text = options.element;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), z);
        symbol = error == std::errc() && end == text.data() + text.size()
                     ? (z >= 1 && z <= ElementCount ? knownElementSymbol(elementSymbol(z)) : "")
                     : knownElementSymbol(text);
        if (symbol.empty()) {
            fail(name, "\"" + text.substr(0, 20) + "\" is not an element");
        }
    } else {
        symbol = table.elementSymbol;
        if (symbol.empty()) {
            fail(name, "the file does not name its element (Element.symbol); give the element");
        }
    }
    int z = 0;
    for (int k = 1; k <= ElementCount; ++k) {
        if (elementSymbol(k) == asciiUpper(symbol)) {
            z = k;
        }
    }
    const std::string edgeText = !options.edge.empty() ? options.edge : table.edgeName;
    if (edgeText.empty() && !options.edgeFromEnergies) {
        fail(name, "the file does not name its edge (Element.edge); give the edge");
    }
    std::optional<int> edge;
    if (!edgeText.empty()) {
        edge = edgeOfName(edgeText);
        if (!edge) {
            fail(name, "the " + asciiUpper(edgeText.substr(0, 10)) +
                           " edge is not one the data sets know (K, L1, L2, L3, M1, M2)");
        }
    }

    const MeasuredScan scan = measureAbsorption(table, options.columns);
    ElementTables tables;
    try {
        tables = readElementTables(dataFolder, options.dataSet, z);
    } catch (const PlanError& error) {
        fail(name, error.what());
    }
    if (!edge) {
        edge = edgeCrossedByScan(scan, tables.edges, symbol);
    }
    const Real edgeEnergy = tables.edges[static_cast<std::size_t>(*edge)];
    if (!(edgeEnergy > 0)) {
        fail(name,
             "no energy is known for the " + std::string(EdgeNames[*edge]) + " edge of " + symbol);
    }
    ScanResult result = analyseScan(scan, *tables.curve, *edge, edgeEnergy, options.dataSet);
    result.warnings = table.warnings;
    result.fileSymbol = table.elementSymbol;
    return result;
}

} // namespace vortela
