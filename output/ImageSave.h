#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace toolkit {
class ImageControl;
}

namespace vortela {

/// The file types offered by the save-picture dialog, in order: description and patterns;
/// only types that can be written.
const std::vector<std::pair<std::string, std::string>>& savePictureFilters();

/// The name the picture is saved under: the chosen name, with ".bmp" appended when its file
/// name holds no "." (a dot in a folder name does not count).
std::string pictureFileName(const std::string& chosen);

/// The image file formats the picture can be written in.
enum class PictureFormat { Bitmap, Jpeg, Icon, Png };

/// The format a file name asks for by its extension, in any case: JPEG for ".jpg" and
/// ".jpeg", an icon for ".ico", PNG for ".png", a bitmap for ".bmp" and for any other name.
/// Nothing for the metafiles ".emf" and ".wmf" and for ".gif", which cannot be written.
std::optional<PictureFormat> pictureFormatOf(const std::string& name);

/// The warning for a name whose format cannot be written, naming the formats that can.
std::string unwritableFormatMessage(const std::string& name);

/// The question asked before an existing file of that name is replaced.
std::string replacePictureQuestion(const std::string& name);

/// Saves the image's picture under the chosen name (after pictureFileName) in the format its
/// extension asks for, through a temporary file renamed over the target. Returns the warning
/// to show when the format cannot be written (nothing is written then). Throws
/// std::system_error naming the file, with the system's reason, when the file cannot be
/// written; an earlier file of that name is then left as it was.
std::optional<std::string> savePicture(const toolkit::ImageControl& image,
                                       const std::string& chosen);

} // namespace vortela
