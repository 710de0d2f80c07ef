#pragma once

#include "toolkit/canvas/Canvas.h"

#include <string>
#include <vector>

namespace toolkit {

/// A point of a figure: unrounded coordinates in points (1/72 inch), y downward.
struct FigurePoint {
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(FigurePoint, FigurePoint) = default;
};

/// How a line is stroked: colour, width in points, and the lengths of dashes and gaps in
/// turn (none for a solid line).
struct Stroke {
    Colour colour{0, 0, 0};
    double width = 1;
    std::vector<double> dashes;
};

/// Where a text's anchor point lies along its baseline.
enum class TextAnchor { Start, Middle, End };

/// A face by family and size in points.
struct FigureFont {
    std::string family;
    std::string fallbacks; // the families a document names after it, for viewers without it
    double size = 9;
    Colour colour{0, 0, 0};
};

/// A drawing surface for figures meant for print, addressed in unrounded points: lines are
/// drawn where their coordinates say, not on a pixel grid, and texts stay texts. The window's
/// diagram draws on a Canvas; a paper figure on this.
class FigureCanvas {
public:
    virtual ~FigureCanvas() = default;

    /// Starts a group of the drawing, named for what it holds (an SVG group's id); groups do
    /// not nest.
    virtual void beginGroup(const std::string& name) = 0;
    virtual void endGroup() = 0;
    /// Strokes the open line through the points, in order.
    virtual void polyline(const std::vector<FigurePoint>& points, const Stroke& stroke) = 0;
    /// Fills the rectangle from (left, top) to (right, bottom) with `fill`, then outlines it
    /// with `outline` when its width is above 0.
    virtual void rectangle(FigurePoint topLeft, FigurePoint bottomRight, Colour fill,
                           const Stroke& outline) = 0;
    /// A filled circle.
    virtual void disc(FigurePoint centre, double radius, Colour fill) = 0;
    /// Writes a UTF-8 text with its anchor on the baseline at `at`, turned by `degrees`
    /// counter-clockwise about that point.
    virtual void text(FigurePoint at, const std::string& text, const FigureFont& font,
                      TextAnchor anchor, double degrees = 0) = 0;
};

} // namespace toolkit
