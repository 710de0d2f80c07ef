/*
 * Draws a container area with a border, a background and a centred caption. Panel keeps no copy of
 * the border or caption: both live in its Frame widget, which reads them at each paint, so a
 * setter stores the value and then asks for a repaint.
 */
#include "toolkit/controls/Panel.h"

#include "toolkit/canvas/QtColour.h"
#include "toolkit/controls/SystemColours.h"
#include "toolkit/services/QtConversion.h"

#include <QFrame>
#include <QPainter>
#include <QPalette>

namespace toolkit {

class Panel::Frame : public QFrame {
public:
    explicit Frame(QWidget* parent) : QFrame(parent) {}

    PanelBorder border = PanelBorder::None;
    QString caption;

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        QRect inside = rect();
        if (border != PanelBorder::None) {
            painter.setPen(qt::toQColor(FrameColour));
            // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width
            // and height, so without the -1 the right and bottom lines would fall outside the
            // widget.
            painter.drawRect(inside.adjusted(0, 0, -1, -1));
            inside.adjust(1, 1, -1, -1);
        }
        if (border == PanelBorder::SingleWithLoweredBevel) {
            // Each ring is drawn just inside the last. With the full border, a 100 by 50 panel
            // leaves 94 by 44 for the caption.
            for (int ring = 0; ring < BevelWidth; ++ring) {
                drawLoweredRing(painter, inside);
                inside.adjust(1, 1, -1, -1);
            }
        }
        if (!caption.isEmpty()) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(inside, Qt::AlignCenter, caption);
        }
    }

private:
    static constexpr int BevelWidth = 2;

    // Shadow along the top and left, light along the bottom and right: a sunken edge.
    static void drawLoweredRing(QPainter& painter, const QRect& ring) {
        painter.setPen(qt::toQColor(ButtonShadowColour));
        painter.drawLine(ring.topLeft(), ring.topRight());
        painter.drawLine(ring.topLeft(), ring.bottomLeft());
        painter.setPen(qt::toQColor(ButtonHighlightColour));
        painter.drawLine(ring.bottomLeft(), ring.bottomRight());
        painter.drawLine(ring.topRight(), ring.bottomRight());
    }
};

Panel::Panel(QWidget* parent) : Control(new Frame(parent)) {
    frame_ = static_cast<Frame*>(widget());
    showWidget();
}

Panel::~Panel() {
    deleteWidget();
}

void Panel::setBorder(PanelBorder border) {
    frame_->border = border;
    frame_->update();
}

void Panel::setColour(Colour colour) {
    QPalette palette = frame_->palette();
    palette.setColor(QPalette::Window, qt::toQColor(colour));
    frame_->setPalette(palette);
    // A child widget does not fill its background by default, so the Window colour would not show
    // without this.
    frame_->setAutoFillBackground(true);
}

void Panel::setCaption(const std::string& caption) {
    frame_->caption = qt::toQString(caption);
    frame_->update();
}

std::string Panel::caption() const {
    return qt::toStdString(frame_->caption);
}

} // namespace toolkit
