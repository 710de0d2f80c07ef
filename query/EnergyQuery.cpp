/*
 * Answers a number typed as a wavelength or an energy with the changes the query panel should
 * make. Each box reader parses its text, converts it through WavelengthEnergyProduct, and passes
 * the energy to lookUpEnergy, which fills the grid or a warning; the reader then adds the text of
 * the opposite box. ProgramState is only read, and the caller applies the returned outcome.
 */
#include "query/EnergyQuery.h"

#include "data/NumberText.h"
#include "plot/SurfaceMapping.h"
#include "query/NearestPoint.h"
#include "query/NumberReading.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vortela {

namespace {

QueryOutcome warn(std::string_view message) {
    QueryOutcome outcome;
    outcome.Warning = std::string(message);
    return outcome;
}

} // namespace

std::string energyBoxText(Real energy) {
    // Halves go to the even neighbour, so 2.5 shows as 2 and 3.5 as 4.
    return formatFixed(roundHalfEven(energy) + 0.0, 0, 0); // + 0.0: a negative zero shows as "0"
}

std::string wavelengthBoxText(Real wavelength) {
    return formatFixed(wavelength, 8, 5);
}

QueryOutcome lookUpEnergy(const ProgramState& state, Real energy) {
    if (selectionDiffersFromLoaded(state)) {
        return warn(DrawFirstMessage);
    }
    QueryOutcome outcome;
    if (energy < state.Plot.EnergyMin || energy > state.Plot.EnergyMax) {
        outcome.EmptyBothBoxes = true;
        // An engaged but empty string clears a box, whereas an unset optional would leave its old
        // text.
        outcome.wavelengthBoxText = std::string();
        outcome.energyBoxText = std::string();
        outcome.Warning = std::string(EnergyOutOfRangeMessage);
        return outcome;
    }
    // The clamp keeps the slot loop within the two entries of values.
    const int selectionCount = std::clamp(state.selection.SelectionCount, 0, 2);
    if (selectionCount == 0) {
        return outcome; // no values exist to show: the grid keeps what it had
    }
    std::array<SlotValues, 2> values{};
    Real shownEnergy = energy;
    for (int k = 1; k <= selectionCount; ++k) {
        const CurveSlot& slot = state.Curves.slot(k);
        const auto point = nearestPointNumber(slot, energy);
        if (!point) {
            // Returning a fresh outcome drops values already taken from an earlier slot, so the
            // grid is never half updated.
            return warn(EnergyOutOfRangeMessage);
        }
        const auto index = static_cast<std::size_t>(*point - 1);
        values[static_cast<std::size_t>(k - 1)] = SlotValues{slot.F1[index], slot.F2[index]};
        // Each slot overwrites this, so the last one decides the energy shown.
        shownEnergy = slot.Energy[index];
    }
    outcome.Grid =
        makeValueGridCells(state.Curves, selectionCount, shownEnergy, values[0], values[1], 2);
    return outcome;
}

QueryOutcome readWavelengthBox(const ProgramState& state, std::string_view typedWavelength) {
    if (typedWavelength.empty()) {
        return {};
    }
    const auto wavelength = readTypedNumber(typedWavelength);
    // A zero has no energy, and a wavelength below about 1e-305 gives one beyond the doubles.
    if (!wavelength || *wavelength == 0 || !std::isfinite(*wavelength)) {
        return warn(LambdaErrorMessage);
    }
    const Real energy = WavelengthEnergyProduct / *wavelength;
    if (!std::isfinite(energy)) {
        return warn(LambdaErrorMessage);
    }
    // energyBox shows the rounded energy before the lookup, which may empty it again.
    QueryOutcome outcome = lookUpEnergy(state, energy);
    // A stale selection also returns with EmptyBothBoxes false, so it is tested again here to keep
    // the box untouched. Otherwise 1.54 gives about 8050.65 and the box shows 8051.
    if (!outcome.EmptyBothBoxes && !selectionDiffersFromLoaded(state)) {
        outcome.energyBoxText = energyBoxText(energy);
    }
    return outcome;
}

QueryOutcome readEnergyBox(const ProgramState& state, std::string_view typedEnergy) {
    if (typedEnergy.empty()) {
        return {};
    }
    const auto energy = readTypedNumber(typedEnergy);
    if (!energy || *energy == 0 || !std::isfinite(*energy)) {
        return warn(EnergyErrorMessage);
    }
    const Real wavelength = WavelengthEnergyProduct / *energy;
    if (!std::isfinite(wavelength)) {
        return warn(EnergyErrorMessage);
    }
    QueryOutcome outcome = lookUpEnergy(state, *energy);
    // The same two exceptions apply here; an energy of 8000 gives 1.54975, padded to eight
    // characters.
    if (!outcome.EmptyBothBoxes && !selectionDiffersFromLoaded(state)) {
        outcome.wavelengthBoxText = wavelengthBoxText(wavelength);
    }
    return outcome;
}

} // namespace vortela
