#include "scan/KramersKronig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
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
//
// Summed over every pair of points this costs n·m logarithms. The fast form below computes the
// same Cauchy integral Φ(c) = P∫ g(x)/(c − x) dx, with Δf'(E) = (Φ(E) + Φ(−E))/π, by a fast
// multipole method on the line: the pieces near each energy are summed exactly as above, the
// far ones through expansions of 1/(c − x) in powers, truncated where the neglected terms are
// some 10⁻¹³ of the kept ones.

namespace {

// Equal energies in a row are one point where the value jumps from the first to the last. Where
// no energy repeats, the points are the caller's own arrays, not a copy.
class MergedPoints {
public:
    MergedPoints(std::span<const Real> x, std::span<const Real> y) {
        if (std::adjacent_find(x.begin(), x.end()) == x.end()) {
            energy = x;
            leftValue = y;
            rightValue = y;
            return;
        }
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!storedEnergy.empty() && x[i] == storedEnergy.back()) {
                storedRight.back() = y[i];
            } else {
                storedEnergy.push_back(x[i]);
                storedLeft.push_back(y[i]);
                storedRight.push_back(y[i]);
            }
        }
        energy = storedEnergy;
        leftValue = storedLeft;
        rightValue = storedRight;
    }
    MergedPoints(const MergedPoints&) = delete;
    MergedPoints& operator=(const MergedPoints&) = delete;

    std::span<const Real> energy;     // x_i, each once
    std::span<const Real> leftValue;  // the value the piece below x_i arrives with
    std::span<const Real> rightValue; // the value the piece above x_i leaves with

private:
    std::vector<Real> storedEnergy;
    std::vector<Real> storedLeft;
    std::vector<Real> storedRight;
};

struct PointWeights {
    std::vector<Real> energy;      // x_i, each once
    std::vector<Real> jump;        // J_i
    std::vector<Real> slopeChange; // D_i
    Real pieceRises = 0;           // the sum over the pieces of m (x₂ − x₁)
};

PointWeights pointWeights(std::span<const Real> x, std::span<const Real> y) {
    const MergedPoints points(x, y);
    PointWeights weights;
    const std::size_t n = points.energy.size();
    weights.jump.assign(n, 0);
    weights.slopeChange.assign(n, 0);
    Real leftSlope = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Real before = i == 0 ? 0 : points.leftValue[i];
        const Real after = i + 1 == n ? 0 : points.rightValue[i];
        weights.jump[i] = after - before;
        Real rightSlope = 0;
        if (i + 1 < n) {
            const Real rise = points.leftValue[i + 1] - points.rightValue[i];
            rightSlope = rise / (points.energy[i + 1] - points.energy[i]);
            weights.pieceRises += rise;
        }
        weights.slopeChange[i] = rightSlope - leftSlope;
        leftSlope = rightSlope;
    }
    weights.energy.assign(points.energy.begin(), points.energy.end());
    return weights;
}

// --- The fast form ---------------------------------------------------------------------------

// Terms kept of each expansion, and how far apart two groups must be for their interaction to
// go through expansions: the distance of their centres at least (r₁ + r₂) / Separation. The
// neglected terms then fall as Separation^Terms.
constexpr std::size_t Terms = 32;
constexpr Real Separation = 0.4;
constexpr std::size_t PiecesPerLeaf = 16;
constexpr std::size_t TargetsPerLeaf = 16;
// The caller's poll is called once for so many groups of targets settled: some 16 000
// energies, a few milliseconds of work.
constexpr std::size_t LeavesPerPoll = 1024;

struct Binomials {
    std::array<std::array<Real, 2 * Terms>, 2 * Terms> value{};
    constexpr Binomials() {
        for (std::size_t n = 0; n < 2 * Terms; ++n) {
            value[n][0] = 1;
            for (std::size_t k = 1; k <= n; ++k) {
                value[n][k] = value[n - 1][k - 1] + (k < n ? value[n - 1][k] : 0);
            }
        }
    }
};
constexpr Binomials Binomial;

// A group of consecutive items (pieces or targets) [first, end), the interval [centre − radius,
// centre + radius] holding them, and its two halves (none for a leaf).
struct Node {
    std::size_t first = 0;
    std::size_t end = 0;
    Real centre = 0;
    Real radius = 0;
    std::int64_t lower = -1;
    std::int64_t upper = -1;
    bool isLeaf() const { return lower < 0; }
};

