#include "plot/FigureDescription.h"

#include "data/Real.h"
#include "data/TableJump.h"
#include "plot/FigureText.h"
#include "plot/RoundTicks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>

namespace vortela {

namespace {

namespace style = figure_style;

constexpr const char* Prime = "\xE2\x80\xB2";       // ′
constexpr const char* DoublePrime = "\xE2\x80\xB3"; // ″

// From this energy up the axis counts in keV, whose labels stay short.
constexpr double KiloElectronVoltsFrom = 10000;
// The part of the curves' span left free below and above them.
constexpr double FactorMargin = 0.05;
// The most major intervals an axis is given; fewer when their labels would crowd.
constexpr int MostIntervals = 10;

std::string axisLabel(double value, int decimals) {
    return roundTickLabel(value, decimals);
}

double widestLabel(const std::vector<std::string>& labels, double size) {
    double widest = 0;
    for (const std::string& label : labels) {
        widest = std::max(widest, figureTextWidth(label, size));
    }
    return widest;
}

// The ticks of an axis of `length` points whose labels are `labelWidth` of their text apart
// at least: the most intervals (up to MostIntervals) whose labels do not crowd.
RoundTicks spacedTicks(double from, double to, double length, double fontSize,
                       bool labelsAlongAxis) {
    for (int intervals = MostIntervals; intervals > 1; --intervals) {
        RoundTicks ticks = roundTicks(from, to, intervals);
        if (ticks.Major.size() < 2) {
            continue;
        }
        const double spacing = ticks.Step / (to - from) * length;
        double needed = 2.5 * figureLineHeight(fontSize);
        if (labelsAlongAxis) {
            double widest = 0;
            for (double value : ticks.Major) {
                widest =
                    std::max(widest, figureTextWidth(axisLabel(value, ticks.Decimals), fontSize));
            }
            needed = widest + 1.2 * fontSize;
        }
        if (spacing >= needed) {
            return ticks;
        }
    }
    return roundTicks(from, to, 1);
}

FigureAxis axisOf(const RoundTicks& ticks, double min, double max, std::string title) {
    FigureAxis axis;
    axis.Min = min;
    axis.Max = max;
    axis.Title = std::move(title);
    axis.Major = ticks.Major;
    axis.Minor = ticks.Minor;
    for (double value : ticks.Major) {
        axis.Labels.push_back(axisLabel(value, ticks.Decimals));
    }
    return axis;
}

// The top axis in Å: round wavelengths between those of the range's ends, as many as can be
// labelled without two labels meeting where the wavelengths crowd (at the high energies).
std::optional<FigureAxis> wavelengthAxisOf(const FigureDescription& figure) {
    if (!(figure.EnergyMin > 0)) {
        return std::nullopt;
    }
    const double shortest = CodataWavelengthEnergyProduct / figure.EnergyMax;
    const double longest = CodataWavelengthEnergyProduct / figure.EnergyMin;
    const double fontSize = figure.FontSize;
    for (int intervals = MostIntervals; intervals >= 1; --intervals) {
        const RoundTicks ticks = roundTicks(shortest, longest, intervals);
        bool crowded = false;
        double previousRight = -std::numeric_limits<double>::infinity();
        // From the longest wavelength, at the left, to the shortest.
        for (auto it = ticks.Major.rbegin(); it != ticks.Major.rend(); ++it) {
            const double x = figure.x(CodataWavelengthEnergyProduct / *it);
            const double half = figureTextWidth(axisLabel(*it, ticks.Decimals), fontSize) / 2;
            if (x - half < previousRight + 0.6 * fontSize) {
                crowded = true;
                break;
            }
            previousRight = x + half;
        }
        if (!crowded || intervals == 1) {
            return axisOf(ticks, longest, shortest, "Wavelength (\xC3\x85)");
        }
    }
    return std::nullopt;
}

struct Extent {
    double Low = std::numeric_limits<double>::infinity();
    double High = -std::numeric_limits<double>::infinity();
    void take(double value) {
        if (std::isfinite(value)) {
            Low = std::min(Low, value);
            High = std::max(High, value);
        }
    }
    bool empty() const { return !(Low <= High); }
};

// What does not depend on the frame: the energy window, the curves and the edges within it.
struct Content {
    double EnergyMin = 0;
    double EnergyMax = 1;
    Extent Factors;
    std::vector<FigureCurve> Curves;
    std::vector<FigureEdgeMark> Edges;
};

// The table's jumps at the series' edges, each once, where its two points lie apart (a table
// giving both sides at one energy steps there already).
std::vector<TableJump> jumpsOf(const FigureSeries& one, std::size_t count) {
    const std::span<const double> energy(one.Energy.data(), count);
    const std::span<const double> f2(one.F2.data(), count);
    std::vector<TableJump> jumps;
    for (const FigureEdgeMark& edge : one.Edges) {
        const auto jump = findTableJump(energy, f2, edge.Energy);
        if (!jump || !(energy[jump->Below] < energy[jump->Above])) {
            continue;
        }
        // Edges close together (L₂ and L₃ of a light element) may find one jump: f″ rises
        // from the lowest of them on.
        const auto known = std::find_if(jumps.begin(), jumps.end(), [&](const TableJump& other) {
            return other.Below == jump->Below;
        });
        if (known == jumps.end()) {
            jumps.push_back(*jump);
        } else {
            known->Energy = std::min(known->Energy, jump->Energy);
        }
    }
    return jumps;
}

Content contentOf(const std::vector<FigureSeries>& series, const FigureOptions& options) {
    Content content;
    Extent energies;
    if (options.EnergyMin && options.EnergyMax) {
        energies.take(*options.EnergyMin);
        energies.take(*options.EnergyMax);
    } else {
        for (const FigureSeries& one : series) {
            for (double energy : one.Energy) {
                energies.take(energy);
            }
        }
    }
    content.EnergyMin = energies.empty() ? 0 : energies.Low;
    content.EnergyMax = energies.empty() ? 1 : energies.High;
    if (!(content.EnergyMax > content.EnergyMin)) {
        content.EnergyMin -= 1;
        content.EnergyMax += 1;
    }
    for (std::size_t k = 0; k < series.size(); ++k) {
        const FigureSeries& one = series[k];
        const std::string name = one.Element + " (" + one.DataSet + ") f";
        FigureCurve f1{k,  one.Element, one.DataSet, false, name + Prime, figureSeriesColour(k),
                       {}, {},          {}};
        FigureCurve f2{
            k,  one.Element, one.DataSet, true, name + DoublePrime, figureSeriesColour(k),
            {}, {},          {}};
        const std::size_t count = std::min({one.Energy.size(), one.F1.size(), one.F2.size()});
        const std::vector<TableJump> jumps = jumpsOf(one, count);
        const auto inRange = [&](double energy) {
            return energy >= content.EnergyMin && energy <= content.EnergyMax;
        };
        const auto addVertex = [&](double energy, std::size_t point, bool step) {
            if (step) {
                f1.StepVertices.push_back(f1.Energy.size());
                f2.StepVertices.push_back(f2.Energy.size());
            }
            f1.Energy.push_back(energy);
            f1.Value.push_back(one.F1[point]);
            f2.Energy.push_back(energy);
            f2.Value.push_back(one.F2[point]);
        };
        for (std::size_t i = 0; i < count; ++i) {
            const double energy = one.Energy[i];
            if (!inRange(energy)) {
                continue;
            }
            addVertex(energy, i, false);
            content.Factors.take(one.F1[i]);
            content.Factors.take(one.F2[i]);
            const auto jump = std::find_if(jumps.begin(), jumps.end(),
                                           [i](const TableJump& j) { return j.Below == i; });
            if (jump != jumps.end() && i + 1 < count && inRange(one.Energy[i + 1])) {
                // Each side's values up to the jump's energy, then the rise between them there.
                if (jump->Energy != energy) {
                    addVertex(jump->Energy, i, true);
                }
                if (jump->Energy != one.Energy[i + 1]) {
                    addVertex(jump->Energy, i + 1, true);
                }
            }
        }
        content.Curves.push_back(std::move(f1));
        content.Curves.push_back(std::move(f2));
        for (const FigureEdgeMark& edge : one.Edges) {
            const bool inside = edge.Energy > content.EnergyMin && edge.Energy < content.EnergyMax;
            const bool known =
                std::any_of(content.Edges.begin(), content.Edges.end(),
                            [&](const FigureEdgeMark& other) { return other.Label == edge.Label; });
            if (inside && !known) {
                content.Edges.push_back(edge);
            }
        }
    }
    std::sort(content.Edges.begin(), content.Edges.end(),
              [](const FigureEdgeMark& a, const FigureEdgeMark& b) { return a.Energy < b.Energy; });
    return content;
}

// Places the edges' labels at the top of the frame, a row lower where one would meet the label
// before it; gives back the rows used.
int placeEdgeLabels(FigureDescription& figure, const std::vector<FigureEdgeMark>& edges) {
    const double size = figure.FontSize;
    const double gap = style::Gap * size;
    const double lineHeight = figureLineHeight(size);
    std::vector<double> rowEnds;
    figure.Edges.clear();
    for (const FigureEdgeMark& edge : edges) {
        FigureEdgeLine line;
        line.Label = edge.Label;
        line.Energy = edge.Energy;
        const double x = figure.x(edge.Energy);
        const double width = figureTextWidth(edge.Label, size);
        line.LabelLeftOfLine = x + gap + width > figure.Frame.Right - gap;
        const double left = line.LabelLeftOfLine ? x - gap - width : x + gap;
        std::size_t row = 0;
        while (row < rowEnds.size() && left < rowEnds[row] + gap) {
            ++row;
        }
        if (row == rowEnds.size()) {
            rowEnds.push_back(0);
        }
        rowEnds[row] = left + width;
        const double top = figure.Frame.Top + gap + static_cast<double>(row) * lineHeight;
        line.LabelBox = {left, top, left + width, top + lineHeight};
        figure.Edges.push_back(line);
    }
    return static_cast<int>(rowEnds.size());
}

FigureLegend legendEntries(const std::vector<FigureCurve>& curves, double size) {
    FigureLegend legend;
    double widest = 0;
    for (const FigureCurve& curve : curves) {
        legend.Entries.push_back({curve.Label, curve.Colour, curve.IsF2});
        widest = std::max(widest, figureTextWidth(curve.Label, size));
    }
    const double padding = style::Padding * size;
    const double width =
        padding + style::LegendSample * size + style::Gap * size + widest + padding;
    const double height = 2 * padding + static_cast<double>(curves.size()) * figureLineHeight(size);
    legend.Box = {0, 0, width, height};
    return legend;
}

bool boxesMeet(const FigureBox& a, const FigureBox& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

// Whether the legend at `box` would cover a curve or an edge's label, or, when asked, an
// edge's line.
bool coversSomething(const FigureDescription& figure, const FigureBox& box, bool edgeLines) {
    for (const FigureCurve& curve : figure.Curves) {
        for (std::size_t i = 0; i < curve.Energy.size(); ++i) {
            const double x2 = figure.x(curve.Energy[i]);
            const double y2 = figure.y(curve.Value[i]);
            const double x1 = i == 0 ? x2 : figure.x(curve.Energy[i - 1]);
            const double y1 = i == 0 ? y2 : figure.y(curve.Value[i - 1]);
            if (segmentMeetsBox(x1, y1, x2, y2, box)) {
                return true;
            }
        }
    }
    for (const FigureEdgeLine& edge : figure.Edges) {
        const double x = figure.x(edge.Energy);
        if ((edgeLines && segmentMeetsBox(x, figure.Frame.Top, x, figure.Frame.Bottom, box)) ||
            boxesMeet(edge.LabelBox, box)) {
            return true;
        }
    }
    return false;
}

// Where a legend may stand inside the frame besides its corners and sides' middles: this many
// places along the top, the bottom and the middle row.
constexpr int LegendPlacesPerRow = 9;

// The legend's place inside the frame, corners first, then along the top, bottom and middle;
// clear of the edges' lines where that can be, else over them. None when each place would
// cover a curve or an edge's label.
std::optional<FigureBox> freeLegendPlace(const FigureDescription& figure, double width,
                                         double height) {
    const double inset = style::Padding * figure.FontSize;
    const FigureBox& frame = figure.Frame;
    const double left = frame.Left + inset;
    const double right = frame.Right - inset - width;
    const double top = frame.Top + inset;
    const double bottom = frame.Bottom - inset - height;
    const double centreX = (frame.Left + frame.Right - width) / 2;
    const double middleY = (frame.Top + frame.Bottom - height) / 2;
    std::vector<std::pair<double, double>> places = {
        {right, top},   {left, top},       {right, bottom},  {left, bottom},
        {centreX, top}, {centreX, bottom}, {right, middleY}, {left, middleY}};
    for (const double y : {top, bottom, middleY}) {
        for (int k = 1; k < LegendPlacesPerRow - 1; ++k) {
            places.emplace_back(left + (right - left) * k / (LegendPlacesPerRow - 1), y);
        }
    }
    for (const bool edgeLines : {true, false}) {
        for (const auto& [x, y] : places) {
            const FigureBox box{x, y, x + width, y + height};
            if (x >= frame.Left && y >= frame.Top && !coversSomething(figure, box, edgeLines)) {
                return box;
            }
        }
    }
    return std::nullopt;
}

FigureDescription layOut(const Content& content, const FigureOptions& options, int edgeRows,
                         bool legendBeside) {
    FigureDescription figure;
    figure.Width = options.Width;
    figure.Height = options.Height;
    figure.FontSize = options.FontSize;
    figure.Markers = options.Markers;
    figure.EnergyMin = content.EnergyMin;
    figure.EnergyMax = content.EnergyMax;
    figure.Curves = content.Curves;

    const double size = options.FontSize;
    const double lineHeight = figureLineHeight(size);
    const double gap = style::Gap * size;
    const double padding = style::Padding * size;
    const double majorTick = style::MajorTick * size;
    const double labelledAxis = majorTick + gap + lineHeight + gap + lineHeight;

    figure.Frame.Top = padding + (options.WavelengthAxis ? labelledAxis : lineHeight / 2);
    figure.Frame.Bottom = options.Height - labelledAxis - padding;
    const double frameHeight = std::max(figure.Frame.height(), 1.0);

    // The factor range: the curves' span with a margin below and above, and the edges' label
    // rows above that.
    double low = content.Factors.empty() ? -1 : content.Factors.Low;
    double high = content.Factors.empty() ? 1 : content.Factors.High;
    if (!(high > low)) {
        low -= 1;
        high += 1;
    }
    const double margin = FactorMargin * (high - low);
    const double labelRoom =
        content.Edges.empty() ? 0 : gap + static_cast<double>(edgeRows) * lineHeight + gap;
    const double freePart = std::max(1 - labelRoom / frameHeight, 0.5);
    figure.FactorMin = low - margin;
    figure.FactorMax = figure.FactorMin + (high - low + 2 * margin) / freePart;
    const RoundTicks factorTicks =
        spacedTicks(figure.FactorMin, figure.FactorMax, frameHeight, size, false);
    figure.FactorAxis = axisOf(factorTicks, figure.FactorMin, figure.FactorMax,
                               std::string("f") + Prime + ", f" + DoublePrime + " (electrons)");

    figure.EnergyUnit = content.EnergyMax >= KiloElectronVoltsFrom ? 1000 : 1;
    const double unitMin = content.EnergyMin / figure.EnergyUnit;
    const double unitMax = content.EnergyMax / figure.EnergyUnit;
    const std::string energyTitle = figure.EnergyUnit == 1 ? "Energy (eV)" : "Energy (keV)";

    figure.Frame.Left =
        padding + lineHeight + gap + widestLabel(figure.FactorAxis.Labels, size) + gap + majorTick;
    // The last energy label may stand out past the frame by half its width.
    const RoundTicks roughTicks = roundTicks(unitMin, unitMax, MostIntervals);
    const double lastLabel = figureTextWidth(axisLabel(unitMax, roughTicks.Decimals), size) / 2;
    double right = options.Width - std::max(padding, lastLabel + padding / 2);
    figure.Legend = legendEntries(figure.Curves, size);
    figure.Legend.InsideFrame = !legendBeside;
    if (legendBeside) {
        right -= figure.Legend.Box.width() + gap;
    }
    figure.Frame.Right = std::max(right, figure.Frame.Left + 1);

    const RoundTicks energyTicks = spacedTicks(unitMin, unitMax, figure.Frame.width(), size, true);
    figure.EnergyAxis = axisOf(energyTicks, unitMin, unitMax, energyTitle);
    if (options.WavelengthAxis) {
        figure.WavelengthAxis = wavelengthAxisOf(figure);
    }
    placeEdgeLabels(figure, content.Edges);

    const double legendWidth = figure.Legend.Box.width();
    const double legendHeight = figure.Legend.Box.height();
    if (legendBeside) {
        const double left = figure.Frame.Right + gap + padding;
        figure.Legend.Box = {left, figure.Frame.Top, left + legendWidth,
                             figure.Frame.Top + legendHeight};
    } else if (const auto place = freeLegendPlace(figure, legendWidth, legendHeight)) {
        figure.Legend.Box = *place;
    } else {
        figure.Legend.InsideFrame = false; // the caller lays the figure out again
    }
    return figure;
}

} // namespace

double FigureDescription::x(double energy) const {
    return Frame.Left + (energy - EnergyMin) / (EnergyMax - EnergyMin) * Frame.width();
}

double FigureDescription::y(double factor) const {
    return Frame.Bottom - (factor - FactorMin) / (FactorMax - FactorMin) * Frame.height();
}

toolkit::Colour figureSeriesColour(std::size_t k) {
    static constexpr std::array<toolkit::Colour, 7> Colours = {{{0, 114, 178},
                                                                {213, 94, 0},
                                                                {0, 158, 115},
                                                                {204, 121, 167},
                                                                {230, 159, 0},
                                                                {86, 180, 233},
                                                                {0, 0, 0}}};
    return Colours[k % Colours.size()];
}

FigureDescription describeFigure(const std::vector<FigureSeries>& series,
                                 const FigureOptions& options) {
    const Content content = contentOf(series, options);
    // The edges' label rows decide the room above the curves, which moves the labels' row
    // positions but not their columns: a second pass settles it.
    FigureDescription figure = layOut(content, options, 1, false);
    const int rows = placeEdgeLabels(figure, content.Edges);
    if (rows > 1) {
        figure = layOut(content, options, rows, false);
    }
    if (!figure.Legend.InsideFrame) {
        figure = layOut(content, options, std::max(rows, 1), true);
    }
    return figure;
}

std::string figureEdgeLabel(const std::string& element, const std::string& edgeName) {
    std::string label = element + " " + edgeName.substr(0, 1);
    for (std::size_t k = 1; k < edgeName.size(); ++k) {
        const char digit = edgeName[k];
        if (digit >= '0' && digit <= '9') {
            // Subscript digits run from U+2080: E2 82 80 + the digit.
            label += "\xE2\x82";
            label += static_cast<char>(0x80 + (digit - '0'));
        } else {
            label += digit;
        }
    }
    return label;
}

bool segmentMeetsBox(double x1, double y1, double x2, double y2, const FigureBox& box) {
    // Liang and Barsky's clipping: the part of the segment inside each pair of sides.
    double enter = 0;
    double leave = 1;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const std::array<std::pair<double, double>, 4> sides = {
        {{-dx, x1 - box.Left}, {dx, box.Right - x1}, {-dy, y1 - box.Top}, {dy, box.Bottom - y1}}};
    for (const auto& [p, q] : sides) {
        if (p == 0) {
            if (q < 0) {
                return false;
            }
            continue;
        }
        const double t = q / p;
        if (p < 0) {
            enter = std::max(enter, t);
        } else {
            leave = std::min(leave, t);
        }
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

} // namespace vortela
