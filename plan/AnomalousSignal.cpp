/*
 * Estimates anomalous signal ratios as plain fractions from atom counts and scattering factors.
 */
#include "plan/AnomalousSignal.h"

#include <cmath>

namespace vortela {

Real nonHydrogenAtomsOfResidues(Real residues) {
    return residues * AtomsPerResidue;
}

Real bijvoetRatio(Real anomalousSites, Real nonHydrogenAtoms, Real f2) {
    // 2 sites in 400 atoms with f'' 6.7 give sqrt(0.01) * 6.7 / 6.7 = 0.1.
    return std::sqrt(2 * anomalousSites / nonHydrogenAtoms) * f2 / ProteinAtomZEffective;
}

Real dispersiveRatio(Real anomalousSites, Real nonHydrogenAtoms, Real f1First, Real f1Second) {
    return std::sqrt(anomalousSites / (2 * nonHydrogenAtoms)) * std::abs(f1First - f1Second) /
           ProteinAtomZEffective;
}

} // namespace vortela
