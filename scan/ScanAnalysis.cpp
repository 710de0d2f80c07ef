#include "scan/ScanAnalysis.h"

#include "data/EdgeEnergies.h"
#include "data/Elements.h"
#include "data/NumberText.h"
#include "plan/PlanInput.h"
#include "plan/PlanSource.h"
#include "plan/WavelengthPlan.h"
#include "scan/KramersKronig.h"
#include "scan/ScanError.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>
#include <optional>

namespace vortela {

namespace {

// How far from the edge the table's own jump of f'' is looked for.
constexpr Real EdgeSearchDistance = 20;
// A tabulated f' this far below both its neighbours sits on the edge's singularity.
constexpr Real SingularDip = 4;
// Tabulated points this many eV apart around the edge leave its place to the edge table.
constexpr Real WideBracket = 10;

struct TablePoint {
    Real energy = 0;
    Real f1 = 0;
    Real f2 = 0;
};

// Linear through a and b, evaluated at energy (a and b at distinct energies).
Real along(Real energy, Real atA, Real valueA, Real atB, Real valueB) {
    return valueA + (valueB - valueA) * (energy - atA) / (atB - atA);
}

// Interpolates one side of the table (rising, distinct energies where it matters) at energy:
// between the two points around it, else along the nearest two at either end.
TablePoint onSide(const std::vector<TablePoint>& side, Real energy) {
    if (side.size() == 1) {
        return {energy, side.front().f1, side.front().f2};
    }
    auto upper = std::upper_bound(side.begin(), side.end(), energy,
                                  [](Real e, const TablePoint& p) { return e < p.energy; });
    if (upper == side.begin()) {
        ++upper;
    } else if (upper == side.end()) {
        --upper;
    }
    const TablePoint& a = *(upper - 1);
    const TablePoint& b = *upper;
    if (b.energy == a.energy) {
        return {energy, b.f1, b.f2};
    }
    return {energy, along(energy, a.energy, a.f1, b.energy, b.f1),
            along(energy, a.energy, a.f2, b.energy, b.f2)};
}

std::string eV(Real energy) {
    return formatFixed(energy, 0, 1) + " eV";
}

[[noreturn]] void fail(const std::string& fileName, const std::string& what) {
    throw ScanError(ScanErrorKind::Unusable, fileName + ": " + what);
}

// The one edge among edges that the scan's energies reach across, for a scan whose file does
// not name its edge. Throws ScanError naming the file when they reach across none or several.
int edgeCrossedByScan(const MeasuredScan& scan, const std::array<Real, EdgeCount>& edges,
                      const std::string& symbol) {
    std::vector<int> crossed;
    for (int k = 0; k < EdgeCount; ++k) {
        const Real edge = edges[static_cast<std::size_t>(k)];
        if (edge > 0 && scan.energy.front() < edge && edge < scan.energy.back()) {
            crossed.push_back(k);
        }
    }
    if (crossed.size() == 1) {
        return crossed.front();
    }
    std::string names;
    for (std::size_t k = 0; k < crossed.size(); ++k) {
        names += (k == 0                    ? ""
                  : k + 1 == crossed.size() ? " and "
                                            : ", ") +
                 std::string(EdgeNames[static_cast<std::size_t>(crossed[k])]);
    }
    fail(scan.fileName,
         "the file does not name its edge (Element.edge), and its energies, " +
             formatFixed(scan.energy.front(), 0, 1) + " to " + eV(scan.energy.back()) +
             ", reach across " +
             (crossed.empty() ? "no edge of " + symbol
                              : "the " + names + " edges of " + symbol + ", not one"));
}

} // namespace

TableAtScan tableAtEnergies(const CurveSlot& table, Real edgeEnergy,
                            std::span<const Real> energies) {
    std::vector<TablePoint> points;
    for (int k = 0; k < table.count(); ++k) {
        const auto at = static_cast<std::size_t>(k);
        points.push_back({table.Energy[at], table.F1[at], table.F2[at]});
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const TablePoint& a, const TablePoint& b) { return a.energy < b.energy; });
    const auto near = [&](const TablePoint& p) {
        return std::abs(p.energy - edgeEnergy) <= EdgeSearchDistance;
    };