// Halves [first, end) by count until a group holds at most leafSize items; low(first) and
// high(end) give a group's extent.
template <typename Low, typename High>
std::vector<Node> buildTree(std::size_t count, std::size_t leafSize, Low low, High high) {
    std::vector<Node> nodes;
    nodes.reserve(4 * (count / leafSize + 1));
    const auto build = [&](const auto& self, std::size_t first, std::size_t end) -> std::size_t {
        const std::size_t index = nodes.size();
        nodes.push_back({});
        const Real lo = low(first);
        const Real hi = high(end);
        Node node;
        node.first = first;
        node.end = end;
        node.centre = lo + (hi - lo) / 2;
        // A group at one energy still gets a small positive radius, so that the expansions'
        // scaling stays finite.
        node.radius = std::max(
            {(hi - lo) / 2, 1e-12 * std::abs(node.centre), std::numeric_limits<Real>::min()});
        if (end - first > leafSize) {
            const std::size_t middle = first + (end - first) / 2;
            node.lower = static_cast<std::int64_t>(self(self, first, middle));
            node.upper = static_cast<std::int64_t>(self(self, middle, end));
        }
        nodes[index] = node;
        return index;
    };
    if (count > 0) {
        build(build, 0, count);
    }
    return nodes;
}

class FastTransform {
public:
    FastTransform(const MergedPoints& points, const std::function<void()>& poll)
        : x_(points.energy), left_(points.leftValue), right_(points.rightValue), poll_(poll) {
        const std::size_t pieces = x_.size() - 1;
        slope_.resize(pieces);
        for (std::size_t i = 0; i < pieces; ++i) {
            slope_[i] = (left_[i + 1] - right_[i]) / (x_[i + 1] - x_[i]);
        }
        sources_ = buildTree(
            pieces, PiecesPerLeaf, [&](std::size_t i) { return x_[i]; },
            [&](std::size_t end) { return x_[end]; });
        multipole_.assign(sources_.size() * Terms, 0);
        if (!sources_.empty()) {
            gatherMultipoles(0);
        }
    }

    // Φ at each of the targets, which must not fall.
    std::vector<Real> potential(std::span<const Real> targets) {
        z_ = targets;
        targetNodes_ = buildTree(
            z_.size(), TargetsPerLeaf, [&](std::size_t i) { return z_[i]; },
            [&](std::size_t end) { return z_[end - 1]; });
        std::vector<Real> result(z_.size(), 0);
        if (!sources_.empty() && !targetNodes_.empty()) {
            const std::array<Real, Terms> none{};
            const std::vector<std::size_t> everything = {0};
            visit(0, everything, none, result);
        }
        return result;
    }

private:
    Real* multipole(std::size_t node) { return multipole_.data() + node * Terms; }

    // The moments M_k = ∫ g(x) ((x − c)/r)^k dx of a group's pieces. On one piece [a, b], in
    // u = (x − c)/r, the value's two straight halves give
    //     ∫ (b' − u)/(b' − a') u^k du = (b' − a') h_k(a', a', b') / ((k + 1)(k + 2)),
    //     ∫ (u − a')/(b' − a') u^k du = (b' − a') h_k(a', b', b') / ((k + 1)(k + 2)),
    // with h_k the complete homogeneous polynomials (the second divided differences of
    // u^(k+2)). Their recurrences add terms of one sign when the piece lies to one side of c, so
    // a piece much shorter than its group loses no digits, as u^(k+1) differences would.
    void gatherMultipoles(std::size_t index) {
        const Node& node = sources_[index];
        Real* moments = multipole(index);
        if (node.isLeaf()) {
            for (std::size_t i = node.first; i < node.end; ++i) {
                const Real a = (x_[i] - node.centre) / node.radius;
                const Real b = (x_[i + 1] - node.centre) / node.radius;
                const Real length = x_[i + 1] - x_[i];
                const Real atA = right_[i];
                const Real atB = left_[i + 1];
                Real powerB = 1;
                Real twoPoints = 1;
                Real towardsB = 1;
                Real towardsA = 1;
                moments[0] += length * (atA + atB) / 2;
                for (std::size_t k = 1; k < Terms; ++k) {
                    powerB *= b;
                    twoPoints = a * twoPoints + powerB;
                    towardsB = b * towardsB + twoPoints;
                    towardsA = a * towardsA + twoPoints;
                    moments[k] += length * (atA * towardsA + atB * towardsB) /
                                  static_cast<Real>((k + 1) * (k + 2));
                }
            }
            return;
        }
        for (const std::int64_t child : {node.lower, node.upper}) {
            const auto c = static_cast<std::size_t>(child);
            gatherMultipoles(c);
            // (x − c)/r = δ + ρ (x − c₁)/r₁.
            const Real shift = (sources_[c].centre - node.centre) / node.radius;
            const Real ratio = sources_[c].radius / node.radius;
            std::array<Real, Terms> scaled{};
            Real power = 1;
            for (std::size_t j = 0; j < Terms; ++j) {
                scaled[j] = multipole(c)[j] * power;
                power *= ratio;
            }
            for (std::size_t k = 0; k < Terms; ++k) {
                Real sum = 0;
                for (std::size_t j = 0; j <= k; ++j) {
                    sum = sum * shift + Binomial.value[k][j] * scaled[j];
                }
                moments[k] += sum;
            }
        }
    }

