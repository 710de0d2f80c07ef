/*
 * Pads the element symbol with blanks to a fixed two-character width, so "U" becomes "U ".
 */
#include "tools/ElementSymbols.h"

namespace vortela::tools {

std::string symbolField(int z) {
    std::string field = elementSymbol(z);
    field.resize(2, ' ');
    return field;
}

} // namespace vortela::tools
