// Arbitrary text as an edge table: either six energies or an error naming the file.
#include "data/EdgeTable.h"
#include "data/FileError.h"

#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* symbol : {"FE", "U"}) {
        std::istringstream in(text);
        try {
            vortela::readEdgeEnergies(in, "wedges.txt", symbol);
        } catch (const vortela::FileFormatError&) {
        }
    }
    return 0;
}
