#pragma once

#include <string>

namespace toolkit {

/// Tells the desktop which desktop entry the program's windows belong to (its file name
/// without ".desktop"), so the desktop shows that entry's name and icon on them. Call it once
/// the application exists.
void setDesktopFileName(const std::string& desktopId);

} // namespace toolkit
