#include "tools/ElementSymbols.h"

namespace vortela::tools {

std::string SymbolField(int z) {
    std::string field = ElementSymbol(z);
    field.resize(2, ' ');
    return field;
}

} // namespace vortela::tools