    // A point on the singularity, if the table has one, marks the table's own edge.
    std::optional<Real> singularAt;
    for (std::size_t k = 1; k + 1 < points.size(); ++k) {
        if (near(points[k]) &&
            points[k].f1 < std::min(points[k - 1].f1, points[k + 1].f1) - SingularDip) {
            singularAt = points[k].energy;
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    }
    // The sides part where f'' rises most near the edge.
    std::size_t firstAbove = points.size();
    Real largestRise = 0;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const bool aroundEdge = points[k].energy <= edgeEnergy + EdgeSearchDistance &&
                                points[k + 1].energy >= edgeEnergy - EdgeSearchDistance;
        const Real rise = points[k + 1].f2 - points[k].f2;
        if (aroundEdge && rise > largestRise) {
            largestRise = rise;
            firstAbove = k + 1;
        }
    }
    TableAtScan result;
    result.edgeEnergy = edgeEnergy;
    if (firstAbove == points.size()) {
        firstAbove = static_cast<std::size_t>(
            std::lower_bound(points.begin(), points.end(), edgeEnergy,
                             [](const TablePoint& p, Real e) { return p.energy < e; }) -
            points.begin());
    } else {
        const Real low = points[firstAbove - 1].energy;
        const Real high = points[firstAbove].energy;
        // The jump lies on the singular point where the table has one. A table whose points lie
        // far apart around its edge was computed with its f' diverging where the edge is, so the
        // edge table's energy stands there when inside the bracket; in a narrow bracket, halfway
        // between its points is as close as the table itself can say.
        const Real inside =
            singularAt.value_or(high - low > WideBracket ? edgeEnergy : (low + high) / 2);
        result.edgeEnergy = inside > low && inside < high ? inside : (low + high) / 2;
    }
    const Real split = result.edgeEnergy;
    std::vector<TablePoint> below;
    std::vector<TablePoint> above;
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (points[k].energy != split) {
            (k < firstAbove ? below : above).push_back(points[k]);
        }
    }
    if (below.empty() || above.empty()) {
        for (Real energy : energies) {
            const TablePoint value = onSide(below.empty() ? above : below, energy);
            result.f1.push_back(value.f1);
            result.f2.push_back(value.f2);
        }
        return result;
    }

    // f' of a table whose f'' jumps by J at the edge E_t holds (J/π) ln|E − E_t|; that part is
    // taken out before interpolating and put back exactly, so the straight pieces follow only
    // the smooth rest.
    const Real jump = onSide(above, split).f2 - onSide(below, split).f2;
    result.edgeJump = jump;
    const auto edgeLogarithm = [&](Real energy) {
        return energy == split ? 0 : jump / std::numbers::pi * std::log(std::abs(energy - split));
    };
    for (std::vector<TablePoint>* side : {&below, &above}) {
        for (TablePoint& point : *side) {
            point.f1 -= edgeLogarithm(point.energy);
        }
    }
    for (Real energy : energies) {
        const TablePoint value = energy < split ? onSide(below, energy) : onSide(above, energy);
        result.f1.push_back(value.f1 + edgeLogarithm(energy));
        result.f2.push_back(value.f2);
    }

    // Between the scan's points around the edge, f'' is straight from one side's value to the
    // other's, not a jump; f' is made the partner of that f'' by adding the transform of the
    // difference, whose jump also cancels the logarithm above.
    const auto firstOver = std::lower_bound(energies.begin(), energies.end(), split);
    if (firstOver != energies.begin() && firstOver != energies.end()) {
        const auto b = static_cast<std::size_t>(firstOver - energies.begin());
        const auto a = b - 1;
        const Real straight = along(split, energies[a], result.f2[a], energies[b], result.f2[b]);
        const std::array<Real, 4> nodes = {energies[a], split, split, energies[b]};
        const std::array<Real, 4> difference = {0, straight - onSide(below, split).f2,
                                                straight - onSide(above, split).f2, 0};
        const std::vector<Real> shift = kramersKronigShift(nodes, difference, energies);
        for (std::size_t k = 0; k < energies.size(); ++k) {
            result.f1[k] += shift[k];
        }
    }
    return result;
}

namespace {

// The text of a range relative to the edge: "edge - 200 to edge - 20 eV", or up to the scan's end.
std::string relativeRange(Real from, std::optional<Real> to) {
    const auto side = [](Real offset) {
        return std::string(offset < 0 ? "edge - " : "edge + ") +
               formatFixed(std::abs(offset), 0, 1);
    };
    return to ? side(from) + " to " + side(*to) + " eV" : side(from) + " eV to the scan's end";
}

// Solves the normal equations of size × size and inverts them (Gauss-Jordan with partial
// pivoting). Returns false when they are singular against their own size.
bool invertInPlace(std::array<std::array<Real, 3>, 3>& matrix, std::size_t size) {
    std::array<std::array<Real, 3>, 3> inverse{};
    for (std::size_t i = 0; i < size; ++i) {
        inverse[i][i] = 1;
    }
    Real largest = 0;
    for (std::size_t i = 0; i < size; ++i) {
        largest = std::max(largest, std::abs(matrix[i][i]));
    }
    for (std::size_t column = 0; column < size; ++column) {
        std::size_t pivot = column;
        for (std::size_t row = column + 1; row < size; ++row) {
            if (std::abs(matrix[row][column]) > std::abs(matrix[pivot][column])) {
                pivot = row;
            }
        }
        if (!(std::abs(matrix[pivot][column]) > 1e-12 * largest)) {
            return false;
        }
        std::swap(matrix[column], matrix[pivot]);
        std::swap(inverse[column], inverse[pivot]);
        const Real diagonal = matrix[column][column];
        for (std::size_t j = 0; j < size; ++j) {
            matrix[column][j] /= diagonal;
            inverse[column][j] /= diagonal;
        }
        for (std::size_t row = 0; row < size; ++row) {
            if (row != column) {
                const Real factor = matrix[row][column];
                for (std::size_t j = 0; j < size; ++j) {
                    matrix[row][j] -= factor * matrix[column][j];
                    inverse[row][j] -= factor * inverse[column][j];
                }
            }
        }
    }
    matrix = inverse;
    return true;
}

Real medianOf(std::vector<Real>& values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Σ_ij a_i c_ij b_j.
Real quadraticForm(const std::array<Real, 3>& a, const std::array<std::array<Real, 3>, 3>& c) {
    Real sum = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            sum += a[i] * c[i][j] * a[j];
        }
    }
    return std::max<Real>(sum, 0);
}

} // namespace

