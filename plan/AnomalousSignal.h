#pragma once

#include "data/Real.h"

namespace vortela {

/// Non-hydrogen atoms counted for each residue of a protein.
inline constexpr Real AtomsPerResidue = 7.8;

/// Effective scattering of an average protein atom at zero angle, in electrons
/// (Hendrickson & Ogata, Methods Enzymol. 276, 1997).
inline constexpr Real ProteinAtomZEffective = 6.7;

/// Non-hydrogen atoms of a protein of `residues` residues.
Real nonHydrogenAtomsOfResidues(Real residues);

/// Expected Bijvoet ratio <|ΔF±|>/<|F|> of `anomalousSites` atoms with this f'' among
/// `nonHydrogenAtoms` protein atoms: sqrt(2 N_A / N_T) · f'' / Z_eff, as a fraction (0.0291
/// for 2.91 %). Both counts must be above zero.
Real bijvoetRatio(Real anomalousSites, Real nonHydrogenAtoms, Real f2);

/// Expected dispersive ratio <|ΔF_λ1λ2|>/<|F|> between two wavelengths with these f':
/// sqrt(N_A / (2 N_T)) · |f'₁ − f'₂| / Z_eff, as a fraction. Both counts must be above zero.
Real dispersiveRatio(Real anomalousSites, Real nonHydrogenAtoms, Real f1First, Real f1Second);

} // namespace vortela
