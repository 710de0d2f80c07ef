#include "output/DifferenceGrid.h"

#include "plot/SurfaceMapping.h"

#include <algorithm>
#include <cstddef>

namespace vortela {

namespace {

/// The value at `energy` of the line through (energyLow, valueLow) and (energyHigh, valueHigh).
/// Kept in exactly this form, as the digits of the drawn differences depend on it.
Real lineValue(Real energyLow, Real valueLow, Real energyHigh, Real valueHigh, Real energy) {
    return (valueHigh - valueLow) / (energyHigh - energyLow) * energy +
           (energyHigh * valueLow - energyLow * valueHigh) / (energyHigh - energyLow);
}

bool edgeStrictlyBetween(const std::array<Real, EdgeCount>& edges, Real low, Real high) {
    return std::any_of(edges.begin(), edges.end(),
                       [&](Real edge) { return edge > low && edge < high; });
}

bool energyInWindow(Real energy, Real energyMin, Real energyMax) {
    return energy >= energyMin && energy <= energyMax;
}

int pointsOf(const CurveSlot& curve) {
    return std::min(curve.count(), MaxPoints);
}

/// True when any point of the slot's table, in the window or not, reaches `energy`.
bool tableReaches(const CurveSlot& curve, Real energy) {
    const auto end = curve.Energy.begin() + pointsOf(curve);
    return std::any_of(curve.Energy.begin(), end, [&](Real e) { return e >= energy; });
}

/// The grid point nearest to an in-window edge, numbered from 1. A zero-width (or unusable)
/// step would divide by zero: every grid energy is then the same, so the first point is as
/// near as any.
int edgeGridPoint(Real edge, Real energyMin, Real step) {
    if (!(step > 0)) {
        return 1;
    }
    const Real nearest = roundHalfEven((edge - energyMin) / step) + 1;
    if (!(nearest >= 1)) {
        return 1;
    }
    return nearest > DifferenceGridSize ? DifferenceGridSize : static_cast<int>(nearest);
}

} // namespace

Real differenceGridStep(Real energyMin, Real energyMax) {
    return (energyMax - energyMin) / (DifferenceGridSize - 1);
}

GridValues uniformGridEnergies(Real energyMin, Real energyMax) {
    const Real step = differenceGridStep(energyMin, energyMax);
    GridValues energies{};
    for (int i = 1; i <= DifferenceGridSize; ++i) {
        energies[static_cast<std::size_t>(i - 1)] = energyMin + (i - 1) * step;
    }
    // energyMin + 999 × step can land one rounding above energyMax, beyond the last in-window
    // point, which would drop both curves to 0 at the right end; the window's end is exact.
    energies.back() = energyMax;
    return energies;
}

SlotResampling resampleSlot(const CurveSlot& curve, const std::array<Real, EdgeCount>& edges,
                            Real energyMin, Real energyMax, const GridValues& gridEnergies) {
    SlotResampling result;
    const int count = pointsOf(curve);
    const auto energyAt = [&](int k) { return curve.Energy[static_cast<std::size_t>(k)]; };
    const auto inWindow = [&](int k) { return energyInWindow(energyAt(k), energyMin, energyMax); };

    // One forward walk: as the grid energy rises, the first in-window point reaching it can
    // only move later in the table (whatever the table's order), so a cursor replaces the
    // rescan from point 1 at every grid energy. Indices here are 0-based.
    int upper = 0;
    int lastInWindowBefore = -1; // the last in-window point before `upper`, -1 for none
    for (std::size_t g = 0; g < gridEnergies.size(); ++g) {
        const Real energy = gridEnergies[g];
        while (upper < count && !(inWindow(upper) && energyAt(upper) >= energy)) {
            if (inWindow(upper)) {
                lastInWindowBefore = upper;
            }
            ++upper;
        }
        if (upper == count) {
            break; // no point reaches this energy nor any later one: the values stay 0
        }

        int low = lastInWindowBefore;
        int high = upper;
        if (low >= 0 && edgeStrictlyBetween(edges, energyAt(low), energyAt(high))) {
            // Across an edge the curve jumps: extend the line of the two points below it.
            low -= 1;
            high -= 1;
            if (low >= 0 && !inWindow(low)) {
                low = -1;
            }
        }

        const auto h = static_cast<std::size_t>(high);
        // Without a lower point (below the first in-window point, or an edge pair leaving
        // the window) or with two points at one energy there is no line: the upper point's
        // own values keep the curve finite and flat.
        if (low < 0 || energyAt(low) == energyAt(high)) {
            result.F1[g] = curve.F1[h];
            result.F2[g] = curve.F2[h];
            continue;
        }
        const auto l = static_cast<std::size_t>(low);
        result.F1[g] =
            lineValue(curve.Energy[l], curve.F1[l], curve.Energy[h], curve.F1[h], energy);
        result.F2[g] =
            lineValue(curve.Energy[l], curve.F2[l], curve.Energy[h], curve.F2[h], energy);
    }
    return result;
}

DifferenceGrid computeDifferenceGrid(const ProgramState& state) {
    const Real energyMin = state.Plot.EnergyMin;
    const Real energyMax = state.Plot.EnergyMax;

    DifferenceGrid grid;
    grid.Energy = uniformGridEnergies(energyMin, energyMax);
    for (int slot = 1; slot <= 2; ++slot) {
        grid.Slots[static_cast<std::size_t>(slot - 1)] = resampleSlot(
            state.Curves.slot(slot), state.Edges.slot(slot), energyMin, energyMax, grid.Energy);
    }

    // Each edge in the window gets a grid point of its own, where the curve shows its extremes
    // as a spike. A later edge on the same point sets the energy.
    const Real step = differenceGridStep(energyMin, energyMax);
    for (int edge = 0; edge < EdgeCount; ++edge) {
        for (int slot = 1; slot <= 2; ++slot) {
            const Real energy = state.Edges.slot(slot)[static_cast<std::size_t>(edge)];
            if (energy == 0 || !energyInWindow(energy, energyMin, energyMax)) {
                continue;
            }
            const auto g = static_cast<std::size_t>(edgeGridPoint(energy, energyMin, step) - 1);
            grid.Energy[g] = energy;
            const CurveSlot& curve = state.Curves.slot(slot);
            if (tableReaches(curve, energy)) {
                SlotResampling& values = grid.Slots[static_cast<std::size_t>(slot - 1)];
                values.F1[g] = curve.F1Min;
                values.F2[g] = curve.F2Max;
            }
        }
    }

    const SlotResampling& first = grid.Slots[0];
    const SlotResampling& second = grid.Slots[1];
    for (std::size_t g = 0; g < grid.Energy.size(); ++g) {
        grid.DeltaF1[g] = second.F1[g] - first.F1[g];
        grid.DeltaF2[g] = second.F2[g] - first.F2[g];
        for (const Real delta : {grid.DeltaF1[g], grid.DeltaF2[g]}) {
            if (delta < grid.DeltaMin) {
                grid.DeltaMin = delta;
            }
            if (delta > grid.DeltaMax) {
                grid.DeltaMax = delta;
            }
        }
    }
    return grid;
}

} // namespace vortela