ScaleFit fitScale(std::span<const Real> energy, std::span<const Real> mu,
                  std::span<const Real> f2Table, Real edgeEnergy, const std::string& fileName,
                  const FitRanges& ranges) {
    ScaleFit fit;
    const Real first = energy.empty() ? 0 : energy.front();
    const Real last = energy.empty() ? 0 : energy.back();
    const EdgeRange below = ranges.below.value_or(EdgeRange{ScaleBelowFrom, ScaleBelowTo});
    const Real aboveStart =
        last - edgeEnergy < ShortScanAbove ? ScaleAboveShortFrom : ScaleAboveFrom;
    const std::optional<Real> aboveEnd =
        ranges.above ? std::optional<Real>(ranges.above->to) : std::nullopt;
    const Real aboveFrom = ranges.above ? ranges.above->from : aboveStart;
    fit.belowFrom = std::max(first, edgeEnergy + below.from);
    fit.belowTo = std::min(last, edgeEnergy + below.to);
    fit.aboveFrom = std::max(first, edgeEnergy + aboveFrom);
    fit.aboveTo = aboveEnd ? std::min(last, edgeEnergy + *aboveEnd) : last;
    std::vector<std::size_t> used;
    for (std::size_t k = 0; k < energy.size(); ++k) {
        if (energy[k] >= fit.belowFrom && energy[k] <= fit.belowTo) {
            ++fit.belowPoints;
            used.push_back(k);
        } else if (energy[k] >= fit.aboveFrom && energy[k] <= fit.aboveTo) {
            ++fit.abovePoints;
            used.push_back(k);
        }
    }
    if (fit.belowPoints < 2 || fit.abovePoints < 2) {
        fail(fileName, "too few points away from the edge (" + eV(edgeEnergy) +
                           ") to scale the scan: " + std::to_string(fit.belowPoints) + " from " +
                           relativeRange(below.from, below.to) + " and " +
                           std::to_string(fit.abovePoints) + " from " +
                           relativeRange(aboveFrom, aboveEnd) + "; two of each are needed");
    }
    fit.slopeFitted = fit.belowTo - fit.belowFrom >= SlopeFitSpan &&
                      fit.aboveTo - fit.aboveFrom >= SlopeFitSpan &&
                      fit.belowPoints + fit.abovePoints > 3;
    const std::size_t parameters = fit.slopeFitted ? 3 : 2;

    // μ ≈ α·f''_table + β + γ·(E − E_edge): the measured μ is the fitted quantity, since its
    // noise would otherwise bias the scale low. μ is centred and scaled first, and energies
    // counted in EnergyUnit, so that the normal equations are well conditioned.
    Real mean = 0;
    for (std::size_t k : used) {
        mean += mu[k];
    }
    mean /= static_cast<Real>(used.size());
    Real spread = 0;
    Real tableLow = f2Table[used.front()];
    Real tableHigh = tableLow;
    for (std::size_t k : used) {
        spread += (mu[k] - mean) * (mu[k] - mean);
        tableLow = std::min(tableLow, f2Table[k]);
        tableHigh = std::max(tableHigh, f2Table[k]);
    }
    spread = std::sqrt(spread / static_cast<Real>(used.size()));
    constexpr Real EnergyUnit = 100;
    const auto rowOf = [&](std::size_t k) {
        return std::array<Real, 3>{f2Table[k], 1,
                                   fit.slopeFitted ? (energy[k] - edgeEnergy) / EnergyUnit : 0};
    };
    const std::string flat =
        "the signal is flat or a straight line in energy, so it cannot be scaled";
    if (!(spread > 0) || !std::isfinite(spread)) {
        fail(fileName, flat);
    }
    std::array<std::array<Real, 3>, 3> normal{};
    std::array<Real, 3> right{};
    for (std::size_t k : used) {
        const std::array<Real, 3> row = rowOf(k);
        const Real value = (mu[k] - mean) / spread;
        for (std::size_t i = 0; i < parameters; ++i) {
            for (std::size_t j = 0; j < parameters; ++j) {
                normal[i][j] += row[i] * row[j];
            }
            right[i] += row[i] * value;
        }
    }
    if (!invertInPlace(normal, parameters)) {
        fail(fileName, "the table's f'' does not change over the ranges, so the scan cannot be "
                       "scaled to it");
    }
    std::array<Real, 3> solved{};
    for (std::size_t i = 0; i < parameters; ++i) {
        for (std::size_t j = 0; j < parameters; ++j) {
            solved[i] += normal[i][j] * right[j];
        }
    }
    Real squares = 0;
    Real neighbourProducts = 0; // of residuals that follow each other within a range
    Real previous = 0;
    for (std::size_t at = 0; at < used.size(); ++at) {
        const std::size_t k = used[at];
        const std::array<Real, 3> row = rowOf(k);
        const Real residual =
            (mu[k] - mean) / spread - solved[0] * row[0] - solved[1] * row[1] - solved[2] * row[2];
        squares += residual * residual;
        if (at > 0 && used[at - 1] + 1 == k) {
            neighbourProducts += residual * previous;
        }
        previous = residual;
    }
    // How much the table's change over the ranges moves μ, against μ's own spread: next to
    // nothing for a flat signal or one that is a straight line in energy.
    if (!(std::abs(solved[0]) * (tableHigh - tableLow) > 1e-6)) {
        fail(fileName, flat);
    }
    // Back to μ's own units, slope per eV.
    const Real alpha = solved[0] * spread;
    const Real beta = solved[1] * spread + mean;
    const Real gamma = solved[2] * spread / EnergyUnit;
    fit.scale = 1 / alpha;
    fit.offset = -beta / alpha;
    fit.slope = fit.slopeFitted ? -gamma / alpha : 0;
    if (!(fit.scale > 0) || !std::isfinite(fit.scale)) {
        fail(fileName, "the signal falls where the table's f'' rises across the edge (scale " +
                           formatFixed(fit.scale, 0, 4) + "); is the signal's column right?");
    }
    const auto count = static_cast<Real>(used.size());
    fit.rmsResidual = std::sqrt(squares / count) * spread * fit.scale;
    if (!std::isfinite(fit.offset) || !std::isfinite(fit.slope) ||
        !std::isfinite(fit.rmsResidual)) {
        fail(fileName, "the scale comes out as no finite number (scale " +
                           formatFixed(fit.scale, 0, 4) + "); the signal's values are too large");
    }

    // The covariance of (α, β, γ) is σ² (XᵀX)⁻¹ with σ² the residuals' variance; that of
    // (scale, offset, slope) = (1/α, −β/α, −γ/α) follows through their derivatives. Where the
    // slope is the table's, the values hold it fixed but the slope is not known for all that:
    // the uncertainty is the one of the fit that sets it free, as far as the points allow.
    std::size_t free = parameters;
    Real freeSlope = 0; // per eV, as the fit that sets it free finds it
    if (!fit.slopeFitted) {
        std::array<std::array<Real, 3>, 3> full{};
        std::array<Real, 3> fullRight{};
        for (std::size_t k : used) {
            const std::array<Real, 3> row = {f2Table[k], 1, (energy[k] - edgeEnergy) / EnergyUnit};
            for (std::size_t i = 0; i < 3; ++i) {
                for (std::size_t j = 0; j < 3; ++j) {
                    full[i][j] += row[i] * row[j];
                }
                fullRight[i] += row[i] * (mu[k] - mean) / spread;
            }
        }
        if (used.size() > 3 && invertInPlace(full, 3)) {
            normal = full;
            free = 3;
            Real fullAlpha = 0;
            Real fullGamma = 0;
            for (std::size_t j = 0; j < 3; ++j) {
                fullAlpha += full[0][j] * fullRight[j];
                fullGamma += full[2][j] * fullRight[j];
            }
            freeSlope = fullAlpha != 0 ? -fullGamma / fullAlpha / EnergyUnit : 0;
        }
    }
    // Residuals that follow each other (the oscillations of XANES and EXAFS, a drift) hold
    // fewer independent points than there are: their correlation ρ from one point to the
    // next widens the variance by (1 + ρ)/(1 − ρ).
    const Real correlation =
        squares > 0 ? std::clamp<Real>(neighbourProducts / squares, 0, 0.99) : 0;
    const Real variance =
        count > static_cast<Real>(free)
            ? squares / (count - static_cast<Real>(free)) * (1 + correlation) / (1 - correlation)
            : 0;
    const std::array<Real, 3> unit = {spread, spread, spread / EnergyUnit};
    const std::array<std::array<Real, 3>, 3> jacobian = {{
        {-1 / (alpha * alpha), 0, 0},
        {beta / (alpha * alpha), -1 / alpha, 0},
        {gamma / (alpha * alpha), 0, -1 / alpha},
    }};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            Real sum = 0;
            for (std::size_t a = 0; a < free; ++a) {
                for (std::size_t b = 0; b < free; ++b) {
                    sum += jacobian[i][a] * variance * normal[a][b] * unit[a] * unit[b] *
                           jacobian[j][b];
                }
            }
            fit.covariance[i][j] = sum;
        }
    }
    // The slope held at nought is off by as much as the free fit finds it.
    fit.covariance[2][2] += freeSlope * freeSlope;
    const Real scaleSigma = std::sqrt(std::max<Real>(fit.covariance[0][0], 0));
    if (!(fit.scale > 2 * scaleSigma)) {
        fail(fileName, "the signal's rise across the edge is lost in its noise (scale " +
                           formatShortest(fit.scale) + " \xC2\xB1 " + formatShortest(scaleSigma) +
                           "); is the signal's column right?");
    }
    return fit;
}

