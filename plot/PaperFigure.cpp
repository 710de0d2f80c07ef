/*
 * Paints a finished figure description onto a vector canvas, one named group after another. Data
 * positions go through the description's x and y, while the label and legend boxes arrive already
 * laid out. Lengths multiplied by the font size grow with the text; stroke widths, dashes and the
 * marker radius do not. Vertical positions grow downward, so adding an offset moves a mark down
 * the page. Later drawing covers earlier drawing, so the order of calls in drawPaperFigure is part
 * of the result.
 */
#include "plot/PaperFigure.h"

#include "data/Real.h"
#include "plot/FigureText.h"

#include <algorithm>

namespace vortela {

namespace {

namespace style = figure_style;
using toolkit::FigurePoint;

// Text in the figure's face.
toolkit::FigureFont figureFont(double size, toolkit::Colour colour = style::TextColour) {
    return {FigureFontFamily, FigureFontFallbacks, size, colour};
}

// An empty dash list leaves the line solid. Curves and their legend samples both take their stroke
// from here, so the two keep the same width and dash pattern.
toolkit::Stroke curveStroke(toolkit::Colour colour, bool dashed) {
    toolkit::Stroke stroke{colour, style::CurveWidth, {}};
    if (dashed) {
        stroke.dashes = {style::DashLength, style::GapLength};
    }
    return stroke;
}

void line(toolkit::FigureCanvas& canvas, FigurePoint from, FigurePoint to,
          const toolkit::Stroke& stroke) {
    canvas.polyline({from, to}, stroke);
}

void drawEdges(toolkit::FigureCanvas& canvas, const FigureDescription& figure) {
    const toolkit::Stroke stroke{style::EdgeColour, style::EdgeWidth, {}};
    // LabelBox gives the top of the text but the canvas places text by its baseline, so one ascent
    // is added to get from the first to the second.
    const double ascent = FigureFontAscent * figure.FontSize;
    canvas.beginGroup("edges");
    for (const FigureEdgeLine& edge : figure.Edges) {
        const double x = figure.x(edge.Energy);
        // The line takes its place from the energy, the label from its own box, so a label laid
        // out to one side of its line stays there.
        line(canvas, {x, figure.Frame.Top}, {x, figure.Frame.Bottom}, stroke);
        canvas.text({edge.LabelBox.Left, edge.LabelBox.Top + ascent}, edge.Label,
                    figureFont(figure.FontSize), toolkit::TextAnchor::Start);
    }
    canvas.endGroup();
}

// Goes over the curves twice, so that the markers of one curve are not covered by the line of the
// next and each kind gets its own group. Value is read with Energy's index and must be at least as
// long.
void drawCurves(toolkit::FigureCanvas& canvas, const FigureDescription& figure) {
    canvas.beginGroup("curves");
    for (const FigureCurve& curve : figure.Curves) {
        std::vector<FigurePoint> points;
        points.reserve(curve.Energy.size());
        for (std::size_t k = 0; k < curve.Energy.size(); ++k) {
            points.push_back({figure.x(curve.Energy[k]), figure.y(curve.Value[k])});
        }
        canvas.polyline(points, curveStroke(curve.Colour, curve.IsF2));
    }
    canvas.endGroup();
    // Leaving here, before the group is opened, keeps an empty "markers" group out of the figure.
    if (!figure.Markers) {
        return;
    }
    canvas.beginGroup("markers");
    for (const FigureCurve& curve : figure.Curves) {
        for (std::size_t k = 0; k < curve.Energy.size(); ++k) {
            // A step's vertices are no tabulated points.
            if (std::binary_search(curve.StepVertices.begin(), curve.StepVertices.end(), k)) {
                continue;
            }
            canvas.disc({figure.x(curve.Energy[k]), figure.y(curve.Value[k])}, style::MarkerRadius,
                        curve.Colour);
        }
    }
    canvas.endGroup();
}

// Ticks point outwards from the frame, and labels and titles are stacked beyond them. Labels are
// read with the index of the major ticks, so each axis needs a label for each major tick.
void drawAxes(toolkit::FigureCanvas& canvas, const FigureDescription& figure) {
    const FigureBox& frame = figure.Frame;
    const double size = figure.FontSize;
    const double major = style::MajorTick * size;
    const double minor = style::MinorTick * size;
    const double gap = style::Gap * size;
    const double ascent = FigureFontAscent * size;
    const double descent = FigureFontDescent * size;
    const double lineHeight = figureLineHeight(size);
    const toolkit::Stroke stroke{style::TextColour, style::FrameWidth, {}};
    const toolkit::FigureFont font = figureFont(size);

    canvas.beginGroup("frame");
    // The first corner is repeated at the end to close the outline.
    canvas.polyline({{frame.Left, frame.Top},
                     {frame.Right, frame.Top},
                     {frame.Right, frame.Bottom},
                     {frame.Left, frame.Bottom},
                     {frame.Left, frame.Top}},
                    stroke);
    canvas.endGroup();

    canvas.beginGroup("axes");
    // Energy ticks are stored in the axis's display unit and must be multiplied by it before
    // figure.x can place them: with a unit of 1000, a tick at 7.5 stands at energy 7500.
    const double unit = figure.EnergyUnit;
    for (const double value : figure.EnergyAxis.Minor) {
        const double x = figure.x(value * unit);
        line(canvas, {x, frame.Bottom}, {x, frame.Bottom + minor}, stroke);
    }
    for (std::size_t k = 0; k < figure.EnergyAxis.Major.size(); ++k) {
        const double x = figure.x(figure.EnergyAxis.Major[k] * unit);
        line(canvas, {x, frame.Bottom}, {x, frame.Bottom + major}, stroke);
        canvas.text({x, frame.Bottom + major + gap + ascent}, figure.EnergyAxis.Labels[k], font,
                    toolkit::TextAnchor::Middle);
    }
    // The title's baseline lies below the major tick, a gap, the full line of labels and a second
    // gap. A change to the label offset above has to be made here too.
    canvas.text(
        {(frame.Left + frame.Right) / 2, frame.Bottom + major + gap + lineHeight + gap + ascent},
        figure.EnergyAxis.Title, font, toolkit::TextAnchor::Middle);

    // Digits stand on the baseline; their middle is at about 0.36 of the size above it.
    const double digitMiddle = 0.36 * size;
    for (const double value : figure.FactorAxis.Minor) {
        const double y = figure.y(value);
        line(canvas, {frame.Left - minor, y}, {frame.Left, y}, stroke);
    }
    for (std::size_t k = 0; k < figure.FactorAxis.Major.size(); ++k) {
        const double y = figure.y(figure.FactorAxis.Major[k]);
        line(canvas, {frame.Left - major, y}, {frame.Left, y}, stroke);
        // Adding digitMiddle lowers the baseline so that the digits are centred on the tick. At
        // size 10 the baseline sits 3.6 below it.
        canvas.text({frame.Left - major - gap, y + digitMiddle}, figure.FactorAxis.Labels[k], font,
                    toolkit::TextAnchor::End);
    }
    // The turned title has its ascent running sideways, so its baseline stands one ascent in from
    // the padding.
    canvas.text({style::Padding * size + ascent, (frame.Top + frame.Bottom) / 2},
                figure.FactorAxis.Title, font, toolkit::TextAnchor::Middle, 90);

    if (figure.WavelengthAxis) {
        const FigureAxis& axis = *figure.WavelengthAxis;
        for (const double value : axis.Minor) {
            // The top axis has no scale of its own: each wavelength is converted to its energy and
            // placed with figure.x, which keeps it aligned with the bottom axis. The ticks must
            // not contain 0, as they are divisors.
            const double x = figure.x(CodataWavelengthEnergyProduct / value);
            line(canvas, {x, frame.Top - minor}, {x, frame.Top}, stroke);
        }
        for (std::size_t k = 0; k < axis.Major.size(); ++k) {
            const double x = figure.x(CodataWavelengthEnergyProduct / axis.Major[k]);
            line(canvas, {x, frame.Top - major}, {x, frame.Top}, stroke);
            // Above the frame it is the lowest part of the letters that must clear the gap, so the
            // descent is taken off here where the bottom axis adds the ascent.
            canvas.text({x, frame.Top - major - gap - descent}, axis.Labels[k], font,
                        toolkit::TextAnchor::Middle);
        }
        canvas.text(
            {(frame.Left + frame.Right) / 2, frame.Top - major - gap - lineHeight - gap - descent},
            axis.Title, font, toolkit::TextAnchor::Middle);
    }
    canvas.endGroup();
}

void drawLegend(toolkit::FigureCanvas& canvas, const FigureDescription& figure) {
    const FigureLegend& legend = figure.Legend;
    const double size = figure.FontSize;
    const double padding = style::Padding * size;
    const double lineHeight = figureLineHeight(size);
    canvas.beginGroup("legend");
    // The box is filled with white, so curves and edge lines that pass behind the legend do not
    // run through its text.
    canvas.rectangle({legend.Box.Left, legend.Box.Top}, {legend.Box.Right, legend.Box.Bottom},
                     {255, 255, 255}, {style::LegendBorderColour, style::LegendBorderWidth, {}});
    double top = legend.Box.Top + padding;
    for (const FigureLegendEntry& entry : legend.Entries) {
        const double left = legend.Box.Left + padding;
        // The sample line runs through the middle of the row and the text stands on a baseline,
        // but both are measured from the same top, so they move down together.
        const double middle = top + lineHeight / 2;
        line(canvas, {left, middle}, {left + style::LegendSample * size, middle},
             curveStroke(entry.Colour, entry.Dashed));
        canvas.text(
            {left + style::LegendSample * size + style::Gap * size, top + FigureFontAscent * size},
            entry.Text, figureFont(size), toolkit::TextAnchor::Start);
        top += lineHeight;
    }
    canvas.endGroup();
}

} // namespace

void drawPaperFigure(toolkit::FigureCanvas& canvas, const FigureDescription& figure) {
    // The ground covers the whole figure and has to come first. The frame and axes follow the
    // curves so that they stay visible over them, and the legend comes last because its fill hides
    // what lies beneath.
    canvas.rectangle({0, 0}, {figure.Width, figure.Height}, {255, 255, 255}, {{}, 0, {}});
    drawEdges(canvas, figure);
    drawCurves(canvas, figure);
    drawAxes(canvas, figure);
    drawLegend(canvas, figure);
}

} // namespace vortela
