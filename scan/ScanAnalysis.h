#pragma once

#include "data/CurveStore.h"
#include "data/DataSet.h"
#include "data/Real.h"
#include "scan/ScanSignal.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vortela {

/// The energies, relative to the edge, whose points scale the scan: below the edge from
/// ScaleBelowFrom to ScaleBelowTo, above it from ScaleAboveFrom to the scan's end. A scan that
/// ends before edge + ShortScanAbove is scaled above from ScaleAboveShortFrom instead.
inline constexpr Real ScaleBelowFrom = -200;
inline constexpr Real ScaleBelowTo = -20;
inline constexpr Real ScaleAboveFrom = 50;
inline constexpr Real ScaleAboveShortFrom = 20;
inline constexpr Real ShortScanAbove = 100;
/// The background's slope is fitted only when both ranges span at least this many eV; over
/// shorter ones it cannot be told from the scale, and the table's slope is taken instead.
inline constexpr Real SlopeFitSpan = 40;
/// How far the scan must reach below and above the edge, eV.
inline constexpr Real ScanReachAroundEdge = 25;
/// The scan's steepest rise must lie within this many eV of the named edge.
inline constexpr Real EdgeMismatchLimit = 50;

/// A range of energies relative to the edge, eV.
struct EdgeRange {
    Real from = 0;
    Real to = 0;
};

/// Whether range is one the fit can take: finite, rising, and on its side of the edge (ending
/// at or below it for the pre-edge range, starting at or above it for the post-edge one).
bool isFitRangeOnItsSide(const EdgeRange& range, bool belowEdge);

/// The ranges the user sets for the fit; an empty one takes the default above.
struct FitRanges {
    std::optional<EdgeRange> below;
    std::optional<EdgeRange> above;
};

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

/// The inflection is looked for within InflectionAroundEdge of the edge, the peak within
/// PeakAboveInflection above the inflection: further out the oscillations of a metal foil's
/// scan can outgrow its white line.
inline constexpr Real PeakAboveInflection = 30;
inline constexpr Real InflectionAroundEdge = 50;

/// The scale f'' = scale·μ + offset + slope·(E − E_edge) found by the least-squares fit
/// μ ≈ (f''_table − offset − slope·(E − E_edge))/scale over the points away from the edge: the
/// noise lies in μ, so μ is the fitted quantity, and the noise does not bias the scale.
struct ScaleFit {
    Real scale = 0;
    Real offset = 0;
    Real slope = 0;          // electrons per eV
    bool slopeFitted = true; // else the slope is nought: the table's own slope stands
    Real rmsResidual = 0;    // electrons
    // The covariance of (scale, offset, slope) from the fit, slope per eV.
    std::array<std::array<Real, 3>, 3> covariance{};
    Real belowFrom = 0; // the energies used below the edge, eV
    Real belowTo = 0;
    Real aboveFrom = 0; // and above it
    Real aboveTo = 0;
    int belowPoints = 0;
    int abovePoints = 0;
};

/// Scales μ to f2Table (at the same energies) as MBACK does (Weng, Waldo and Penner-Hahn, J.
/// Synchrotron Rad. 12, 506 (2005)), over the points from edge − 200 to edge − 20 eV and from
/// edge + 50 eV (edge + 20 eV for a scan ending before edge + 100 eV) to the scan's end, or
/// over the ranges given. Throws ScanError (Unusable) naming fileName when either range holds
/// fewer than two points, the signal does not vary, or the scale comes out not a positive
/// finite number (the signal falls across the edge).
ScaleFit fitScale(std::span<const Real> energy, std::span<const Real> mu,
                  std::span<const Real> f2Table, Real edgeEnergy, const std::string& fileName,
                  const FitRanges& ranges = {});

/// The indices (rising) of the points of μ far off their neighbours: a monochromator's glitch.
/// A point is one when it stands beyond the medians of the three points on its left and on its
/// right by ten times the change across either side or between those medians, or the typical
/// noise around it, whichever is largest, so a steep edge or a white line is no glitch.
std::vector<std::size_t> findGlitches(std::span<const Real> mu);

/// The energy where μ rises most steeply, its slope taken over 4 eV (or the spacing of the
/// points, if wider), so that the noise between two points cannot win; none where μ nowhere
/// rises well above its typical change (a straight line, a falling signal).
std::optional<Real> steepestRise(std::span<const Real> energy, std::span<const Real> mu);

/// The factors at one point of the scan.
struct ScanPoint {
    Real energy = 0;     // eV
    Real wavelength = 0; // Å
    Real f2Scan = 0;
    Real f1Scan = 0;
    Real f2Table = 0;
    Real f1Table = 0;
    Real f2Sigma = 0; // the standard uncertainty of f2Scan
    Real f1Sigma = 0; // and of f1Scan
};

/// What a scan says as a whole.
struct ScanSummary {
    std::string symbol; // spelled, Se
    int edge = 0;       // index into EdgeNames
    Real edgeEnergy = 0;
    DataSet dataSet = DataSet::CromerLiberman;
    std::string signal; // how μ was formed
    ScaleFit fit;
    Real peakEnergy = 0; // the largest f''_scan up to PeakAboveInflection above the inflection
    Real peakF2 = 0;
    Real peakF2Sigma = 0;
    Real inflectionEnergy = 0; // the smallest f'_scan within InflectionAroundEdge
    Real inflectionF1 = 0;
    Real inflectionF1Sigma = 0;
    std::vector<std::string> notes; // what the reader should know of the result, each a sentence
};

/// A scan turned into factors.
struct ScanResult {
    std::string fileName;
    std::string fileSymbol;        // the element the file's header names (Se); empty when none
    std::vector<ScanPoint> points; // rising energy
    ScanSummary summary;
    std::vector<std::string> warnings; // the reader's and the analysis', each naming the file
};

/// f'' and f' from a measured scan: μ scaled to the table's f'' (fitScale), then
/// f'_scan = f'_table + the Kramers-Kronig shift of f''_scan − f''_table, taken over the scan.
/// table holds the element's tabulated points; edgeEnergy is the edge of index edge. Points
/// outside the table's range and glitches (findGlitches) are left out, each with a warning.
/// The uncertainties come from the fit's covariance and the scatter of its residuals. Throws
/// ScanError (Unusable) naming the file when the edge lies outside the table's range, the scan
/// does not reach from ScanReachAroundEdge below to as far above the edge, its steepest rise
/// lies more than EdgeMismatchLimit from the edge, and as fitScale does. poll, when given, is
/// called every few milliseconds of the transforms; what it throws ends the analysis.
ScanResult analyseScan(const MeasuredScan& scan, const CurveSlot& table, int edge, Real edgeEnergy,
                       DataSet dataSet, const FitRanges& ranges = {},
                       const ScanReadingPoll& poll = {});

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
    FitRanges ranges;
    // Called now and then while a long scan is analysed, so a caller can end it by throwing
    // (the Python module raises Ctrl-C's KeyboardInterrupt so).
    ScanReadingPoll poll;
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
