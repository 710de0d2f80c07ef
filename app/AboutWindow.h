#pragma once

#include "toolkit/controls/Form.h"
#include "toolkit/controls/Memo.h"
#include "toolkit/controls/PushButton.h"

namespace vortela {

/// The About window: the program's name and where its data come from.
class AboutWindow {
public:
    AboutWindow();

    /// Closes the window (its OK button, Enter or Escape).
    void onOk();

    toolkit::Form window;
    toolkit::Memo aboutMemo;
    toolkit::PushButton okButton;
};

} // namespace vortela
