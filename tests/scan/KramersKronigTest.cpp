#include "scan/KramersKronig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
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

} // namespace
} // namespace vortela
