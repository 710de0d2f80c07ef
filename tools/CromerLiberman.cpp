#include "tools/CromerLiberman.h"

#include "data/CurveStore.h"
#include "data/Elements.h"
#include "tools/ElementSymbols.h"
#include "tools/TableText.h"

#include <gemmi/fprime.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace vortela::tools {

namespace {

void checkAtomicNumber(int z) {
    if (z < CromerLibermanFirstZ || z > CromerLibermanLastZ) {
        throw std::out_of_range("no Cromer-Liberman orbitals for atomic number " +
                                std::to_string(z));
    }
}

bool tooNearAnEdge(double energy, const std::vector<double>& edges) {
    return std::any_of(edges.begin(), edges.end(), [&](double edge) {
        return std::abs(energy - edge) < CromerLibermanEdgeClearance;
    });
}

// The single-precision energy nearest to edge + offset that still lies at least
// CromerLibermanEdgeClearance from every binding energy, stepping away from the edge.
float clearOf(double edge, double offset, const std::vector<double>& edges) {
    float energy = static_cast<float>(edge + offset);
    const float away = offset < 0 ? 0.0f : std::numeric_limits<float>::max();
    while (tooNearAnEdge(energy, edges)) {
        energy = std::nextafter(energy, away);
    }
    return energy;
}

double median(double a, double b, double c) {
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// Distance of point from the straight line through a and b (which may both lie on one side of
// it), the larger of f' and f''.
double deviationFromLine(const FactorPoint& point, const FactorPoint& a, const FactorPoint& b) {
    const double t = (double{point.energy} - a.energy) / (double{b.energy} - a.energy);
    const auto line = [&](float low, float high) { return low + t * (double{high} - low); };
    return std::max(std::abs(point.f1 - line(a.f1, b.f1)), std::abs(point.f2 - line(a.f2, b.f2)));
}

// How far the point at index stands out, or 0 where it cannot be judged. An inner point is
// measured from the line through its two neighbours: on the even grid that line passes through
// their mean, and across a gap left by a dropped point it still follows the curve, where the bare
// mean would lean towards the far side and condemn sound points one after another. An end point
// is measured from the line through the two next to it, but only while those two are sound when
// judged without it, since a faulty neighbour would put the fault on the end.
double deviationAt(const std::vector<FactorPoint>& points, std::size_t index) {
    const std::size_t last = points.size() - 1;
    if (index > 0 && index < last) {
        return deviationFromLine(points[index], points[index - 1], points[index + 1]);
    }
    // The end's next points, in order away from it.
    const auto next = [&](std::size_t step) { return points[index == 0 ? step : last - step]; };
    const bool neighboursSound =
        deviationFromLine(next(1), next(2), next(3)) <= CromerLibermanSpikeLimit &&
        deviationFromLine(next(2), next(1), next(3)) <= CromerLibermanSpikeLimit;
    return neighboursSound ? deviationFromLine(points[index], next(1), next(2)) : 0.0;
}

bool nearAnEdgeForSpikes(double energy, const std::vector<double>& edges) {
    return std::any_of(edges.begin(), edges.end(), [&](double edge) {
        return std::abs(energy - edge) <= CromerLibermanEdgeNeighbourhood * edge;
    });
}

} // namespace

std::vector<double> cromerLibermanBindingEnergies(int z) {
    checkAtomicNumber(z);
    int orbitalCount = 0;
    const gemmi::impl_fprim::OrbitalCoef* orbitals =
        gemmi::impl_fprim::get_orbital_coefficients(z, &orbitalCount);
    std::vector<double> energies;
    for (int index = 0; index < orbitalCount; ++index) {
        energies.push_back(double{orbitals[index].binden} * 1000.0);
    }
    std::sort(energies.begin(), energies.end());
    energies.erase(std::unique(energies.begin(), energies.end()), energies.end());
    return energies;
}

std::vector<double> cromerLibermanEdges(int z) {
    std::vector<double> edges;
    for (const double energy : cromerLibermanBindingEnergies(z)) {
        // The binding energies are tabulated in keV to 0.1 eV at most; rounding there undoes
        // the single-precision storage (7.112 keV is kept as 7111.99995 eV).
        const double edge = std::round(energy * 10.0) / 10.0;
        if (edge >= FactorEnergyMin && edge <= FactorEnergyMax) {
            edges.push_back(edge);
        }
    }
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

std::vector<float> cromerLibermanGrid(int z) {
    const std::vector<double> edges = cromerLibermanEdges(z);
    // The calculation's own binding energies, and their tabulated values, are both kept clear.
    std::vector<double> singular = cromerLibermanBindingEnergies(z);
    singular.insert(singular.end(), edges.begin(), edges.end());
    const auto nearAnEdge = [&](double energy) {
        return std::any_of(edges.begin(), edges.end(), [&](double edge) {
            return std::abs(energy - edge) < CromerLibermanEdgeReach;
        });
    };

    std::vector<float> grid;
    const double ratio = std::log(FactorEnergyMax / FactorEnergyMin);
    for (int index = 0; index < CromerLibermanLogPoints; ++index) {
        const double energy =
            index == CromerLibermanLogPoints - 1
                ? FactorEnergyMax
                : FactorEnergyMin * std::exp(ratio * index / (CromerLibermanLogPoints - 1));
        if (!nearAnEdge(energy)) {
            grid.push_back(static_cast<float>(energy));
        }
    }
    const int steps =
        static_cast<int>(std::lround(CromerLibermanEdgeReach / CromerLibermanEdgeStep));
    for (const double edge : edges) {
        for (int step = -steps; step <= steps; ++step) {
            if (step != 0) {
                grid.push_back(static_cast<float>(edge + step * CromerLibermanEdgeStep));
            }
        }
        grid.push_back(clearOf(edge, -CromerLibermanEdgeOffset, singular));
        grid.push_back(clearOf(edge, CromerLibermanEdgeOffset, singular));
    }
    // Steps of one edge may come near another, and the window bounds every step.
    std::erase_if(grid, [&](float energy) {
        return energy < FactorEnergyMin || energy > FactorEnergyMax ||
               tooNearAnEdge(energy, singular);
    });
    std::sort(grid.begin(), grid.end());
    grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
    if (grid.size() > static_cast<std::size_t>(MaxPoints)) {
        throw std::runtime_error("Cromer-Liberman grid of " + elementSymbol(z) + ": " +
                                 std::to_string(grid.size()) + " points, more than the " +
                                 std::to_string(MaxPoints) + " a curve holds");
    }
    return grid;
}

FactorPoint cromerLibermanMedianPoint(int z, float energy) {
    std::array<double, 3> f1{};
    std::array<double, 3> f2{};
    const std::array<double, 3> energies = {double{energy} - CromerLibermanMedianReach,
                                            double{energy},
                                            double{energy} + CromerLibermanMedianReach};
    for (std::size_t k = 0; k < energies.size(); ++k) {
        f1[k] = gemmi::cromer_liberman(z, energies[k], &f2[k]);
    }
    return {energy, static_cast<float>(median(f1[0], f1[1], f1[2])),
            static_cast<float>(median(f2[0], f2[1], f2[2]))};
}

std::vector<DroppedPoint> dropSpikes(int z, std::vector<FactorPoint>& points,
                                     const std::vector<double>& edges) {
    std::vector<DroppedPoint> dropped;
    while (points.size() > 4) {
        std::optional<std::size_t> worst;
        double worstDeviation = CromerLibermanSpikeLimit;
        for (std::size_t index = 0; index < points.size(); ++index) {
            if (nearAnEdgeForSpikes(points[index].energy, edges)) {
                continue;
            }
            const double deviation = deviationAt(points, index);
            if (deviation > worstDeviation) {
                worst = index;
                worstDeviation = deviation;
            }
        }
        if (!worst) {
            break;
        }
        dropped.push_back({z, points[*worst], worstDeviation});
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(*worst));
    }
    return dropped;
}

ComputedRecord computeCromerLiberman(int z) {
    ComputedRecord computed{{z, {}}, {}};
    for (const float energy : cromerLibermanGrid(z)) {
        computed.record.points.push_back(cromerLibermanMedianPoint(z, energy));
    }
    computed.dropped = dropSpikes(z, computed.record.points, cromerLibermanBindingEnergies(z));
    return computed;
}

std::vector<ComputedRecord> computeCromerLibermanSet() {
    std::vector<ComputedRecord> records;
    for (int z = CromerLibermanFirstZ; z <= CromerLibermanLastZ; ++z) {
        records.push_back(computeCromerLiberman(z));
    }
    return records;
}

std::string droppedPointText(const DroppedPoint& dropped) {
    const auto rounded = [](double value, double scale) {
        return formatTableNumber(std::round(value * scale) / scale);
    };
    return spellSymbol(elementSymbol(dropped.atomicNumber)) + " " +
           rounded(dropped.point.energy, 10) + " eV: f' " + rounded(dropped.point.f1, 100) +
           ", f'' " + rounded(dropped.point.f2, 100) + ", " + rounded(dropped.deviation, 100) +
           " e off its neighbours";
}

} // namespace vortela::tools
