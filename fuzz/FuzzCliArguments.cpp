// Feeds arbitrary argument vectors (the input split at zero bytes) to the command line's
// parser: it must never crash or throw, every refusal must be one non-empty line with exit
// status 1 or 2, and every accepted request must hold only what the commands can run.
#include "cli/Arguments.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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
    if (request.elements.empty()) {
        std::abort();
    }
    for (int z : request.elements) {
        if (z < 1 || z > 92) {
            std::abort();
        }
    }
    for (const Probe& probe : request.probes) {
        if (!(probe.energy > 0) || !(probe.wavelength > 0) || !std::isfinite(probe.energy) ||
            !std::isfinite(probe.wavelength)) {
            std::abort();
        }
    }
    if (request.command == Command::Values && request.probes.empty()) {
        std::abort();
    }
    if (request.command == Command::Plot &&
        (request.elements.size() > 2 || request.outFile.empty() || request.width < 1 ||
         request.height < 1 || request.width > MaxPictureSide ||
         request.height > MaxPictureSide ||
         (request.rangeMin && !(*request.rangeMin < *request.rangeMax)))) {
        std::abort();
    }
    return 0;
}
