#pragma once

namespace vortela {

/// The floating-point type of every stored quantity: energies in eV, factors in electrons,
/// wavelengths in ångström.
using Real = double;

/// The window's constant for wavelength (Å) and energy (eV): λ = 12398.0 / E on the diagram's
/// axis, in the readout, the query and the results file, which have always shown it.
inline constexpr Real WavelengthEnergyProduct = 12398.0;

/// hc in eV·Å as CODATA gives it (12398.419...), for the planner and the command line, whose
/// wavelengths are typed at a beamline: the window's 12398.0 puts them 3.4e-5 short, 0.4 eV
/// at the Se K edge.
inline constexpr Real CodataWavelengthEnergyProduct = 12398.42;

} // namespace vortela
