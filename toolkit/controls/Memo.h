#pragma once

#include "toolkit/canvas/Canvas.h"
#include "toolkit/controls/Control.h"

#include <string>
#include <vector>

class QPlainTextEdit;

namespace toolkit {

/// A read-only block of text shown line by line exactly as given: blanks are kept and
/// nothing is wrapped.
class Memo : public Control {
public:
    explicit Memo(QWidget* parent);

    void setLines(const std::vector<std::string>& lines);
    const std::vector<std::string>& lines() const { return lines_; }
    void setColour(Colour colour);
    /// With it, a vertical scroll bar appears when the lines do not all fit.
    void setScrollable(bool scrollable);

private:
    QPlainTextEdit* edit_;
    std::vector<std::string> lines_;
};

} // namespace toolkit
