#include "scan/KramersKronig.h"

#include <cmath>
#include <numbers>

namespace vortela {

// For a Δf'' that is linear between the points x_i and zero outside them, write
//     2E'/(E² − E'²) = 1/(E − E') − 1/(E + E').
// On one piece g(x) = y₁ + m (x − x₁) over [x₁, x₂], since g(x)/(c − x) = g(c)/(c − x) − m,
//     P∫ g(x)/(c − x) dx = g(c) (ln|c − x₁| − ln|c − x₂|) − m (x₂ − x₁).
// Taking c = E for the first term and c = −E for the second and gathering, point by point, the
// pieces that meet there, the logarithm of each point carries the difference of the straight
// lines on its two sides: J_i + D_i (c − x_i), with J_i the jump of the value (y₀ at the first
// point, −y_n at the last, and wherever two points share an energy) and D_i the change of slope.
// The m (x₂ − x₁) terms add up to S, the sum of the pieces' rises. So
//     Δf'(E) = (1/π) [ Σ_i (J_i + D_i (E − x_i)) ln|E − x_i|
//                    + Σ_i (J_i − D_i (E + x_i)) ln(E + x_i) − 2 S ].
// Inside, D_i (E − x_i) ln|E − x_i| vanishes as E reaches x_i, so no point is singular there.

namespace {

struct PointWeights {
    std::vector<Real> energy;      // x_i, each once
    std::vector<Real> jump;        // J_i
    std::vector<Real> slopeChange; // D_i
    Real pieceRises = 0;           // the sum over the pieces of m (x₂ − x₁)
};

// Equal energies in a row are one point where the value jumps from the first to the last.
PointWeights pointWeights(std::span<const Real> x, std::span<const Real> y) {
    PointWeights weights;
    std::vector<Real> leftValue;
    std::vector<Real> rightValue;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!weights.energy.empty() && x[i] == weights.energy.back()) {
            rightValue.back() = y[i];
        } else {
            weights.energy.push_back(x[i]);
            leftValue.push_back(y[i]);
            rightValue.push_back(y[i]);
        }
    }
    const std::size_t n = weights.energy.size();
    weights.jump.assign(n, 0);
    weights.slopeChange.assign(n, 0);
    Real leftSlope = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Real before = i == 0 ? 0 : leftValue[i];
        const Real after = i + 1 == n ? 0 : rightValue[i];
        weights.jump[i] = after - before;
        Real rightSlope = 0;
        if (i + 1 < n) {
            const Real rise = leftValue[i + 1] - rightValue[i];
            rightSlope = rise / (weights.energy[i + 1] - weights.energy[i]);
            weights.pieceRises += rise;
        }
        weights.slopeChange[i] = rightSlope - leftSlope;
        leftSlope = rightSlope;
    }
    return weights;
}

} // namespace

std::vector<Real> kramersKronigShift(std::span<const Real> energy, std::span<const Real> deltaF2,
                                     std::span<const Real> at) {
    const PointWeights weights = pointWeights(energy, deltaF2);
    std::vector<Real> shift(at.size(), 0);
    for (std::size_t k = 0; k < at.size(); ++k) {
        const Real e = at[k];
        Real sum = -2 * weights.pieceRises;
        for (std::size_t i = 0; i < weights.energy.size(); ++i) {
            const Real below = e - weights.energy[i];
            const Real above = e + weights.energy[i];
            if (below != 0) {
                sum +=
                    (weights.jump[i] + weights.slopeChange[i] * below) * std::log(std::abs(below));
            }
            sum += (weights.jump[i] - weights.slopeChange[i] * above) * std::log(above);
        }
        shift[k] = sum / std::numbers::pi;
    }
    return shift;
}

std::vector<Real> kramersKronigShiftAtPoints(std::span<const Real> energy,
                                             std::span<const Real> deltaF2) {
    // Both logarithms are symmetric in the two points, so each pair's are taken once.
    const PointWeights weights = pointWeights(energy, deltaF2);
    const std::size_t n = energy.size();
    std::vector<Real> sum(n, -2 * weights.pieceRises);
    for (std::size_t k = 0; k < n; ++k) {
        const Real e = energy[k];
        sum[k] += (weights.jump[k] - weights.slopeChange[k] * 2 * e) * std::log(2 * e);
        for (std::size_t i = k + 1; i < n; ++i) {
            const Real distance = energy[i] - e;
            const Real total = energy[i] + e;
            const Real logDistance = std::log(distance);
            const Real logTotal = std::log(total);
            sum[k] += (weights.jump[i] - weights.slopeChange[i] * distance) * logDistance +
                      (weights.jump[i] - weights.slopeChange[i] * total) * logTotal;
            sum[i] += (weights.jump[k] + weights.slopeChange[k] * distance) * logDistance +
                      (weights.jump[k] - weights.slopeChange[k] * total) * logTotal;
        }
    }
    for (Real& value : sum) {
        value /= std::numbers::pi;
    }
    return sum;
}

} // namespace vortela
