#pragma once

#include "data/CurveStore.h"
#include "data/EdgeEnergies.h"
#include "plan/WavelengthPlan.h"
#include "scan/ScanAnalysis.h"

#include <array>

namespace vortela {

/// The texts that say where a planned wavelength's values come from.
inline constexpr const char* FromScan = "from scan";
inline constexpr const char* FromTable = "from table";

/// Plans from a measured scan of the element whose table is curve (with its edges): the peak
/// and the inflection are the scan's (its largest f'' and smallest f'), each remote the scan's
/// point nearest to edge + offset when the scan reaches that energy, else the table's; every
/// row says which, and the ratios use those values. The note on inseparable peak and
/// inflection gives way to scanNote, which names the scan and its fit.
///
/// Throws PlanError as planWavelengths does, and when the request's edge is not the scan's.
WavelengthPlan planFromScan(const ScanResult& scan, const CurveSlot& curve,
                            const std::array<Real, EdgeCount>& edges, const PlanRequest& request);

/// "From the scan se.xdi (ln(i0/itrans)): f'' scaled to the table, scale 0.86, RMS residual
/// 0.108 e over 12458.0 to 12638.0 eV and 12708.0 to 12958.0 eV; f' by Kramers-Kronig."
std::string scanNote(const ScanResult& scan);

} // namespace vortela
