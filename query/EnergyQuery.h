#pragma once

#include "data/ProgramState.h"
#include "data/Real.h"
#include "plot/ValueGrid.h"

#include <optional>
#include <string>
#include <string_view>

namespace vortela {

/// Warnings of the query, shown through ShowWarning.
inline constexpr std::string_view LambdaErrorMessage = "Lambda error!";
inline constexpr std::string_view EnergyErrorMessage = "Energy error!";
inline constexpr std::string_view EnergyOutOfRangeMessage = "The energy is out of range!";
/// The selection is not the one loaded and drawn: no value may be shown under its names.
inline constexpr std::string_view DrawFirstMessage =
    "Press \"Draw\" to load the selected elements first.";

/// What a query asks of the query panel. Every field left empty leaves its control as it is,
/// so the outcome of an empty box changes nothing at all.
struct QueryOutcome {
    /// The text wavelengthBox (wavelength) and energyBox (energy) end with.
    std::optional<std::string> wavelengthBoxText;
    std::optional<std::string> energyBoxText;
    /// The energy fell outside the plot range: both boxes end empty (wavelengthBoxText and
    /// energyBoxText are then both set to the empty text as well).
    bool EmptyBothBoxes = false;
    /// The cells queryGrid shows from now on; none leaves the grid as it is.
    std::optional<ValueGridCells> Grid;
    /// The warning to show once the controls are updated; none for no warning.
    std::optional<std::string> Warning;
};

/// The text of energyBox for an energy in eV: the nearest integer, a half going to the even
/// neighbour, written as a plain integer of any size. E must be finite.
std::string energyBoxText(Real energy);

/// The text of wavelengthBox for a wavelength in Å: 5 decimals, right-aligned in at least 8
/// characters.
std::string wavelengthBoxText(Real wavelength);

/// The lookup behind both boxes: E must lie within the plot range, both
/// bounds included, else both boxes are emptied with "The energy is out of range!". Each
/// selected slot then takes the tabulated point nearest E, searching upward from point 1 and
/// giving a tie to the higher point; a slot with no point at or above E warns "The energy is
/// out of range!" and leaves the grid. The grid shows the energy of the point chosen for the
/// last slot, row 1 with two decimals. With no element selected nothing is searched and the
/// grid is left as it was, without a warning. When the selection differs from what was loaded,
/// nothing is searched or changed and the warning is "Press "Draw" to load the selected
/// elements first."
QueryOutcome lookUpEnergy(const ProgramState& state, Real energy);

/// The wavelength reading of wavelengthBox (onWavelengthEntered, and onWavelengthKeyPress on
/// Enter): nothing for an empty text; "Lambda error!" with no other change when the text is no
/// number, or a number that has no energy (zero, or one so small the energy overflows); otherwise
/// energyBox shows E = 12398.0 / λ rounded, and E, unrounded, is looked up. A number typed
/// while the selection differs from what was loaded changes nothing and warns as LookUpEnergy
/// does.
QueryOutcome readWavelengthBox(const ProgramState& state, std::string_view typedWavelength);

/// The energy reading of energyBox (onEnergyEntered, and onEnergyKeyPress on Enter): nothing for an
/// empty text; "Energy error!" with no other change when the text is no number, or a number that
/// has no wavelength (zero, or one so small the wavelength overflows); otherwise wavelengthBox
/// shows λ = 12398.0 / E and E is looked up; a selection that differs from what was loaded
/// changes nothing, as for wavelengthBox.
QueryOutcome readEnergyBox(const ProgramState& state, std::string_view typedEnergy);

} // namespace vortela