std::vector<std::size_t> findGlitches(std::span<const Real> mu) {
    constexpr std::size_t Side = 3;
    // A point this many times the local change or noise outside its neighbours is a glitch:
    // far beyond any counting noise, and beyond the rise of an edge or a white line.
    constexpr Real GlitchLimit = 10;
    constexpr std::size_t Around = 15;
    const std::size_t n = mu.size();
    std::vector<std::size_t> glitches;
    if (n < 2 * Side + 1) {
        return glitches;
    }
    // The noise: how far each point lies off the straight line through its two neighbours.
    std::vector<Real> bend(n, 0);
    for (std::size_t k = 1; k + 1 < n; ++k) {
        bend[k] = std::abs(mu[k] - (mu[k - 1] + mu[k + 1]) / 2);
    }
    std::vector<Real> values;
    const auto medianOfRange = [&](std::size_t from, std::size_t to, std::span<const Real> of) {
        values.assign(of.begin() + static_cast<std::ptrdiff_t>(from),
                      of.begin() + static_cast<std::ptrdiff_t>(to));
        return medianOf(values);
    };
    for (std::size_t k = 0; k < n; ++k) {
        // A point between the medians of its left and right neighbours is on a rise or a fall;
        // a glitch stands out beyond both, by far more than the signal changes across either
        // side's three points or between the sides (a white line's top changes as fast).
        const std::size_t leftFrom = k > Side ? k - Side : 0;
        const std::size_t rightTo = std::min(n, k + 1 + Side);
        const auto rangeOf = [&](std::size_t from, std::size_t to) {
            const auto [low, high] =
                std::minmax_element(mu.begin() + static_cast<std::ptrdiff_t>(from),
                                    mu.begin() + static_cast<std::ptrdiff_t>(to));
            return *high - *low;
        };
        Real left = 0;
        Real right = 0;
        Real change = 0;
        if (k > 0 && k + 1 < n) {
            left = medianOfRange(leftFrom, k, mu);
            right = medianOfRange(k + 1, rightTo, mu);
            change =
                std::max({std::abs(right - left), rangeOf(leftFrom, k), rangeOf(k + 1, rightTo)});
        } else {
            const std::size_t from = k == 0 ? 1 : leftFrom;
            const std::size_t to = k == 0 ? rightTo : k;
            left = right = medianOfRange(from, to, mu);
            change = rangeOf(from, to);
        }
        const Real outside =
            std::max({mu[k] - std::max(left, right), std::min(left, right) - mu[k], Real(0)});
        // The noise on the noisier side: it grows with the signal, as across an edge.
        const Real noise = std::max(
            k > 1 ? medianOfRange(k > Around ? k - Around : 1, k, bend) : Real(0),
            k + 2 < n ? medianOfRange(k + 1, std::min(n - 1, k + Around + 1), bend) : Real(0));
        if (outside > GlitchLimit * std::max(change, noise)) {
            glitches.push_back(k);
        }
    }
    return glitches;
}

