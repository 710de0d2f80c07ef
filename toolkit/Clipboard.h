#pragma once

class QImage;

namespace toolkit {

/// Empties the system clipboard.
void ClearClipboard();
/// Leaves a copy of the image on the system clipboard.
void PutImageOnClipboard(const QImage& image);

} // namespace toolkit
