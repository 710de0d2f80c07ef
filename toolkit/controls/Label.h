#pragma once

#include "toolkit/canvas/Canvas.h"
#include "toolkit/controls/Control.h"

#include <string>

class QLabel;

namespace toolkit {

/// A line of text at a place; it sizes itself to its text.
class Label : public Control {
public:
    explicit Label(QWidget* parent);

    void setText(const std::string& text);
    std::string text() const;
    /// Face, size in points and colour of the text.
    void setFont(const Font& font);

private:
    QLabel* label_;
};

} // namespace toolkit
