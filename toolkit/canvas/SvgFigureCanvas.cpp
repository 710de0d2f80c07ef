/*
 * Builds an SVG picture by appending each drawing call at once to one body string, which
 * document() wraps in a header. Later calls therefore paint over earlier ones. Coordinates go in
 * unscaled, because the viewBox makes one unit one point. Nothing here counts groups: the caller
 * has to pair beginGroup with endGroup before document() can give well-formed XML.
 */
#include "toolkit/canvas/SvgFigureCanvas.h"

#include "toolkit/canvas/SvgText.h"

#include <cmath>
#include <cstdio>

namespace toolkit {

namespace {

// A coordinate to a thousandth of a point, without trailing zeros.
std::string number(double value) {
    char text[64];
    // Infinities and NaN are written as 0, as SVG has no number for them.
    std::snprintf(text, sizeof text, "%.3f", std::isfinite(value) ? value : 0.0);
    std::string written(text);
    // The decimal point stops the stripping: 2.500 becomes 2.5, and 100.000 becomes "100." and
    // then 100.
    written.erase(written.find_last_not_of('0') + 1);
    if (written.back() == '.') {
        written.pop_back();
    }
    // A small negative such as -0.0002 rounds to -0.000 and arrives here as -0.
    return written == "-0" ? "0" : written;
}

std::string strokeAttributes(const Stroke& stroke) {
    std::string attributes = " fill=\"none\" stroke=\"" + svgColour(stroke.colour) +
                             "\" stroke-width=\"" + number(stroke.width) + "\"";
    if (!stroke.dashes.empty()) {
        std::string dashes;
        for (const double length : stroke.dashes) {
            // Lengths 4 and 2.5 are written as 4,2.5.
            dashes += (dashes.empty() ? "" : ",") + number(length);
        }
        attributes += " stroke-dasharray=\"" + dashes + "\"";
    }
    return attributes + " stroke-linejoin=\"round\"";
}

} // namespace

SvgFigureCanvas::SvgFigureCanvas(double width, double height) : width_(width), height_(height) {}

void SvgFigureCanvas::beginGroup(const std::string& name) {
    body_ += "<g id=\"" + xmlEscaped(name) + "\">\n";
}

void SvgFigureCanvas::endGroup() {
    body_ += "</g>\n";
}

void SvgFigureCanvas::polyline(const std::vector<FigurePoint>& points, const Stroke& stroke) {
    if (points.empty()) {
        return;
    }
    std::string path;
    for (std::size_t k = 0; k < points.size(); ++k) {
        // A single point gives a move without a line, which paints nothing.
        path += (k == 0 ? "M" : " L") + number(points[k].x) + "," + number(points[k].y);
    }
    body_ += "<path d=\"" + path + "\"" + strokeAttributes(stroke) + "/>\n";
}

void SvgFigureCanvas::rectangle(FigurePoint topLeft, FigurePoint bottomRight, Colour fill,
                                const Stroke& outline) {
    // The corners have to come in the order named, since SVG does not allow a negative width or
    // height.
    body_ += "<rect x=\"" + number(topLeft.x) + "\" y=\"" + number(topLeft.y) + "\" width=\"" +
             number(bottomRight.x - topLeft.x) + "\" height=\"" +
             number(bottomRight.y - topLeft.y) + "\" fill=\"" + svgColour(fill) + "\"";
    // Without a stroke attribute SVG draws no outline. The stroke is centred on the edge, so an
    // outline of 2 reaches 1 beyond the rectangle.
    if (outline.width > 0) {
        body_ += " stroke=\"" + svgColour(outline.colour) + "\" stroke-width=\"" +
                 number(outline.width) + "\"";
    }
    body_ += "/>\n";
}

void SvgFigureCanvas::disc(FigurePoint centre, double radius, Colour fill) {
    body_ += "<circle cx=\"" + number(centre.x) + "\" cy=\"" + number(centre.y) + "\" r=\"" +
             number(radius) + "\" fill=\"" + svgColour(fill) + "\"/>\n";
}

void SvgFigureCanvas::text(FigurePoint at, const std::string& text, const FigureFont& font,
                           TextAnchor anchor, double degrees) {
    // When fallbacks is set it is written in place of family, not after it.
    body_ += "<text x=\"" + number(at.x) + "\" y=\"" + number(at.y) + "\" font-family=\"" +
             xmlEscaped(font.fallbacks.empty() ? font.family : font.fallbacks) + "\" font-size=\"" +
             number(font.size) + "\" fill=\"" + svgColour(font.colour) + "\"";
    if (anchor != TextAnchor::Start) {
        body_ += anchor == TextAnchor::Middle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"";
    }
    if (degrees != 0) {
        // SVG's positive angles turn clockwise, so the sign is flipped: 90 is written as -90 and
        // the text reads upwards. Turning about the text's own point keeps its anchor in place.
        body_ += " transform=\"rotate(" + number(-degrees) + " " + number(at.x) + " " +
                 number(at.y) + ")\"";
    }
    body_ += ">" + xmlEscaped(text) + "</text>\n";
}

std::string SvgFigureCanvas::document(const std::string& title) const {
    const std::string width = number(width_);
    const std::string height = number(height_);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           width + "pt\" height=\"" + height + "pt\" viewBox=\"0 0 " + width + " " + height +
           "\">\n<title>" + xmlEscaped(title) + "</title>\n" + body_ + "</svg>\n";
}

} // namespace toolkit