std::optional<Real> steepestRise(std::span<const Real> energy, std::span<const Real> mu) {
    const std::size_t n = energy.size();
    if (n < 2) {
        return std::nullopt;
    }
    std::vector<Real> steps(n - 1);
    for (std::size_t k = 0; k + 1 < n; ++k) {
        steps[k] = energy[k + 1] - energy[k];
    }
    const Real span = std::max<Real>(4, 2 * medianOf(steps));
    // μ between the points, the two pointers only ever moving up.
    std::size_t lowAt = 0;
    std::size_t highAt = 0;
    const auto muAt = [&](Real e, std::size_t& at) {
        while (at + 2 < n && energy[at + 1] <= e) {
            ++at;
        }
        return along(e, energy[at], mu[at], energy[at + 1], mu[at + 1]);
    };
    Real steepest = 0;
    std::optional<Real> where;
    std::vector<Real> slopes;
    for (std::size_t k = 0; k < n; ++k) {
        const Real e = energy[k];
        if (e - span / 2 < energy.front() || e + span / 2 > energy.back()) {
            continue;
        }
        const Real slope = muAt(e + span / 2, highAt) - muAt(e - span / 2, lowAt);
        slopes.push_back(std::abs(slope));
        if (slope > steepest) {
            steepest = slope;
            where = e;
        }
    }
    // An edge rises well above the background's typical change; a straight line has none.
    constexpr Real EdgeOverBackground = 3;
    if (slopes.empty() || !(steepest > EdgeOverBackground * medianOf(slopes))) {
        return std::nullopt;
    }
    return where;
}

