#include "toolkit/canvas/BitmapCanvas.h"

#include "toolkit/canvas/Fonts.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace toolkit {

namespace {

using Long = std::int64_t;
// Products of two coordinate spans overflow 64 bits; the raster arithmetic is exact in 128.
__extension__ using Wide = __int128;

constexpr QRgb White = 0xffffffffu;
// Ellipse boxes are cut to ±2^30, which keeps the raster arithmetic within 128 bits.
constexpr Long EllipseLimit = Long{1} << 30;

QRgb toRgb(Colour colour) {
    return qRgb(colour.r, colour.g, colour.b);
}

Wide ceilDiv(Wide numerator, Wide divisor) {
    const Wide quotient = numerator / divisor;
    return (numerator % divisor != 0 && numerator > 0) ? quotient + 1 : quotient;
}

int saturate(Long value) {
    return static_cast<int>(
        std::clamp<Long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// Inclusive pixel bounds.
struct Bounds {
    Long left;
    Long top;
    Long right;
    Long bottom;
};

/// The pixels of an RGB32 image, taken for writing once for a whole drawing call: taking them
/// checks whether the image must be detached, which is too slow to do for every pixel or span.
class Raster {
public:
    explicit Raster(QImage& image)
        : bits_(image.bits()), stride_(image.bytesPerLine()), lastColumn_(Long{image.width()} - 1),
          lastRow_(Long{image.height()} - 1) {}

    /// Paints the pixels (x, y) with left <= x <= right and top <= y <= bottom, clipped.
    void fill(Long left, Long top, Long right, Long bottom, QRgb colour) const {
        left = std::max<Long>(left, 0);
        top = std::max<Long>(top, 0);
        right = std::min(right, lastColumn_);
        bottom = std::min(bottom, lastRow_);
        for (Long y = top; y <= bottom && left <= right; ++y) {
            QRgb* const line = row(y);
            std::fill(line + left, line + right + 1, colour);
        }
    }

    /// Paints one pixel that lies inside the image.
    void set(Long x, Long y, QRgb colour) const { row(y)[x] = colour; }

private:
    QRgb* row(Long y) const { return reinterpret_cast<QRgb*>(bits_ + y * stride_); }

    uchar* bits_;
    qsizetype stride_;
    Long lastColumn_;
    Long lastRow_;
};

bool meets(const Bounds& a, const Bounds& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

/// Visits the pixels of the Bresenham line from `from` to `to`, end pixel excluded, that lie
/// inside `clip`, calling visit(x, y, step) with the step number counted from `from`.
///
/// Pixel i of an x-major line is (x0 + i·sx, y0 + k(i)·sy) with k(i) = floor((2·i·|dy| + |dx|)
/// / (2·|dx|)), the nearest row, a tie going away from the start. The steps inside the clip are
/// found by solving for i, so the walk starts at the first visible pixel however far away the
/// ends lie, and visits the same pixels as an unclipped walk.
template <typename Visit> void walkLine(Point from, Point to, const Bounds& clip, Visit visit) {
    const Long dx = Long{to.x} - from.x;
    const Long dy = Long{to.y} - from.y;
    if (dx == 0 && dy == 0) {
        return;
    }
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const Long major0 = xMajor ? from.x : from.y;
    const Long minor0 = xMajor ? from.y : from.x;
    const Long majorDelta = xMajor ? dx : dy;
    const Long minorDelta = xMajor ? dy : dx;
    const Long majorStep = majorDelta > 0 ? 1 : -1;
    const Long minorStep = minorDelta > 0 ? 1 : (minorDelta < 0 ? -1 : 0);
    const Wide n = majorDelta * majorStep;
    const Wide m = minorDelta < 0 ? -Wide{minorDelta} : Wide{minorDelta};
    const Long majorLow = xMajor ? clip.left : clip.top;
    const Long majorHigh = xMajor ? clip.right : clip.bottom;
    const Long minorLow = xMajor ? clip.top : clip.left;
    const Long minorHigh = xMajor ? clip.bottom : clip.right;

    Wide first = 0;
    Wide last = n - 1;
    if (majorStep > 0) {
        first = std::max<Wide>(first, Wide{majorLow} - major0);
        last = std::min<Wide>(last, Wide{majorHigh} - major0);
    } else {
        first = std::max<Wide>(first, Wide{major0} - majorHigh);
        last = std::min<Wide>(last, Wide{major0} - majorLow);
    }
    if (m == 0) {
        if (minor0 < minorLow || minor0 > minorHigh) {
            return;
        }
    } else {
        const Wide kLow = minorStep > 0 ? Wide{minorLow} - minor0 : Wide{minor0} - minorHigh;
        const Wide kHigh = minorStep > 0 ? Wide{minorHigh} - minor0 : Wide{minor0} - minorLow;
        // k(i) >= kLow exactly when 2·i·m + n >= 2·n·kLow; k(i) <= kHigh when
        // 2·i·m + n < 2·n·(kHigh + 1).
        first = std::max(first, ceilDiv(2 * n * kLow - n, 2 * m));
        last = std::min(last, ceilDiv(2 * n * kHigh + n, 2 * m) - 1);
    }
    if (first > last) {
        return;
    }
    const Wide numerator = 2 * first * m + n;
    Long k = static_cast<Long>(numerator / (2 * n));
    Wide remainder = numerator % (2 * n);
    for (Wide i = first; i <= last; ++i) {
        const Long major = major0 + majorStep * static_cast<Long>(i);
        const Long minor = minor0 + minorStep * k;
        visit(xMajor ? major : minor, xMajor ? minor : major, static_cast<Long>(i));
        remainder += 2 * m;
        if (remainder >= 2 * n) {
            remainder -= 2 * n;
            ++k;
        }
    }
}

/// The largest x in [low, high] for which a predicate, true up to some point and false after
/// it, holds; low - 1 when it holds nowhere.
template <typename Predicate> Long lastTrue(Long low, Long high, Predicate holds) {
    Long result = low - 1;
    while (low <= high) {
        const Long middle = low + (high - low) / 2;
        if (holds(middle)) {
            result = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    return result;
}

/// The rows of the ellipse inscribed in a box of pixels, one row at a time.
///
/// The work is done on one quarter in doubled units, where the ellipse's half-axes are the
/// whole numbers W - 1 and H - 1 and pixel centres lie on whole coordinates whatever the parity
/// of the box; the other quarters are mirror images, so the shape is symmetric. As in the
/// midpoint algorithm, the flat part of the quarter (slope under 1) takes the pixel nearest the
/// curve in each column and the steep part the pixel nearest the curve in each row; the box's
/// extreme pixels always belong to the outline.
class EllipseRows {
public:
    /// The box is left..right × top..bottom, inclusive, not empty.
    EllipseRows(Long left, Long top, Long right, Long bottom)
        : top_(top), bottom_(bottom), axisX_(right - left), axisY_(bottom - top),
          lastX_(axisX_ / 2), lastY_(axisY_ / 2), parityX_(axisX_ % 2), parityY_(axisY_ % 2),
          centreLeft_(left + lastX_), centreRight_(right - lastX_), centreTop_(top + lastY_),
          centreBottom_(bottom - lastY_) {
        const Wide ax2 = Wide{axisX_} * axisX_;
        const Wide by2 = Wide{axisY_} * axisY_;
        // The flat part ends where the slope reaches 1: u² · (a² + b²) <= a⁴.
        flatLast_ = lastTrue(0, lastX_, [&](Long dx) {
            const Wide u = 2 * dx + parityX_;
            return u * u * (ax2 + by2) <= ax2 * ax2;
        });
        if (flatLast_ >= 0) {
            flatRow_ = flatLast_ == 0 ? lastY_ : nearestRow(flatLast_);
        }
    }

    /// The pixels of row y (top <= y <= bottom): the outline is outerLeft..innerLeft - 1 and
    /// innerRight + 1..outerRight, the interior innerLeft..innerRight (empty when reversed).
    struct Row {
        Long outerLeft;
        Long innerLeft;
        Long innerRight;
        Long outerRight;
    };

    Row row(Long y) const {
        const Long dy = y <= centreTop_ ? centreTop_ - y : y - centreBottom_;
        const Long outer = outerColumn(dy);
        // The run reaches back to the column after the row above ends, so steep runs join.
        const Long start = std::min(outerColumn(dy + 1) + 1, outer);
        return {centreLeft_ - outer, centreLeft_ - start + 1, centreRight_ + start - 1,
                centreRight_ + outer};
    }

    Long top() const { return top_; }
    Long bottom() const { return bottom_; }

private:
    /// Whether the doubled point (u, v) lies inside or on the ellipse.
    bool inside(Wide u, Wide v) const {
        const Wide ax2 = Wide{axisX_} * axisX_;
        const Wide by2 = Wide{axisY_} * axisY_;
        return u * u * by2 + v * v * ax2 <= ax2 * by2;
    }

    /// The row of column dx in the flat part: the highest row whose lower midpoint lies inside,
    /// or 0 when none does.
    Long nearestRow(Long dx) const {
        return lastTrue(1, lastY_,
                        [&](Long dy) { return inside(2 * dx + parityX_, 2 * dy + parityY_ - 1); });
    }

    /// The outermost column of the outline in quarter row dy; -1 beyond the top.
    Long outerColumn(Long dy) const {
        if (dy > lastY_) {
            return -1;
        }
        if (dy == 0) {
            return lastX_;
        }
        if (flatLast_ >= 0 && dy >= flatRow_) {
            return lastTrue(0, flatLast_, [&](Long dx) {
                return dx == 0 || inside(2 * dx + parityX_, 2 * dy + parityY_ - 1);
            });
        }
        return std::max<Long>(0, lastTrue(0, lastX_, [&](Long dx) {
                                  return inside(2 * dx + parityX_ - 1, 2 * dy + parityY_);
                              }));
    }

    Long top_;
    Long bottom_;
    Long axisX_;
    Long axisY_;
    Long lastX_;
    Long lastY_;
    Long parityX_;
    Long parityY_;
    Long centreLeft_;
    Long centreRight_;
    Long centreTop_;
    Long centreBottom_;
    Long flatLast_ = -1;
    Long flatRow_ = 0;
};

} // namespace

BitmapCanvas::BitmapCanvas(int width, int height) {
    resize(width, height);
}

void BitmapCanvas::resize(int width, int height) {
    image_ = QImage(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image_.fill(White);
    changeAll();
}

void BitmapCanvas::setScale(double scale) {
    // The largest scale keeps every scaled coordinate of a sensible picture within 64 bits.
    constexpr double LargestScale = 16;
    scale_ = std::isfinite(scale) ? std::clamp(scale, 1.0, LargestScale) : 1.0;
}

BitmapCanvas::Long BitmapCanvas::toBuffer(Long value) const {
    if (scale_ == 1) {
        return value;
    }
    return static_cast<Long>(std::llround(static_cast<double>(value) * scale_));
}

int BitmapCanvas::bufferPenWidth() const {
    const int width = std::clamp(pen.width, 1, MaxPenWidth);
    if (scale_ == 1) {
        return width;
    }
    return static_cast<int>(std::clamp<long>(std::lround(width * scale_), 1, MaxPenWidth));
}

void BitmapCanvas::forgetChanges() {
    allChanged_ = false;
    changeCount_ = 0;
}

void BitmapCanvas::changeAll() {
    allChanged_ = true;
    changeCount_ = 0;
}

void BitmapCanvas::noteChange(Long left, Long top, Long right, Long bottom) {
    if (allChanged_) {
        return;
    }
    const Long lastColumn = Long{width()} - 1;
    const Long lastRow = Long{height()} - 1;
    if (left <= 0 && top <= 0 && right >= lastColumn && bottom >= lastRow) {
        changeAll();
        return;
    }
    left = std::max<Long>(left, 0);
    top = std::max<Long>(top, 0);
    right = std::min(right, lastColumn);
    bottom = std::min(bottom, lastRow);
    if (left > right || top > bottom) {
        return;
    }
    const Rect area{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right) + 1,
                    static_cast<int>(bottom) + 1};
    auto contains = [](const Rect& outer, const Rect& inner) {
        return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
               outer.bottom >= inner.bottom;
    };
    for (std::size_t index = 0; index < changeCount_; ++index) {
        if (contains(changes_[index], area)) {
            return;
        }
    }
    if (changeCount_ < MaxChangedRects) {
        changes_[changeCount_++] = area;
        return;
    }
    // Many small changes come from one shape drawn row by row, so the last rectangle is the
    // nearest.
    Rect& last = changes_[changeCount_ - 1];
    last = {std::min(last.left, area.left), std::min(last.top, area.top),
            std::max(last.right, area.right), std::max(last.bottom, area.bottom)};
}

void BitmapCanvas::restoreChangedArea(const QImage& original) {
    if (allChanged_ || original.size() != image_.size() ||
        original.format() != QImage::Format_RGB32) {
        // Shares the original's pixels until the next drawing.
        image_ = original.convertToFormat(QImage::Format_RGB32);
    } else if (changeCount_ > 0) {
        uchar* const target = image_.bits();
        const uchar* const source = original.constBits();
        const qsizetype targetStride = image_.bytesPerLine();
        const qsizetype sourceStride = original.bytesPerLine();
        for (const Rect& area : changedAreas()) {
            const auto rowBytes = static_cast<std::size_t>(area.width()) * sizeof(QRgb);
            const auto offset = static_cast<qsizetype>(area.left) * qsizetype{sizeof(QRgb)};
            for (qsizetype y = area.top; y < area.bottom; ++y) {
                std::memcpy(target + y * targetStride + offset, source + y * sourceStride + offset,
                            rowBytes);
            }
        }
    }
    forgetChanges();
}

Colour BitmapCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return Colour{255, 255, 255};
    }
    const QRgb rgb = image_.pixel(x, y);
    return Colour{static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                  static_cast<std::uint8_t>(qBlue(rgb))};
}

void BitmapCanvas::fill(Long left, Long top, Long right, Long bottom, QRgb colour) {
    if (!meets({left, top, right, bottom}, {0, 0, Long{width()} - 1, Long{height()} - 1})) {
        return;
    }
    noteChange(left, top, right, bottom);
    Raster(image_).fill(left, top, right, bottom, colour);
}

void BitmapCanvas::drawSegment(Point from, Point to) {
    const int penWidth = bufferPenWidth();
    const QRgb ink = toRgb(pen.colour);
    const QRgb gap = toRgb(brush.colour);
    const bool dotted = pen.style == PenStyle::Dotted;
    // A square of penWidth pixels spans `before` pixels before its centre and `after` after.
    const Long before = (penWidth - 1) / 2;
    const Long after = penWidth / 2;
    const Bounds clip{-after, -after, Long{width()} - 1 + before, Long{height()} - 1 + before};
    // The box of the whole segment, end pixel included, is recorded once.
    const Bounds box{Long{std::min(from.x, to.x)} - before, Long{std::min(from.y, to.y)} - before,
                     Long{std::max(from.x, to.x)} + after, Long{std::max(from.y, to.y)} + after};
    if (!meets(box, {0, 0, Long{width()} - 1, Long{height()} - 1})) {
        return;
    }
    noteChange(box.left, box.top, box.right, box.bottom);
    const Raster raster(image_);
    // A thin pen's walk stays inside the buffer, whose clip is then the buffer itself.
    auto paint = [&](Long x, Long y, QRgb colour) {
        if (penWidth == 1) {
            raster.set(x, y, colour);
        } else {
            raster.fill(x - before, y - before, x + after, y + after, colour);
        }
    };
    // The dots keep their logical length whatever the scale.
    const double scale = scale_;
    auto isDot = [scale](Long step) {
        const Long logicalStep =
            scale == 1 ? step : static_cast<Long>(static_cast<double>(step) / scale);
        return logicalStep % 6 < 3;
    };
    if (!dotted) {
        walkLine(from, to, clip, [&](Long x, Long y, Long) { paint(x, y, ink); });
        return;
    }
    // Gaps first, so that the squares of a wide pen's dots stay whole.
    if (brush.solid) {
        walkLine(from, to, clip, [&](Long x, Long y, Long step) {
            if (!isDot(step)) {
                paint(x, y, gap);
            }
        });
    }
    walkLine(from, to, clip, [&](Long x, Long y, Long step) {
        if (isDot(step)) {
            paint(x, y, ink);
        }
    });
}

void BitmapCanvas::lineTo(int x, int y) {
    const Long fromX = toBuffer(position_.x);
    const Long fromY = toBuffer(position_.y);
    Long toX = toBuffer(x);
    Long toY = toBuffer(y);
    if (scale_ != 1) {
        // A pen grown with the scale paints squares that reach past each pixel of the path;
        // the path stops that much earlier, so the line still ends where the logical one does.
        const Long dx = toX - fromX;
        const Long dy = toY - fromY;
        const Long major = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
        const Long shorter = std::min<Long>(bufferPenWidth() - 1, major - 1);
        if (major > 0 && shorter > 0) {
            toX -= static_cast<Long>(std::llround(static_cast<double>(dx) * shorter / major));
            toY -= static_cast<Long>(std::llround(static_cast<double>(dy) * shorter / major));
        }
    }
    drawSegment({saturate(fromX), saturate(fromY)}, {saturate(toX), saturate(toY)});
    position_ = {x, y};
}

void BitmapCanvas::rectangle(int x1, int y1, int x2, int y2) {
    const Long left = toBuffer(std::min(x1, x2));
    const Long right = toBuffer(std::max(x1, x2)) - 1;
    const Long top = toBuffer(std::min(y1, y2));
    const Long bottom = toBuffer(std::max(y1, y2)) - 1;
    if (right < left || bottom < top) {
        return;
    }
    const Long penWidth = scale_ == 1 ? std::max(pen.width, 1) : bufferPenWidth();
    if (brush.solid) {
        fill(left + penWidth, top + penWidth, right - penWidth, bottom - penWidth,
             toRgb(brush.colour));
    }
    if (pen.style == PenStyle::Dotted) {
        // The dot pattern runs along each edge, as a line would draw it.
        const Point corners[] = {{saturate(left), saturate(top)},
                                 {saturate(right), saturate(top)},
                                 {saturate(right), saturate(bottom)},
                                 {saturate(left), saturate(bottom)}};
        for (int corner = 0; corner < 4; ++corner) {
            drawSegment(corners[corner], corners[(corner + 1) % 4]);
        }
        if (left == right && top == bottom) {
            fill(left, top, left, top, toRgb(pen.colour));
        }
        return;
    }
    const QRgb ink = toRgb(pen.colour);
    fill(left, top, right, std::min(bottom, top + penWidth - 1), ink);
    fill(left, std::max(top, bottom - penWidth + 1), right, bottom, ink);
    fill(left, top, std::min(right, left + penWidth - 1), bottom, ink);
    fill(std::max(left, right - penWidth + 1), top, right, bottom, ink);
}

void BitmapCanvas::ellipse(int x1, int y1, int x2, int y2) {
    // Cutting far-away boxes changes nothing a buffer of sensible size can show.
    auto bound = [](Long value) { return std::clamp(value, -EllipseLimit, EllipseLimit); };
    const Long left = bound(toBuffer(std::min(x1, x2)));
    const Long right = bound(toBuffer(std::max(x1, x2)) - 1);
    const Long top = bound(toBuffer(std::min(y1, y2)));
    const Long bottom = bound(toBuffer(std::max(y1, y2)) - 1);
    if (right < left || bottom < top) {
        return;
    }
    const Long rim = (scale_ == 1 ? std::max(pen.width, 1) : bufferPenWidth()) - 1;
    const EllipseRows outer(left, top, right, bottom);
    const bool hollow = right - left >= 2 * rim && bottom - top >= 2 * rim;
    const EllipseRows inner =
        hollow ? EllipseRows(left + rim, top + rim, right - rim, bottom - rim) : outer;
    const QRgb ink = toRgb(pen.colour);
    const QRgb paint = toRgb(brush.colour);
    const Long firstRow = std::max<Long>(top, 0);
    const Long lastRow = std::min<Long>(bottom, Long{height()} - 1);
    if (!meets({left, top, right, bottom}, {0, 0, Long{width()} - 1, Long{height()} - 1})) {
        return;
    }
    noteChange(left, top, right, bottom);
    const Raster raster(image_);
    for (Long y = firstRow; y <= lastRow; ++y) {
        const EllipseRows::Row ring = outer.row(y);
        if (!hollow || y < inner.top() || y > inner.bottom()) {
            raster.fill(ring.outerLeft, y, ring.outerRight, y, ink);
            continue;
        }
        // The pen covers the band between the outer outline and the inner one's interior.
        const EllipseRows::Row hole = inner.row(y);
        raster.fill(ring.outerLeft, y, hole.innerLeft - 1, y, ink);
        raster.fill(hole.innerRight + 1, y, ring.outerRight, y, ink);
        if (brush.solid) {
            raster.fill(hole.innerLeft, y, hole.innerRight, y, paint);
        }
    }
}

void BitmapCanvas::fillRect(const Rect& rect) {
    fill(toBuffer(rect.left), toBuffer(rect.top), toBuffer(rect.right) - 1,
         toBuffer(rect.bottom) - 1, toRgb(brush.colour));
}

void BitmapCanvas::drawText(Long x, Long y, const std::string& text, const Rect* clip) {
    // Texts on a finer grid than the logical one are smoothed, as the screen's controls are.
    const QFont qfont = makeQFont(font, ScreenDotsPerInch * scale_,
                                  scale_ == 1 ? TextRendering::Exact : TextRendering::Smooth);
    const QFontMetrics metrics(qfont);
    const QString string = QString::fromStdString(text);
    Bounds visible{0, 0, Long{width()} - 1, Long{height()} - 1};
    if (clip != nullptr) {
        visible = {std::max<Long>(visible.left, toBuffer(clip->left)),
                   std::max<Long>(visible.top, toBuffer(clip->top)),
                   std::min<Long>(visible.right, toBuffer(clip->right) - 1),
                   std::min<Long>(visible.bottom, toBuffer(clip->bottom) - 1)};
    }
    // Text whose box misses the visible part is not handed to Qt, whose glyph positions are
    // fixed-point numbers that far-away coordinates would overflow.
    const Long right = x + metrics.horizontalAdvance(string) - 1;
    const Long bottom = y + metrics.height() - 1;
    if (string.isEmpty() || visible.left > visible.right || visible.top > visible.bottom ||
        right < visible.left || x > visible.right || bottom < visible.top || y > visible.bottom) {
        return;
    }
    // Glyphs may overhang the text box a little (italics, accents); a line height of room on
    // every side holds them, and the clip keeps the changed area a true bound of what is written.
    const Long room = metrics.height();
    visible = {std::max(visible.left, x - room), std::max(visible.top, y - room),
               std::min(visible.right, right + room), std::min(visible.bottom, bottom + room)};
    noteChange(visible.left, visible.top, visible.right, visible.bottom);
    QPainter painter(&image_);
    painter.setClipRect(static_cast<int>(visible.left), static_cast<int>(visible.top),
                        static_cast<int>(visible.right - visible.left + 1),
                        static_cast<int>(visible.bottom - visible.top + 1));
    painter.setFont(qfont);
    painter.setPen(QColor(font.colour.r, font.colour.g, font.colour.b));
    painter.drawText(QPoint(static_cast<int>(x), static_cast<int>(y) + metrics.ascent()), string);
}

void BitmapCanvas::textOut(int x, int y, const std::string& text) {
    const Long advance = textWidth(text);
    if (brush.solid) {
        fill(toBuffer(x), toBuffer(y), toBuffer(x + advance) - 1,
             toBuffer(Long{y} + textHeight(text)) - 1, toRgb(brush.colour));
    }
    drawText(toBuffer(x), toBuffer(y), text, nullptr);
    position_ = {saturate(x + advance), y};
}

void BitmapCanvas::textRect(const Rect& rect, int x, int y, const std::string& text) {
    if (brush.solid) {
        fillRect(rect);
    }
    drawText(toBuffer(x), toBuffer(y), text, &rect);
}

int BitmapCanvas::textWidth(const std::string& text) {
    return QFontMetrics(makeQFont(font, ScreenDotsPerInch))
        .horizontalAdvance(QString::fromStdString(text));
}

int BitmapCanvas::textHeight(const std::string&) {
    return QFontMetrics(makeQFont(font, ScreenDotsPerInch)).height();
}

} // namespace toolkit
