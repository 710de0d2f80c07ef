#pragma once

#include "data/Real.h"

namespace vortela {

/// A world window: the energy bounds in eV and the bounds of each factor.
struct PlotRange {
    Real EnergyMin = 0;
    Real EnergyMax = 0;
    Real F1Min = 0;
    Real F1Max = 0;
    Real F2Min = 0;
    Real F2Max = 0;
    friend bool operator==(const PlotRange&, const PlotRange&) = default;
};

} // namespace vortela
