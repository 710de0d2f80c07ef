/*
 * Wraps a QPushButton as a Control, handing the new widget to the base class and passing its
 * clicks through dispatch.
 */
#include "toolkit/PushButton.h"

#include "toolkit/EventDispatch.h"
#include "toolkit/QtConversion.h"

#include <QPushButton>

namespace toolkit {

PushButton::PushButton(QWidget* parent) : Control(new QPushButton(parent)) {
    button_ = static_cast<QPushButton*>(widget());
    button_->setAutoDefault(false);
    // The handler is read at each click, so onClick may be set or replaced after construction.
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { dispatch(onClick); });
    showWidget();
}

PushButton::~PushButton() {
    deleteWidget();
}

void PushButton::setCaption(const std::string& caption) {
    button_->setText(qt::toQString(caption));
}

std::string PushButton::caption() const {
    return qt::toStdString(button_->text());
}

} // namespace toolkit
