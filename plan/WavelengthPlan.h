#pragma once

#include "data/CurveStore.h"
#include "data/EdgeEnergies.h"
#include "data/Real.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vortela {

/// A request the planner cannot answer; the text says why, for the user.
class PlanError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr Real DefaultLowRemoteOffset = -200;
inline constexpr Real DefaultHighRemoteOffset = 500;

/// Where the points a plan is made from come from.
enum class CurveSource {
    FreeAtomTable, // a tabulation of the free atom: it places no near-edge structure
    MeasuredScan,  // a fluorescence scan on the sample, scaled to a table
};

/// Relative energy bandwidth ΔE/E of a Si(111) double-crystal monochromator: two wavelengths
/// closer than this are one wavelength on the beamline.
inline constexpr Real MonochromatorBandwidth = 1.4e-4;

/// How the size of the molecule is counted.
enum class MoleculeSizeUnit { Residues, Atoms };

/// What the user asks the planner for.
struct PlanRequest {
    int edge = 0;                                    // index into EdgeNames
    Real lowRemoteOffset = DefaultLowRemoteOffset;   // eV from the edge, below zero
    Real highRemoteOffset = DefaultHighRemoteOffset; // eV from the edge, above zero
    long long anomalousSites = 1;                    // N_A
    MoleculeSizeUnit sizeUnit = MoleculeSizeUnit::Residues;
    long long moleculeSize = 100; // residues, or non-hydrogen atoms N_T
    CurveSource curveSource = CurveSource::FreeAtomTable;
};

/// The four wavelengths of a MAD experiment, in the order the table lists them.
enum class WavelengthRole { Peak, Inflection, LowRemote, HighRemote };
inline constexpr int WavelengthRoleCount = 4;
inline constexpr std::array<const char*, WavelengthRoleCount> WavelengthRoleNames = {
    "Peak", "Inflection", "Low remote", "High remote"};

/// One chosen wavelength: a tabulated point, never an interpolated one.
struct PlannedWavelength {
    WavelengthRole role = WavelengthRole::Peak;
    int point = 0;       // 1-based number of the tabulated point
    Real energy = 0;     // eV
    Real wavelength = 0; // Å
    Real f1 = 0;
    Real f2 = 0;
    Real spacing = 0;      // eV between the tabulated points around this one
    Real bijvoetRatio = 0; // fraction, not per cent
    /// Against the inflection; none on the inflection itself, nor on a peak that is no
    /// wavelength of its own (see WavelengthPlan::peakAndInflectionInseparable).
    std::optional<Real> dispersiveRatio;
    std::string source; // "from scan" or "from table" in a plan from a scan; else empty
    /// In a plan from a scan, the standard uncertainties of f', f'' (nought for the table's)
    /// and of the ratios, which the scan's values carry.
    std::optional<Real> f1Sigma;
    std::optional<Real> f2Sigma;
    std::optional<Real> bijvoetSigma;
    std::optional<Real> dispersiveSigma;
};

/// Everything the planner says about one element, edge and data set.
struct WavelengthPlan {
    std::string symbol; // spelled, Se
    int edge = 0;
    Real edgeEnergy = 0;
    PlanRequest request;
    Real nonHydrogenAtoms = 0; // N_T
    std::array<PlannedWavelength, WavelengthRoleCount> wavelengths;
    /// True when peak and inflection are not two wavelengths: the same point, the two sides of
    /// one jump (no tabulated point between them), or closer than the monochromator's bandwidth.
    bool peakAndInflectionInseparable = false;
    /// For a plan from a free-atom table whose peak and inflection are inseparable: why, and
    /// that a scan must separate them; empty otherwise.
    std::string separationNote;
    std::string sadNote;
    /// Set for a plan from a measured scan: its name and fit, in place of FreeAtomNote.
    std::string scanNote;

    const PlannedWavelength& at(WavelengthRole role) const {
        return wavelengths[static_cast<std::size_t>(role)];
    }
};

/// The note that goes with every plan.
inline constexpr const char* FreeAtomNote =
    "Tabulated values are for the free atom: near-edge structure and chemical shifts move the "
    "real peak and inflection by a few eV and can raise the peak f'' well above the table, so "
    "the final energies come from a fluorescence scan on the sample.";

/// The edges (indices into EdgeNames) whose energy is known and lies within the energies of the
/// curve's points, in the order K, L1, L2, L3, M1, M2.
std::vector<int> edgesInRange(const CurveSlot& curve, const std::array<Real, EdgeCount>& edges);

/// The edge a plan starts from: K when it is in range, else L3, else the first edge in range;
/// none when no edge is.
std::optional<int> preferredEdge(const CurveSlot& curve, const std::array<Real, EdgeCount>& edges);

/// The note on SAD of a plan whose wavelengths and ratios are set: "SAD: collect at the peak,
/// Bijvoet ratio 2.91 % (high remote: ...)".
std::string sadNoteOf(const WavelengthPlan& plan);

/// The note that goes with a plan: its scanNote when it comes from a scan, else FreeAtomNote.
std::string sourceNoteOf(const WavelengthPlan& plan);

/// Plans peak, inflection and remotes for the element whose points are in curve and whose edge
/// energies are edges:
/// - peak: the point of largest f'' from 50 eV below to 100 eV above the edge;
/// - inflection: the point of smallest f' within 50 eV of the edge;
/// - low and high remote: the points nearest to the edge plus each offset;
/// with the expected Bijvoet and dispersive ratios (Hendrickson & Ogata). Where a window holds
/// no point, the two points either side of the edge stand in for it. Equal values keep the
/// first point in file order. When peak and inflection are inseparable the peak has no
/// dispersive ratio, and a plan from a free-atom table says so in separationNote.
///
/// Every input is checked before anything is computed; throws PlanError with the reason for an
/// element with no points, an edge that is unknown or outside the table, a count below 1, more
/// anomalous atoms than non-hydrogen atoms, an offset on the wrong side of the edge or one that
/// leaves the table's range.
WavelengthPlan planWavelengths(const CurveSlot& curve, const std::array<Real, EdgeCount>& edges,
                               const PlanRequest& request);

/// The notes that go with a plan, in the order they are shown: its separation note when it has
/// one, its SAD note, then FreeAtomNote.
std::vector<std::string> planNotes(const WavelengthPlan& plan);

} // namespace vortela
