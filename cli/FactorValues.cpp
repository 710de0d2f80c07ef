#include "cli/FactorValues.h"

#include "cli/DataSetNames.h"
#include "cli/NumberFormat.h"
#include "data/Elements.h"
#include "data/FactorFile.h"
#include "data/NumberText.h"
#include "data/SinglePrecision.h"
#include "query/NearestPoint.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace vortela::cli {

namespace {

FactorValues pointValues(const CurveSlot& slot, int index) {
    const auto at = static_cast<std::size_t>(index);
    return {slot.Energy[at], slot.F1[at], slot.F2[at]};
}

int usableCount(const CurveSlot& slot) {
    return std::min(slot.count(), MaxPoints);
}

} // namespace

CheckedFactorRecord findElementRecord(std::span<const unsigned char> file,
                                      const std::string& fileName, DataSet dataSet, int z) {
    const auto record = findCheckedRecord(file, fileName, elementSymbol(z));
    if (!record || record->pointCount <= 0) {
        throw InputError(spellSymbol(elementSymbol(z)) + " is not in the " + tableNameOf(dataSet) +
                         " table, which holds " + heldElementsText(file, fileName));
    }
    return *record;
}

namespace {

float littleEndianFloat(const unsigned char* bytes) {
    return std::bit_cast<float>(std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
                                (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24));
}

} // namespace

void storeElementCurve(const CheckedFactorRecord& record, int z, CurveSlot& slot) {
    // Only the points: the extremes a window's load also finds serve its drawing alone, and
    // finding them was most of the time of reading every element of a set.
    slot.F1Min = slot.F1Max = slot.F2Min = slot.F2Max = 0;
    slot.F1MinIndex = slot.F1MaxIndex = slot.F2MinIndex = slot.F2MaxIndex = 0;
    constexpr std::size_t PointBytes = 12;
    const std::size_t kept = record.points.size() / PointBytes;
    const unsigned char* point = record.points.data();
    for (std::size_t k = 0; k < kept; ++k, point += PointBytes) {
        slot.Energy[k] = littleEndianFloat(point);
        slot.F1[k] = littleEndianFloat(point + 4);
        slot.F2[k] = littleEndianFloat(point + 8);
    }
    slot.PointCount = record.pointCount;
    slot.Symbol = spellSymbol(elementSymbol(z));
}

void readElementCurve(std::span<const unsigned char> file, const std::string& fileName,
                      DataSet dataSet, int z, CurveSlot& slot) {
    storeElementCurve(findElementRecord(file, fileName, dataSet, z), z, slot);
}

std::string heldElementsText(std::span<const unsigned char> file, const std::string& fileName) {
    // Only asked on the way to an error message, so each element is simply looked up in turn
    // with the reader the values come from.
    std::vector<int> held;
    for (int z = 1; z <= ElementCount; ++z) {
        const auto record = findCheckedRecord(file, fileName, elementSymbol(z));
        if (record && record->pointCount > 0) {
            held.push_back(z);
        }
    }
    if (held.empty()) {
        return "no element";
    }
    std::vector<std::string> runs;
    for (std::size_t first = 0; first < held.size();) {
        std::size_t last = first;
        while (last + 1 < held.size() && held[last + 1] == held[last] + 1) {
            ++last;
        }
        std::string run = spellSymbol(elementSymbol(held[first]));
        if (last > first) {
            run += " to " + spellSymbol(elementSymbol(held[last]));
        }
        runs.push_back(std::move(run));
        first = last + 1;
    }
    std::string text;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        if (k > 0) {
            text += k + 1 == runs.size() ? " and " : ", ";
        }
        text += runs[k];
    }
    return text;
}

namespace {

// The table's first and last energies. An energy is compared as the single-precision number
// the table holds, so one that prints as the first or last point is that point.
std::pair<float, float> tableEnds(const CurveSlot& slot) {
    const int count = usableCount(slot);
    return {asSingle(slot.Energy[0]), asSingle(slot.Energy[static_cast<std::size_t>(count - 1)])};
}

std::string tableRunText(const CurveSlot& slot, DataSet dataSet) {
    const auto [first, last] = tableEnds(slot);
    return "the " + tableNameOf(dataSet) + " table of " + slot.Symbol + ", which runs from " +
           formatNumber(first) + " to " + formatNumber(last) + " eV";
}

} // namespace

void checkEnergyInTable(const CurveSlot& slot, Real energy, const std::string& asked,
                        DataSet dataSet) {
    const auto [first, last] = tableEnds(slot);
    const float typed = asSingle(energy);
    if (typed < first || typed > last) {
        throw InputError(asked + " is outside " + tableRunText(slot, dataSet));
    }
}

void checkRangeMeetsTable(const CurveSlot& slot, Real low, Real high, DataSet dataSet) {
    const auto [first, last] = tableEnds(slot);
    if (asSingle(high) < first || asSingle(low) > last) {
        throw InputError("--energy-range " + formatShortest(low) + ":" + formatShortest(high) +
                         " eV misses " + tableRunText(slot, dataSet));
    }
}

FactorValues nearestValues(const CurveSlot& slot, Real energy) {
    return nearestValuesFrom(slot, energy, firstPointAtOrAbove(slot, energy));
}

std::array<Real, EdgeCount> tableJumpEdges(const CurveSlot& slot,
                                           const std::array<Real, EdgeCount>& edges) {
    std::array<Real, EdgeCount> moved = edges;
    const auto count = static_cast<std::size_t>(usableCount(slot));
    const std::span<const Real> energy(slot.Energy.data(), count);
    const std::span<const Real> f2(slot.F2.data(), count);
    for (Real& edge : moved) {
        if (const auto jump = findTableJump(energy, f2, edge)) {
            edge = jump->Energy;
        }
    }
    return moved;
}

FactorValues interpolatedValues(const CurveSlot& slot, const std::array<Real, EdgeCount>& edges,
                                Real energy) {
    return interpolatedValuesFrom(slot, edges, energy, firstPointAtOrAbove(slot, energy));
}

FactorValues interpolatedValuesFrom(const CurveSlot& slot, const std::array<Real, EdgeCount>& edges,
                                    Real energy, int firstAtOrAbove) {
    // The first point at or above the energy, or the last point when none is.
    const int upper = std::max(0, std::min(firstAtOrAbove, usableCount(slot) - 1));
    const FactorValues high = pointValues(slot, upper);
    if (upper == 0 || high.energy <= energy) {
        return {energy, high.f1, high.f2};
    }
    const FactorValues low = pointValues(slot, upper - 1);
    // The side of each edge a point lies on: an edge at E belongs to the energies above it.
    const auto edgeIn = [&](Real from, Real to) {
        return std::any_of(edges.begin(), edges.end(),
                           [&](Real edge) { return edge > from && edge <= to; });
    };
    const bool lowSameSide = !edgeIn(low.energy, energy);
    const bool highSameSide = !edgeIn(energy, high.energy);
    if (lowSameSide != highSameSide) {
        const FactorValues& side = lowSameSide ? low : high;
        return {energy, side.f1, side.f2};
    }
    if (!lowSameSide) {
        // Edges on both sides of the energy: no neighbour shares its side; the nearer one
        // answers, a tie going to the higher point as in the nearest-point choice.
        const FactorValues& nearer = energy - low.energy >= high.energy - energy ? high : low;
        return {energy, nearer.f1, nearer.f2};
    }
    const Real t = (energy - low.energy) / (high.energy - low.energy);
    return {energy, low.f1 + t * (high.f1 - low.f1), low.f2 + t * (high.f2 - low.f2)};
}

} // namespace vortela::cli
