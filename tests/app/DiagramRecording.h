#pragma once

#include "app/Program.h"
#include "plot/MainDiagram.h"
#include "toolkit/canvas/RecordingCanvas.h"

#include <algorithm>

namespace vortela::test {

/// The main diagram as the program would draw it now, recorded on a canvas of the image's size.
inline toolkit::RecordingCanvas recordMainDiagram(Program& program) {
    toolkit::RecordingCanvas diagram;
    DiagramState replay = program.diagram;
    const MainWindow& window = program.mainWindow;
    drawMainDiagram(diagram, window.diagramImage.width(), window.diagramImage.height(),
                    program.state, replay);
    return diagram;
}

/// How many lines a recording draws with a pen of this colour.
inline long linesDrawnIn(const toolkit::RecordingCanvas& canvas, toolkit::Colour colour) {
    const auto lines = canvas.callsOf(toolkit::RecordingCanvas::Op::LineTo);
    return std::count_if(
        lines.begin(), lines.end(),
        [&](const toolkit::RecordingCanvas::Call& call) { return call.pen.colour == colour; });
}

} // namespace vortela::test
