#pragma once

#include "toolkit/canvas/FigureCanvas.h"

#include <string>

namespace toolkit {

/// A figure canvas that writes an SVG document of width × height points: coordinates to a
/// thousandth of a point, each polyline one path, texts as text elements in the font named
/// (with its fallbacks), so that the figure can be edited and searched.
class SvgFigureCanvas : public FigureCanvas {
public:
    SvgFigureCanvas(double width, double height);

    void beginGroup(const std::string& name) override;
    void endGroup() override;
    void polyline(const std::vector<FigurePoint>& points, const Stroke& stroke) override;
    void rectangle(FigurePoint topLeft, FigurePoint bottomRight, Colour fill,
                   const Stroke& outline) override;
    void disc(FigurePoint centre, double radius, Colour fill) override;
    void text(FigurePoint at, const std::string& text, const FigureFont& font, TextAnchor anchor,
              double degrees) override;

    /// The figure drawn so far as a whole SVG document titled `title` (UTF-8).
    std::string document(const std::string& title) const;

private:
    double width_;
    double height_;
    std::string body_;
};

} // namespace toolkit
