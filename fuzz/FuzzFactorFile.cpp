// Arbitrary bytes as a factor file: the scan either finds a record, finds none, or reports a
// malformed file; it never reads or writes outside the store.
#include "data/FactorFile.h"
#include "data/FileError.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* symbol : {"FE", "H", "U"}) {
        std::istringstream in(bytes);
        vortela::CurveSlot slot;
        vortela::PlotRange range{100000, -100000, 1000, -1000, 1000, -1000};
        try {
            if (vortela::readFactorRecord(in, "fuzz.an", symbol, slot, range)) {
                if (slot.PointCount > vortela::MaxPoints) {
                    std::abort();
                }
                for (int k = 0; k < slot.count(); ++k) {
                    if (!std::isfinite(slot.Energy[k]) || !std::isfinite(slot.F1[k])) {
                        std::abort();
                    }
                }
            }
        } catch (const vortela::FileFormatError&) {
        }
    }
    return 0;
}
