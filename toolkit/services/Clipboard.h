#pragma once

#include <string>

class QImage;

namespace toolkit {

/// Empties the system clipboard.
void clearClipboard();
/// Leaves a copy of the image on the system clipboard.
void putImageOnClipboard(const QImage& image);
/// Leaves the text, as UTF-8, on the system clipboard.
void putTextOnClipboard(const std::string& text);
/// The text on the system clipboard, empty when it holds none.
std::string clipboardText();

} // namespace toolkit
