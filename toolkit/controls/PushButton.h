#pragma once

#include "toolkit/controls/Control.h"

#include <functional>
#include <string>

class QPushButton;

namespace toolkit {

/// A push button with a caption ('&' marks the access letter).
class PushButton : public Control {
public:
    explicit PushButton(QWidget* parent);
    ~PushButton() override;

    void setCaption(const std::string& caption);
    std::string caption() const;

    /// Makes this the OK button of its window, as the message boxes have one: the caption
    /// "OK" with the platform's OK glyph where the platform puts glyphs on dialog buttons,
    /// pressed by Enter and by Escape anywhere in the window.
    void makeOkButton();

    /// Makes this the button Enter presses anywhere in its window (the dialog's default),
    /// keeping its caption.
    void makeDefaultButton();

    /// Called, through dispatch, when the user presses the button.
    std::function<void()> onClick;

private:
    QPushButton* button_;
};

} // namespace toolkit
