#pragma once

#include "data/Real.h"
#include "scan/ScanFile.h"

#include <string>
#include <vector>

namespace vortela {

/// The fewest distinct energies a scan must have.
inline constexpr int MinimumScanPoints = 20;

/// Which columns the signal comes from. Each is a column name (any case) or a 1-based column
/// number; an empty one is taken from the file's column names when they leave no doubt.
struct SignalColumns {
    std::string energy; // the abscissa; column 1 when empty
    std::string i0;
    std::string itrans;
    std::vector<std::string> ifluor; // summed
    std::string mu;                  // a ready μ column: mutrans, mufluor, normtrans, normfluor
};

/// How μ(E) was formed.
enum class SignalKind { Transmission, Fluorescence, Absorption };

/// A scan's absorption against energy, sorted by energy, each energy once.
struct MeasuredScan {
    std::string fileName;
    std::vector<Real> energy; // eV, rising
    std::vector<Real> mu;     // any scale
    SignalKind kind = SignalKind::Absorption;
    std::string signal; // how μ was formed, e.g. "ln(i0/itrans)"
};

/// μ(E) from a scan table: transmission ln(i0/itrans), fluorescence (sum of ifluor)/i0, or a
/// ready μ column. Without options, i0 with itrans is transmission, i0 with ifluor columns is
/// fluorescence and a single mutrans, mufluor, normtrans or normfluor column is taken as it is;
/// mixing itrans with ifluor, or several μ columns, is ambiguous. An i0 given alone divides the
/// itrans or ifluor columns the names settle, and is refused when they settle none. A table of
/// two columns whose names settle nothing has its second column as the signal, as it stands
/// (a beamline's fluorescence counts). The energy is the `energy`
/// column in eV or keV, or `angle` (degrees or radians) with Mono.d_spacing. Points are sorted
/// by energy and the μ of equal energies averaged.
///
/// Throws ScanError naming the file (and the line where one applies): AmbiguousSignal listing
/// the columns when they do not settle the signal; Unusable for a column option that names no
/// column, an energy that is not positive, a non-positive i0, itrans or fluorescence, angles
/// without a d-spacing, or fewer than MinimumScanPoints energies.
MeasuredScan measureAbsorption(const ScanTable& table, const SignalColumns& columns);

/// The columns of a table as a message lists them: "1 energy, 2 i0, 3 itrans".
std::string columnList(const ScanTable& table);

} // namespace vortela
