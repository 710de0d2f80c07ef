/*
 * Forwards place, size and visibility to one Qt widget and keeps no copy of them. The getters and
 * setters need that widget alive; only deletion copes with its being gone.
 */
#include "toolkit/controls/Control.h"

namespace toolkit {

Control::Control(QWidget* widget) : widget_(widget) {}

void Control::showWidget() {
    widget_->show();
}

Control::~Control() {
    deleteWidget();
}

void Control::deleteWidget() {
    // The QPointer turns null once the widget is deleted, and deleting null does nothing, so a
    // derived destructor may call this before ~Control does.
    delete widget_.data();
}

void Control::setBounds(int left, int top, int width, int height) {
    widget_->move(left, top);
    widget_->resize(width, height);
}

void Control::setPosition(int left, int top) {
    widget_->move(left, top);
}

void Control::setSize(int width, int height) {
    widget_->resize(width, height);
}

void Control::setLeft(int left) {
    widget_->move(left, widget_->y());
}

void Control::setTop(int top) {
    widget_->move(widget_->x(), top);
}

void Control::setWidth(int width) {
    widget_->resize(width, widget_->height());
}

void Control::setHeight(int height) {
    widget_->resize(widget_->width(), height);
}

int Control::left() const {
    return widget_->x();
}

int Control::top() const {
    return widget_->y();
}

int Control::width() const {
    return widget_->width();
}

int Control::height() const {
    return widget_->height();
}

bool Control::visible() const {
    if (widget_->isWindow()) {
        return widget_->isVisible();
    }
    // isVisible() would be false under a hidden parent; asking relative to the parent leaves its
    // state out.
    return widget_->isVisibleTo(widget_->parentWidget());
}

void Control::setVisible(bool visible) {
    widget_->setVisible(visible);
}

} // namespace toolkit
