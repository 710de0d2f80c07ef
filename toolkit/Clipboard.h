#pragma once

class QImage;

namespace toolkit {

/// Empties the system clipboard.
void clearClipboard();
/// Leaves a copy of the image on the system clipboard.
void putImageOnClipboard(const QImage& image);

} // namespace toolkit
