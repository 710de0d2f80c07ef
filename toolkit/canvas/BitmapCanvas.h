#pragma once

#include "toolkit/canvas/Canvas.h"

#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace toolkit {

/// A canvas over a pixel buffer of its own (RGB32), with exact raster rules.
///
/// Lines, rectangles and ellipses are rasterised here, pixel by pixel, so every pixel of a
/// picture is defined whatever the platform; every write is clipped to the buffer, and any int
/// coordinates are accepted. Text goes through Qt's font engine into the same buffer, with fonts
/// sized at 96 dpi and no antialiasing.
class BitmapCanvas : public Canvas {
public:
    /// A white buffer of width × height pixels (a negative size counts as 0).
    BitmapCanvas(int width, int height);

    const QImage& image() const { return image_; }
    /// The buffer for writing; whatever is done with it counts as a change of every pixel.
    QImage& image() {
        changeAll();
        return image_;
    }
    /// The colour at (x, y); a point outside the buffer reads as white.
    Colour pixel(int x, int y) const;
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    /// Makes the buffer width × height pixels, all white; pen, brush, font and position stay.
    void resize(int width, int height);
    /// The buffer's pixels per drawing unit, for a screen whose device pixels are smaller
    /// than its logical ones (1 unless set; at least 1). Drawing calls take logical units:
    /// every coordinate is multiplied by the scale and rounded, pens grow as wide, and texts
    /// are set at as many more dots per inch, antialiased; text widths and heights stay
    /// logical. Pixels, sizes and changed areas are the buffer's own. At 1 nothing changes.
    void setScale(double scale);
    double scale() const { return scale_; }

    /// Whether every pixel counts as changed since the last forgetChanges(): before the first,
    /// after a resize and once the buffer was taken for writing through image().
    bool allChanged() const { return allChanged_; }
    /// Rectangles inside the buffer that hold every pixel drawn since the last forgetChanges(),
    /// when not allChanged(). A few per drawing call, each no larger than what that call drew
    /// over (the box of a line, a filled band, a text box).
    std::span<const Rect> changedAreas() const { return {changes_.data(), changeCount_}; }
    /// Starts a new record of changed pixels, from none.
    void forgetChanges();
    /// Makes the buffer a copy of `original` (in RGB32), then forgets the changes; pen, brush,
    /// font and position stay. When `original` has the buffer's size only the changed areas
    /// are copied, so `original` must then be what the buffer held at the last forgetChanges():
    /// an overlay drawn on a large picture is undone at the cost of its own size.
    void restoreChangedArea(const QImage& original);

    /// Bresenham from the current position, end pixel excluded. A dotted pen draws 3 pixels on,
    /// 3 off, its gaps painted with a solid brush; a pen of width w paints a w × w square at
    /// each pixel of the path (w is capped at MaxPenWidth).
    void lineTo(int x, int y) override;
    /// Outline on columns x1..x2-1 and rows y1..y2-1, a wider pen growing inwards; the interior
    /// filled with a solid brush.
    void rectangle(int x1, int y1, int x2, int y2) override;
    /// The ellipse inscribed in the box of Rectangle, symmetric, outlined and filled alike.
    void ellipse(int x1, int y1, int x2, int y2) override;
    void fillRect(const Rect& rect) override;
    void textOut(int x, int y, const std::string& text) override;
    void textRect(const Rect& rect, int x, int y, const std::string& text) override;
    int textWidth(const std::string& text) override;
    int textHeight(const std::string& text) override;

    /// The widest line pen drawn; wider pens are drawn this wide.
    static constexpr int MaxPenWidth = 64;

private:
    using Long = std::int64_t;

    /// Paints the pixels (x, y) with left <= x <= right and top <= y <= bottom, clipped, and
    /// records them as changed.
    void fill(Long left, Long top, Long right, Long bottom, QRgb colour);
    /// A segment between two buffer pixels, with the pen at the buffer's scale.
    void drawSegment(Point from, Point to);
    /// A logical coordinate in buffer pixels.
    Long toBuffer(Long value) const;
    /// The pen's width in buffer pixels, from 1 to MaxPenWidth.
    int bufferPenWidth() const;
    void drawText(Long x, Long y, const std::string& text, const Rect* clip);
    /// Records the pixels left..right × top..bottom, clipped to the buffer, as changed.
    void noteChange(Long left, Long top, Long right, Long bottom);
    void changeAll();

    /// Past this many rectangles, further changes are merged into the last one.
    static constexpr std::size_t MaxChangedRects = 16;

    QImage image_;
    double scale_ = 1;
    bool allChanged_ = true;
    std::array<Rect, MaxChangedRects> changes_{};
    std::size_t changeCount_ = 0;
};

} // namespace toolkit
