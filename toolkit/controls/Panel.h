#pragma once

#include "toolkit/canvas/Canvas.h"
#include "toolkit/controls/Control.h"

#include <string>

namespace toolkit {

enum class PanelBorder {
    None,
    /// A one-pixel frame line.
    Single,
    /// A one-pixel frame line with a lowered bevel two pixels wide inside it.
    SingleWithLoweredBevel,
};

/// A rectangular area that holds other controls (pass widget() as their parent), with a
/// border, a background colour and an optional caption drawn in its middle.
class Panel : public Control {
public:
    explicit Panel(QWidget* parent);
    ~Panel() override;

    void setBorder(PanelBorder border);
    /// Background colour; without one the panel shows its parent's colour.
    void setColour(Colour colour);
    void setCaption(const std::string& caption);
    std::string caption() const;

private:
    class Frame;
    Frame* frame_;
};

} // namespace toolkit
