#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vortela {

/// The file types offered by the save-picture dialog, in order: description and patterns.
const std::vector<std::pair<std::string, std::string>>& savePictureFilters();

/// The name the picture is saved under: the chosen name, with ".bmp" appended when it holds
/// no "." anywhere (a dot in a folder name counts). The data are a Windows bitmap whatever
/// the extension.
std::string pictureFileName(const std::string& chosen);

} // namespace vortela
