#pragma once

#include <memory>
#include <string>

#include "toolkit/canvas/BitmapCanvas.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/MouseButton.h"

#include <functional>

class QImage;

namespace toolkit {

/// A picture surface showing a bitmap of the control's own size, which the program draws on
/// through canvas(). On a screen with a device pixel ratio above 1 the bitmap holds the device
/// pixels (its canvas scaled by the ratio), so pictures are as sharp as the controls. Drawing
/// coordinates and mouse positions are the control's logical pixels.
///
/// A button pressed on the image captures the mouse: moves and the release arrive here
/// wherever the pointer goes, with positions as they come, outside the image included.
class ImageControl : public Control {
public:
    explicit ImageControl(QWidget* parent);
    ~ImageControl() override;

    /// The bitmap to draw on: white at first, with a white brush, a black pen of width 1 and
    /// the default font; made anew (white) at the control's size when it is first used after
    /// the control was resized. Asking for it schedules a repaint, so what is drawn on it
    /// shows once the event is over. The control keeps the canvas's record of changes, which
    /// callers leave alone.
    BitmapCanvas& canvas();
    /// A copy of the bitmap.
    QImage picture() const;
    /// Replaces the bitmap by a copy of the image, with the canvas settings of a fresh one.
    void setPicture(const QImage& image);
    /// Repaints the control from the bitmap.
    void refresh();
    /// Keeps a copy of the bitmap as it is now, the clean picture that overlays are drawn on.
    void keepCleanCopy();
    /// Puts the clean picture back, with the canvas settings of a fresh bitmap; nothing
    /// happens when no clean picture was kept. Only what was drawn since it was kept or last
    /// put back is copied, so a small overlay costs little to undo.
    void restoreCleanCopy();
    /// Leaves a copy of the bitmap on the system clipboard.
    void copyToClipboard() const;
    /// Whether the bitmap has been drawn on since the program started.
    bool hasPicture() const { return used_; }
    /// The bitmap as the bytes of an image file in format ("BMP", "JPEG", "PNG" or "ICO").
    /// An icon holds at most 256 pixels a side, so a larger picture is scaled down to fit,
    /// keeping its proportions. Throws std::runtime_error when the format cannot be written.
    std::string encodedPicture(const std::string& format) const;

    /// Shows the cross-hair pointer over the image.
    void setCrossHairCursor(bool crossHair);

    std::function<void(MouseButton button, int x, int y)> onMouseDown;
    std::function<void(int x, int y)> onMouseMove;
    std::function<void(MouseButton button, int x, int y)> onMouseUp;

private:
    class View;
    void fitToControl() const;
    /// Gives the canvas the settings of a fresh bitmap of the control's size and repaints.
    void startAfresh();
    /// Whether the bitmap holds the clean copy, nothing having been drawn since it was kept
    /// or put back.
    bool showsCleanCopy() const;

    View* view_;
    // Sized lazily, so that a control placed while hidden still gets a bitmap of its size.
    mutable BitmapCanvas canvas_{0, 0};
    mutable int sizedForWidth_ = 0;
    mutable int sizedForHeight_ = 0;
    mutable double sizedForRatio_ = 1;
    std::unique_ptr<QImage> cleanCopy_;
    bool used_ = false;
};

} // namespace toolkit
