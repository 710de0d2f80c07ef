#pragma once

#include "data/Real.h"
#include "plot/SurfaceMapping.h"
#include "plot/Zoom.h"

namespace vortela {

/// What the main diagram keeps between drawings: its mapping, the vertical window it drew,
/// the zoom drag, and whether the image shows a drawn diagram.
struct DiagramState {
    SurfaceMapping Mapping; // as the last drawing left it; pixel_to_world works with it
    Real YTop = 0;
    Real YBottom = 0;
    ZoomState Zoom;
    /// Set by each drawing. The window clears it when it blanks the image (a selection change,
    /// "Del. Selection"), so the mouse overlays and the readout stay quiet until the next
    /// drawing instead of bringing back a diagram that no longer matches the selection.
    bool DiagramShown = false;
};

} // namespace vortela
