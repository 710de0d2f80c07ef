// Arbitrary text as a scan, read as XDI and as plain columns: either a table, from which the
// signal is then formed, or an error naming the file.
#include "scan/ScanError.h"
#include "scan/ScanFile.h"
#include "scan/ScanSignal.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (vortela::ScanLayout layout :
         {vortela::ScanLayout::Xdi, vortela::ScanLayout::PlainColumns}) {
        try {
            const vortela::ScanTable table = vortela::readScanText(text, "scan.xdi", layout);
            vortela::SignalColumns byNumber;
            byNumber.i0 = "2";
            byNumber.ifluor = {"3", "2"};
            for (const vortela::SignalColumns& columns : {vortela::SignalColumns{}, byNumber}) {
                try {
                    vortela::measureAbsorption(table, columns);
                } catch (const vortela::ScanError&) {
                }
            }
        } catch (const vortela::ScanError&) {
        }
    }
    return 0;
}
