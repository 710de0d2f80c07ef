#include "scan/KramersKronig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vortela {
namespace {

constexpr Real LineCentre = 12658; // the Se K edge

// A Lorentzian Δf''(E) = h γ² / ((E − E₀)² + γ²), of full width 2γ at half height. Its Hilbert
// transform over the whole axis is the classic pair
//     (1/π) P∫ Δf''(x) / (E − x) dx = h γ (E − E₀) / ((E − E₀)² + γ²).
// The Kramers-Kronig relation splits 2E'/(E² − E'²) into 1/(E − E') − 1/(E + E'), so
//     Δf'(E) = h γ [ (E − E₀) / ((E − E₀)² + γ²) + (E + E₀) / ((E + E₀)² + γ²) ],
// the second term from the mirror line at −E₀. The tails cut off 300 eV from the centre change
// this by far less than the test's tolerance.
Real lorentzianPartner(Real energy, Real height, Real halfWidth) {
    const Real below = energy - LineCentre;
    const Real above = energy + LineCentre;
    return height * halfWidth *
           (below / (below * below + halfWidth * halfWidth) +
            above / (above * above + halfWidth * halfWidth));
}

TEST(KramersKronigTest, LorentzianTransformsIntoItsAnalyticPartner) {
    constexpr Real Height = 5;
    constexpr Real HalfWidth = 1; // 2 eV wide at half height
    std::vector<Real> energy;
    std::vector<Real> line;
    for (int k = -3000; k <= 3000; ++k) {
        const Real e = LineCentre + k * 0.1;
        energy.push_back(e);
        line.push_back(Height * HalfWidth * HalfWidth /
                       ((e - LineCentre) * (e - LineCentre) + HalfWidth * HalfWidth));
    }
    // 50 energies on the line and off it, some on the sampled points and some between them.
    std::vector<Real> at;
    for (int k = 0; k < 50; ++k) {
        at.push_back(LineCentre - 120 + k * 4.9 + (k % 3 == 0 ? 0.05 : 0));
    }
    for (Real e : {LineCentre, LineCentre + 0.7, LineCentre - 1.0, LineCentre + 2.55}) {
        at.push_back(e);
    }
    const std::vector<Real> shift = kramersKronigShift(energy, line, at);
    for (std::size_t k = 0; k < at.size(); ++k) {
        SCOPED_TRACE("E = " + std::to_string(at[k]));
        EXPECT_NEAR(shift[k], lorentzianPartner(at[k], Height, HalfWidth), 1e-3 * Height);
    }
}

// One straight piece g(x) = y₁ + m (x − x₁) on [x₁, x₂], integrated directly:
//     P∫ g(x) / (c − x) dx = g(c) ln|(c − x₁)/(c − x₂)| − m (x₂ − x₁)
// because g(x)/(c − x) = g(c)/(c − x) − m. The transform is (1/π) of the pieces at c = E plus
// the pieces at c = −E.
Real pieceIntegral(Real c, Real x1, Real y1, Real x2, Real y2) {
    const Real slope = (y2 - y1) / (x2 - x1);
    const Real atC = y1 + slope * (c - x1);
    return atC * std::log(std::abs((c - x1) / (c - x2))) - slope * (x2 - x1);
}

// Simpson's rule on the smooth integrand 2x g(x) / (E² − x²), for E away from the triangle.
Real triangleByQuadrature(Real energy, const std::vector<Real>& x, const std::vector<Real>& y) {
    Real integral = 0;
    for (std::size_t piece = 0; piece + 1 < x.size(); ++piece) {
        constexpr int Steps = 4000;
        const Real step = (x[piece + 1] - x[piece]) / Steps;
        for (int k = 0; k <= Steps; ++k) {
            const Real e = x[piece] + k * step;
            const Real g = y[piece] + (y[piece + 1] - y[piece]) * k / Steps;
            const Real weight = k == 0 || k == Steps ? 1 : (k % 2 == 1 ? 4 : 2);
            integral += weight * 2 * e * g / (energy * energy - e * e) * step / 3;
        }
    }
    return integral / std::numbers::pi;
}

TEST(KramersKronigTest, TriangleIsTransformedExactly) {
    const std::vector<Real> x = {12600, 12610, 12630};
    const std::vector<Real> y = {0, 2, 0};
    struct Case {
        const char* name;
        Real energy;
    };
    const Case onTheLine[] = {
        {"on the rise", 12604.3},           {"at the top", 12610},
        {"on the fall", 12621.7},           {"just past the top", 12610.001},
        {"just inside the foot", 12600.01}, {"near the far foot", 12629.5},
    };
    std::vector<Real> at;
    for (const Case& c : onTheLine) {
        at.push_back(c.energy);
    }
    const std::vector<Real> shift = kramersKronigShift(x, y, at);
    for (std::size_t k = 0; k < at.size(); ++k) {
        SCOPED_TRACE(onTheLine[k].name);
        const Real e = at[k];
        Real expected = 0;
        for (std::size_t piece = 0; piece + 1 < x.size(); ++piece) {
            expected += pieceIntegral(e, x[piece], y[piece], x[piece + 1], y[piece + 1]) +
                        pieceIntegral(-e, x[piece], y[piece], x[piece + 1], y[piece + 1]);
        }
        if (e == 12610) { // the pieces' logarithms cancel at the shared point
            expected =
                (-(2.0 / 10) * 10 + 2 * std::log(10.0 / 20) + (2.0 / 20) * 20 +
                 pieceIntegral(-e, 12600, 0, 12610, 2) + pieceIntegral(-e, 12610, 2, 12630, 0));
        }
        EXPECT_NEAR(shift[k], expected / std::numbers::pi, 1e-9);
    }

    const Case offTheLine[] = {
        {"far below", 9000}, {"just below", 12590}, {"just above", 12640}, {"far above", 20000}};
    for (const Case& c : offTheLine) {
        SCOPED_TRACE(c.name);
        const std::vector<Real> one = kramersKronigShift(x, y, std::vector<Real>{c.energy});
        EXPECT_NEAR(one.front(), triangleByQuadrature(c.energy, x, y), 1e-9);
    }
}

TEST(KramersKronigTest, AtThePointsAgreesWithTheGeneralForm) {
    // A ragged curve that is not zero at its ends: the ends take the finite part.
    std::vector<Real> energy;
    std::vector<Real> value;
    for (int k = 0; k < 40; ++k) {
        energy.push_back(8000 + k * 7.5 + (k % 4) * 0.8);
        value.push_back(std::sin(k * 0.7) + 0.3);
    }
    const std::vector<Real> general = kramersKronigShift(energy, value, energy);
    const std::vector<Real> atPoints = kramersKronigShiftAtPoints(energy, value);
    ASSERT_EQ(general.size(), atPoints.size());
    for (std::size_t k = 0; k < general.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(std::isfinite(atPoints[k]));
        EXPECT_NEAR(atPoints[k], general[k], 1e-9);
    }
}

// The fast form against the pairwise sum. The pairwise sum gathers its logarithms point by
// point, with terms of up to 10⁶ e that cancel, and on the longer grids below it rounds by up to
// 10⁻⁸ e itself (the fast form stays within 10⁻¹⁴ e of a quadruple-precision sum there); ten
// times that is still far within the 10⁻⁶ e a result is printed to.
constexpr Real PairwiseAgreement = 1e-7;

// Energies beside, between and beyond the points, repeated and out of order: targets right next
// to a point (a nano-electronvolt off, one ulp off), on it, and outside the curve.
std::vector<Real> awkwardEnergies(const std::vector<Real>& energy) {
    std::vector<Real> at;
    const std::size_t n = energy.size();
    for (std::size_t k = 0; k < n; k += std::max<std::size_t>(1, n / 97)) {
        const Real e = energy[k];
        at.insert(at.end(),
                  {e, e + 1e-9, e - 1e-9, std::nextafter(e, 0.0), std::nextafter(e, 2 * e)});
        if (k + 1 < n) {
            at.push_back(e + (energy[k + 1] - e) / 3);
        }
    }
    at.insert(at.end(), {energy.front() / 2, energy.front() - 0.5, energy.back() + 0.5,
                         3 * energy.back(), energy.back(), energy.front(), energy[n / 2]});
    std::shuffle(at.begin(), at.end(), std::mt19937(7));
    return at;
}

// Every point compared where the curve is short; a spread of points and the awkward energies
// where it is long, so that the pairwise sum stays quick.
void expectFastEqualsPairwise(const std::vector<Real>& energy, const std::vector<Real>& value,
                              Real tolerance = PairwiseAgreement) {
    const std::vector<Real> atPoints = kramersKronigShiftAtPoints(energy, value);
    ASSERT_EQ(atPoints.size(), energy.size());
    std::vector<std::size_t> sample;
    for (std::size_t k = 0; k < energy.size(); k += std::max<std::size_t>(1, energy.size() / 400)) {
        sample.push_back(k);
    }
    sample.push_back(energy.size() - 1);
    std::vector<Real> sampleEnergy;
    for (std::size_t k : sample) {
        sampleEnergy.push_back(energy[k]);
    }
    const std::vector<Real> expected = kramersKronigShiftPairwise(energy, value, sampleEnergy);
    for (std::size_t j = 0; j < sample.size(); ++j) {
        ASSERT_NEAR(atPoints[sample[j]], expected[j], tolerance)
            << "at the point " << sample[j] << ", E = " << sampleEnergy[j];
    }

    const std::vector<Real> at = awkwardEnergies(energy);
    const std::vector<Real> fast = kramersKronigShift(energy, value, at);
    const std::vector<Real> pairwise = kramersKronigShiftPairwise(energy, value, at);
    ASSERT_EQ(fast.size(), at.size());
    for (std::size_t j = 0; j < at.size(); ++j) {
        ASSERT_NEAR(fast[j], pairwise[j], tolerance) << "at E = " << at[j];
    }
}

// The first column (energy) and the last (a signal) of an XDI file's data lines.
void readTwoColumns(const std::filesystem::path& path, std::vector<Real>& energy,
                    std::vector<Real>& signal) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        std::vector<Real> columns;
        for (Real v = 0; words >> v;) {
            columns.push_back(v);
        }
        if (columns.size() >= 2) {
            energy.push_back(columns.front());
            signal.push_back(columns.back());
        }
    }
}

