/*
 * Keeps a bitmap in device pixels, paints it on a widget and passes mouse events on as whole
 * logical pixels. Painting, drawing, copying and encoding first go through fitToControl, so after
 * a resize the bitmap is made anew only when it is next needed. The clean copy works together with
 * the canvas's record of changes: keeping a copy empties the record, and restoring uses it to put
 * back what was drawn since. setPicture and restoreCleanCopy both end in startAfresh, which resets
 * the drawing settings and repaints.
 */
#include "toolkit/controls/ImageControl.h"

#include "toolkit/controls/QtMouseButton.h"
#include "toolkit/services/Clipboard.h"
#include "toolkit/services/EventDispatch.h"
#include "toolkit/services/QtConversion.h"

#include <QBuffer>
#include <QByteArray>
#include <stdexcept>

#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace toolkit {

namespace {

// Rounds down rather than towards zero: during a capture, -0.5 becomes -1 and stays outside the
// image, where a plain cast would give 0, inside it.
QPoint pixel(const QMouseEvent& event) {
    const QPointF at = event.position();
    return QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
}

} // namespace

// Qt grabs the mouse for the widget a button was pressed on until every button is up, which
// gives the capture the handlers rely on.
class ImageControl::View : public QWidget {
public:
    View(ImageControl& control, QWidget* parent) : QWidget(parent), control_(control) {
        // Without tracking, Qt reports moves only while a button is held.
        setMouseTracking(true);
        // Qt need not erase the background first, since paintEvent covers the whole widget with
        // the bitmap.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        control_.fitToControl();
        QPainter painter(this);
        const BitmapCanvas& canvas = control_.canvas_;
        // The bitmap holds the screen's device pixels; it covers the control's logical area.
        const QImage& image = canvas.image();
        painter.drawImage(
            QRectF(0, 0, image.width() / canvas.scale(), image.height() / canvas.scale()), image);
    }

    void mousePressEvent(QMouseEvent* event) override { press(*event); }
    // The second press of a double click is a press like any other.
    void mouseDoubleClickEvent(QMouseEvent* event) override { press(*event); }

    void mouseMoveEvent(QMouseEvent* event) override {
        const QPoint at = pixel(*event);
        dispatch([this, at] {
            if (control_.onMouseMove) {
                control_.onMouseMove(at.x(), at.y());
            }
        });
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        const auto button = qt::toMouseButton(event->button());
        // Buttons without a MouseButton counterpart are dropped and reach no handler.
        if (!button) {
            return;
        }
        const QPoint at = pixel(*event);
        dispatch([this, button, at] {
            if (control_.onMouseUp) {
                control_.onMouseUp(*button, at.x(), at.y());
            }
        });
    }

private:
    void press(const QMouseEvent& event) {
        const auto button = qt::toMouseButton(event.button());
        if (!button) {
            return;
        }
        const QPoint at = pixel(event);
        dispatch([this, button, at] {
            if (control_.onMouseDown) {
                control_.onMouseDown(*button, at.x(), at.y());
            }
        });
    }

    ImageControl& control_;
};

ImageControl::ImageControl(QWidget* parent) : Control(new View(*this, parent)) {
    view_ = static_cast<View*>(widget());
    showWidget();
}

ImageControl::~ImageControl() {
    // Done while canvas_ and the callbacks still exist, since View uses them through its reference
    // to the control.
    deleteWidget();
}

BitmapCanvas& ImageControl::canvas() {
    fitToControl();
    // Asking for the canvas is what counts for hasPicture(), whether or not the caller then draws.
    used_ = true;
    view_->update();
    return canvas_;
}

QImage ImageControl::picture() const {
    fitToControl();
    return std::as_const(canvas_).image().copy();
}

void ImageControl::setPicture(const QImage& image) {
    // RGB32 has no transparency, so an alpha channel in the given image is lost. The image keeps
    // its own size, which may differ from the control's.
    canvas_.image() = image.convertToFormat(QImage::Format_RGB32);
    startAfresh();
}

void ImageControl::startAfresh() {
    canvas_.pen = Pen{};
    canvas_.brush = Brush{};
    canvas_.font = Font{};
    canvas_.moveTo(0, 0);
    // Marks the control's present size as already fitted, so that the next fitToControl() does not
    // take it for a resize and replace the picture just put in.
    sizedForWidth_ = view_->width();
    sizedForHeight_ = view_->height();
    view_->update();
}

void ImageControl::refresh() {
    view_->update();
}

void ImageControl::keepCleanCopy() {
    fitToControl();
    // A copy of its own now, so that overlays drawn on the bitmap never have to detach it.
    cleanCopy_ = std::make_unique<QImage>(std::as_const(canvas_).image().copy());
    // From here an empty record means that the bitmap equals the copy, which showsCleanCopy()
    // relies on. It must follow the copying, so that the copy holds all the changes forgotten.
    canvas_.forgetChanges();
}

bool ImageControl::showsCleanCopy() const {
    // False when no copy was kept. A change of the whole bitmap counts even when the list of areas
    // is empty.
    return cleanCopy_ && !canvas_.allChanged() && canvas_.changedAreas().empty();
}

void ImageControl::restoreCleanCopy() {
    if (cleanCopy_) {
        canvas_.restoreChangedArea(*cleanCopy_);
        startAfresh();
    }
}

void ImageControl::copyToClipboard() const {
    fitToControl();
    // The clipboard shares the pixels it is given; sharing the clean copy's rather than the
    // bitmap's spares the next overlay a copy of the whole bitmap.
    putImageOnClipboard(showsCleanCopy() ? *cleanCopy_ : std::as_const(canvas_).image());
}

std::string ImageControl::encodedPicture(const std::string& format) const {
    fitToControl();
    constexpr int LargestIconSide = 256;
    QImage image = std::as_const(canvas_).image();
    // A picture of 512 by 384 becomes 256 by 192; smaller ones are not enlarged. scaled() returns
    // a new image, so the canvas keeps its full size.
    if (format == "ICO" && (image.width() > LargestIconSide || image.height() > LargestIconSide)) {
        image = image.scaled(LargestIconSide, LargestIconSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format.c_str())) {
        throw std::runtime_error("the picture cannot be written as " + format);
    }
    return bytes.toStdString();
}

void ImageControl::setCrossHairCursor(bool crossHair) {
    if (crossHair) {
        view_->setCursor(Qt::CrossCursor);
    } else {
        // The image then shows its parent's pointer again.
        view_->unsetCursor();
    }
}

// Const so that const readers such as picture() can call it; the canvas and the fitted sizes are
// mutable for this. A changed pixel ratio, as after a move to another screen, remakes the bitmap
// just as a resize does.
void ImageControl::fitToControl() const {
    const double ratio = std::max(view_->devicePixelRatioF(), 1.0);
    if (view_->width() != sizedForWidth_ || view_->height() != sizedForHeight_ ||
        ratio != sizedForRatio_) {
        sizedForWidth_ = view_->width();
        sizedForHeight_ = view_->height();
        sizedForRatio_ = ratio;
        // Must precede the resize, which reads the scale back. Rounding up keeps the bitmap from
        // falling short of the control: at a scale of 1.5, a width of 101 gives 151.5 and so 152
        // device pixels.
        canvas_.setScale(ratio);
        canvas_.resize(static_cast<int>(std::ceil(sizedForWidth_ * canvas_.scale())),
                       static_cast<int>(std::ceil(sizedForHeight_ * canvas_.scale())));
    }
}

} // namespace toolkit
