#pragma once

#include "data/CurveStore.h"
#include "data/EdgeEnergies.h"
#include "data/ProgramState.h"
#include "data/Real.h"

#include <array>
#include <cstddef>

namespace vortela {

/// Number of energies the two elements are resampled onto in the Differences window.
inline constexpr int DifferenceGridSize = 1000;

/// Starting bounds of the search for the smallest and largest difference.
inline constexpr Real DeltaSearchStartMin = 100000;
inline constexpr Real DeltaSearchStartMax = -100000;

/// A value per grid point; grid point i (numbered from 1) lives at index i − 1.
using GridValues = std::array<Real, DifferenceGridSize>;

/// One slot's f' and f'' resampled onto the grid energies.
struct SlotResampling {
    GridValues F1{};
    GridValues F2{};
};

/// Both elements resampled onto a common energy grid spanning the plot window, and the
/// differences slot 2 minus slot 1. Rebuilt at each drawing of the Differences window.
struct DifferenceGrid {
    GridValues Energy{};                 // the grid energies, some replaced by edge energies
    std::array<SlotResampling, 2> Slots; // slot 1 and slot 2, edge extremes included
    GridValues DeltaF1{};                // f'(slot 2) − f'(slot 1)
    GridValues DeltaF2{};                // f''(slot 2) − f''(slot 1)
    Real DeltaMin = DeltaSearchStartMin; // smallest of all DeltaF1 and DeltaF2 values
    Real DeltaMax = DeltaSearchStartMax; // largest of all DeltaF1 and DeltaF2 values

    /// The accessors below number grid points from 1 and slots from 1.
    Real gridEnergy(int i) const { return Energy[index(i)]; }
    Real deltaF1(int i) const { return DeltaF1[index(i)]; }
    Real deltaF2(int i) const { return DeltaF2[index(i)]; }
    Real resampledF1(int slot, int i) const { return Slots[index(slot)].F1[index(i)]; }
    Real resampledF2(int slot, int i) const { return Slots[index(slot)].F2[index(i)]; }

private:
    static std::size_t index(int number) { return static_cast<std::size_t>(number - 1); }
};

/// The spacing of the uniform grid over [energyMin, energyMax]: (energyMax − energyMin) / 999.
Real differenceGridStep(Real energyMin, Real energyMax);

/// The uniform grid: energyMin + (i − 1) × step, the last point exactly energyMax.
GridValues uniformGridEnergies(Real energyMin, Real energyMax);

/// Resamples one slot's curve at each of the grid energies, which must not decrease.
///
/// Only points with an energy inside [energyMin, energyMax] take part. At a grid energy E the
/// pair is the first such point with an energy of at least E (upper) and the one before it
/// (lower); when one of the edges lies strictly between their energies the pair moves one
/// point earlier in the table, so the line of the two points below the edge is extended.
/// The value is that of the line through the pair at E; 0 where no point reaches E; the upper
/// point's own values where the pair has no lower point in the window or its two energies
/// are equal.
SlotResampling resampleSlot(const CurveSlot& curve, const std::array<Real, EdgeCount>& edges,
                            Real energyMin, Real energyMax, const GridValues& gridEnergies);

/// Builds the grid from the loaded curves, edges and plot window, always from both slots: the
/// resampling, then the edge points (each in-window edge moves its nearest grid point to the
/// edge energy, where the slot takes its smallest f' and largest f''), then the differences
/// and their extremes.
DifferenceGrid computeDifferenceGrid(const ProgramState& state);

} // namespace vortela