    bool separated(const Node& target, const Node& source) const {
        return std::abs(target.centre - source.centre) * Separation >=
               target.radius + source.radius;
    }

    // The target group takes its parent's expansion about its own centre, then settles each
    // source group handed down: through the expansions where the two are far enough apart, in
    // closed form where both are leaves, and otherwise by halving the larger of the two, a
    // source group at once, the target group by handing the source on to its halves. Only the
    // expansions on the path from the root are kept at any time.
    void visit(std::size_t index, const std::vector<std::size_t>& sources,
               const std::array<Real, Terms>& expansion, std::vector<Real>& result) {
        const Node& target = targetNodes_[index];
        std::array<Real, Terms> local = expansion;
        std::vector<std::size_t> handedOn;
        const auto settle = [&](const auto& self, std::size_t sourceIndex) -> void {
            const Node& source = sources_[sourceIndex];
            if (separated(target, source)) {
                translate(target, sourceIndex, local);
            } else if (target.isLeaf() && source.isLeaf()) {
                sumExactly(target, source, result);
            } else if (!target.isLeaf() && (source.isLeaf() || target.radius >= source.radius)) {
                handedOn.push_back(sourceIndex);
            } else {
                self(self, static_cast<std::size_t>(source.lower));
                self(self, static_cast<std::size_t>(source.upper));
            }
        };
        for (const std::size_t sourceIndex : sources) {
            settle(settle, sourceIndex);
        }
        if (target.isLeaf()) {
            if (poll_ && ++leavesDone_ % LeavesPerPoll == 0) {
                poll_();
            }
            for (std::size_t j = target.first; j < target.end; ++j) {
                const Real tau = (z_[j] - target.centre) / target.radius;
                Real sum = 0;
                for (std::size_t l = Terms; l-- > 0;) {
                    sum = sum * tau + local[l];
                }
                result[j] += sum;
            }
            return;
        }
        for (const std::int64_t child : {target.lower, target.upper}) {
            const auto c = static_cast<std::size_t>(child);
            visit(c, handedOn, shifted(local, target, targetNodes_[c]), result);
        }
    }

    // With d = c_t − c_s and c − c_s = d + r_t τ,
    //     Σ_k M_k r_s^k / (c − c_s)^(k+1) = Σ_l τ^l (1/d) (−r_t/d)^l Σ_k C(k+l, l) M_k (r_s/d)^k.
    void translate(const Node& target, std::size_t sourceIndex,
                   std::array<Real, Terms>& local) const {
        const Node& source = sources_[sourceIndex];
        const Real distance = target.centre - source.centre;
        const Real sourceRatio = source.radius / distance;
        const Real targetRatio = -target.radius / distance;
        std::array<Real, Terms> scaled{};
        const Real* moments = multipole_.data() + sourceIndex * Terms;
        Real power = 1 / distance;
        for (std::size_t k = 0; k < Terms; ++k) {
            scaled[k] = moments[k] * power;
            power *= sourceRatio;
        }
        power = 1;
        for (std::size_t l = 0; l < Terms; ++l) {
            Real sum = 0;
            for (std::size_t k = 0; k < Terms; ++k) {
                sum += Binomial.value[k + l][l] * scaled[k];
            }
            local[l] += sum * power;
            power *= targetRatio;
        }
    }

    // A local expansion in τ = (c − c_p)/r_p about a half's centre, with τ = δ + ρ τ₁.
    static std::array<Real, Terms> shifted(const std::array<Real, Terms>& local, const Node& parent,
                                           const Node& child) {
        const Real shift = (child.centre - parent.centre) / parent.radius;
        const Real ratio = child.radius / parent.radius;
        std::array<Real, Terms> into{};
        Real power = 1;
        for (std::size_t j = 0; j < Terms; ++j) {
            Real sum = 0;
            for (std::size_t l = Terms; l-- > j;) {
                sum = sum * shift + Binomial.value[l][j] * local[l];
            }
            into[j] = sum * power;
            power *= ratio;
        }
        return into;
    }

