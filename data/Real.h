#pragma once

namespace vortela {

/// The floating-point type of every stored quantity: energies in eV, factors in electrons,
/// wavelengths in ångström.
using Real = double;

/// Wavelength (Å) and energy (eV) convert through this constant everywhere: λ = 12398.0 / E.
inline constexpr Real WavelengthEnergyProduct = 12398.0;

} // namespace vortela
