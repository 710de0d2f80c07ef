/*
 * Tests the numbers behind a plotted figure without painting one: round ticks, text widths, edge
 * labels, where segments meet boxes, and the layout that describeFigure returns. The first groups
 * call the free functions directly. The layout tests build small artificial tables with jumpSeries
 * or stepTable or in place, pass them with options to describeFigure and read the curves, axes,
 * edges and legend of the result. Positions are checked through the figure's own x() and y(),
 * where a larger y is lower down.
 */
#include "plot/FigureDescription.h"
#include "plot/FigureText.h"
#include "plot/RoundTicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vortela {
namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The expected step is the round number at or next above span / intervals: 4290 to 40000 in 8
// gives 4463.75, so 5000, and -12.6 to 6.1 in 4 gives 4.675, so 5. Major ticks are the multiples
// of that step inside the range.
TEST(RoundTicks, MajorTicksAtRoundNumbersWithMinorTicksBetween) {
    const struct {
        const char* name;
        double from, to;
        int intervals;
        double step, minorStep;
        std::vector<double> major;
        std::vector<std::string> labels;
    } cases[] = {
        {"eV over a wide table",
         4290,
         40000,
         8,
         5000,
         1000,
         {5000, 10000, 15000, 20000, 25000, 30000, 35000, 40000},
         {"5000", "10000", "15000", "20000", "25000", "30000", "35000", "40000"}},
        {"keV zoomed",
         6,
         10,
         8,
         0.5,
         0.1,
         {6, 6.5, 7, 7.5, 8, 8.5, 9, 9.5, 10},
         {"6.0", "6.5", "7.0", "7.5", "8.0", "8.5", "9.0", "9.5", "10.0"}},
        {"factors below and above 0",
         -12.6,
         6.1,
         4,
         5,
         1,
         {-10, -5, 0, 5},
         {"\xE2\x88\x92"
          "10",
          "\xE2\x88\x92"
          "5",
          "0", "5"}},
        {"step of 2 in quarters", 0.5, 9.9, 5, 2, 0.5, {2, 4, 6, 8}, {"2", "4", "6", "8"}},
        {"tenths carry no rounding error",
         0.05,
         0.75,
         7,
         0.1,
         0.02,
         {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7},
         {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RoundTicks ticks = roundTicks(c.from, c.to, c.intervals);
        EXPECT_DOUBLE_EQ(ticks.Step, c.step);
        EXPECT_DOUBLE_EQ(ticks.MinorStep, c.minorStep);
        ASSERT_EQ(ticks.Major.size(), c.major.size());
        for (std::size_t k = 0; k < c.major.size(); ++k) {
            EXPECT_DOUBLE_EQ(ticks.Major[k], c.major[k]);
            EXPECT_EQ(roundTickLabel(ticks.Major[k], ticks.Decimals), c.labels[k]);
        }
        const double perStep = c.step / c.minorStep;
        // Each gap between majors holds perStep - 1 minors; the tolerance allows for those outside
        // the first and last major. From -12.6 to 6.1 three gaps give 12, and -12, -11 and 6 make
        // it 15.
        EXPECT_NEAR(static_cast<double>(ticks.Minor.size()),
                    static_cast<double>(ticks.Major.size() - 1) * (perStep - 1), 2 * perStep);
        for (double minor : ticks.Minor) {
            EXPECT_GE(minor, c.from);
            EXPECT_LE(minor, c.to);
            // remainder gives the signed distance to the nearest multiple of the step, so a minor
            // tick on top of a major one would give about 0. With steps of 5000 and 1000, 9000
            // gives -1000.
            EXPECT_GT(std::fabs(std::remainder(minor, c.step)), c.minorStep / 2);
        }
    }
}

TEST(RoundTicks, NoTicksForABadRangeAndNoMinusZero) {
    EXPECT_TRUE(roundTicks(NaN, 1, 5).Major.empty());
    EXPECT_TRUE(roundTicks(3, 3, 5).Major.empty());
    EXPECT_TRUE(roundTicks(5, 1, 5).Major.empty());
    EXPECT_EQ(roundTickLabel(-0.0001, 1), "0.0");
    // The minus is U+2212, not the ASCII hyphen. The literal is split because a hex escape takes
    // in every hex digit that follows, so the 2 would become part of the last byte's escape.
    EXPECT_EQ(roundTickLabel(-2.5, 1), "\xE2\x88\x92"
                                       "2.5");
}

// A size of 2048 equals the units per em, so widths come out in whole advance units. The prime is
// three bytes in UTF-8 but counts as one character.
TEST(FigureText, WidthsFollowTheFacesAdvances) {
    // DejaVu Sans: digits 1303/2048 em, "f" 721, the prime 465.
    EXPECT_DOUBLE_EQ(figureTextWidth("10", 2048), 2 * 1303);
    EXPECT_DOUBLE_EQ(figureTextWidth("f\xE2\x80\xB2", 2048), 721 + 465);
    EXPECT_DOUBLE_EQ(figureTextWidth("", 9), 0);
    EXPECT_GT(figureTextWidth("\xFF\xFE", 9), 0); // bytes that start no character count
}

TEST(FigureEdges, LabelsNameTheShellWithASubscript) {
    EXPECT_EQ(figureEdgeLabel("Se", "K"), "Se K");
    EXPECT_EQ(figureEdgeLabel("Pt", "L3"), "Pt L\xE2\x82\x83");
    EXPECT_EQ(figureEdgeLabel("U", "M1"), "U M\xE2\x82\x81");
}

// Both "through" cases have their ends outside the box, so checking end points alone would miss
// them. The point has zero length, which leaves no slope to divide by, and the last segment stops
// at 9.9, just before the side at 10.
TEST(FigureGeometry, SegmentsMeetBoxesWhereTheyCrossOrEnterThem) {
    const FigureBox box{10, 10, 20, 20};
    const struct {
        const char* name;
        double x1, y1, x2, y2;
        bool meets;
    } cases[] = {{"inside", 12, 12, 15, 15, true},
                 {"through", 0, 15, 30, 15, true},
                 {"diagonal past a corner", 0, 9, 11, -2, false},
                 {"diagonal through", 0, 0, 30, 30, true},
                 {"beside", 21, 0, 21, 30, false},
                 {"a point inside", 15, 15, 15, 15, true},
                 {"ends short", 0, 15, 9.9, 15, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(segmentMeetsBox(c.x1, c.y1, c.x2, c.y2, box), c.meets);
    }
}

// A small table with a jump at 1000 eV: f′ dips, f″ steps up.
FigureSeries jumpSeries(const std::string& element, const std::string& dataSet) {
    FigureSeries series{element, dataSet, {}, {}, {}, {{element + " K", 1000}}};
    for (int k = 0; k <= 40; ++k) {
        // The points run from 600 to 1400 eV, and k = 20 lands exactly on 1000. That point has f′
        // = -4 and already the upper f″ of 4; at 980 they are -2.4 and 0.5.
        const double energy = 600 + 20 * k;
        series.Energy.push_back(energy);
        series.F1.push_back(-4 / (1 + std::fabs(energy - 1000) / 30));
        series.F2.push_back(energy < 1000 ? 0.5 : 4);
    }
    return series;
}

// Works in pixels, as the legend's box does, and tests the segments between neighbouring points: a
// steep segment can cross the box although both its ends are outside.
bool legendMeetsACurve(const FigureDescription& figure) {
    for (const FigureCurve& curve : figure.Curves) {
        for (std::size_t k = 1; k < curve.Energy.size(); ++k) {
            if (segmentMeetsBox(figure.x(curve.Energy[k - 1]), figure.y(curve.Value[k - 1]),
                                figure.x(curve.Energy[k]), figure.y(curve.Value[k]),
                                figure.Legend.Box)) {
                return true;
            }
        }
    }
    return false;
}

TEST(FigureDescription, CurvesKeepTheTabulatedPointsInRangeAndFitTheFrame) {
    FigureOptions options;
    options.EnergyMin = 700;
    options.EnergyMax = 1300;
    const FigureDescription figure =
        describeFigure({jumpSeries("Se", "Sasaki"), jumpSeries("Se", "Henke")}, options);

    // Each series gives f′ and then f″, so indices 0 and 1 belong to the first data set, 2 and 3
    // to the second.
    ASSERT_EQ(figure.Curves.size(), 4u);
    EXPECT_EQ(figure.Curves[0].Label, "Se (Sasaki) f\xE2\x80\xB2");
    EXPECT_EQ(figure.Curves[3].Label, "Se (Henke) f\xE2\x80\xB3");
    EXPECT_TRUE(figure.Curves[1].IsF2);
    EXPECT_FALSE(figure.Curves[0].Colour == figure.Curves[2].Colour);
    // Points from 700 to 1300 eV, the ends included, at their own values, and the step's foot
    // at the edge on the point above the jump.
    EXPECT_EQ(figure.Curves[0].Energy.size(), 32u);
    // 700 eV is point 5 and 1300 eV point 35, which makes 31 tabulated points; the foot added at
    // 1000 eV is the 32nd.
    EXPECT_EQ(figure.Curves[0].Energy.front(), 700);
    EXPECT_EQ(figure.Curves[0].Energy.back(), 1300);
    EXPECT_EQ(figure.Curves[1].Value.front(), 0.5);

    EXPECT_DOUBLE_EQ(figure.x(700), figure.Frame.Left);
    EXPECT_DOUBLE_EQ(figure.x(1300), figure.Frame.Right);
    EXPECT_EQ(figure.EnergyUnit, 1);
    EXPECT_EQ(figure.EnergyAxis.Title, "Energy (eV)");
    EXPECT_EQ(figure.FactorAxis.Title, "f\xE2\x80\xB2, f\xE2\x80\xB3 (electrons)");
    // The curves' span with room on both sides, and more above for the edge's label.
    EXPECT_LT(figure.FactorMin, -4);
    EXPECT_GT(figure.FactorMax, 4);
    // Rows grow downwards, so a greater y for the value 4 means that the label's box ends above
    // the top of f″.
    EXPECT_GT(figure.y(4), figure.Edges.at(0).LabelBox.Bottom);
    EXPECT_GT(figure.Frame.Left, 0);
    EXPECT_LT(figure.Frame.Right, figure.Width);
    EXPECT_GT(figure.Frame.Top, 0);
    EXPECT_LT(figure.Frame.Bottom, figure.Height);

    ASSERT_EQ(figure.Edges.size(), 1u); // the same edge from two sets is marked once
    EXPECT_EQ(figure.Edges[0].Label, "Se K");
    EXPECT_TRUE(figure.Legend.InsideFrame);
    EXPECT_EQ(figure.Legend.Entries.size(), 4u);
    EXPECT_FALSE(legendMeetsACurve(figure));
}

// A table whose f″ jumps from 0.5 to 4 at the point `firstAbove`; f′ numbers the points.
FigureSeries stepTable(const std::vector<double>& energy, std::size_t firstAbove, double edge) {
    FigureSeries series{"Se", "Chantler", energy, {}, {}, {}};
    if (edge > 0) {
        series.Edges = {{"Se K", edge}};
    }
    for (std::size_t k = 0; k < energy.size(); ++k) {
        series.F1.push_back(-static_cast<double>(k));
        series.F2.push_back(k < firstAbove ? 0.5 : 4);
    }
    return series;
}

// A step is two vertices at one energy, the first with the values of the point before the jump,
// the second with those of the point after it. With the edge at 12658 between points 2 and 3, both
// get a vertex there, and six points become eight vertices. With no edge near the jump, or a range
// that ends before the edge, the points stay as tabulated.
TEST(FigureDescription, TablesJumpAtEdgesInVerticalSteps) {
    struct Vertex {
        double Energy;
        std::size_t Point; // whose values it carries; a step's vertex where the energies differ
    };
    struct Case {
        const char* Name;
        std::vector<double> Energy;
        std::size_t FirstAbove;
        double Edge; // 0: none, as for a scan
        double RangeMax;
        std::vector<Vertex> Expected;
    };
    const std::vector<double> seK{12640, 12650, 12655.05, 12660.55, 12670, 12680};
    // When the edge lies near the jump but not between its two points, the step goes to their
    // middle: (12640 + 12645) / 2 = 12642.5. A jump from 12600 to 12610 is 48 eV short of the edge
    // and gets no step.
    const std::vector<Case> cases{
        {"a bracket around the edge steps at the edge",
         seK,
         3,
         12658,
         12680,
         {{12640, 0},
          {12650, 1},
          {12655.05, 2},
          {12658, 2},
          {12658, 3},
          {12660.55, 3},
          {12670, 4},
          {12680, 5}}},
        {"a jump beside the edge steps at its middle",
         {12630, 12640, 12645, 12650},
         2,
         12658,
         12650,
         {{12630, 0}, {12640, 1}, {12642.5, 1}, {12642.5, 2}, {12645, 2}, {12650, 3}}},
        {"an edge on the point above the jump is the step's top",
         {980, 1000, 1020},
         1,
         1000,
         1020,
         {{980, 0}, {1000, 0}, {1000, 1}, {1020, 2}}},
        {"both sides at one energy step already",
         {990, 1000, 1000, 1010},
         2,
         1000,
         1010,
         {{990, 0}, {1000, 1}, {1000, 2}, {1010, 3}}},
        {"no rise within reach of the edge",
         {12590, 12600, 12610, 12700},
         2,
         12658,
         12700,
         {{12590, 0}, {12600, 1}, {12610, 2}, {12700, 3}}},
        {"a range that cuts the bracket",
         seK,
         3,
         12658,
         12657,
         {{12640, 0}, {12650, 1}, {12655.05, 2}}},
        {"no edge", seK, 3, 0, 12662, {{12640, 0}, {12650, 1}, {12655.05, 2}, {12660.55, 3}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.Name);
        const FigureSeries series = stepTable(test.Energy, test.FirstAbove, test.Edge);
        FigureOptions options;
        options.EnergyMin = test.Energy.front();
        options.EnergyMax = test.RangeMax;
        const FigureDescription figure = describeFigure({series}, options);
        ASSERT_EQ(figure.Curves.size(), 2u);
        // Collects the added vertices, whose energy differs from that of the point they take
        // values from: 3 and 4 in the first case, but only 1 where the edge is itself a tabulated
        // point.
        std::vector<std::size_t> steps;
        for (std::size_t k = 0; k < test.Expected.size(); ++k) {
            if (test.Expected[k].Energy != series.Energy[test.Expected[k].Point]) {
                steps.push_back(k);
            }
        }
        for (const FigureCurve& curve : figure.Curves) {
            const std::vector<double>& values = curve.IsF2 ? series.F2 : series.F1;
            ASSERT_EQ(curve.Energy.size(), test.Expected.size());
            for (std::size_t k = 0; k < test.Expected.size(); ++k) {
                EXPECT_EQ(curve.Energy[k], test.Expected[k].Energy) << k;
                EXPECT_EQ(curve.Value[k], values[test.Expected[k].Point]) << k;
            }
            EXPECT_EQ(curve.StepVertices, steps);
        }
    }
}

TEST(FigureDescription, EnergiesFromTenThousandEvAreInKevAndEdgesOutsideAreLeftOut) {
    FigureSeries series = jumpSeries("Fe", "Sasaki");
    for (double& energy : series.Energy) {
        energy *= 20;
    }
    // Scaling moved the table to 12000 to 28000 eV and its jump to 20000, so the edge has to move
    // too; 700 eV now lies below the table.
    series.Edges = {{"Fe K", 20000}, {"Fe L\xE2\x82\x83", 700}};
    const FigureDescription figure = describeFigure({series}, FigureOptions{});
    EXPECT_EQ(figure.EnergyUnit, 1000);
    EXPECT_EQ(figure.EnergyAxis.Title, "Energy (keV)");
    EXPECT_DOUBLE_EQ(figure.EnergyMin, 12000);
    EXPECT_DOUBLE_EQ(figure.EnergyMax, 28000);
    EXPECT_EQ(figure.EnergyAxis.Labels.front(), "12");
    ASSERT_EQ(figure.Edges.size(), 1u);
    EXPECT_EQ(figure.Edges[0].Label, "Fe K");
}

TEST(FigureDescription, LegendGoesBesideTheFrameWhenCurvesFillIt) {
    // A zigzag from the bottom to the top of the frame and back, all across it.
    FigureSeries zigzag{"Cu", "Henke", {}, {}, {}, {}};
    for (int k = 0; k <= 60; ++k) {
        zigzag.Energy.push_back(8000 + 10 * k);
        zigzag.F1.push_back(k % 2 == 0 ? -8 : 4);
        // f″ runs opposite to f′, so at each energy the two reach both ends of the value range and
        // leave no empty corner for the legend.
        zigzag.F2.push_back(k % 2 == 0 ? 4 : -8);
    }
    const FigureDescription figure = describeFigure({zigzag}, FigureOptions{});
    EXPECT_FALSE(figure.Legend.InsideFrame);
    EXPECT_GT(figure.Legend.Box.Left, figure.Frame.Right);
    EXPECT_LE(figure.Legend.Box.Right, figure.Width);
    EXPECT_FALSE(legendMeetsACurve(figure));
}

TEST(FigureDescription, CrowdedEdgesTakeRowsOfLabels) {
    FigureSeries series = jumpSeries("Pt", "Sasaki");
    series.Edges = {
        {"Pt L\xE2\x82\x83", 990}, {"Pt L\xE2\x82\x82", 1000}, {"Pt L\xE2\x82\x81", 1010}};
    const FigureDescription figure = describeFigure({series}, FigureOptions{});
    ASSERT_EQ(figure.Edges.size(), 3u);
    for (std::size_t k = 1; k < figure.Edges.size(); ++k) {
        const FigureBox& before = figure.Edges[k - 1].LabelBox;
        const FigureBox& box = figure.Edges[k].LabelBox;
        // Neighbouring names are clear of each other if the second starts right of the first, or
        // if its top is at or below the first one's bottom.
        EXPECT_TRUE(box.Left > before.Right || box.Top >= before.Bottom) << k;
    }
    // Every label row lies above the curves.
    for (const FigureEdgeLine& edge : figure.Edges) {
        EXPECT_LT(edge.LabelBox.Bottom, figure.y(4));
    }
}

} // namespace
} // namespace vortela
