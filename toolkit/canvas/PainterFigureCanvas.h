#pragma once

#include "toolkit/canvas/FigureCanvas.h"

class QPainter;

namespace toolkit {

/// A figure canvas over a painter whose units are points: a PDF page at 72 dots per inch, or
/// a bitmap whose painter is scaled from points to its pixels. Lines keep their unrounded
/// coordinates and are smoothed; texts are set in the font named, sized in points whatever the
/// device's resolution.
class PainterFigureCanvas : public FigureCanvas {
public:
    explicit PainterFigureCanvas(QPainter& painter);

    void beginGroup(const std::string& name) override;
    void endGroup() override;
    void polyline(const std::vector<FigurePoint>& points, const Stroke& stroke) override;
    void rectangle(FigurePoint topLeft, FigurePoint bottomRight, Colour fill,
                   const Stroke& outline) override;
    void disc(FigurePoint centre, double radius, Colour fill) override;
    void text(FigurePoint at, const std::string& text, const FigureFont& font, TextAnchor anchor,
              double degrees) override;

private:
    QPainter& painter_;
};

} // namespace toolkit
