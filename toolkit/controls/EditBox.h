#pragma once

#include "toolkit/controls/Control.h"

#include <functional>
#include <string>

class QLineEdit;

namespace toolkit {

/// A one-line text box the user types into.
class EditBox : public Control {
public:
    explicit EditBox(QWidget* parent);
    ~EditBox() override;

    std::string text() const;
    void setText(const std::string& text);

    /// Called for each character typed, before the box takes it, Enter as 13. The key is
    /// not swallowed: the box goes on to handle it as usual (Enter changes nothing).
    std::function<void(char key)> onKeyPress;
    /// Called when the focus moves from the box to another control of the program.
    std::function<void()> onExit;
    /// Called after the user changed the text (typing, deleting, pasting); setText does not
    /// call it.
    std::function<void()> onChange;

private:
    class KeyWatcher;
    QLineEdit* edit_;
    KeyWatcher* watcher_;
};

} // namespace toolkit
