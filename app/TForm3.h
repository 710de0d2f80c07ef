#pragma once

#include "toolkit/Form.h"
#include "toolkit/Memo.h"
#include "toolkit/PushButton.h"

namespace vortela {

/// The About window: the program's name and where its data come from.
class TForm3 {
public:
    TForm3();

    /// Closes the window (its OK button).
    void sortie();

    toolkit::Form Form3;
    toolkit::Memo Memo1;
    toolkit::PushButton BitBtn1;
};

} // namespace vortela
