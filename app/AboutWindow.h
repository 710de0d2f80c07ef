#pragma once

#include "toolkit/Form.h"
#include "toolkit/Memo.h"
#include "toolkit/PushButton.h"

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
