#pragma once

#include "data/Real.h"

#include <array>
#include <cstdint>
#include <string>

namespace vortela {

/// Room of one slot of the store.
inline constexpr int MaxPoints = 2000;

/// The curves of one selected element. Points are numbered from 1 as the user sees them;
/// point k lives at index k - 1 of the arrays.
struct CurveSlot {
    /// Asks for a slot whose points are left unwritten, for a reader that fills the points it
    /// reads and never looks past them: the 48 kB of a slot then cost only the pages its points
    /// take.
    struct Unfilled {};

    CurveSlot() : Energy{}, F1{}, F2{} {}
    explicit CurveSlot(Unfilled) {}

    std::string Symbol;          // upper case while a load runs, spelled (Fe) once it completes
    std::string DataSetLabel;    // " (Henke)" while the element is compared across data sets
    std::int32_t PointCount = 0; // below 1 means none
    std::array<Real, MaxPoints> Energy;
    std::array<Real, MaxPoints> F1;
    std::array<Real, MaxPoints> F2;
    Real F1Min = 0;
    Real F1Max = 0;
    Real F2Min = 0;
    Real F2Max = 0;
    std::int32_t F1MinIndex = 0; // 1-based numbers of the points holding the extremes
    std::int32_t F1MaxIndex = 0;
    std::int32_t F2MinIndex = 0;
    std::int32_t F2MaxIndex = 0;

    /// The curve as labels and readout rows name it: "Fe", or "Fe (Henke)" in a comparison.
    std::string name() const { return Symbol + DataSetLabel; }

    /// Number of valid points, never negative.
    int count() const { return PointCount > 0 ? PointCount : 0; }
};

/// The two slots, numbered 1 and 2 like the selection.
struct CurveStore {
    std::array<CurveSlot, 2> Slots;

    CurveSlot& slot(int k) { return Slots[static_cast<std::size_t>(k - 1)]; }
    const CurveSlot& slot(int k) const { return Slots[static_cast<std::size_t>(k - 1)]; }
};

} // namespace vortela
