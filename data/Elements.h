#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vortela {

inline constexpr int ElementCount = 92;

/// Upper-case symbol of atomic number z (1..92); empty outside that range.
std::string elementSymbol(int z);

/// The atomic number of a symbol in any case ("fe", "FE", "Fe"); 0 when it names no element.
/// Reads the text in place, without making a string.
int elementOfSymbol(std::string_view symbol);

/// Display spelling of a symbol: a two-letter symbol keeps its first character and lowers
/// its second (FE is shown as Fe); a one-letter symbol is unchanged. ASCII only.
std::string spellSymbol(const std::string& symbol);

/// ASCII upper case of text; other bytes unchanged.
std::string asciiUpper(std::string text);

/// The atomic numbers a data set may lack, in the order they are searched; a data set uses
/// only a leading part of this list (see UnavailableCountFor).
inline constexpr std::array<std::int32_t, 11> UnavailableElements = {1,  2,  3,  84, 85, 86,
                                                                     87, 88, 89, 90, 91};

/// True when z is among the first unavailableCount entries of UnavailableElements.
bool isUnavailable(int z, std::int32_t unavailableCount);

} // namespace vortela