    // The pieces of a source leaf, each integrated in closed form at each target of a target
    // leaf. Outside the piece, the logarithm of the ratio of the distances to its ends is taken as
    // log1p of a positive number, so that a short, steep piece (a step over a few meV) keeps its
    // digits whether the target is near it or far: gathering the logarithms point by point would
    // multiply each by a slope of the step's size.
    void sumExactly(const Node& target, const Node& source, std::vector<Real>& result) const {
        const Real rises = sumOfRises(source);
        for (std::size_t j = target.first; j < target.end; ++j) {
            const Real c = z_[j];
            Real sum = -rises;
            for (std::size_t i = source.first; i < source.end; ++i) {
                const Real x1 = x_[i];
                const Real x2 = x_[i + 1];
                if (c < x1) {
                    sum -= (right_[i] + slope_[i] * (c - x1)) * std::log1p((x2 - x1) / (x1 - c));
                } else if (c > x2) {
                    sum += (left_[i + 1] + slope_[i] * (c - x2)) * std::log1p((x2 - x1) / (c - x2));
                } else if (c == x1) {
                    sum -= right_[i] * std::log(x2 - x1); // the finite part, as at the ends
                } else if (c == x2) {
                    sum += left_[i + 1] * std::log(x2 - x1);
                } else {
                    sum += (right_[i] + slope_[i] * (c - x1)) * std::log((c - x1) / (x2 - c));
                }
            }
            result[j] += sum;
        }
    }

    Real sumOfRises(const Node& source) const {
        Real rises = 0;
        for (std::size_t i = source.first; i < source.end; ++i) {
            rises += left_[i + 1] - right_[i];
        }
        return rises;
    }

    std::span<const Real> x_;
    std::span<const Real> left_;
    std::span<const Real> right_;
    std::span<const Real> z_;
    std::vector<Real> slope_;
    std::vector<Node> sources_;
    std::vector<Node> targetNodes_;
    std::vector<Real> multipole_;
    const std::function<void()>& poll_;
    std::size_t leavesDone_ = 0;
};

} // namespace

std::vector<Real> kramersKronigShiftPairwise(std::span<const Real> energy,
                                             std::span<const Real> deltaF2,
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

std::vector<Real> kramersKronigShift(std::span<const Real> energy, std::span<const Real> deltaF2,
                                     std::span<const Real> at, const std::function<void()>& poll) {
    const MergedPoints points(energy, deltaF2);
    std::vector<Real> shift(at.size(), 0);
    if (points.energy.size() < 2 || at.empty()) {
        return shift;
    }
    // Φ is wanted at E and at −E, each in a rising list that remembers the energy's place. An
    // energy that is not a finite number gets no number either, and stays out of the ordering.
    std::vector<std::uint32_t> order;
    order.reserve(at.size());
    for (std::size_t k = 0; k < at.size(); ++k) {
        if (std::isfinite(at[k])) {
            order.push_back(static_cast<std::uint32_t>(k));
        } else {
            shift[k] = std::numeric_limits<Real>::quiet_NaN();
        }
    }
    const auto lower = [&](std::uint32_t a, std::uint32_t b) { return at[a] < at[b]; };
    if (!std::is_sorted(order.begin(), order.end(), lower)) {
        std::stable_sort(order.begin(), order.end(), lower);
    }
    const std::size_t m = order.size();
    FastTransform transform(points, poll);
    std::vector<Real> targets(m);
    for (std::size_t k = 0; k < m; ++k) {
        targets[k] = at[order[k]];
    }
    std::vector<Real> potential = transform.potential(targets);
    for (std::size_t k = 0; k < m; ++k) {
        shift[order[k]] = potential[k];
    }
    for (std::size_t k = 0; k < m; ++k) {
        targets[m - 1 - k] = -at[order[k]];
    }
    potential = transform.potential(targets);
    for (std::size_t k = 0; k < m; ++k) {
        shift[order[k]] = (shift[order[k]] + potential[m - 1 - k]) / std::numbers::pi;
    }
    return shift;
}

std::vector<Real> kramersKronigShiftAtPoints(std::span<const Real> energy,
                                             std::span<const Real> deltaF2,
                                             const std::function<void()>& poll) {
    return kramersKronigShift(energy, deltaF2, energy, poll);
}

} // namespace vortela
