// Feeds arbitrary argument vectors (the input split at zero bytes) to the command line's
// parser: it must never crash or throw, every refusal must be one non-empty line with exit
// status 1 or 2, and every accepted request must hold only what the commands can run.
//
// Each accepted number command then runs over a damaged copy of a small factor file: 1 to 16
// of its bytes changed at random, with a seed drawn from the input, so each input always meets
// the same damage. The command must answer, or refuse with one non-empty line in one of the
// errors the program reports; never crash, hang or read outside the file.
#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/FactorValues.h"
#include "data/DataSet.h"
#include "data/FileError.h"
#include "plan/WavelengthPlan.h"
#include "tests/support/FactorFileFixture.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char* SmallEdgeTable = "FE 26 55.847 7112.0 844.6 719.9 706.8 91.3 52.7\n"
                                       "CU 29 63.546 8979.0 1096.7 952.3 932.7 122.5 77.3\n"
                                       "SE 34 78.96 12658.0 1652.0 1474.3 1433.9 229.6 166.5\n";

// A folder of this process's own for the damaged copies, made on first use and removed when
// the fuzzer ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string name =
            (std::filesystem::temp_directory_path() / "vortela-fuzz-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) {
            std::abort();
        }
        path_ = name;
        std::ofstream(path_ / "wedges.txt") << SmallEdgeTable;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

const std::filesystem::path& scratchFolder() {
    static const ScratchFolder folder;
    return folder.path();
}

void checkMessage(const std::string& message) {
    if (message.empty() || message.find('\n') != std::string::npos) {
        std::abort();
    }
}

// Runs a number command, or plot's checks, over a damaged copy of the small factor file.
void runOverDamagedFile(const vortela::cli::Request& request, const std::string& input) {
    using namespace vortela::cli;
    static const std::string indexed = vortela::test::smallFactorFile(true);
    static const std::string bare = vortela::test::smallFactorFile(false);
    std::seed_seq seed(input.begin(), input.end());
    std::mt19937 random(seed);
    // Both shapes: the checksums of an indexed file refuse most damage before the values are
    // looked at, so the bare records are what exercise the value checks.
    std::string damaged = std::bernoulli_distribution(0.5)(random) ? indexed : bare;
    const int changes = std::uniform_int_distribution<int>(1, 16)(random);
    for (int k = 0; k < changes; ++k) {
        const auto at = std::uniform_int_distribution<std::size_t>(0, damaged.size() - 1)(random);
        damaged[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    }
    const std::filesystem::path& folder = scratchFolder();
    std::ofstream(folder / vortela::factorFileName(request.dataSet),
                  std::ios::binary | std::ios::trunc)
        << damaged;
    try {
        if (request.command == Command::Plot) {
            checkPlotRequest(request, folder);
        } else {
            std::ostringstream out;
            runNumberCommand(request, folder, out);
        }
    } catch (const InputError& e) {
        checkMessage(e.what());
    } catch (const vortela::FileFormatError& e) {
        checkMessage(e.what());
    } catch (const vortela::PlanError& e) {
        checkMessage(e.what());
    } catch (const std::system_error& e) {
        checkMessage(e.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vortela::cli;
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> arguments;
    std::size_t start = 0;
    while (start <= input.size() && !input.empty()) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        arguments.push_back(std::string_view(input).substr(start, end - start));
        start = end + 1;
    }

    const auto parsed = parseArguments(arguments);
    if (const auto* error = std::get_if<ArgumentError>(&parsed)) {
        if (error->message.empty() || error->message.find('\n') != std::string::npos ||
            error->message.find('\r') != std::string::npos ||
            (error->exitCode != ExitBadInput && error->exitCode != ExitBadUsage)) {
            std::abort();
        }
        return 0;
    }
    const Request& request = std::get<Request>(parsed);
    if (request.command == Command::Help) {
        return 0;
    }
    // The scan command names a file and perhaps no element; its reader has a fuzzer of its own.
    if (request.command == Command::Scan) {
        if (!request.scanFile) {
            std::abort();
        }
        return 0;
    }
    if (request.elements.empty()) {
        std::abort();
    }
    for (int z : request.elements) {
        if (z < 1 || z > 92) {
            std::abort();
        }
    }
    // An energy or a wavelength may be beyond every table (infinite for the other), never
    // zero, negative or not a number.
    for (const Probe& probe : request.probes) {
        if (!(probe.energy > 0) || !(probe.wavelength > 0) ||
            (!std::isfinite(probe.energy) && !std::isfinite(probe.wavelength)) ||
            probe.asked.size() > 63) {
            std::abort();
        }
    }
    if (request.command == Command::Values && request.probes.empty()) {
        std::abort();
    }
    if (request.command == Command::Plot &&
        (request.elements.size() > 2 || request.outFile.empty() || request.width < 1 ||
         request.height < 1 || request.width > MaxPictureSide || request.height > MaxPictureSide ||
         (request.rangeMin && !(*request.rangeMin < *request.rangeMax)) ||
         (request.scanFile && (request.scanFile->empty() || request.elements.size() != 1)))) {
        std::abort();
    }
    runOverDamagedFile(request, input);
    return 0;
}