ScanResult analyseScan(const MeasuredScan& measured, const CurveSlot& table, int edge,
                       Real edgeEnergy, DataSet dataSet, const FitRanges& ranges,
                       const ScanReadingPoll& poll) {
    const std::string edgeText = std::string(EdgeNames[static_cast<std::size_t>(edge)]);
    const std::string symbol = table.Symbol;
    const std::string& fileName = measured.fileName;
    std::vector<std::string> warnings;

    // The table is only known over its own range: no point is scaled against values made up
    // beyond it, and an edge beyond it cannot be scaled at all.
    Real tableLow = std::numeric_limits<Real>::infinity();
    Real tableHigh = -tableLow;
    for (int k = 0; k < table.count(); ++k) {
        tableLow = std::min<Real>(tableLow, table.Energy[static_cast<std::size_t>(k)]);
        tableHigh = std::max<Real>(tableHigh, table.Energy[static_cast<std::size_t>(k)]);
    }
    const std::string setName = "the " + std::string(dataSetEntry(dataSet).name) + " set";
    const std::string tableRange = formatFixed(tableLow, 0, 1) + " to " + eV(tableHigh);
    if (!(edgeEnergy >= tableLow && edgeEnergy <= tableHigh)) {
        fail(fileName, "the " + symbol + " " + edgeText + " edge at " + eV(edgeEnergy) +
                           " lies outside the energies of " + setName + ", " + tableRange);
    }
    MeasuredScan scan;
    scan.fileName = fileName;
    int lowOutside = 0;
    int highOutside = 0;
    for (std::size_t k = 0; k < measured.energy.size(); ++k) {
        const Real e = measured.energy[k];
        if (e < tableLow || e > tableHigh) {
            ++(e < tableLow ? lowOutside : highOutside);
            continue;
        }
        scan.energy.push_back(e);
        scan.mu.push_back(measured.mu[k]);
    }
    if (lowOutside + highOutside > 0) {
        warnings.push_back(fileName + ": " + std::to_string(lowOutside + highOutside) +
                           " points outside the energies of " + setName + ", " + tableRange +
                           ", are left out");
    }
    const std::vector<std::size_t> glitches = findGlitches(scan.mu);
    if (!glitches.empty()) {
        std::string listed;
        constexpr std::size_t MostListed = 10;
        for (std::size_t k = 0; k < glitches.size() && k < MostListed; ++k) {
            listed += (k == 0 ? "" : ", ") + formatFixed(scan.energy[glitches[k]], 0, 1);
        }
        if (glitches.size() > MostListed) {
            listed += " and " + std::to_string(glitches.size() - MostListed) + " more";
        }
        warnings.push_back(
            fileName + ": " + std::to_string(glitches.size()) +
            (glitches.size() == 1 ? " point lies" : " points lie") +
            " far off the signal of its neighbours (a glitch) and is left out: " + listed + " eV");
        for (auto k = glitches.rbegin(); k != glitches.rend(); ++k) {
            scan.energy.erase(scan.energy.begin() + static_cast<std::ptrdiff_t>(*k));
            scan.mu.erase(scan.mu.begin() + static_cast<std::ptrdiff_t>(*k));
        }
    }

    const std::vector<Real>& energy = scan.energy;
    if (energy.empty() || !(energy.front() <= edgeEnergy - ScanReachAroundEdge &&
                            energy.back() >= edgeEnergy + ScanReachAroundEdge)) {
        fail(fileName,
             "the scan covers " +
                 (energy.empty() ? std::string("no energies")
                                 : formatFixed(energy.front(), 0, 1) + " to " + eV(energy.back())) +
                 " but does not reach from " + formatFixed(ScanReachAroundEdge, 0, 0) +
                 " eV below to as far above the " + symbol + " " + edgeText + " edge at " +
                 eV(edgeEnergy));
    }
    const TableAtScan tableValues = tableAtEnergies(table, edgeEnergy, energy);
    // A signal that never rises is left to the fit, which says how it fails.
    const std::optional<Real> rise = steepestRise(energy, scan.mu);
    if (rise && std::abs(*rise - edgeEnergy) > EdgeMismatchLimit) {
        fail(fileName, "the scan rises most steeply at " + eV(*rise) + ", " +
                           formatFixed(std::abs(*rise - edgeEnergy), 0, 1) + " eV from the " +
                           symbol + " " + edgeText + " edge at " + eV(edgeEnergy) +
                           "; is it a scan of that edge?");
    }
    const ScaleFit fit = fitScale(energy, scan.mu, tableValues.f2, edgeEnergy, fileName, ranges);

    const std::size_t n = energy.size();
    std::vector<Real> f2Scan(n);
    std::vector<Real> deltaF2(n);
    for (std::size_t k = 0; k < n; ++k) {
        f2Scan[k] = fit.scale * scan.mu[k] + fit.offset + fit.slope * (energy[k] - edgeEnergy);
        deltaF2[k] = f2Scan[k] - tableValues.f2[k];
    }
    const std::vector<Real> shift = kramersKronigShiftAtPoints(energy, deltaF2, poll);

    // f' moves with the scale, offset and slope as the transforms of μ, of one and of
    // E − E_edge do. The residuals' scatter adds to each point on its own; carried through the
    // transform, independent scatter σ on evenly spaced points gives f' a scatter of
    // σ·(Σ_j 1/(πj)²)^½ = σ/√3.
    const std::vector<Real> ones(n, 1);
    std::vector<Real> fromEdge(n);
    for (std::size_t k = 0; k < n; ++k) {
        fromEdge[k] = energy[k] - edgeEnergy;
    }
    const std::vector<Real> byScale = kramersKronigShiftAtPoints(energy, scan.mu, poll);
    const std::vector<Real> byOffset = kramersKronigShiftAtPoints(energy, ones, poll);
    const std::vector<Real> bySlope = kramersKronigShiftAtPoints(energy, fromEdge, poll);
    const Real used = static_cast<Real>(fit.belowPoints + fit.abovePoints);
    const Real parameters = fit.slopeFitted ? 3 : 2;
    const Real scatter =
        used > parameters ? fit.rmsResidual * std::sqrt(used / (used - parameters)) : 0;

    ScanResult result;
    result.fileName = fileName;
    result.points.resize(n);
    std::vector<Real> fitPartOfF2(n);
    for (std::size_t k = 0; k < n; ++k) {
        ScanPoint& point = result.points[k];
        point.energy = energy[k];
        point.wavelength = CodataWavelengthEnergyProduct / energy[k];
        point.f2Scan = f2Scan[k];
        point.f1Scan = tableValues.f1[k] + shift[k];
        point.f2Table = tableValues.f2[k];
        point.f1Table = tableValues.f1[k];
        fitPartOfF2[k] = quadraticForm({scan.mu[k], 1, fromEdge[k]}, fit.covariance);
        point.f2Sigma = std::sqrt(fitPartOfF2[k] + scatter * scatter);
        point.f1Sigma =
            std::sqrt(quadraticForm({byScale[k], byOffset[k], bySlope[k]}, fit.covariance) +
                      scatter * scatter / 3);
    }
    ScanSummary& summary = result.summary;
    summary.symbol = symbol;
    summary.edge = edge;
    summary.edgeEnergy = edgeEnergy;
    summary.dataSet = dataSet;
    summary.signal = measured.signal;
    summary.fit = fit;
    // The best point from `from` to `to`, else within the whole scan.
    const auto best = [&](Real from, Real to, auto better) {
        const ScanPoint* found = nullptr;
        for (const bool whole : {false, true}) {
            for (const ScanPoint& point : result.points) {
                const bool inside = point.energy >= from && point.energy <= to;
                if ((whole || inside) && (found == nullptr || better(point, *found))) {
                    found = &point;
                }
            }
            if (found != nullptr) {
                break;
            }
        }
        return found;
    };
    const auto higherF2 = [](const ScanPoint& a, const ScanPoint& b) {
        return a.f2Scan > b.f2Scan;
    };
    const ScanPoint* inflection =
        best(edgeEnergy - InflectionAroundEdge, edgeEnergy + InflectionAroundEdge,
             [](const ScanPoint& a, const ScanPoint& b) { return a.f1Scan < b.f1Scan; });
    const Real peakLimit = inflection->energy + PeakAboveInflection;
    const ScanPoint* peak = best(inflection->energy, peakLimit, higherF2);
    summary.peakEnergy = peak->energy;
    summary.peakF2 = peak->f2Scan;
    summary.peakF2Sigma = peak->f2Sigma;
    summary.inflectionEnergy = inflection->energy;
    summary.inflectionF1 = inflection->f1Scan;
    summary.inflectionF1Sigma = inflection->f1Sigma;
    const ScanPoint* further = best(peakLimit, std::numeric_limits<Real>::infinity(), higherF2);
    if (further->energy > peakLimit && further->f2Scan > peak->f2Scan) {
        summary.notes.push_back("A larger f'' (" + formatFixed(further->f2Scan, 0, 3) + " at " +
                                eV(further->energy) + ") lies more than " +
                                formatFixed(PeakAboveInflection, 0, 0) +
                                " eV above the inflection, beyond where the peak is looked for.");
    }
    if (peak->f2Sigma > 0.1 * std::abs(peak->f2Scan)) {
        const std::size_t at = static_cast<std::size_t>(peak - result.points.data());
        const bool fromRanges = fitPartOfF2[at] > scatter * scatter;
        warnings.push_back(
            fileName + ": the peak's f'' " + formatFixed(peak->f2Scan, 0, 3) + " is uncertain by " +
            formatFixed(peak->f2Sigma, 0, 3) + ", more than 10 %: " +
            (fromRanges
                 ? "the ranges away from the edge that scale the scan are short (" +
                       formatFixed(fit.belowFrom, 0, 1) + " to " + eV(fit.belowTo) + " and " +
                       formatFixed(fit.aboveFrom, 0, 1) + " to " + eV(fit.aboveTo) + ")"
                 : "the signal is noisy (RMS residual " + formatFixed(fit.rmsResidual, 0, 3) +
                       " e)"));
    }
    result.warnings = std::move(warnings);
    return result;
}

