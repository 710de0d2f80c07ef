/*
 * Checks where the energy and factor axes put their ticks, how the labels read and which pixels
 * they land on. The first tests call the functions that compute steps and ticks and need no
 * surface. The drawing tests build a SurfaceMapping for a window, draw on a RecordingCanvas and
 * read the recorded calls back by position, so they fix the order of drawing as well as the
 * coordinates. Each layout (main diagram, printed page, Differences window) has its own label
 * offsets, and some set the font size or colour.
 */
#include "plot/Axes.h"

#include "PlotTestSupport.h"
#include "plot/SurfaceMapping.h"
#include "toolkit/canvas/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace vortela {
namespace {

using test::Call;
using test::Op;

constexpr Real NaN = std::numeric_limits<Real>::quiet_NaN();
constexpr Real Inf = std::numeric_limits<Real>::infinity();

// Keeps the energies only, so that a whole axis can be compared with a plain list. Exact equality
// works because the ticks are whole multiples of the step.
std::vector<Real> tickEnergies(Real from, Real to) {
    std::vector<Real> energies;
    for (const EnergyTick& tick : energyAxisTicks(from, to)) {
        energies.push_back(tick.Energy);
    }
    return energies;
}

TEST(EnergyAxis, StepFollowsTheSpan) {
    // The upper limit of each row belongs to that row: a span of exactly 10000 still has step
    // 1000, and 20000 still has 5000. A span of 0 must also give a positive step.
    const struct {
        Real span, step;
    } cases[] = {{0, 1000},     {10000, 1000},    {10000.5, 5000},
                 {20000, 5000}, {20000.5, 10000}, {36000, 10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        EXPECT_EQ(energyAxisStep(c.span), c.step);
    }
}

TEST(EnergyAxis, FirstTickIsTheNearestMultipleNotBelowTheStart) {
    // The start is divided by the step and rounded, ties to even, and one step is added if the
    // result lies below the start. So 4500 / 1000 = 4.5 becomes 4, and 4000 is moved up to 5000.
    // On the full range 4000 / 10000 = 0.4 becomes 0 and moves to 10000, while 4000 / 5000 = 0.8
    // rounds up to 5000 at once.
    const struct {
        const char* name;
        Real from, to;
        std::vector<Real> ticks;
    } cases[] = {
        {"4.5 rounds down to even, so one step is added",
         4500,
         9000,
         {5000, 6000, 7000, 8000, 9000}},
        {"5.5 rounds up to even", 5500, 9000, {6000, 7000, 8000, 9000}},
        {"start on a multiple", 4000, 6000, {4000, 5000, 6000}},
        {"full range, step 10000", 4000, 40000, {10000, 20000, 30000, 40000}},
        {"span 20000, step 5000", 4000, 24000, {5000, 10000, 15000, 20000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tickEnergies(c.from, c.to), c.ticks);
    }
}

TEST(EnergyAxis, LabelsGiveEnergyAndWavelength) {
    const std::vector<EnergyTick> ticks = energyAxisTicks(4500, 5500);
    ASSERT_EQ(ticks.size(), 1u);
    // Labels are padded on the left, energies to five characters and wavelengths to seven. The
    // wavelength is 12398 / energy, so 5000 eV reads 2.4796; the 12398.42 used for plans would
    // round to 2.4797.
    EXPECT_EQ(ticks[0].EnergyLabel, " 5000");
    EXPECT_EQ(ticks[0].WavelengthLabel, " 2.4796");
    EXPECT_EQ(energyAxisTicks(30000, 40000)[0].WavelengthLabel, " 0.4133");
}

TEST(EnergyAxis, NoWavelengthAtZeroOrBelow) {
    // The ticks are -1000, 0 and 1000 eV. The first two would give a negative and an infinite
    // wavelength, so their label stays empty while the tick itself remains.
    const std::vector<EnergyTick> ticks = energyAxisTicks(-1000, 1000);
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[0].WavelengthLabel, "");
    EXPECT_EQ(ticks[1].EnergyLabel, "    0");
    EXPECT_EQ(ticks[1].WavelengthLabel, "");
    EXPECT_EQ(ticks[2].WavelengthLabel, "12.3980");
}

TEST(EnergyAxis, TickCountIsBoundedAndNonFiniteBoundsGiveNone) {
    // Without a bound the first window would need 2e15 / 10000 = 2e11 ticks. Near 2e20
    // neighbouring doubles lie more than 10000 apart, so adding the step may not change the energy
    // and a loop waiting for the end would not finish.
    const struct {
        const char* name;
        Real from, to;
        // An upper bound on the number of ticks; 0 demands an empty list.
        std::size_t most;
    } cases[] = {
        {"huge window", -1e15, 1e15, MaxEnergyTicks},
        {"step lost in the magnitude", 1e20, 2e20, MaxEnergyTicks},
        {"infinite end", 4000, Inf, 0},
        {"infinite start", -Inf, 4000, 0},
        {"not a number", NaN, 40000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LE(energyAxisTicks(c.from, c.to).size(), c.most);
    }
}

TEST(FactorAxis, StepTable) {
    // n is the span rounded to a whole number. Up to 1 there are 20 ticks of 0.1 and up to 10
    // there are ten of 1, whatever n is. Beyond that the count is n divided by the step, rounded
    // down: 19 / 2 = 9 and 21 / 5 = 4. The last row would come to 4e11 ticks and is cut to
    // MaxFactorTicks.
    const struct {
        const char* name;
        Real bottom, top;
        Real step;
        int ticks;
    } cases[] = {
        {"n = 1 from a span of 1.4", -0.55, 0.85, 0.1, 20},
        {"n = 0", 2, 2, 0.1, 20},
        {"n = 10", -4, 6, 1, 10},
        {"n = 11", -4, 7, 2, 5},
        {"n = 19", -9, 10, 2, 9},
        {"n = 20 continues the row above", -10, 10, 2, 10},
        {"n = 21", -10, 11, 5, 4},
        {"n = 40", -10, 30, 5, 8},
        {"capped", -1e12, 1e12, 5, MaxFactorTicks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FactorAxisStep row = factorAxisStepFor(factorAxisSpan(c.bottom, c.top));
        EXPECT_EQ(row.Step, c.step);
        EXPECT_EQ(row.TicksPerDirection, c.ticks);
    }
}

std::vector<std::string> labels(const std::vector<FactorTick>& ticks) {
    std::vector<std::string> labels;
    for (const FactorTick& tick : ticks) {
        labels.push_back(tick.Label);
    }
    return labels;
}

TEST(FactorAxis, TicksRunOutFromZeroToTheAxisEnds) {
    // Ticks above zero come first, then those below, and zero itself has none. The step allows 20
    // each way, but the axis ends stop them at 0.8 and -0.5.
    EXPECT_EQ(labels(factorAxisTicks(-0.55, 0.85)),
              (std::vector<std::string>{"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8",
                                        "-0.1", "-0.2", "-0.3", "-0.4", "-0.5"}));
    // A span of 30 has step 5 and up to six ticks each way; the ends leave two above zero and
    // three below.
    EXPECT_EQ(labels(factorAxisTicks(-17, 13)),
              (std::vector<std::string>{"  5", " 10", " -5", "-10", "-15"}));
    // n = 10 (a span of 10.5, ties to even): ten ticks at most, though 11 is on the axis.
    const std::vector<FactorTick> ticks = factorAxisTicks(0.5, 11);
    EXPECT_EQ(ticks.size(), 10u);
    EXPECT_EQ(ticks.back().Label, " 10");
}

TEST(FactorAxis, NonFiniteEndsStayBounded) {
    // 40 is the 20-tick row used in both directions.
    EXPECT_LE(factorAxisTicks(NaN, NaN).size(), 40u);
    EXPECT_LE(factorAxisTicks(-Inf, Inf).size(), 2u * MaxFactorTicks);
}

// Gives f' and f'' the same ends, so one factor value falls on the same row under either scale.
PlotRange window(Real energyMin, Real energyMax, Real bottom, Real top) {
    PlotRange range;
    range.EnergyMin = energyMin;
    range.EnergyMax = energyMax;
    range.F1Min = bottom;
    range.F1Max = top;
    range.F2Min = bottom;
    range.F2Max = top;
    return range;
}

TEST(DrawEnergyAxis, MainDiagramPlacesTicksAndLabels) {
    // One pixel per 10 eV from column 20; factor 0 on row 423 - 9 * 413 / 20 = 237.15.
    const SurfaceMapping mapping = mainSurfaceMapping(1008, 423, window(4000, 13870, -9, 11));
    toolkit::RecordingCanvas canvas;
    // Differs from what the main diagram uses, so that the check of AxisFontSize below shows the
    // layout setting the size itself.
    canvas.font.size = 10;
    drawEnergyAxis(canvas, mapping, mainAxisLayout(), 4000, 0, 13870);

    const std::vector<Call>& calls = canvas.calls();
    // Stops the test before the fixed indices below could read past the end of the list.
    ASSERT_GE(calls.size(), 6u);
    EXPECT_EQ(calls[0].op, Op::MoveTo);
    // A MoveTo holds its point in x1, y1, whereas a LineTo holds its end in x2, y2. The row 237.15
    // is drawn as 237.
    EXPECT_EQ((toolkit::Point{calls[0].x1, calls[0].y1}), (toolkit::Point{20, 237}));
    EXPECT_EQ(calls[1].op, Op::LineTo);
    EXPECT_EQ((toolkit::Point{calls[1].x2, calls[1].y2}), (toolkit::Point{1007, 237}));
    // The first tick, 4000 eV at column 20: mark, energy label, wavelength label.
    EXPECT_EQ(calls[2].op, Op::MoveTo);
    // The mark runs from 5 pixels above the axis to 5 below it.
    EXPECT_EQ((toolkit::Point{calls[2].x1, calls[2].y1}), (toolkit::Point{20, 232}));
    EXPECT_EQ(calls[3].op, Op::LineTo);
    EXPECT_EQ((toolkit::Point{calls[3].x2, calls[3].y2}), (toolkit::Point{20, 242}));
    EXPECT_EQ(calls[4].op, Op::TextOut);
    EXPECT_EQ((toolkit::Point{calls[4].x1, calls[4].y1}), (toolkit::Point{0, 242}));
    EXPECT_EQ(calls[4].text, " 4000");
    EXPECT_EQ(calls[4].font.size, AxisFontSize);
    // The wavelength label starts 25 pixels left of its tick, so at the first tick its column is
    // negative; it is drawn all the same.
    EXPECT_EQ((toolkit::Point{calls[5].x1, calls[5].y1}), (toolkit::Point{-5, 217}));
    EXPECT_EQ(calls[5].text, " 3.0995");
    EXPECT_EQ(canvas.texts().size(), 2u * 10u);           // 4000 to 13000
    EXPECT_EQ(canvas.callsOf(Op::MoveTo).back().x1, 920); // 13000 eV
}

TEST(DrawEnergyAxis, PrintedPageKeepsTheCallersFontSize) {
    const SurfaceMapping mapping = pageSurfaceMapping(window(4000, 40000, -10, 10));
    toolkit::RecordingCanvas canvas;
    canvas.font.size = 10;
    drawEnergyAxis(canvas, mapping, pageAxisLayout(mapping), 4000, 0, 40000);
    const std::vector<Call> texts = canvas.callsOf(Op::TextOut);
    // Four ticks, 10000 to 40000 eV, with an energy and a wavelength label each.
    ASSERT_EQ(texts.size(), 8u);
    const toolkit::Point tick = mapping.worldToPixelF1(10000, 0);
    EXPECT_EQ((toolkit::Point{texts[0].x1, texts[0].y1}),
              (toolkit::Point{tick.x - 60, tick.y + 30}));
    EXPECT_EQ((toolkit::Point{texts[1].x1, texts[1].y1}),
              (toolkit::Point{tick.x - 70, tick.y - 80}));
    EXPECT_EQ(texts[0].font.size, 10);
}

TEST(DrawFactorAxis, MainDiagramUsesTheF2ScaleUpwardsAndTheF1ScaleDownwards) {
    SurfaceMapping mapping = mainSurfaceMapping(1008, 423, window(4000, 40000, -3, 4));
    mapping.YScaleF2 = mapping.YScaleF1 / 2; // apart only here, to tell the scales apart
    toolkit::RecordingCanvas canvas;
    drawFactorAxis(canvas, mapping, mainAxisLayout(), -3, 4);

    const std::vector<Call> lines = canvas.callsOf(Op::LineTo);
    // The axis line itself, then four marks up to 4 and three down to -3. This order makes
    // lines[5] and texts[4] the first ones below zero.
    ASSERT_EQ(lines.size(), 1u + 4u + 3u);
    EXPECT_EQ((toolkit::Point{lines[0].x1, lines[0].y1}), mapping.worldToPixelF1(4000, -3));
    EXPECT_EQ((toolkit::Point{lines[0].x2, lines[0].y2}), mapping.worldToPixelF1(4000, 4));
    const toolkit::Point up = mapping.worldToPixelF2(4000, 1);
    EXPECT_EQ((toolkit::Point{lines[1].x1, lines[1].y1}), up);
    EXPECT_EQ((toolkit::Point{lines[1].x2, lines[1].y2}), (toolkit::Point{25, up.y}));
    const toolkit::Point down = mapping.worldToPixelF1(4000, -1);
    EXPECT_EQ((toolkit::Point{lines[5].x1, lines[5].y1}), down);

    const std::vector<Call> texts = canvas.callsOf(Op::TextOut);
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ((toolkit::Point{texts[0].x1, texts[0].y1}), (toolkit::Point{2, up.y - 7}));
    EXPECT_EQ(texts[0].text, "  1");
    EXPECT_EQ((toolkit::Point{texts[4].x1, texts[4].y1}), (toolkit::Point{2, down.y - 7}));
    EXPECT_EQ(texts[4].text, " -1");
    EXPECT_EQ(texts[0].font.size, AxisFontSize);
}

TEST(DrawFactorAxis, SurfaceLayouts) {
    const PlotRange range = window(4000, 40000, -3, 4);
    {
        SCOPED_TRACE("printed page");
        const SurfaceMapping mapping = pageSurfaceMapping(range);
        toolkit::RecordingCanvas canvas;
        drawFactorAxis(canvas, mapping, pageAxisLayout(mapping), -3, 4);
        // Label 0 belongs to the factor 1, as the upward ticks are drawn first. Among the LineTo
        // calls index 0 is the axis line, so the mark of that tick is index 1.
        const Call label = canvas.callsOf(Op::TextOut).at(0);
        EXPECT_EQ((toolkit::Point{label.x1, label.y1}),
                  (toolkit::Point{57, mapping.worldToPixelF1(4000, 1).y - 20}));
        EXPECT_EQ(canvas.callsOf(Op::LineTo).at(1).x2, 133);
    }
    {
        SCOPED_TRACE("Differences window");
        const SurfaceMapping mapping = differencesSurfaceMapping(1009, 169, 4000, 40000, -3, 4);
        toolkit::RecordingCanvas canvas;
        // Any colour but black will do: the layout must replace both before the first call, the
        // axis line included.
        canvas.pen.colour = {128, 0, 0};
        canvas.font.colour = {128, 0, 0};
        drawFactorAxis(canvas, mapping, differencesAxisLayout(), -3, 4);
        for (const Call& call : canvas.calls()) {
            EXPECT_EQ(call.pen.colour, (toolkit::Colour{0, 0, 0}));
            EXPECT_EQ(call.font.colour, (toolkit::Colour{0, 0, 0}));
        }
        const Call label = canvas.callsOf(Op::TextOut).at(0);
        EXPECT_EQ((toolkit::Point{label.x1, label.y1}),
                  (toolkit::Point{2, mapping.worldToPixelF1(4000, 1).y - 7}));
    }
}

TEST(DrawFactorAxis, AZoomedWindowWithoutZeroShowsNoTick) {
    // f' and f'' between 20 and 24: the ticks 1 to 10 all lie below the window.
    const SurfaceMapping mapping = mainSurfaceMapping(1008, 423, window(4000, 8000, 20, 24));
    toolkit::RecordingCanvas canvas;
    drawFactorAxis(canvas, mapping, mainAxisLayout(), 20, 24);
    const std::vector<Call> texts = canvas.callsOf(Op::TextOut);
    // Upward ticks are dropped only past the top end, and 1 to 10 never reach 24, so all ten are
    // drawn. None run downwards, since the bottom end is above zero.
    ASSERT_EQ(texts.size(), 10u);
    for (const Call& text : texts) {
        // A label starts 7 pixels above its tick, so adding 7 gives the tick's row, which must lie
        // below the last row of the plot, 423.
        EXPECT_GT(text.y1 + 7, 423) << text.text;
    }
}

} // namespace
} // namespace vortela
