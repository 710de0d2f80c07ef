#pragma once

#include <string>

namespace vortela {

/// Replaces the file at path by content. The bytes go to a temporary file in the same folder
/// first, every write, the flush to disk and the close are checked, and only then is the
/// temporary renamed over the target, so an earlier file is never left half-written. The new
/// file keeps the permissions of the regular file it replaces.
/// Throws std::system_error whose what() is the path, a colon and the platform's text, e.g.
/// "old.bmp: No space left on device"; no temporary file is left behind then.
void replaceFile(const std::string& path, const std::string& content);

} // namespace vortela
