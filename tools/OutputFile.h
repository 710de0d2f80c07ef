#pragma once

#include <filesystem>
#include <string_view>

namespace vortela::tools {

/// Writes bytes to path through a temporary file beside it that is renamed over path once
/// complete, so path never holds a partial file. On failure the temporary is removed and
/// std::runtime_error names path and the reason.
void writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace vortela::tools
