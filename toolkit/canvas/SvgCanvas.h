#pragma once

#include "toolkit/canvas/Canvas.h"

#include <map>
#include <string>
#include <vector>

namespace toolkit {

/// A canvas that keeps its drawing as a compact SVG picture of width × height pixels.
///
/// Each call becomes the shape the bitmap canvas would paint, placed on the pixel grid so the
/// picture rasterised at its own size matches the bitmap within the rasteriser's smoothing:
/// lines run through the centres of the pixels the bitmap sets, end pixel left out; outlines
/// lie inside their boxes; text sits on the baseline the bitmap's font gives it. Runs of lines
/// and ellipses of one pen share a group that carries the style once, ellipses of one box
/// size are one shape placed by reference, and a shape that a later identical one covers
/// completely is left out. Text is measured with the bitmap canvas's fonts.
class SvgCanvas : public Canvas {
public:
    SvgCanvas(int width, int height);

    void lineTo(int x, int y) override;
    void rectangle(int x1, int y1, int x2, int y2) override;
    void ellipse(int x1, int y1, int x2, int y2) override;
    void fillRect(const Rect& rect) override;
    void textOut(int x, int y, const std::string& text) override;
    void textRect(const Rect& rect, int x, int y, const std::string& text) override;
    int textWidth(const std::string& text) override;
    int textHeight(const std::string& text) override;

    /// The picture drawn so far as a whole SVG document titled `title` (UTF-8).
    std::string document(const std::string& title) const;

private:
    /// One drawn shape: a straight stroke (kept apart so that strokes in a row join into one
    /// path) or any other element, each inside the group whose attributes it shares.
    struct Shape {
        std::string group; // the shared attributes of its group; empty for none
        bool stroke = false;
        double x1 = 0;
        double y1 = 0;
        double x2 = 0;
        double y2 = 0;
        std::string element; // the element, when not a stroke
    };

    void addSegment(Point from, Point to);
    void addText(int x, int y, const std::string& text, const std::string& clipId);
    std::string ellipseShape(int width, int height, int penWidth);

    int width_;
    int height_;
    std::vector<Shape> shapes_;
    std::map<std::string, std::string> ellipseIds_; // shape → id, in <defs>
    std::vector<std::string> definitions_;          // <defs> content, in order of first use
};

} // namespace toolkit
