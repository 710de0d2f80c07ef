#pragma once

#include "data/CurveStore.h"
#include "data/DataSet.h"
#include "data/Real.h"
#include "scan/ScanSignal.h"

#include <span>
#include <string>
#include <vector>

namespace vortela {

/// The energies, relative to the edge, whose points scale the scan: below the edge from
/// ScaleBelowFrom to ScaleBelowTo, above it from ScaleAboveFrom to the scan's end.
inline constexpr Real ScaleBelowFrom = -200;
inline constexpr Real ScaleBelowTo = -20;
inline constexpr Real ScaleAboveFrom = 50;

/// The table's f' and f'' at the scan's energies, both taken by the same rule.
struct TableAtScan {
    std::vector<Real> f1;
    std::vector<Real> f2;
    Real edgeEnergy = 0; // where the table's f'' jumps, which the interpolation never crosses
    Real edgeJump = 0;   // by how much
};

/// The table's f' and f'' at energies (rising), consistent with each other as the scan's
/// transform sees them. Both are interpolated linearly between the same two tabulated points,
/// never across the table's own edge (the largest rise of f'' near edgeEnergy): beyond a side's
/// last point they go on along its last two. A point sitting on the edge's singularity of f'
/// (far below both neighbours) is left out, so it cannot leak into the points around it; the
/// singularity itself, (J/π) ln|E − E_edge| for a jump J, is taken out before interpolating and
/// put back exactly. Since the transform takes f'' as straight between the energies, f'' runs
/// straight across the edge between the two energies around it, and f' is the partner of that
/// f'': the transform of the difference from the jump is added to it.
TableAtScan tableAtEnergies(const CurveSlot& table, Real edgeEnergy,
                            std::span<const Real> energies);

/// The windows around the edge where the scan's peak and inflection are looked for, the
/// planner's own: far above the edge the oscillations of a scan can outgrow its white line.
inline constexpr Real PeakBelowEdge = 50;
inline constexpr Real PeakAboveEdge = 100;
inline constexpr Real InflectionAroundEdge = 50;

/// The least-squares fit f''_table ≈ scale·μ + offset + slope·(E − E_edge) over the points away
/// from the edge.
struct ScaleFit {
    Real scale = 0;
    Real offset = 0;
    Real slope = 0;       // electrons per eV
    Real rmsResidual = 0; // electrons
    Real belowFrom = 0;   // the energies used below the edge, eV
    Real belowTo = 0;
    Real aboveFrom = 0; // and above it
    Real aboveTo = 0;
    int belowPoints = 0;
    int abovePoints = 0;
};

/// Scales μ to f2Table (at the same energies) as MBACK does (Weng, Waldo and Penner-Hahn, J.
/// Synchrotron Rad. 12, 506 (2005)), over the points from edge − 200 to edge − 20 eV and from
/// edge + 50 eV to the scan's end. Throws ScanError (Unusable) naming fileName when either range
/// holds fewer than two points, the signal does not vary, or the scale comes out not positive
/// (the signal falls across the edge).
ScaleFit fitScale(std::span<const Real> energy, std::span<const Real> mu,
                  std::span<const Real> f2Table, Real edgeEnergy, const std::string& fileName);

/// The factors at one point of the scan.
struct ScanPoint {
    Real energy = 0;     // eV
    Real wavelength = 0; // Å
    Real f2Scan = 0;
    Real f1Scan = 0;
    Real f2Table = 0;
    Real f1Table = 0;
};

/// What a scan says as a whole.
struct ScanSummary {
    std::string symbol; // spelled, Se
    int edge = 0;       // index into EdgeNames
    Real edgeEnergy = 0;
    DataSet dataSet = DataSet::CromerLiberman;
    std::string signal; // how μ was formed
    ScaleFit fit;
    Real peakEnergy = 0; // the largest f''_scan from PeakBelowEdge below to PeakAboveEdge above
    Real peakF2 = 0;
    Real inflectionEnergy = 0; // the smallest f'_scan within InflectionAroundEdge
    Real inflectionF1 = 0;
};

/// A scan turned into factors.
struct ScanResult {
    std::string fileName;
    std::string fileSymbol;        // the element the file's header names (Se); empty when none
    std::vector<ScanPoint> points; // rising energy
    ScanSummary summary;
    std::vector<std::string> warnings; // the reader's, each naming the file
};

/// f'' and f' from a measured scan: μ scaled to the table's f'' (fitScale), then
/// f'_scan = f'_table + the Kramers-Kronig shift of f''_scan − f''_table, taken over the scan.
/// table holds the element's tabulated points; edgeEnergy is the edge of index edge. Throws
/// ScanError (Unusable) naming the file when the scan does not reach from below to above the
/// edge, and as fitScale does.
ScanResult analyseScan(const MeasuredScan& scan, const CurveSlot& table, int edge, Real edgeEnergy,
                       DataSet dataSet);

/// The scan's f' and f'' as a curve the diagram draws beside a table's: Symbol spelled,
/// DataSetLabel " (scan: se.xdi)", at most MaxPoints points, a longer scan thinned evenly.
CurveSlot scanCurve(const ScanResult& scan);

/// What the user may say about a scan; empty texts are taken from the file.
struct ScanOptions {
    SignalColumns columns;
    std::string element; // symbol or atomic number
    std::string edge;    // K, L1, L2, L3, M1, M2
    DataSet dataSet = DataSet::CromerLiberman;
    // With no edge given or named by the file: the one edge of the element, where the data set
    // puts it, that the scan's energies reach across (else the edge must be given).
    bool edgeFromEnergies = false;
};

/// A scan table read from a file turned into factors, as analyseScanFile does; the table's
/// warnings go into the result.
ScanResult analyseScanTable(const ScanTable& table, const ScanOptions& options,
                            const std::string& dataFolder);

/// Reads the scan file at path and turns it into factors with the data set's table and the
/// edge table found in dataFolder (the working directory when empty): the one entry the
/// command line, the windows and the Python module share. The element and the edge come from
/// the options, else from the file's header. Throws ScanError naming the file for anything the
/// scan cannot give (see readScanText, measureAbsorption, analyseScan), also for an element or
/// edge that is missing, unknown or absent from the data set; std::system_error or
/// FileFormatError when a file cannot be read.
ScanResult analyseScanFile(const std::string& path, const ScanOptions& options,
                           const std::string& dataFolder);

} // namespace vortela
