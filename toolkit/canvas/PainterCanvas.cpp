/*
 * Draws canvas shapes and texts through a borrowed QPainter, or does nothing but measure text and
 * move the position while ready() says there is no active one. Coordinates are first held to a
 * range Qt can handle: boxes by bound(), lines by clipToSafeRange(), which keeps their slope.
 * Calls that alter pen, brush, clip or background mode do so between save() and restore(), so the
 * owner's settings survive. Texts are measured and drawn from the same font and the same shown()
 * string, which keeps the filled box, the position and the glyphs in step.
 */
#include "toolkit/canvas/PainterCanvas.h"

#include "toolkit/canvas/QtColour.h"
#include "toolkit/services/QtConversion.h"

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace toolkit {

namespace {

using Long = std::int64_t;

// Qt keeps coordinates in fixed point inside its engines; far-away shapes are cut to this
// range first, which no page or widget comes near.
constexpr double SafeCoordinate = 1 << 24;

// Clamping moves an edge, so 20000000 becomes 16777216. That suits the sides of upright boxes, but
// would change the slope of a line, hence clipToSafeRange().
double bound(Long value) {
    return std::clamp(static_cast<double>(value), -SafeCoordinate, SafeCoordinate);
}

// rectangle() and ellipse() unpack this by position, so the order of the fields matters.
struct Box {
    double left;
    double top;
    double right;
    double bottom;
};

// The box of a rectangle or ellipse with its corners in order, held to the drawable range.
Box shapeBox(int x1, int y1, int x2, int y2) {
    return {bound(std::min(x1, x2)), bound(std::min(y1, y2)), bound(std::max(x1, x2)),
            bound(std::max(y1, y2))};
}

/// The part of a segment inside the safe square (Liang–Barsky), or nothing.
std::optional<QLineF> clipToSafeRange(QPointF from, QPointF to) {
    // The kept part runs from enter to leave, as fractions of the way along the segment; each edge
    // of the square can only narrow it.
    double enter = 0.0;
    double leave = 1.0;
    const double dx = to.x() - from.x();
    const double dy = to.y() - from.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {from.x() + SafeCoordinate, SafeCoordinate - from.x(),
                        from.y() + SafeCoordinate, SafeCoordinate - from.y()};
    for (int edge = 0; edge < 4; ++edge) {
        // The segment runs parallel to this edge: it is either wholly outside it, or the edge sets
        // no limit. Dividing by p would be a division by zero.
        if (p[edge] == 0.0) {
            if (q[edge] < 0.0) {
                return std::nullopt;
            }
            continue;
        }
        // From (0, 0) to (33554432, 0) the right edge gives t = 16777216 / 33554432 = 0.5, so
        // leave becomes 0.5 and the line ends at x = 16777216.
        const double t = q[edge] / p[edge];
        if (p[edge] < 0.0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
    }
    // The segment would leave the square before entering it, so it misses the square altogether.
    if (enter > leave) {
        return std::nullopt;
    }
    return QLineF(from + enter * QPointF(dx, dy), from + leave * QPointF(dx, dy));
}

// Sums of a coordinate and a text size are formed in 64 bits and held here to the int limits, so
// text near the end of the range cannot wrap round to the other side.
int saturate(Long value) {
    return static_cast<int>(
        std::clamp<Long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

PainterCanvas::PainterCanvas(double dotsPerInch) : dotsPerInch_(dotsPerInch) {}

PainterCanvas::PainterCanvas(QPainter& painter, double dotsPerInch)
    : painter_(&painter), dotsPerInch_(dotsPerInch) {}

// The pointer is kept without ownership and ready() calls through it, so set another painter or
// null before this one is destroyed.
void PainterCanvas::setPainter(QPainter* painter, double dotsPerInch) {
    painter_ = painter;
    dotsPerInch_ = dotsPerInch;
}

void PainterCanvas::lineTo(int x, int y) {
    const Point from = position_;
    // The position moves before any early return, so a path keeps its place even when a segment is
    // not drawn.
    position_ = {x, y};
    if (!ready() || (from.x == x && from.y == y)) {
        return;
    }
    const std::optional<QLineF> line = clipToSafeRange(QPointF(from.x, from.y), QPointF(x, y));
    if (!line) {
        return;
    }
    painter_->save();
    const bool dotted = pen.style == PenStyle::Dotted;
    painter_->setPen(QPen(QBrush(qt::toQColor(pen.colour)), std::max(pen.width, 1),
                          dotted ? Qt::DotLine : Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // Opaque mode makes Qt paint the gaps between dots in the background colour. The other branch
    // sets transparent mode explicitly, since the painter may arrive in either.
    if (dotted && brush.solid) {
        painter_->setBackgroundMode(Qt::OpaqueMode);
        painter_->setBackground(QBrush(qt::toQColor(brush.colour)));
    } else {
        painter_->setBackgroundMode(Qt::TransparentMode);
    }
    painter_->drawLine(*line);
    painter_->restore();
}

void PainterCanvas::rectangle(int x1, int y1, int x2, int y2) {
    // Corners may come in any order. A box wholly beyond the drawable range has both sides clamped
    // to the same value and is dropped as empty.
    const auto [left, top, right, bottom] = shapeBox(x1, y1, x2, y2);
    if (!ready() || right <= left || bottom <= top) {
        return;
    }
    const double penWidth = std::max(pen.width, 1);
    const QColor ink = qt::toQColor(pen.colour);
    painter_->save();
    // The interior is filled over the whole box first, so the outline must come after it to stay
    // visible.
    if (brush.solid) {
        painter_->fillRect(QRectF(left, top, right - left, bottom - top),
                           qt::toQColor(brush.colour));
    }
    if (pen.style == PenStyle::Dotted) {
        // A dotted outline is stroked along the centres of its edge pixels.
        painter_->setPen(QPen(QBrush(ink), 1, Qt::DotLine, Qt::SquareCap, Qt::MiterJoin));
        painter_->setBrush(Qt::NoBrush);
        // For a box from 0 to 10 the path runs from 0.5 to 9.5, and its stroke of width 1 covers
        // pixels 0 to 9. The pen's own width is not used for dots.
        painter_->drawRect(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
    } else {
        // A pen wider than the box is cut to the box: width 5 in a box 3 across paints 3, so no
        // band spills over the opposite side.
        const double across = std::min(penWidth, right - left);
        const double down = std::min(penWidth, bottom - top);
        painter_->fillRect(QRectF(left, top, right - left, down), ink);
        painter_->fillRect(QRectF(left, bottom - down, right - left, down), ink);
        painter_->fillRect(QRectF(left, top, across, bottom - top), ink);
        painter_->fillRect(QRectF(right - across, top, across, bottom - top), ink);
    }
    painter_->restore();
}

void PainterCanvas::ellipse(int x1, int y1, int x2, int y2) {
    const auto [left, top, right, bottom] = shapeBox(x1, y1, x2, y2);
    if (!ready() || right <= left || bottom <= top) {
        return;
    }
    // The stroke is centred on the path, so the path runs half a pen inside the box.
    const double penWidth = std::min({double(std::max(pen.width, 1)), right - left, bottom - top});
    // With a box from 0 to 10 and a pen of 2, the path runs from 1 to 9 and the stroke reaches
    // exactly 0 and 10.
    const double half = penWidth / 2.0;
    painter_->save();
    painter_->setPen(QPen(QBrush(qt::toQColor(pen.colour)), penWidth,
                          pen.style == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine,
                          Qt::SquareCap, Qt::MiterJoin));
    painter_->setBrush(brush.solid ? QBrush(qt::toQColor(brush.colour)) : QBrush(Qt::NoBrush));
    painter_->setBackgroundMode(Qt::TransparentMode);
    painter_->drawEllipse(
        QRectF(left + half, top + half, right - left - penWidth, bottom - top - penWidth));
    painter_->restore();
}

// Unlike rectangle(), this does not put the corners in order: a reversed rect paints nothing. It
// fills whatever brush.solid says, so textOut() and textRect() test that first.
void PainterCanvas::fillRect(const Rect& rect) {
    const double left = bound(rect.left);
    const double right = bound(rect.right);
    const double top = bound(rect.top);
    const double bottom = bound(rect.bottom);
    if (!ready() || right <= left || bottom <= top) {
        return;
    }
    painter_->fillRect(QRectF(left, top, right - left, bottom - top), qt::toQColor(brush.colour));
}

void PainterCanvas::drawText(int x, int y, const std::string& text, const Rect* clip) {
    // Text at the limit or beyond is skipped, not clamped, since clamping would show it in a wrong
    // place.
    if (!ready() || text.empty() || std::abs(bound(x)) >= SafeCoordinate ||
        std::abs(bound(y)) >= SafeCoordinate) {
        return;
    }
    const QFont qfont = makeQFont(font, dotsPerInch_, rendering_);
    // Callers give the top of the text but Qt draws from the baseline: with y = 20 and an ascent
    // of 10, the baseline is at 30.
    const int ascent = metrics().ascent();
    painter_->save();
    // Intersecting keeps any clip the owner has set; the restore() below removes this one.
    if (clip != nullptr) {
        painter_->setClipRect(QRectF(bound(clip->left), bound(clip->top),
                                     bound(clip->right) - bound(clip->left),
                                     bound(clip->bottom) - bound(clip->top)),
                              Qt::IntersectClip);
    }
    painter_->setFont(qfont);
    painter_->setPen(qt::toQColor(font.colour));
    painter_->setBackgroundMode(Qt::TransparentMode);
    painter_->drawText(QPoint(x, y + ascent), shown(text));
    painter_->restore();
}

void PainterCanvas::textOut(int x, int y, const std::string& text) {
    // The advance is kept in 64 bits so that x + advance cannot overflow before saturate(). It is
    // measured even without a painter, so the position still moves.
    const Long advance = textWidth(text);
    if (brush.solid) {
        fillRect(Rect{x, y, saturate(x + advance), saturate(Long{y} + textHeight(text))});
    }
    drawText(x, y, text, nullptr);
    position_ = {saturate(x + advance), y};
}

void PainterCanvas::textRect(const Rect& rect, int x, int y, const std::string& text) {
    if (brush.solid) {
        fillRect(rect);
    }
    // The current position is left alone here, unlike in textOut().
    drawText(x, y, text, &rect);
}

int PainterCanvas::textWidth(const std::string& text) {
    return metrics().horizontalAdvance(shown(text));
}

QString PainterCanvas::shown(const std::string& text) const {
    const QString string = QString::fromStdString(text);
    return rendering_ == TextRendering::Smooth ? withPrimesClearOfF(string) : string;
}

// The height comes from the font alone, so an empty text is as tall as any other.
int PainterCanvas::textHeight(const std::string&) {
    return metrics().height();
}

bool PainterCanvas::ready() const {
    return painter_ != nullptr && painter_->isActive();
}

QFontMetrics PainterCanvas::metrics() const {
    const QFont qfont = makeQFont(font, dotsPerInch_, rendering_);
    // Measuring for the painter's own device matches the widths to what drawText() paints there.
    return ready() ? QFontMetrics(qfont, painter_->device()) : QFontMetrics(qfont);
}

} // namespace toolkit
