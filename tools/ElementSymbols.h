#pragma once

#include "data/Elements.h"

#include <string>

namespace vortela::tools {

inline constexpr int LastAtomicNumber = ElementCount;

/// Upper-case symbol of atomic number z (1..92: H .. U); empty outside that range.
inline std::string elementSymbol(int z) {
    return vortela::elementSymbol(z);
}

/// The symbol of z as the data files store it: two characters, a one-letter symbol followed
/// by a blank ("U ", "FE").
std::string symbolField(int z);

} // namespace vortela::tools
