/*
 * Draws figures with unrounded coordinates straight through a QPainter held by reference, which
 * must outlive the canvas and be active while it draws. The constructor turns smoothing on for
 * good. Each shape sets the pen and brush it needs and leaves them set, so no method may rely on
 * what an earlier one left behind. Only text() saves and restores the painter, because it moves
 * and turns the coordinate system.
 */
#include "toolkit/canvas/PainterFigureCanvas.h"

#include "toolkit/canvas/QtColour.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace toolkit {

namespace {

QPen penOf(const Stroke& stroke) {
    QPen pen(qt::toQColor(stroke.colour));
    pen.setWidthF(stroke.width);
    // Flat caps end a line exactly at its last point and keep dashes from growing into their gaps.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (!stroke.dashes.empty() && stroke.width > 0) {
        // Qt counts dashes in pen widths.
        QList<qreal> pattern;
        for (const double length : stroke.dashes) {
            pattern.append(length / stroke.width);
        }
        pen.setDashPattern(pattern);
    }
    return pen;
}

} // namespace

PainterFigureCanvas::PainterFigureCanvas(QPainter& painter) : painter_(painter) {
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

void PainterFigureCanvas::beginGroup(const std::string&) {}

void PainterFigureCanvas::endGroup() {}

void PainterFigureCanvas::polyline(const std::vector<FigurePoint>& points, const Stroke& stroke) {
    if (points.empty()) {
        return;
    }
    // One path for all points lets corners be joined and dashes run on through them, instead of
    // starting afresh at each segment.
    QPainterPath path(QPointF(points.front().x, points.front().y));
    for (std::size_t k = 1; k < points.size(); ++k) {
        path.lineTo(points[k].x, points[k].y);
    }
    painter_.setPen(penOf(stroke));
    // Qt would fill even an open path with a brush left over from disc().
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
}

void PainterFigureCanvas::rectangle(FigurePoint topLeft, FigurePoint bottomRight, Colour fill,
                                    const Stroke& outline) {
    const QRectF box(QPointF(topLeft.x, topLeft.y), QPointF(bottomRight.x, bottomRight.y));
    painter_.fillRect(box, qt::toQColor(fill));
    // Qt draws a pen of width 0 as a thin line, so no outline has to mean no call.
    if (outline.width > 0) {
        painter_.setPen(penOf(outline));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(box);
    }
}

void PainterFigureCanvas::disc(FigurePoint centre, double radius, Colour fill) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(QBrush(qt::toQColor(fill)));
    painter_.drawEllipse(QPointF(centre.x, centre.y), radius, radius);
}

void PainterFigureCanvas::text(FigurePoint at, const std::string& text, const FigureFont& font,
                               TextAnchor anchor, double degrees) {
    QFont face(QString::fromStdString(font.family));
    // Sized in the painter's units, whatever resolution the device reports for its points.
    const int deviceDpi = painter_.device()->logicalDpiY();
    // Qt multiplies points by dpi / 72, which this cancels: size 9 at 96 dpi is set as 6.75 points
    // and comes out 9 units high.
    face.setPointSizeF(font.size * 72.0 / (deviceDpi > 0 ? deviceDpi : 72));
    face.setHintingPreference(QFont::PreferNoHinting);
    face.setKerning(false);
    const QString written = QString::fromStdString(text);
    const double width = QFontMetricsF(face, painter_.device()).horizontalAdvance(written);
    // For a text 40 wide, Middle starts it at -20 and End at -40 from the anchor.
    const double dx = anchor == TextAnchor::Start    ? 0
                      : anchor == TextAnchor::Middle ? -width / 2
                                                     : -width;
    painter_.save();
    painter_.setFont(face);
    painter_.setPen(qt::toQColor(font.colour));
    // Moving the origin to the anchor first makes the turn go about that point. Qt turns clockwise
    // for positive angles with y downward, hence the minus sign.
    painter_.translate(at.x, at.y);
    painter_.rotate(-degrees);
    painter_.drawText(QPointF(dx, 0), written);
    painter_.restore();
}

} // namespace toolkit
