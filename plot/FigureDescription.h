#pragma once

#include "toolkit/canvas/Canvas.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vortela {

/// An absorption edge as a figure names it: "Se K", "Pt L₃".
struct FigureEdgeMark {
    std::string Label;
    double Energy = 0; // eV
};

/// The tabulated points of one element from one data set (or a scan), as a figure draws them.
/// At each of its edges the table's own jump there (findTableJump) is drawn as a vertical step;
/// a scan, given no edges, is drawn through its points alone.
struct FigureSeries {
    std::string Element;        // "Se"
    std::string DataSet;        // "Sasaki", "scan: se.xdi"
    std::vector<double> Energy; // eV, ascending
    std::vector<double> F1;
    std::vector<double> F2;
    std::vector<FigureEdgeMark> Edges;
};

/// A figure's size and look; lengths in points (1/72 inch).
struct FigureOptions {
    double Width = 340;  // 12 cm to the whole point
    double Height = 227; // 8 cm to the whole point
    double FontSize = 9;
    bool WavelengthAxis = false;
    bool Markers = false;
    std::optional<double> EnergyMin; // eV; both or neither
    std::optional<double> EnergyMax;
};

/// A box in figure coordinates: points from the top-left corner, y downward.
struct FigureBox {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    double width() const { return Right - Left; }
    double height() const { return Bottom - Top; }
};

/// One axis: its bounds in its own unit (eV or keV, electrons, Å), its title, and its major
/// ticks with their labels and minor ticks, in the same unit.
struct FigureAxis {
    double Min = 0;
    double Max = 1;
    std::string Title;
    std::vector<double> Major;
    std::vector<std::string> Labels;
    std::vector<double> Minor;
};

/// One curve: f′ (solid) or f″ (dashed) of one series, through its tabulated points within the
/// energy range, at their own energies and values. Where the table jumps at an edge, two
/// vertices at the jump's energy, the lower side's value then the upper side's, make the jump
/// a vertical step; the one that would fall on a tabulated point (an edge on the point above
/// the jump) is left out.
struct FigureCurve {
    std::size_t Series = 0;
    std::string Element; // of the series
    std::string DataSet;
    bool IsF2 = false;
    std::string Label; // as the legend names it: "Se (Sasaki) f′"
    toolkit::Colour Colour;
    std::vector<double> Energy;            // eV
    std::vector<double> Value;             // electrons
    std::vector<std::size_t> StepVertices; // the indices of the steps' vertices, ascending
};

/// An edge inside the energy range: a thin vertical line with its label at the top.
struct FigureEdgeLine {
    std::string Label;
    double Energy = 0; // eV
    FigureBox LabelBox;
    bool LabelLeftOfLine = false; // near the frame's right side the label ends at the line
};

struct FigureLegendEntry {
    std::string Text;
    toolkit::Colour Colour;
    bool Dashed = false;
};

/// The legend: a box inside the frame where it covers no curve, edge or edge label, or beside
/// the frame on the right where no such place is left.
struct FigureLegend {
    FigureBox Box;
    std::vector<FigureLegendEntry> Entries;
    bool InsideFrame = true;
};

/// Everything a paper figure draws, worked out before any drawing: the frame, the axes, the
/// curves, the edges and the legend. Lengths in points, y downward.
struct FigureDescription {
    double Width = 0;
    double Height = 0;
    double FontSize = 9;
    bool Markers = false;
    FigureBox Frame;
    double EnergyMin = 0;  // eV, at the frame's left side
    double EnergyMax = 1;  // eV, at its right side
    double FactorMin = 0;  // electrons, at the frame's bottom
    double FactorMax = 1;  // electrons, at its top
    double EnergyUnit = 1; // eV per unit of the energy axis: 1 (eV) or 1000 (keV)
    FigureAxis EnergyAxis;
    FigureAxis FactorAxis;
    std::optional<FigureAxis> WavelengthAxis; // ticks in Å
    std::vector<FigureCurve> Curves;
    std::vector<FigureEdgeLine> Edges;
    FigureLegend Legend;

    /// The column of an energy (eV), unrounded.
    double x(double energy) const;
    /// The row of a factor value (electrons), unrounded.
    double y(double factor) const;
};

/// The lengths of a figure's drawing, named once; as parts of the font size where they grow
/// with the text.
namespace figure_style {
inline constexpr double CurveWidth = 1.0; // points
inline constexpr double FrameWidth = 0.6; // points
inline constexpr double EdgeWidth = 0.4;  // points
inline constexpr double LegendBorderWidth = 0.4;
inline constexpr double DashLength = 3.5; // f″'s dashes and gaps, points
inline constexpr double GapLength = 2.0;
inline constexpr double MarkerRadius = 1.4; // points
inline constexpr double MajorTick = 0.45;   // × font size
inline constexpr double MinorTick = 0.25;
inline constexpr double Gap = 0.3;
inline constexpr double Padding = 0.4;
inline constexpr double LegendSample = 2.2; // the line sample's length
inline constexpr toolkit::Colour EdgeColour{140, 140, 140};
inline constexpr toolkit::Colour TextColour{0, 0, 0};
inline constexpr toolkit::Colour LegendBorderColour{160, 160, 160};
} // namespace figure_style

/// The colour of the k-th series: a palette told apart also by readers with a colour vision
/// deficiency (Okabe and Ito's), repeating after seven.
toolkit::Colour figureSeriesColour(std::size_t k);

/// The figure of the series: energy range as the options give it, else from the lowest to
/// the highest tabulated energy; factor range over the curves' points in that range with a
/// margin, and room at the top for the edges' labels; energies in keV from 10000 eV up.
FigureDescription describeFigure(const std::vector<FigureSeries>& series,
                                 const FigureOptions& options);

/// The label of an edge of an element: "Se K", "Pt L₃" (the shell's number as a subscript).
std::string figureEdgeLabel(const std::string& element, const std::string& edgeName);

/// Whether the segment from (x1, y1) to (x2, y2) has a point inside or on the box.
bool segmentMeetsBox(double x1, double y1, double x2, double y2, const FigureBox& box);

} // namespace vortela
