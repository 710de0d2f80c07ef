#pragma once

#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/Fonts.h"

#include <QFontMetrics>

#include <string>

class QPainter;

namespace toolkit {

/// A canvas over a QPainter that someone else owns: a printer page or a widget being painted.
///
/// Coordinates are the painter's device units; fonts are sized at the device's dots per inch.
/// The box and position rules are those of the bitmap canvas, drawn by Qt. Each call leaves the
/// painter's own state as it found it.
class PainterCanvas : public Canvas {
public:
    /// A canvas not yet bound to a painter: drawing does nothing, text is measured at
    /// dotsPerInch.
    explicit PainterCanvas(double dotsPerInch = ScreenDotsPerInch);
    PainterCanvas(QPainter& painter, double dotsPerInch);

    /// Draws from now on through painter (nowhere when null), with fonts at dotsPerInch.
    void setPainter(QPainter* painter, double dotsPerInch);
    QPainter* painter() const { return painter_; }
    double dotsPerInch() const { return dotsPerInch_; }
    /// How texts are drawn and measured: Exact unless set (pages keep their pixels); Smooth
    /// for the screen, which also keeps primes clear of an f (withPrimesClearOfF).
    void setTextRendering(TextRendering rendering) { rendering_ = rendering; }

    /// A line of pen width in device units with square caps; dotted is Qt's dot line, its
    /// gaps painted with a solid brush.
    void lineTo(int x, int y) override;
    /// Outline inside x1..x2-1 × y1..y2-1, a wider pen growing inwards, interior with the brush.
    void rectangle(int x1, int y1, int x2, int y2) override;
    /// The ellipse inscribed in the box of Rectangle, its outline inside the box.
    void ellipse(int x1, int y1, int x2, int y2) override;
    void fillRect(const Rect& rect) override;
    void textOut(int x, int y, const std::string& text) override;
    void textRect(const Rect& rect, int x, int y, const std::string& text) override;
    int textWidth(const std::string& text) override;
    int textHeight(const std::string& text) override;

private:
    bool ready() const;
    QFontMetrics metrics() const;
    void drawText(int x, int y, const std::string& text, const Rect* clip);
    /// The text as it is drawn and measured.
    QString shown(const std::string& text) const;

    QPainter* painter_ = nullptr;
    double dotsPerInch_ = ScreenDotsPerInch;
    TextRendering rendering_ = TextRendering::Exact;
};

} // namespace toolkit