TEST(KramersKronigTest, FastSumEqualsThePairwiseSumOnRealScans) {
    // Real XAFS grids: fine steps through the edge, steps growing with k above it.
    for (const char* name :
         {"co_metal_rt.xdi", "cu_metal_10K.xdi", "cu_metal_rt.xdi", "fe2o3_rt.xdi", "fe3c_rt.xdi",
          "fe_metal_rt.xdi", "fen_rt.xdi", "feo_rt1.xdi", "ni_metal_rt.xdi", "pt_metal_rt.xdi",
          "zn_znse_rt.xdi"}) {
        SCOPED_TRACE(name);
        std::vector<Real> energy;
        std::vector<Real> signal;
        readTwoColumns(std::filesystem::path(VORTELA_XDI_DIR) / "data" / name, energy, signal);
        ASSERT_GT(energy.size(), 300u);
        // The signal made a Δf'' of a few electrons, its noise kept.
        const auto [low, high] = std::minmax_element(signal.begin(), signal.end());
        const Real lowest = *low;
        const Real span = *high - *low;
        for (Real& v : signal) {
            v = 4 * (v - lowest) / span - 2;
        }
        expectFastEqualsPairwise(energy, signal);
    }
}

TEST(KramersKronigTest, FastSumEqualsThePairwiseSumOnAwkwardGrids) {
    std::mt19937_64 random(2024);
    std::uniform_real_distribution<Real> uniform(0, 1);
    struct Case {
        const char* name;
        std::size_t points;
        Real first;
        // The step to the next point from the point at e.
        Real (*step)(Real e, std::mt19937_64&, std::uniform_real_distribution<Real>&);
    };
    const Case cases[] = {
        {"even steps", 6000, 12000, [](Real, auto&, auto&) -> Real { return 0.25; }},
        {"random steps over four decades", 6000, 7000,
         [](Real, auto& r, auto& u) -> Real { return 0.2 * std::pow(10.0, 4 * u(r) - 2); }},
        {"repeated energies among even steps", 6000, 9000,
         [](Real, auto& r, auto& u) -> Real { return u(r) < 0.05 ? 0 : 0.3; }},
        {"points a hundredth of an eV apart among wide steps", 6000, 9000,
         [](Real, auto& r, auto& u) -> Real { return u(r) < 0.1 ? 0.01 : 0.5 + u(r); }},
        {"a dense cluster in a sparse scan", 6000, 8000,
         [](Real e, auto&, auto&) -> Real { return e > 8900 && e < 8910 ? 0.005 : 2; }},
        {"200 eV to 100 keV in a geometric series", 6000, 200,
         [](Real e, auto&, auto&) -> Real { return e * 0.0010363; }},
        {"a few points", 5, 12650, [](Real, auto& r, auto& u) -> Real { return 5 * u(r); }},
        {"two points", 2, 12650, [](Real, auto&, auto&) -> Real { return 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Real> energy;
        std::vector<Real> value;
        Real e = c.first;
        for (std::size_t k = 0; k < c.points; ++k) {
            energy.push_back(e);
            // A smooth swing, an edge-like step and noise.
            value.push_back(std::sin(static_cast<Real>(k) * 0.013) + (k > c.points / 3 ? 1.5 : 0) +
                            0.05 * (uniform(random) - 0.5));
            e += c.step(e, random, uniform);
        }
        expectFastEqualsPairwise(energy, value);
    }
}

TEST(KramersKronigTest, FastSumMatchesThePairwiseSumTo1e10OnASmoothCurve) {
    // Without noise or steps the slopes hardly change from point to point, the pairwise sum's
    // terms stay small and it keeps its digits (10⁻¹¹ e here); the expansions of the fast form
    // must then match it just as closely over a long, wide curve.
    struct Case {
        const char* name;
        Real first;
        Real (*step)(Real e);
    };
    const Case cases[] = {
        {"even steps", 9000, [](Real) -> Real { return 0.25; }},
        {"200 eV to 100 keV in a geometric series", 200,
         [](Real e) -> Real { return e * 0.0010363; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Real> energy;
        std::vector<Real> value;
        Real e = c.first;
        for (int k = 0; k < 6000; ++k) {
            energy.push_back(e);
            value.push_back(1.5 * std::sin(k * 0.0021) + 2 / (1 + std::exp((2000 - k) / 30.0)));
            e += c.step(e);
        }
        expectFastEqualsPairwise(energy, value, 1e-10);
    }
}

TEST(KramersKronigTest, AStepOverANanoElectronvoltActsAsAJump) {
    // The same curve with its three steps drawn as jumps (repeated energies) and as straight
    // rises over 10⁻⁹ eV. The two transforms differ by less than 10⁻⁹ e away from the steps,
    // where summing point by point would lose the digits to slopes of 10⁹ e/eV.
    std::vector<Real> jumpEnergy;
    std::vector<Real> rampEnergy;
    std::vector<Real> value;
    for (int k = 0; k < 4000; ++k) {
        const Real e = 11000 + 0.5 * k;
        const bool step = k % 1000 == 500;
        jumpEnergy.push_back(e);
        rampEnergy.push_back(e);
        value.push_back(std::cos(k * 0.01));
        if (step) {
            jumpEnergy.push_back(e);
            rampEnergy.push_back(e + 1e-9);
            value.push_back(std::cos(k * 0.01) + 2);
        }
    }
    std::vector<Real> at;
    for (int k = 0; k < 4000; k += 7) {
        at.push_back(11000 + 0.5 * k + 0.25);
    }
    const std::vector<Real> jump = kramersKronigShift(jumpEnergy, value, at);
    const std::vector<Real> ramp = kramersKronigShift(rampEnergy, value, at);
    for (std::size_t j = 0; j < at.size(); ++j) {
        ASSERT_NEAR(ramp[j], jump[j], 1e-9) << "at E = " << at[j];
    }
}

TEST(KramersKronigTest, NothingToTransformGivesZeros) {
    const std::vector<Real> at = {12000, 12500};
    struct Case {
        const char* name;
        std::vector<Real> energy;
        std::vector<Real> value;
    };
    const Case cases[] = {
        {"no points", {}, {}},
        {"one point", {12300}, {4}},
        {"points at one energy", {12300, 12300, 12300}, {1, 5, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kramersKronigShift(c.energy, c.value, at), std::vector<Real>(2, 0.0));
        EXPECT_EQ(kramersKronigShiftAtPoints(c.energy, c.value).size(), c.energy.size());
    }
    EXPECT_TRUE(kramersKronigShift(std::vector<Real>{1, 2}, std::vector<Real>{1, 1}, {}).empty());
}

TEST(KramersKronigTest, AnEnergyThatIsNotANumberLeavesTheOthersAlone) {
    std::vector<Real> energy;
    std::vector<Real> value;
    for (int k = 0; k < 500; ++k) {
        energy.push_back(9000 + k);
        value.push_back(std::sin(k * 0.05));
    }
    const std::vector<Real> at = {9300.5, std::nan(""), 9100.25, INFINITY, 9000, -INFINITY};
    const std::vector<Real> shift = kramersKronigShift(energy, value, at);
    const std::vector<Real> expected = kramersKronigShiftPairwise(energy, value, at);
    for (std::size_t j = 0; j < at.size(); ++j) {
        SCOPED_TRACE(at[j]);
        if (std::isfinite(at[j])) {
            EXPECT_NEAR(shift[j], expected[j], 1e-10);
        } else {
            EXPECT_TRUE(std::isnan(shift[j]));
        }
    }
}

TEST(KramersKronigTest, ALongTransformPollsItsCallerAndStopsWhenThePollThrows) {
    // 10⁵ points, about 0.1 s of work: the caller hears from it every few milliseconds and can
    // end it there, as Ctrl-C ends a Python call.
    std::vector<Real> energy;
    std::vector<Real> value;
    for (int k = 0; k < 100000; ++k) {
        energy.push_back(12000 + k * 0.01);
        value.push_back(std::sin(k * 0.001));
    }
    int polls = 0;
    const std::vector<Real> polled =
        kramersKronigShiftAtPoints(energy, value, [&polls] { ++polls; });
    EXPECT_GE(polls, 10);
    EXPECT_EQ(polled, kramersKronigShiftAtPoints(energy, value));

    struct Stop {};
    int pollsBeforeStop = 0;
    EXPECT_THROW(kramersKronigShiftAtPoints(energy, value,
                                            [&pollsBeforeStop] {
                                                if (++pollsBeforeStop == 2) {
                                                    throw Stop{};
                                                }
                                            }),
                 Stop);
    EXPECT_EQ(pollsBeforeStop, 2);
}

} // namespace
} // namespace vortela
