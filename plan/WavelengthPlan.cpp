/*
 * Plans the peak, inflection and two remote wavelengths for an absorption edge from an element's
 * tabulated f' and f'' points. planWavelengths first has checkRequest throw PlanError for bad
 * input, then picks four table points, asks inseparableReason whether peak and inflection are
 * really two wavelengths, and fills a row per role with its signal ratios and spacing. The SAD
 * note comes last because it quotes finished rows. Picked points are passed around as indices from
 * 0, and the helpers scan the whole table, so its energies need not be sorted.
 */
#include "plan/WavelengthPlan.h"

#include "data/Elements.h"
#include "data/NumberText.h"
#include "plan/AnomalousSignal.h"
#include "plan/PlanInput.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vortela {

namespace {

// The windows around the edge that the peak and the inflection are looked for in.
constexpr Real PeakBelowEdge = 50;
// Both ends of the window count: an edge at 12658 eV has its peak looked for from 12608 to 12758
// eV.
constexpr Real PeakAboveEdge = 100;
constexpr Real InflectionAroundEdge = 50;

struct EnergyRange {
    Real low = 0;
    Real high = 0;
    bool holds(Real energy) const { return energy >= low && energy <= high; }
};

// Searches for the extremes instead of taking the first and last point, so the table may be in any
// order. The curve must hold at least one point; both callers test count() first, since the
// results are dereferenced here.
EnergyRange energyRangeOf(const CurveSlot& curve) {
    const auto first = curve.Energy.begin();
    const auto [low, high] = std::minmax_element(first, first + curve.count());
    return {*low, *high};
}

std::string rangeText(const EnergyRange& range) {
    return formatFixed(range.low, 0, 1) + " to " + formatFixed(range.high, 0, 1) + " eV";
}

std::string edgeName(int edge) {
    return EdgeNames[static_cast<std::size_t>(edge)];
}

// The numbers (from 0) of the points nearest to energy on either side of it: the highest
// energy below and the lowest above; -1 where there is none.
std::pair<int, int> neighboursOf(const CurveSlot& curve, Real energy) {
    // A point exactly at energy belongs to neither side, so a point's own entry and repeats of its
    // energy are passed over.
    int below = -1;
    int above = -1;
    for (int k = 0; k < curve.count(); ++k) {
        const Real e = curve.Energy[static_cast<std::size_t>(k)];
        if (e < energy && (below < 0 || e > curve.Energy[static_cast<std::size_t>(below)])) {
            below = k;
        }
        if (e > energy && (above < 0 || e < curve.Energy[static_cast<std::size_t>(above)])) {
            above = k;
        }
    }
    return {below, above};
}

// Spacing of the tabulated energies around a point: half the distance between its nearest
// neighbours, or the one distance at an end of the table.
Real spacingAround(const CurveSlot& curve, Real energy) {
    const auto [below, above] = neighboursOf(curve, energy);
    const auto at = [&](int k) { return curve.Energy[static_cast<std::size_t>(k)]; };
    // With points at 100, 110 and 130 eV, the spacing is (130 - 100) / 2 = 15 at 110, and 110 -
    // 100 = 10 at 100. A table with a single energy gives 0.
    if (below >= 0 && above >= 0) {
        return (at(above) - at(below)) / 2;
    }
    if (below >= 0) {
        return energy - at(below);
    }
    return above >= 0 ? at(above) - energy : 0;
}

// The first point of [low, high] for which better() holds against every other; when the window
// holds no point, the better of the two points either side of the edge.
int bestPointNear(const CurveSlot& curve, Real edgeEnergy, EnergyRange window,
                  const std::function<bool(int, int)>& better) {
    // better() has to be a strict comparison: on a tie it then returns false and the earlier point
    // stays.
    int best = -1;
    for (int k = 0; k < curve.count(); ++k) {
        if (window.holds(curve.Energy[static_cast<std::size_t>(k)]) &&
            (best < 0 || better(k, best))) {
            best = k;
        }
    }
    if (best >= 0) {
        return best;
    }
    // The window contains the edge itself, so when none of the table's points is in it, none lies
    // at the edge energy and at least one neighbour exists. Only an empty table could give -1
    // here, and checkRequest refuses that beforehand.
    const auto [below, above] = neighboursOf(curve, edgeEnergy);
    if (below < 0 || above < 0) {
        return below < 0 ? above : below;
    }
    return better(above, below) ? above : below;
}

// A strictly smaller distance is needed to move on, so of two equally near points the
// lower-numbered one is returned.
int nearestPoint(const CurveSlot& curve, Real energy) {
    int nearest = 0;
    for (int k = 1; k < curve.count(); ++k) {
        if (std::abs(curve.Energy[static_cast<std::size_t>(k)] - energy) <
            std::abs(curve.Energy[static_cast<std::size_t>(nearest)] - energy)) {
            nearest = k;
        }
    }
    return nearest;
}

// True when no tabulated point lies strictly between the energies of points a and b.
bool neighbouringPoints(const CurveSlot& curve, int a, int b) {
    const Real low = std::min(curve.Energy[static_cast<std::size_t>(a)],
                              curve.Energy[static_cast<std::size_t>(b)]);
    const Real high = std::max(curve.Energy[static_cast<std::size_t>(a)],
                               curve.Energy[static_cast<std::size_t>(b)]);
    for (int k = 0; k < curve.count(); ++k) {
        const Real e = curve.Energy[static_cast<std::size_t>(k)];
        // Both limits are excluded, so the two points and repeats of their energies do not count
        // as lying between.
        if (e > low && e < high) {
            return false;
        }
    }
    return true;
}

std::string percentText(Real ratio) {
    return formatFixed(ratio * 100, 0, 2) + " %";
}

std::string energyText(Real energy) {
    return formatFixed(energy, 0, 1) + " eV";
}

// Why peak and inflection are one wavelength, or empty when they are two.
std::string inseparableReason(const CurveSlot& curve, int peak, int inflection, Real edge) {
    const Real peakEnergy = curve.Energy[static_cast<std::size_t>(peak)];
    const Real inflectionEnergy = curve.Energy[static_cast<std::size_t>(inflection)];
    // The bandwidth is a fraction of the energy, so the distance needed to tell the two apart
    // grows with the edge energy.
    const Real bandwidth = MonochromatorBandwidth * edge;
    const Real apart = std::abs(peakEnergy - inflectionEnergy);
    const std::string both = "Peak (" + energyText(peakEnergy) + ") and inflection (" +
                             energyText(inflectionEnergy) + ")";
    // Tested first because a point is 0 eV from itself and would otherwise get the bandwidth
    // message, with one energy named twice.
    if (peak == inflection) {
        return "Peak and inflection fall on the same tabulated point (" + energyText(peakEnergy) +
               ")";
    }
    if (apart < bandwidth) {
        return both + " lie " + compactNumber(apart) +
               " eV apart, closer than the monochromator's bandwidth (" +
               formatFixed(bandwidth, 0, 1) + " eV, Si(111))";
    }
    // Points farther apart than the bandwidth can still be next to each other in a coarse table,
    // where the distance reflects the table's steps and not two separate features.
    if (neighbouringPoints(curve, peak, inflection)) {
        return both + " lie on the two sides of one jump, with no tabulated point between them";
    }
    return {};
}

// 100 residues count as 780 atoms; a size given in atoms is taken as it is.
Real nonHydrogenAtomsOf(const PlanRequest& request) {
    return request.sizeUnit == MoleculeSizeUnit::Residues
               ? nonHydrogenAtomsOfResidues(static_cast<Real>(request.moleculeSize))
               : static_cast<Real>(request.moleculeSize);
}

// The checks are ordered so that later ones can rely on earlier ones: points exist before their
// range is taken, the edge index is tested before it is used, and the edge energy is known before
// the remotes are placed from it. The first failure throws, so one message is given at a time.
void checkRequest(const CurveSlot& curve, const std::array<Real, EdgeCount>& edges,
                  const PlanRequest& request, const std::string& symbol) {
    if (curve.count() == 0) {
        throw PlanError("There are no tabulated points for " + symbol + ".");
    }
    const EnergyRange range = energyRangeOf(curve);
    if (edgesInRange(curve, edges).empty()) {
        throw PlanError(symbol + " has no absorption edge within the table's range, " +
                        rangeText(range) + ".");
    }
    if (request.edge < 0 || request.edge >= EdgeCount) {
        throw PlanError("There is no such absorption edge.");
    }
    const Real edgeEnergy = edges[static_cast<std::size_t>(request.edge)];
    if (edgeEnergy <= 0) {
        throw PlanError("No energy is known for the " + edgeName(request.edge) + " edge of " +
                        symbol + ".");
    }
    if (!range.holds(edgeEnergy)) {
        throw PlanError("The " + edgeName(request.edge) + " edge of " + symbol + ", " +
                        formatFixed(edgeEnergy, 0, 1) + " eV, lies outside the table's range, " +
                        rangeText(range) + ".");
    }
    if (request.anomalousSites < 1) {
        throw PlanError("The number of anomalous atoms must be 1 or more.");
    }
    if (request.moleculeSize < 1) {
        throw PlanError(request.sizeUnit == MoleculeSizeUnit::Residues
                            ? "The number of residues must be 1 or more."
                            : "The number of non-hydrogen atoms must be 1 or more.");
    }
    const Real atoms = nonHydrogenAtomsOf(request);
    // The atom count may be fractional: 1 residue makes 7.8 atoms, so 7 anomalous atoms pass and 8
    // are refused.
    if (static_cast<Real>(request.anomalousSites) > atoms) {
        throw PlanError("The " + std::to_string(request.anomalousSites) +
                        " anomalous atoms cannot outnumber the molecule's " + compactNumber(atoms) +
                        " non-hydrogen atoms.");
    }
    // NaN compares false with 0 and would slip past the sign test, so finiteness is tested as
    // well.
    if (!std::isfinite(request.lowRemoteOffset) || request.lowRemoteOffset >= 0) {
        throw PlanError("The low remote lies below the edge: its offset must be below 0 eV.");
    }
    if (!std::isfinite(request.highRemoteOffset) || request.highRemoteOffset <= 0) {
        throw PlanError("The high remote lies above the edge: its offset must be above 0 eV.");
    }
    const auto checkRemote = [&](const char* name, Real offset) {
        // The wanted energy is tested here, before planWavelengths takes the nearest point,
        // because nearestPoint would answer a target beyond the table with its end point and no
        // error.
        const Real target = edgeEnergy + offset;
        if (!range.holds(target)) {
            throw PlanError(std::string(name) + ", " + formatForMessage(target, 1) + " eV (edge " +
                            (offset < 0 ? "- " : "+ ") + compactNumber(std::abs(offset)) +
                            " eV), lies outside the table's range, " + rangeText(range) + ".");
        }
    };
    checkRemote("The low remote", request.lowRemoteOffset);
    checkRemote("The high remote", request.highRemoteOffset);
}

} // namespace

