/*
 * Builds the texts of a value grid, computing the wavelength once and formatting both slot rows
 * through one lambda so that their columns match.
 */
#include "plot/ValueGrid.h"

#include "data/NumberText.h"

namespace vortela {

const std::array<std::string, 5>& valueGridHeaders() {
    static const std::array<std::string, 5> headers = {"Elem.", "E (Ev)", "Lambda (A)", "f'",
                                                       "f\""};
    return headers;
}

ValueGridCells makeValueGridCells(const CurveStore& curves, int selectionCount, Real energy,
                                  SlotValues slot1, SlotValues slot2, int firstRowEnergyDecimals) {
    ValueGridCells cells;
    cells[0] = valueGridHeaders();
    // The energy must not be 0. An energy of 6199 gives a wavelength of 2.
    const Real wavelength = WavelengthEnergyProduct / energy;
    const auto row = [&](int slot, SlotValues values, int energyDecimals) {
        return std::array<std::string, 5>{
            curves.slot(slot).name(), formatFixed(energy, 7, energyDecimals),
            formatFixed(wavelength, 8, 4), formatFixed(values.F1, 7, 3),
            formatFixed(values.F2, 7, 3)};
    };
    cells[1] = row(1, slot1, firstRowEnergyDecimals);
    if (selectionCount == 2) {
        // Row 2 keeps one decimal for its energy even when row 1 is asked for more.
        cells[2] = row(2, slot2, 1);
    }
    return cells;
}

} // namespace vortela
