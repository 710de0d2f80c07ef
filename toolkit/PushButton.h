#pragma once

#include "toolkit/Control.h"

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

    /// Called, through Dispatch, when the user presses the button.
    std::function<void()> onClick;

private:
    QPushButton* button_;
};

} // namespace toolkit
