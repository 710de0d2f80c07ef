#pragma once

#include "cli/Arguments.h"
#include "plan/WavelengthPlan.h"
#include "scan/ScanAnalysis.h"

#include <string>

namespace vortela::cli {

/// The scan's f'' and f' as CHOOCH writes its .efs file, which SHARP-family and CRANK pipelines
/// read: one line a point, energy (eV), f'' and f', in rising energy, with no heading.
std::string scanAsEfs(const ScanResult& result);

/// The plan for SHELXL: per wavelength a REM line naming it, then `DISP $Se f' f''`.
std::string planAsShelx(const WavelengthPlan& plan);

/// The plan for phenix: per wavelength a comment naming it, then a block
/// `wavelength { lambda = … f_prime = … f_double_prime = … }`.
std::string planAsPhenix(const WavelengthPlan& plan);

/// The plan in a phasing program's format: planAsPhenix for Phenix, else planAsShelx (the
/// parser gives Efs to scan alone).
std::string formatPlanForPhasing(const WavelengthPlan& plan, PhasingFormat format);

} // namespace vortela::cli