std::vector<int> edgesInRange(const CurveSlot& curve, const std::array<Real, EdgeCount>& edges) {
    std::vector<int> inRange;
    if (curve.count() == 0) {
        return inRange;
    }
    const EnergyRange range = energyRangeOf(curve);
    for (int edge = 0; edge < EdgeCount; ++edge) {
        const Real energy = edges[static_cast<std::size_t>(edge)];
        // An entry of 0 or less marks an edge with no known energy, as in checkRequest.
        if (energy > 0 && range.holds(energy)) {
            inRange.push_back(edge);
        }
    }
    return inRange;
}

std::optional<int> preferredEdge(const CurveSlot& curve, const std::array<Real, EdgeCount>& edges) {
    const std::vector<int> inRange = edgesInRange(curve, edges);
    if (inRange.empty()) {
        return std::nullopt;
    }
    // These are positions in EdgeNames and have to follow its order.
    constexpr int K = 0;
    constexpr int L3 = 3;
    for (int edge : {K, L3}) {
        if (std::find(inRange.begin(), inRange.end(), edge) != inRange.end()) {
            return edge;
        }
    }
    // Neither K nor L3 is in range: the edge with the lowest index is taken, as edgesInRange lists
    // them in ascending order.
    return inRange.front();
}

WavelengthPlan planWavelengths(const CurveSlot& curve, const std::array<Real, EdgeCount>& edges,
                               const PlanRequest& request) {
    const std::string symbol = spellSymbol(asciiUpper(curve.Symbol));
    // Has to come before the rest: the code below uses the edge index and the picked points
    // without testing them again.
    checkRequest(curve, edges, request, symbol);

    WavelengthPlan plan;
    plan.symbol = symbol;
    plan.edge = request.edge;
    plan.edgeEnergy = edges[static_cast<std::size_t>(request.edge)];
    plan.request = request;
    plan.nonHydrogenAtoms = nonHydrogenAtomsOf(request);
    const Real edge = plan.edgeEnergy;
    const auto f1 = [&](int k) { return curve.F1[static_cast<std::size_t>(k)]; };
    const auto f2 = [&](int k) { return curve.F2[static_cast<std::size_t>(k)]; };

    // The entries must stand in the order of WavelengthRole, since they are looked up by role
    // below. The peak is the highest f'', the inflection the lowest f'. The remotes are the points
    // nearest to the edge plus their offsets, so a planned remote can lie somewhat off the
    // requested energy.
    const std::array<int, WavelengthRoleCount> points = {
        bestPointNear(curve, edge, {edge - PeakBelowEdge, edge + PeakAboveEdge},
                      [&](int k, int best) { return f2(k) > f2(best); }),
        bestPointNear(curve, edge, {edge - InflectionAroundEdge, edge + InflectionAroundEdge},
                      [&](int k, int best) { return f1(k) < f1(best); }),
        nearestPoint(curve, edge + request.lowRemoteOffset),
        nearestPoint(curve, edge + request.highRemoteOffset),
    };

    const auto sites = static_cast<Real>(request.anomalousSites);
    const int peak = points[static_cast<std::size_t>(WavelengthRole::Peak)];
    const int inflection = points[static_cast<std::size_t>(WavelengthRole::Inflection)];
    // Settled before the rows are filled, as the peak's row needs the answer for its dispersive
    // ratio.
    const std::string inseparable = inseparableReason(curve, peak, inflection, edge);
    plan.peakAndInflectionInseparable = !inseparable.empty();
    for (int role = 0; role < WavelengthRoleCount; ++role) {
        const int k = points[static_cast<std::size_t>(role)];
        PlannedWavelength& row = plan.wavelengths[static_cast<std::size_t>(role)];
        row.role = static_cast<WavelengthRole>(role);
        // The plan numbers points from 1, the curve's arrays from 0.
        row.point = k + 1;
        row.energy = curve.Energy[static_cast<std::size_t>(k)];
        row.wavelength = CodataWavelengthEnergyProduct / row.energy;
        row.f1 = f1(k);
        row.f2 = f2(k);
        row.spacing = spacingAround(curve, row.energy);
        row.bijvoetRatio = bijvoetRatio(sites, plan.nonHydrogenAtoms, row.f2);
        // The inflection is the reference of the dispersive ratio and would give 0 against itself;
        // a peak that cannot be separated from it is no second wavelength. In both cases the ratio
        // is left unset, which planTableRows writes as an empty cell.
        const bool separateWavelength =
            row.role != WavelengthRole::Inflection &&
            !(row.role == WavelengthRole::Peak && plan.peakAndInflectionInseparable);
        if (separateWavelength) {
            row.dispersiveRatio =
                dispersiveRatio(sites, plan.nonHydrogenAtoms, f1(inflection), row.f1);
        }
    }

    // A measured scan shows the near-edge structure itself; only a free-atom table needs one.
    if (plan.peakAndInflectionInseparable && request.curveSource == CurveSource::FreeAtomTable) {
        plan.separationNote =
            inseparable + ": a free-atom table cannot separate them; a fluorescence scan on the "
                          "sample must.";
    }
    // sadNoteOf reads the peak and high remote rows, so it has to run after the loop that fills
    // them.
    plan.sadNote = sadNoteOf(plan);
    return plan;
}

