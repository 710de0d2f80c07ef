#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

/// A 24-bit RGB colour.
struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(Colour, Colour) = default;
};

enum class PenStyle { Solid, Dotted };

struct Pen {
    Colour colour{0, 0, 0};
    int width = 1;
    PenStyle style = PenStyle::Solid;
    friend bool operator==(const Pen&, const Pen&) = default;
};

/// A solid brush fills shapes and text boxes; a clear one leaves the background alone.
struct Brush {
    Colour colour{255, 255, 255};
    bool solid = true;
    friend bool operator==(const Brush&, const Brush&) = default;
};

/// A font given by face and size in points; the canvas turns points into pixels at 96 dpi.
struct Font {
    std::string name = "MS Sans Serif";
    int size = 8;
    Colour colour{0, 0, 0};
    friend bool operator==(const Font&, const Font&) = default;
};

struct Point {
    int x = 0;
    int y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

/// A rectangle whose right and bottom edges lie just outside it.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend constexpr bool operator==(Rect, Rect) = default;
};

/// A drawing surface addressed in integer device pixels, y downward.
///
/// Pen, brush and font are plain state read by each drawing call, as on the original
/// toolkit. Texts are UTF-8.
class Canvas {
public:
    virtual ~Canvas() = default;

    Pen pen;
    Brush brush;
    Font font;

    /// Sets the current position.
    virtual void moveTo(int x, int y) { position_ = {x, y}; }
    /// Draws with the pen from the current position to (x, y), leaving out the end pixel,
    /// and moves the current position there.
    virtual void lineTo(int x, int y) = 0;
    /// Outlines with the pen and fills with the brush; right and bottom edges excluded.
    virtual void rectangle(int x1, int y1, int x2, int y2) = 0;
    /// The ellipse inscribed in the same box as Rectangle.
    virtual void ellipse(int x1, int y1, int x2, int y2) = 0;
    /// Fills with the brush only.
    virtual void fillRect(const Rect& rect) = 0;
    /// Writes text with its top-left corner at (x, y), filling the text box with a solid
    /// brush, and leaves the current position at the text's right end.
    virtual void textOut(int x, int y, const std::string& text) = 0;
    /// Writes text at (x, y) clipped to rect, filling rect with a solid brush first.
    virtual void textRect(const Rect& rect, int x, int y, const std::string& text) = 0;
    /// Width of text in pixels in the current font.
    virtual int textWidth(const std::string& text) = 0;
    /// Height of a line of text in pixels in the current font.
    virtual int textHeight(const std::string& text) = 0;

    Point penPos() const { return position_; }

protected:
    Point position_;
};

} // namespace toolkit
