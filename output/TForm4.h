#pragma once

#include "data/ProgramState.h"
#include "toolkit/Form.h"
#include "toolkit/ImageControl.h"
#include "toolkit/PushButton.h"

namespace vortela {

/// The Differences window: how the second element's f' and f'' differ from the first's over
/// the energy window shown. It recomputes and redraws itself each time it becomes active.
class TForm4 {
public:
    /// mainWindow is the window this one is placed against.
    TForm4(const ProgramState& state, const toolkit::Form& mainWindow);

    /// Places the window against the main window, then resamples both elements, takes the
    /// differences and draws them (the window's activation).
    void initialise();
    /// Closes the window (its Cancel button).
    void sortie();

    toolkit::Form Form4;
    toolkit::ImageControl Image1;
    toolkit::PushButton Color95Button1;

private:
    const ProgramState& state_;
    const toolkit::Form& mainWindow_;
};

} // namespace vortela
