#pragma once

#include "data/ProgramState.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/ImageControl.h"
#include "toolkit/controls/PushButton.h"

namespace vortela {

/// The Differences window: how the second element's f' and f'' differ from the first's over
/// the energy window shown. It recomputes and redraws itself each time it becomes active.
class DifferencesWindow {
public:
    /// mainWindow is the window this one is placed against.
    DifferencesWindow(const ProgramState& state, const toolkit::Form& mainWindow);

    /// Places the window against the main window, then resamples both elements, takes the
    /// differences and draws them (the window's activation).
    void onActivated();
    /// Closes the window (its Cancel button).
    void onCancel();

    toolkit::Form window;
    toolkit::ImageControl differencesImage;
    toolkit::PushButton cancelButton;

private:
    const ProgramState& state_;
    const toolkit::Form& mainWindow_;
};

} // namespace vortela