namespace {

// A wavelength's Bijvoet ratio, with its uncertainty where a scan gave one ("4.12 ± 0.15 %").
std::string bijvoetText(const PlannedWavelength& wavelength) {
    // A missing or zero uncertainty gives the plain percentage. Ratio and uncertainty are both
    // fractions here: 0.0412 with 0.0015 is written as 4.12 ± 0.15 %.
    if (wavelength.bijvoetSigma && *wavelength.bijvoetSigma > 0) {
        return formatFixed(wavelength.bijvoetRatio * 100, 0, 2) + " \xC2\xB1 " +
               percentText(*wavelength.bijvoetSigma);
    }
    return percentText(wavelength.bijvoetRatio);
}

} // namespace

std::string sadNoteOf(const WavelengthPlan& plan) {
    return "SAD: collect at the peak, Bijvoet ratio " + bijvoetText(plan.at(WavelengthRole::Peak)) +
           " (high remote: " + bijvoetText(plan.at(WavelengthRole::HighRemote)) +
           ", with less absorption and radiation damage).";
}

std::string sourceNoteOf(const WavelengthPlan& plan) {
    return plan.scanNote.empty() ? std::string(FreeAtomNote) : plan.scanNote;
}

// Gives two or three lines: the separation note comes first when there is one, followed by the SAD
// advice and the source of the factors.
std::vector<std::string> planNotes(const WavelengthPlan& plan) {
    std::vector<std::string> notes;
    if (!plan.separationNote.empty()) {
        notes.push_back(plan.separationNote);
    }
    notes.push_back(plan.sadNote);
    notes.push_back(sourceNoteOf(plan));
    return notes;
}

} // namespace vortela
