#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace vortela::cli {

/// The name of the program that draws pictures; only it loads the window toolkit.
inline constexpr const char* PictureProgramName = "vortela-cli-plot";

/// The picture program beside `programFolder` (a build tree), else in
/// `programFolder`/../libexec/vortela (an installed tree); none when neither holds it.
std::optional<std::filesystem::path> findPictureProgram(const std::filesystem::path& programFolder);

/// Starts the picture program with the plot arguments and `--data FOLDER` (an argument list,
/// never through a shell), waits for it and gives back its exit status; no folder when the
/// arguments hold the user's --data already, which an option given twice would refuse. Its
/// messages go to the same standard error. Throws std::system_error when it cannot be started.
int runPictureProgram(const std::filesystem::path& program,
                      std::span<const std::string_view> arguments,
                      const std::optional<std::filesystem::path>& dataFolder);

} // namespace vortela::cli