CurveSlot scanCurve(const ScanResult& scan) {
    CurveSlot curve;
    curve.Symbol = scan.summary.symbol;
    curve.DataSetLabel = " (scan: " + scan.fileName + ")";
    const std::size_t total = scan.points.size();
    const std::size_t kept = std::min<std::size_t>(total, MaxPoints);
    curve.PointCount = static_cast<std::int32_t>(kept);
    for (std::size_t k = 0; k < kept; ++k) {
        // Evenly over the scan, its first and last points always kept.
        const std::size_t from = kept > 1 ? k * (total - 1) / (kept - 1) : 0;
        curve.Energy[k] = scan.points[from].energy;
        curve.F1[k] = scan.points[from].f1Scan;
        curve.F2[k] = scan.points[from].f2Scan;
    }
    return curve;
}

ScanResult analyseScanFile(const std::string& path, const ScanOptions& options,
                           const std::string& dataFolder) {
    return analyseScanTable(readScanFile(path), options, dataFolder);
}

ScanResult analyseScanTable(const ScanTable& table, const ScanOptions& options,
                            const std::string& dataFolder) {
    const std::string& name = table.fileName;

    std::string symbol;
    if (!options.element.empty()) {
        int z = 0;
        const std::string& text = options.element;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), z);
        symbol = error == std::errc() && end == text.data() + text.size()
                     ? (z >= 1 && z <= ElementCount ? knownElementSymbol(elementSymbol(z)) : "")
                     : knownElementSymbol(text);
        if (symbol.empty()) {
            fail(name, "\"" + text.substr(0, 20) + "\" is not an element");
        }
    } else {
        symbol = table.elementSymbol;
        if (symbol.empty()) {
            fail(name, "the file does not name its element (Element.symbol); give the element");
        }
    }
    int z = 0;
    for (int k = 1; k <= ElementCount; ++k) {
        if (elementSymbol(k) == asciiUpper(symbol)) {
            z = k;
        }
    }
    const std::string edgeText = !options.edge.empty() ? options.edge : table.edgeName;
    if (edgeText.empty() && !options.edgeFromEnergies) {
        fail(name, "the file does not name its edge (Element.edge); give the edge");
    }
    std::optional<int> edge;
    if (!edgeText.empty()) {
        edge = edgeOfName(edgeText);
        if (!edge) {
            fail(name, "the " + asciiUpper(edgeText.substr(0, 10)) +
                           " edge is not one the data sets know (K, L1, L2, L3, M1, M2)");
        }
    }

    const MeasuredScan scan = measureAbsorption(table, options.columns);
    ElementTables tables;
    try {
        tables = readElementTables(dataFolder, options.dataSet, z);
    } catch (const PlanError& error) {
        fail(name, error.what());
    }
    if (!edge) {
        edge = edgeCrossedByScan(scan, tables.edges, symbol);
    }
    const Real edgeEnergy = tables.edges[static_cast<std::size_t>(*edge)];
    if (!(edgeEnergy > 0)) {
        fail(name,
             "no energy is known for the " + std::string(EdgeNames[*edge]) + " edge of " + symbol);
    }
    ScanResult result = analyseScan(scan, *tables.curve, *edge, edgeEnergy, options.dataSet,
                                    options.ranges, options.poll);
    result.warnings.insert(result.warnings.begin(), table.warnings.begin(), table.warnings.end());
    result.fileSymbol = table.elementSymbol;
    return result;
}

bool isFitRangeOnItsSide(const EdgeRange& range, bool belowEdge) {
    return std::isfinite(range.from) && std::isfinite(range.to) && range.from < range.to &&
           (belowEdge ? range.to <= 0 : range.from >= 0);
}

} // namespace vortela
