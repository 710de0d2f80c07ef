/*
 * Draws the main diagram onto an SVG canvas of the requested size and returns the finished
 * document, titled from the same state.
 */
#include "cli/SvgPicture.h"

#include "plot/DiagramState.h"
#include "plot/MainDiagram.h"
#include "toolkit/canvas/SvgCanvas.h"

namespace vortela::cli {

std::string svgPicture(const Request& request, const ProgramState& state) {
    toolkit::SvgCanvas canvas(request.width, request.height);
    DiagramState diagram;
    drawMainDiagram(canvas, request.width, request.height, state, diagram);
    return canvas.document(diagramTitle(state));
}

} // namespace vortela::cli
