/*
 * Collects drawing calls as shapes in paint order and writes them out as one SVG text on request.
 * Solid lines are kept as end coordinates so that document() can chain them; everything else
 * becomes element text at once, with the pen, brush and font set at the time of the call. Ellipses
 * and clip rectangles go to definitions_, and shapes refer to them by id. lineTo and textOut move
 * position_, the start of the next line. document() changes nothing, so drawing may go on after
 * it.
 */
#include "toolkit/canvas/SvgCanvas.h"

#include "toolkit/canvas/Fonts.h"
#include "toolkit/canvas/SvgText.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_set>

namespace toolkit {

namespace {

using Long = std::int64_t;

// Further out than this a shape cannot touch a picture of any sensible size; coordinates are
// held to it so that every number stays short and exact.
constexpr Long FarCoordinate = 1 << 24;

double bound(double value) {
    return std::clamp(value, -double(FarCoordinate), double(FarCoordinate));
}

// The shortest text that reads back as the same number.
std::string number(double value) {
    if (value == 0) {
        return "0"; // never "-0"
    }
    // A double in this form takes at most 24 characters, so the buffer cannot run out. Round
    // values may come out with an exponent, 100000 as 1e+05, which SVG numbers allow.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

int penWidthOf(const Pen& pen) {
    // A pen of width zero or less still draws one pixel wide.
    return std::max(pen.width, 1);
}

// Attributes of the group that strokes and ellipses of a pen share.
std::string strokeGroup(Colour colour, int width) {
    // The text is also what document() compares to decide whether neighbours share a group, so
    // equal pens must give equal text. Width 1 is SVG's default and is not written.
    std::string group = "fill=\"none\" stroke=\"" + svgColour(colour) + "\"";
    if (width != 1) {
        group += " stroke-width=\"" + number(width) + "\"";
    }
    return group;
}

std::string rectElement(double left, double top, double width, double height,
                        const std::string& attributes) {
    return "<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" + number(width) +
           "\" height=\"" + number(height) + "\" " + attributes + "/>";
}

} // namespace

SvgCanvas::SvgCanvas(int width, int height) : width_(width), height_(height) {}

// Adds one straight line; lineTo and the dotted rectangle both come here. A solid pen stores bare
// coordinates for document() to join, a dotted pen stores finished path elements outside any
// group.
void SvgCanvas::addSegment(Point from, Point to) {
    // Widened before subtracting, as the difference of two ints may not fit an int.
    const Long dx = Long{to.x} - from.x;
    const Long dy = Long{to.y} - from.y;
    const Long steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0) {
        return; // the end pixel is left out, so nothing is drawn
    }
    const int penWidth = penWidthOf(pen);
    // The middle of the pixels a pen square covers: a pixel's centre for an odd width, the
    // corner after it for an even one, as the bitmap's square grows right and down.
    const double middle = penWidth % 2 == 1 ? 0.5 : 1.0;
    // Through the centres of the stepped pixels, from half a step before the first to half a
    // step before the end pixel, so the first is drawn whole and the end pixel not at all.
    const double ux = double(dx) / double(steps);
    // The longer axis moves a whole pixel per step and the other a fraction: from (0, 0) to (4, 2)
    // there are 4 steps, with ux 1 and uy 0.5.
    const double uy = double(dy) / double(steps);
    Shape shape;
    shape.stroke = pen.style == PenStyle::Solid;
    // With a one-pixel pen the line from (0, 0) to (4, 2) becomes 0, 0.25 to 4, 2.25. A further
    // line to (8, 4) starts at exactly 4, 2.25, which lets document() carry on the same path.
    shape.x1 = bound(from.x + middle - ux / 2);
    shape.y1 = bound(from.y + middle - uy / 2);
    shape.x2 = bound(to.x + middle - ux / 2);
    shape.y2 = bound(to.y + middle - uy / 2);
    if (shape.stroke) {
        shape.group = strokeGroup(pen.colour, penWidth);
        shapes_.push_back(std::move(shape));
        return;
    }
    // Dots of three steps and gaps of three, the gaps painted with a solid brush first.
    const std::string line = "<path d=\"M" + number(shape.x1) + " " + number(shape.y1) + " " +
                             number(shape.x2) + " " + number(shape.y2) + "\" fill=\"none\"";
    const std::string width = penWidth == 1 ? "" : " stroke-width=\"" + number(penWidth) + "\"";
    // Dashes are measured along the path, where a slanted step is longer than a pixel: at 45
    // degrees it is about 1.414, so three steps make a dash of about 4.243.
    const double stepLength = std::hypot(ux, uy);
    if (brush.solid) {
        shapes_.push_back({{},
                           false,
                           0,
                           0,
                           0,
                           0,
                           line + " stroke=\"" + svgColour(brush.colour) + "\"" + width + "/>"});
    }
    // Pushed after the brush line so that the dots lie on top of it. The single dash number serves
    // for dash and gap alike.
    shapes_.push_back({{},
                       false,
                       0,
                       0,
                       0,
                       0,
                       line + " stroke=\"" + svgColour(pen.colour) + "\"" + width +
                           " stroke-dasharray=\"" + number(3 * stepLength) + "\"/>"});
}

void SvgCanvas::lineTo(int x, int y) {
    addSegment(position_, Point{x, y});
    position_ = {x, y};
}

// Takes its corners in any order and draws in one of three ways: a dotted pen gives an inner fill
// and four separate edges, a pen too thick for the box gives a plain box in the pen's colour, and
// otherwise one element carries both fill and outline.
void SvgCanvas::rectangle(int x1, int y1, int x2, int y2) {
    const Long left = std::min(x1, x2);
    const Long top = std::min(y1, y2);
    const Long width = std::abs(Long{x2} - x1);
    const Long height = std::abs(Long{y2} - y1);
    if (width == 0 || height == 0) {
        return;
    }
    const Long penWidth = penWidthOf(pen);
    if (pen.style == PenStyle::Dotted) {
        // Fills only the area within the border, since addSegment paints the brush between the
        // dots. A box 10 wide with a one-pixel pen gets a fill 8 wide, starting at left + 1.
        if (brush.solid && width > 2 * penWidth && height > 2 * penWidth) {
            shapes_.push_back(
                {{},
                 false,
                 0,
                 0,
                 0,
                 0,
                 rectElement(bound(left + penWidth), bound(top + penWidth),
                             double(width - 2 * penWidth), double(height - 2 * penWidth),
                             "fill=\"" + svgColour(brush.colour) + "\"")});
        }
        // The dot pattern runs along each edge from corner pixel to corner pixel.
        const Point corners[] = {{int(left), int(top)},
                                 {int(left + width - 1), int(top)},
                                 {int(left + width - 1), int(top + height - 1)},
                                 {int(left), int(top + height - 1)}};
        // Each edge stops short of its end corner, which the next edge draws as its first pixel;
        // the modulo brings the last edge back to the first corner.
        for (int corner = 0; corner < 4; ++corner) {
            addSegment(corners[corner], corners[(corner + 1) % 4]);
        }
        return;
    }
    // Equality belongs here: a pen of 2 on each side uses up a box 4 wide.
    if (width <= 2 * penWidth || height <= 2 * penWidth) {
        // The outline leaves no inside: the box is all pen.
        shapes_.push_back({{},
                           false,
                           0,
                           0,
                           0,
                           0,
                           rectElement(bound(left), bound(top), double(width), double(height),
                                       "fill=\"" + svgColour(pen.colour) + "\"")});
        return;
    }
    // The stroke is centred on the path, so the path runs half a pen inside the box.
    const double half = penWidth / 2.0;
    std::string attributes = "fill=\"" + (brush.solid ? svgColour(brush.colour) : "none") +
                             "\" stroke=\"" + svgColour(pen.colour) + "\"";
    if (penWidth != 1) {
        attributes += " stroke-width=\"" + number(penWidth) + "\"";
    }
    shapes_.push_back({{},
                       false,
                       0,
                       0,
                       0,
                       0,
                       rectElement(bound(left + half), bound(top + half), double(width - penWidth),
                                   double(height - penWidth), attributes)});
}

// Returns the id of an ellipse whose box starts at the origin, defining it on first use. The
// attribute text is the lookup key, so size, pen width and fill decide what is shared. The pen's
// colour is part of it only when the pen fills the whole ellipse; otherwise the stroke is
// inherited from the group around the reference, and pens of different colours can use one
// definition.
std::string SvgCanvas::ellipseShape(int width, int height, int penWidth) {
    std::string shape = "cx=\"" + number(width / 2.0) + "\" cy=\"" + number(height / 2.0) + "\"";
    // Equality goes to the other branch, where it still works: a box 4 wide with a pen of 2 gets
    // radius 1, and the stroke covers everything from the centre out to 2.
    if (penWidth * 2 > width || penWidth * 2 > height) {
        // No inside is left: the bitmap paints the whole ellipse with the pen.
        shape += " rx=\"" + number(width / 2.0) + "\" ry=\"" + number(height / 2.0) +
                 "\" stroke=\"none\" fill=\"" + svgColour(pen.colour) + "\"";
    } else {
        shape += " rx=\"" + number((width - penWidth) / 2.0) + "\" ry=\"" +
                 number((height - penWidth) / 2.0) + "\" fill=\"" +
                 (brush.solid ? svgColour(brush.colour) : std::string("none")) + "\"";
    }
    // The size is read before the insertion, so ids run e0, e1, e2. A known shape keeps its first
    // id and adds no definition.
    const auto [place, added] = ellipseIds_.try_emplace(shape, "e" + number(ellipseIds_.size()));
    if (added) {
        definitions_.push_back("<ellipse id=\"" + place->second + "\" " + shape + "/>");
    }
    return place->second;
}

void SvgCanvas::ellipse(int x1, int y1, int x2, int y2) {
    const Long left = std::min(x1, x2);
    const Long top = std::min(y1, y2);
    const Long width = std::abs(Long{x2} - x1);
    const Long height = std::abs(Long{y2} - y1);
    // The upper limit also keeps both sizes within int for the casts below.
    if (width == 0 || height == 0 || width > FarCoordinate || height > FarCoordinate) {
        return;
    }
    // A pen thicker than the box is cut to the shorter side: in a box of 6 by 10, pens of 6 and 50
    // give the same stroke width.
    const int penWidth = static_cast<int>(std::min<Long>(penWidthOf(pen), std::min(width, height)));
    const std::string id = ellipseShape(int(width), int(height), penWidth);
    shapes_.push_back({strokeGroup(pen.colour, penWidth), false, 0, 0, 0, 0,
                       "<use xlink:href=\"#" + id + "\" x=\"" + number(bound(left)) + "\" y=\"" +
                           number(bound(top)) + "\"/>"});
}

// Paints with the brush's colour whether or not the brush is solid; textOut and textRect check
// that before they call. Unlike in rectangle(), swapped edges count as empty.
void SvgCanvas::fillRect(const Rect& rect) {
    const Long width = Long{rect.right} - rect.left;
    const Long height = Long{rect.bottom} - rect.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    shapes_.push_back({{},
                       false,
                       0,
                       0,
                       0,
                       0,
                       rectElement(bound(rect.left), bound(rect.top), double(width), double(height),
                                   "fill=\"" + svgColour(brush.colour) + "\"")});
}

void SvgCanvas::addText(int x, int y, const std::string& text, const std::string& clipId) {
    if (text.empty()) {
        return;
    }
    const QFont qfont = makeQFont(font, ScreenDotsPerInch);
    // SVG places text by its baseline while y is the top of the line, so the ascent is added: top
    // 20 with an ascent of 11 is written as 31.
    const int ascent = QFontMetrics(qfont).ascent();
    const std::string group = "font-family=\"" + xmlEscaped(qfont.family().toStdString()) +
                              "\" font-size=\"" + number(qfont.pixelSize()) + "\" fill=\"" +
                              svgColour(font.colour) + "\"";
    std::string element =
        "<text x=\"" + number(bound(x)) + "\" y=\"" + number(bound(double(y) + ascent)) + "\"";
    if (!clipId.empty()) {
        element += " clip-path=\"url(#" + clipId + ")\"";
    }
    shapes_.push_back({group, false, 0, 0, 0, 0, element + ">" + xmlEscaped(text) + "</text>"});
}

void SvgCanvas::textOut(int x, int y, const std::string& text) {
    // Kept in 64 bits so that the sums below cannot overflow near the ends of the int range; they
    // are clamped back to int instead.
    const Long advance = textWidth(text);
    // The background has to be pushed before the text, or it would cover it.
    if (brush.solid) {
        fillRect(Rect{x, y, int(std::clamp<Long>(x + advance, INT32_MIN, INT32_MAX)),
                      int(std::clamp<Long>(Long{y} + textHeight(text), INT32_MIN, INT32_MAX))});
    }
    addText(x, y, text, {});
    position_ = {int(std::clamp<Long>(x + advance, INT32_MIN, INT32_MAX)), y};
}

void SvgCanvas::textRect(const Rect& rect, int x, int y, const std::string& text) {
    // Comes before the check for empty text, so an empty string still clears the rectangle.
    // position_ stays where it was.
    if (brush.solid) {
        fillRect(rect);
    }
    const Long width = Long{rect.right} - rect.left;
    const Long height = Long{rect.bottom} - rect.top;
    if (width <= 0 || height <= 0 || text.empty()) {
        return;
    }
    // Every clip adds a definition, so the next one gets another number. An ellipse may carry the
    // same number, but its id starts with e.
    const std::string id = "c" + number(definitions_.size());
    definitions_.push_back(
        "<clipPath id=\"" + id + "\">" +
        rectElement(bound(rect.left), bound(rect.top), double(width), double(height), "") +
        "</clipPath>");
    addText(x, y, text, id);
}

int SvgCanvas::textWidth(const std::string& text) {
    return QFontMetrics(makeQFont(font, ScreenDotsPerInch))
        .horizontalAdvance(QString::fromStdString(text));
}

int SvgCanvas::textHeight(const std::string&) {
    return QFontMetrics(makeQFont(font, ScreenDotsPerInch)).height();
}

std::string SvgCanvas::document(const std::string& title) const {
    // A shape drawn again later, identical in place and paint, covers all of its earlier
    // copy and whatever was drawn over that copy in between, so only the last one is kept.
    std::vector<bool> kept(shapes_.size());
    std::unordered_set<std::string> later;
    // Walking backwards meets the last copy of a shape first, and insert() then refuses the
    // earlier ones: of A, B, A the first A is dropped.
    for (std::size_t k = shapes_.size(); k-- > 0;) {
        const Shape& s = shapes_[k];
        // The group belongs in the key because it holds the paint: two lines with the same ends
        // but different pens are different shapes.
        std::string key = s.group + '\n';
        key += s.stroke
                   ? number(s.x1) + " " + number(s.y1) + " " + number(s.x2) + " " + number(s.y2)
                   : s.element;
        kept[k] = later.insert(std::move(key)).second;
    }

    const std::string size = "width=\"" + number(width_) + "\" height=\"" + number(height_) + "\"";
    // Setting xml:space to preserve keeps runs of blanks in drawn texts, which SVG would otherwise
    // fold into one.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" " +
                      size + " viewBox=\"0 0 " + number(width_) + " " + number(height_) +
                      "\" xml:space=\"preserve\">\n<title>" + xmlEscaped(title) + "</title>\n";
    if (!definitions_.empty()) {
        out += "<defs>";
        for (const std::string& definition : definitions_) {
            out += definition;
        }
        out += "</defs>\n";
    }
    // Null means that no shape has been written yet, whereas an empty group means shapes that
    // stand outside any group element. It points into shapes_, which does not change during this
    // method.
    const std::string* group = nullptr;
    bool pathOpen = false;
    double pathX = 0;
    double pathY = 0;
    // An open path is still inside its d attribute, so this has to run before any other element or
    // group tag is written.
    const auto closePath = [&] {
        if (pathOpen) {
            out += "\"/>\n";
            pathOpen = false;
        }
    };
    for (std::size_t k = 0; k < shapes_.size(); ++k) {
        // Passed over before the group check, so the neighbours of a dropped shape can still share
        // a group or a path.
        if (!kept[k]) {
            continue;
        }
        const Shape& shape = shapes_[k];
        if (group == nullptr || *group != shape.group) {
            closePath();
            if (group != nullptr && !group->empty()) {
                out += "</g>\n";
            }
            if (!shape.group.empty()) {
                out += "<g " + shape.group + ">\n";
            }
            group = &shape.group;
        }
        if (!shape.stroke) {
            closePath();
            out += shape.element + "\n";
            continue;
        }
        // Strokes in a row are one path; one that starts where the last ended continues it.
        if (!pathOpen) {
            out += "<path d=\"M";
            pathOpen = true;
        } else if (shape.x1 != pathX || shape.y1 != pathY) {
            // Comparing exactly is enough, since addSegment computes the point shared by two lines
            // of one direction with the same sums. A turn moves the start, and a new subpath
            // begins.
            out += "M";
        } else {
            // Further points after a move are read as lines, so 0, 0.5 to 4, 0.5 and on to 8, 0.5
            // is written as M0 0.5 4 0.5 8 0.5.
            out += " " + number(shape.x2) + " " + number(shape.y2);
            pathX = shape.x2;
            pathY = shape.y2;
            continue;
        }
        out += number(shape.x1) + " " + number(shape.y1) + " " + number(shape.x2) + " " +
               number(shape.y2);
        pathX = shape.x2;
        pathY = shape.y2;
    }
    closePath();
    // The loop closes a group only when another one follows, so the last is closed here.
    if (group != nullptr && !group->empty()) {
        out += "</g>\n";
    }
    return out + "</svg>\n";
}

} // namespace toolkit
