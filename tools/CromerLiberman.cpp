#include "tools/CromerLiberman.h"

#include "data/CurveStore.h"
#include "tools/ElementSymbols.h"

#include <gemmi/fprime.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vortela::tools {

std::vector<double> cromerLibermanEdges(int z) {
    if (z < CromerLibermanFirstZ || z > CromerLibermanLastZ) {
        throw std::out_of_range("no Cromer-Liberman orbitals for atomic number " +
                                std::to_string(z));
    }
    int orbitalCount = 0;
    const gemmi::impl_fprim::OrbitalCoef* orbitals =
        gemmi::impl_fprim::get_orbital_coefficients(z, &orbitalCount);
    std::vector<double> edges;
    for (int index = 0; index < orbitalCount; ++index) {
        // The binding energies are tabulated in keV to 0.1 eV at most; rounding there undoes
        // the single-precision storage (7.112 keV is kept as 7111.99995 eV).
        const double edge = std::round(double{orbitals[index].binden} * 1e4) / 10.0;
        if (edge >= FactorEnergyMin && edge <= FactorEnergyMax) {
            edges.push_back(edge);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

std::vector<float> cromerLibermanGrid(int z) {
    const std::vector<double> edges = cromerLibermanEdges(z);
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
            const double energy = edge + step * CromerLibermanEdgeStep;
            if (energy >= FactorEnergyMin && energy <= FactorEnergyMax) {
                grid.push_back(static_cast<float>(energy));
            }
        }
    }
    std::sort(grid.begin(), grid.end());
    grid.erase(std::unique(grid.begin(), grid.end()), grid.end());
    if (grid.size() > static_cast<std::size_t>(MaxPoints)) {
        throw std::runtime_error("Cromer-Liberman grid of " + elementSymbol(z) + ": " +
                                 std::to_string(grid.size()) + " points, more than the " +
                                 std::to_string(MaxPoints) + " a curve holds");
    }
    return grid;
}

FactorRecord computeCromerLiberman(int z) {
    FactorRecord record{z, {}};
    for (const float energy : cromerLibermanGrid(z)) {
        double f2 = 0;
        const double f1 = gemmi::cromer_liberman(z, energy, &f2);
        record.points.push_back(
            FactorPoint{energy, static_cast<float>(f1), static_cast<float>(f2)});
    }
    return record;
}

std::vector<FactorRecord> computeCromerLibermanSet() {
    std::vector<FactorRecord> records;
    for (int z = CromerLibermanFirstZ; z <= CromerLibermanLastZ; ++z) {
        records.push_back(computeCromerLiberman(z));
    }
    return records;
}

} // namespace vortela::tools
