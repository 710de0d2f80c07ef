#pragma once

#include "data/PlotRange.h"
#include "data/ProgramState.h"
#include "plot/SurfaceMapping.h"
#include "toolkit/canvas/Canvas.h"

namespace vortela {

/// The printed page's layout in printer dots (300 per inch) and its type sizes in points.
/// The frame is PageSurfaceFrame: columns 117 to 3294, rows 117 to 2340.
struct PrintedPage {
    static constexpr const char* FontName = "Arial";
    static constexpr int PenWidth = 4;
    /// The font size at the start and at the end of a page, and of the factor labels.
    static constexpr int LabelFontSize = 8;

    static constexpr int TitleFontSize = 12;
    static constexpr int TitleY = 10;
    static constexpr int TitleXOneElement = 1320;
    static constexpr int TitleXTwoElements = 1280;

    static constexpr const char* Banner = "VORTELA2";
    static constexpr int BannerX = 50;
    static constexpr int BannerY = 10;
    /// The banner, the energy-axis labels, the curve labels and the edge names.
    static constexpr int TextFontSize = 10;

    /// "Ev" below and "Å" above the right end of the energy axis, right of the frame.
    static constexpr int UnitFontSize = 12;
    static constexpr int UnitX = PageSurfaceFrame.XRight + 10;
    static constexpr int EnergyUnitDy = 50;
    static constexpr int WavelengthUnitDy = -80;

    static constexpr int CircleRadius = 5;
    /// Each curve's name, left of the factor axis, a little above the end of its first line.
    static constexpr int CurveLabelX = PageSurfaceFrame.XOrigin - 70;
    static constexpr int CurveLabelDy = -20;

    /// Edge names: slot 1 along the frame's top, slot 2 along its bottom.
    static constexpr int EdgeNameDx = -5;
    static constexpr int Slot1EdgeNameY = PageSurfaceFrame.YTopRow;
    static constexpr int Slot2EdgeNameY = PageSurfaceFrame.YOrigin - 25;
};

/// The curve names written on the page.
inline constexpr const char* PrintedF1Label = "f '";
inline constexpr const char* PrintedF2Label = "f \"";

/// Shown instead of printing when PrintableWindow refuses the window.
inline constexpr const char* NothingToPrintWarning =
    "Nothing to print: the diagram's window is empty.";

/// Whether the page can map the window: all six bounds finite, EnergyMax above EnergyMin and
/// YTop above YBottom, each span giving a finite, positive scale on the page's frame. A window
/// of a single tabulated point, or one read before any curve was loaded, is refused.
bool printableWindow(const PlotRange& range);

/// Draws the printed diagram of the state's PlotRange on a page canvas in printer dots: the
/// frame, the title and "VORTELA2", the energy axis at factor 0 and the factor axis, the
/// units, then per selected slot (blue, then red) its f' and f'' curves with a circle at each
/// point after the first of a run and its name at its first line, and its six edge lines over
/// the frame's height wherever they fall. Sets the pen (black, width 4, solid), the brush
/// (solid white: circles and text boxes are white) and the font (Arial 8, black) first, and
/// leaves the font black at size 8 and the pen in the last slot's colour.
///
/// A window PrintableWindow refuses is widened by the page mapping rather than divided by;
/// callers refuse such prints before they open a document.
void drawPrintedDiagram(toolkit::Canvas& page, const ProgramState& state);

} // namespace vortela
