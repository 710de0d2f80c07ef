#pragma once

#include "data/CurveStore.h"
#include "data/DataSet.h"
#include "data/EdgeEnergies.h"
#include "data/FactorFile.h"
#include "data/Real.h"
#include "data/TableJump.h"
#include "query/NearestPoint.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>

namespace vortela::cli {

/// Input the data cannot answer: an element the data set lacks, an energy outside its table.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// f' and f'' at an energy.
struct FactorValues {
    Real energy = 0;
    Real f1 = 0;
    Real f2 = 0;
    friend bool operator==(const FactorValues&, const FactorValues&) = default;
};

/// Finds and checks the record of element z in the bytes of a factor file of `dataSet` through
/// the data layer's reader, leaving its points in the file. Throws InputError "Li is not in
/// the Sasaki table, which holds Be to Bi and U" when the file has no record for it, and the
/// reader's errors (naming fileName) for a bad file.
CheckedFactorRecord findElementRecord(std::span<const unsigned char> file,
                                      const std::string& fileName, DataSet dataSet, int z);

/// Puts the points of element z's checked record into slot, which may hold another element's
/// (or be CurveSlot::Unfilled): the slot then reads as one freshly filled with them. The
/// extremes of f' and f'' that the window's load finds for its drawing are left at zero.
void storeElementCurve(const CheckedFactorRecord& record, int z, CurveSlot& slot);

/// findElementRecord, then storeElementCurve.
void readElementCurve(std::span<const unsigned char> file, const std::string& fileName,
                      DataSet dataSet, int z, CurveSlot& slot);

/// The elements a factor file holds, as runs of atomic numbers: "Be to Bi and U".
std::string heldElementsText(std::span<const unsigned char> file, const std::string& fileName);

/// Throws InputError saying the table's range when the energy lies outside the slot's first
/// and last points: "3000 eV is outside the Sasaki table of Fe, which runs from 4290.12 to
/// 39994.9 eV". `asked` is how the user gave it ("5 Å" or "3000 eV"). An energy that prints
/// the same as the first or last point (4290.12, 4290.1201) is that point, so inside.
void checkEnergyInTable(const CurveSlot& slot, Real energy, const std::string& asked,
                        DataSet dataSet);

/// Throws InputError when the energies low to high share no energy with the slot's table:
/// "--energy-range 100000:200000 eV misses the Sasaki table of Fe, which runs from 4290.12
/// to 39994.9 eV".
void checkRangeMeetsTable(const CurveSlot& slot, Real low, Real high, DataSet dataSet);

/// The tabulated point nearest the energy, chosen as the window's query chooses it. The
/// energy must lie within the slot's points (checkEnergyInTable).
FactorValues nearestValues(const CurveSlot& slot, Real energy);

/// nearestValues when the index (from 0) of the first point at or above the energy is known,
/// as firstPointAtOrAbove gives it or a faster search over points in ascending order. Defined
/// here so that a loop over many energies can inline it.
inline FactorValues nearestValuesFrom(const CurveSlot& slot, Real energy, int firstAtOrAbove) {
    const auto point = nearestPointNumberFrom(slot, energy, firstAtOrAbove);
    // None only when no point lies at or above the energy: then the last point.
    const auto at =
        static_cast<std::size_t>(point ? *point - 1 : std::min(slot.count(), MaxPoints) - 1);
    return {slot.Energy[at], slot.F1[at], slot.F2[at]};
}

/// The edges as the slot's own jumps place them (findTableJump), for interpolatedValues. An edge
/// without a rise near it, a table that gives both sides at one energy, and an unknown edge (0)
/// stay as they are.
std::array<Real, EdgeCount> tableJumpEdges(const CurveSlot& slot,
                                           const std::array<Real, EdgeCount>& edges);

/// Linear interpolation in energy between the two tabulated points around the energy, never
/// across an absorption edge (best placed by tableJumpEdges): when an edge lies between them, the
/// values of the point on the asked energy's side of it are given (an edge energy itself counts as
/// above the edge). The energy must lie within the slot's points.
FactorValues interpolatedValues(const CurveSlot& slot, const std::array<Real, EdgeCount>& edges,
                                Real energy);

/// interpolatedValues when the index (from 0) of the first point at or above the energy is
/// known, as for nearestValuesFrom.
FactorValues interpolatedValuesFrom(const CurveSlot& slot, const std::array<Real, EdgeCount>& edges,
                                    Real energy, int firstAtOrAbove);

} // namespace vortela::cli
