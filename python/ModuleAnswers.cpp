#include "python/ModuleAnswers.h"

#include "cli/Arguments.h"
#include "cli/Commands.h"
#include "cli/DataFolder.h"
#include "cli/DataSetNames.h"
#include "cli/FactorValues.h"
#include "cli/NumberFormat.h"
#include "data/EdgeTable.h"
#include "data/Elements.h"
#include "data/FileError.h"
#include "data/MappedFile.h"
#include "plan/PlanInput.h"
#include "plan/PlanSource.h"
#include "query/NearestPoint.h"
#include "scan/ScanError.h"
#include "scan/ScanFile.h"
#include "scan/ScanPlan.h"

#include <charconv>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace vortela::python {

namespace {

std::string quoted(const std::string& text) {
    return "\"" + cli::quotedArgument(text) + "\"";
}

} // namespace

std::filesystem::path chooseModuleDataFolder(const std::optional<std::string>& dataDir,
                                             const std::filesystem::path& installedFolder,
                                             DataSet dataSet, Reading reading,
                                             const cli::FileExists& exists) {
    // A folder given by the call or the environment is taken as it is, as the command line
    // takes it, without looking at any file; only the search below looks for the files.
    if (dataDir) {
        if (dataDir->empty()) {
            throw ArgumentError("data_dir needs the name of the folder holding the data files");
        }
        return *dataDir;
    }
    const char* variable = std::getenv("VORTELA_DATA_DIR");
    if (variable && *variable) {
        return variable;
    }
    cli::DataFolderPlaces places;
    places.installed = installedFolder;
    cli::Request request;
    request.command = reading == Reading::Edges ? cli::Command::Edges : cli::Command::Values;
    request.dataSet = dataSet;
    request.interpolate = reading == Reading::FactorsAndEdges;
    try {
        return cli::chooseDataFolder(places, cli::neededDataFiles(request), exists);
    } catch (const std::runtime_error& e) {
        throw MissingDataError(e.what());
    }
}

DataSet dataSetOfName(const std::string& name) {
    const auto dataSet = cli::dataSetNamed(name);
    if (!dataSet) {
        throw ArgumentError("data_set: " + quoted(name) + " is not a data set: use " +
                            cli::dataSetChoices());
    }
    return *dataSet;
}

int elementOfText(std::string_view text) {
    const auto z = cli::elementNamed(text);
    if (!z) {
        throw ArgumentError(cli::quotedArgument(text) + " is not an element");
    }
    return *z;
}

int elementOfNumber(long long z, const std::string& text) {
    if (z < 1 || z > ElementCount) {
        throw ArgumentError(cli::quotedArgument(text) + " is not an element");
    }
    return static_cast<int>(z);
}

int ElementCurve::count() const {
    return std::min(slot->count(), MaxPoints);
}

namespace {

// How far beyond its own bounds, in slices, a slice's single answer is checked to hold, so that
// an energy the rounding of sliceOf puts in the next slice is still covered.
constexpr Real SliceMargin = 1.0 / 1024;

} // namespace

int ElementCurve::firstAtOrAbove(Real energy) const {
    if (!ascending) {
        return firstPointAtOrAbove(*slot, energy);
    }
    // The slice only says where to start: the walk that follows finds the first point at or
    // above the energy whatever the rounding of the slice's number.
    int k = sliceStart[sliceOf(energy, slot->Energy[0], slicesPerEV, sliceStart.size())];
    const int points = count();
    while (k > 0 && slot->Energy[static_cast<std::size_t>(k - 1)] >= energy) {
        --k;
    }
    while (k < points && slot->Energy[static_cast<std::size_t>(k)] < energy) {
        ++k;
    }
    return k;
}

static_assert(MaxPoints <= INT16_MAX, "a point's number must fit ElementCurve::sliceNearest");

void ElementCurve::indexPoints() {
    const auto first = slot->Energy.begin();
    const int points = count();
    ascending = std::is_sorted(first, first + points);
    sliceStart.clear();
    if (!ascending) {
        return;
    }
    // 32 slices a point: a search rarely steps more than once, and nearly all slices lie
    // between two midpoints of neighbouring points, where one point answers.
    const std::size_t slices = static_cast<std::size_t>(points) * 32 + 1;
    const Real span = slot->Energy[static_cast<std::size_t>(points - 1)] - slot->Energy[0];
    slicesPerEV = span > 0 ? static_cast<Real>(slices) / span : 0;
    sliceStart.resize(slices);
    for (std::size_t s = 0; s < slices; ++s) {
        const Real low = slot->Energy[0] + static_cast<Real>(s) / static_cast<Real>(slices) * span;
        sliceStart[s] = static_cast<int>(std::lower_bound(first, first + points, low) - first);
    }
    if (!(slicesPerEV > 0)) {
        return;
    }
    // The rule's choice never goes down as the energy rises over ascending points, so when the
    // two ends of a slice (widened by the margin, within the table) get the same point, every
    // energy between them does. When they get two neighbouring points p and p + 1 of different
    // energies, every energy between gets one of the two, and the rule's own comparison of the
    // distances to them tells which (factorsAt): an energy at or below E[p] has p as its
    // nearest of the two, one at or above E[p + 1] has p + 1, and one between has them as the
    // points either side. Such a slice is marked -2 - p.
    const Real lowest = slot->Energy[0];
    const Real highest = slot->Energy[static_cast<std::size_t>(points - 1)];
    const auto nearestAt = [&](Real energy) {
        const auto point = nearestPointNumberFrom(*slot, energy, firstAtOrAbove(energy));
        return point ? *point - 1 : -1;
    };
    sliceNearest.resize(slices);
    for (std::size_t s = 0; s < slices; ++s) {
        const Real low =
            std::max(lowest, lowest + (static_cast<Real>(s) - SliceMargin) / slicesPerEV);
        const Real high =
            std::min(highest, lowest + (static_cast<Real>(s) + 1 + SliceMargin) / slicesPerEV);
        const int atLow = nearestAt(low);
        const int atHigh = nearestAt(high);
        int mark = -1;
        if (atLow >= 0 && atHigh == atLow) {
            mark = atLow;
        } else if (atLow >= 0 && atHigh == atLow + 1 &&
                   slot->Energy[static_cast<std::size_t>(atLow)] <
                       slot->Energy[static_cast<std::size_t>(atHigh)]) {
            mark = -2 - atLow;
        }
        sliceNearest[s] = static_cast<std::int16_t>(mark);
    }
    pointFactors.resize(static_cast<std::size_t>(points));
    for (std::size_t k = 0; k < pointFactors.size(); ++k) {
        pointFactors[k] = {slot->F1[k], slot->F2[k]};
    }
}

ElementCurve loadElementCurve(const std::filesystem::path& folder, DataSet dataSet, int z,
                              bool withEdges) {
    ElementCurve curve;
    curve.dataSet = dataSet;
    const std::string path = cli::dataFilePath(folder, factorFileName(dataSet));
    {
        const MappedFile file(path);
        try {
            cli::readElementCurve(file.bytes(), path, dataSet, z, *curve.slot);
        } catch (const cli::InputError& e) {
            throw NotHeldError(e.what());
        }
    }
    curve.indexPoints();
    if (withEdges) {
        curve.edges = readElementEdges(folder, z);
        curve.jumpEdges = cli::tableJumpEdges(*curve.slot, curve.edges);
    }
    return curve;
}

namespace {

// Enough for the elements a script compares in every data set, in a bounded memory (a curve
// and its slices take up to about 0.5 MB).
constexpr std::size_t CachedCurves = 32;

} // namespace

std::shared_ptr<const ElementCurve> CurveCache::curve(const std::filesystem::path& folder,
                                                      DataSet dataSet, int z, bool withEdges) {
    const std::string factorPath = cli::dataFilePath(folder, factorFileName(dataSet));
    const std::lock_guard lock(mutex_);
    const FileStamp factorStamp = stamps_.stamp(factorPath);
    const FileStamp edgeStamp =
        withEdges ? stamps_.stamp(cli::dataFilePath(folder, EdgeTableFileName)) : FileStamp{};
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.factorPath == factorPath && entry.z == z && entry.withEdges == withEdges;
    });
    const bool readable = factorStamp != FileStamp{} && (!withEdges || edgeStamp != FileStamp{});
    if (found != entries_.end() && readable && found->factorStamp == factorStamp &&
        found->edgeStamp == edgeStamp) {
        return found->curve;
    }
    if (found != entries_.end()) {
        entries_.erase(found);
    }
    auto curve =
        std::make_shared<const ElementCurve>(loadElementCurve(folder, dataSet, z, withEdges));
    if (readable) {
        if (entries_.size() >= CachedCurves) {
            entries_.erase(entries_.begin());
        }
        entries_.push_back({factorPath, z, withEdges, factorStamp, edgeStamp, curve});
    }
    return curve;
}

void CurveCache::takeNews() {
    const std::lock_guard lock(mutex_);
    stamps_.takeNews();
}

bool CurveCache::exists(const std::string& path) {
    const std::lock_guard lock(mutex_);
    return stamps_.stamp(path) != FileStamp{};
}

std::array<Real, EdgeCount> readElementEdges(const std::filesystem::path& folder, int z) {
    const std::string path = cli::dataFilePath(folder, EdgeTableFileName);
    std::istringstream in = openForReading(path, path);
    return readEdgeEnergies(in, path, elementSymbol(z));
}

namespace {

// Refuses an energy outside the table, or no positive number at all, in the command line's
// words. Kept out of the loop of factorsAt, which calls it only for such an energy.
[[noreturn]] void refuseEnergy(const ElementCurve& curve, Real energy) {
    const std::string asked = cli::formatNumber(energy);
    if (!(energy > 0) || !std::isfinite(energy) ||
        !std::isfinite(CodataWavelengthEnergyProduct / energy)) {
        throw ArgumentError("energies: \"" + asked + "\" is not a positive energy in eV");
    }
    try {
        cli::checkEnergyInTable(*curve.slot, energy, asked + " eV", curve.dataSet);
    } catch (const cli::InputError& e) {
        throw ArgumentError(e.what());
    }
    throw ArgumentError(asked + " eV is outside the table");
}

// The nearest points of the energies whose slice names them, in a loop that calls nothing, so
// the processor keeps many energies in flight; NaN for every other energy (outside the table,
// or in a slice that leaves the choice to a search), which factorsAt answers after.
void quickNearest(const ElementCurve& curve, std::span<const double> energies,
                  double* __restrict fp, double* __restrict fpp) {
    const Real* pointEnergy = curve.slot->Energy.data();
    const Real first = pointEnergy[0];
    const Real last = pointEnergy[static_cast<std::size_t>(curve.count() - 1)];
    const Real slicesPerEV = curve.slicesPerEV;
    const auto lastSlice = static_cast<Real>(curve.sliceNearest.size() - 1);
    const std::int16_t* sliceNearest = curve.sliceNearest.data();
    const std::array<Real, 2>* pointFactors = curve.pointFactors.data();
    constexpr Real None = std::numeric_limits<Real>::quiet_NaN();
    for (std::size_t k = 0; k < energies.size(); ++k) {
        const Real energy = energies[k];
        const bool inside = energy >= first && energy <= last;
        const Real position = std::min((inside ? energy - first : 0) * slicesPerEV, lastSlice);
        int point = sliceNearest[static_cast<std::size_t>(position)];
        // One of two neighbours, p and p + 1: the rule's comparison, as nearestPointNumberFrom
        // makes it, with a tie to the higher point. Worked out as selections, not a branch: a
        // branch that goes the rare way discards the many energies the processor has begun.
        const bool pair = point < -1;
        const int lower = pair ? -2 - point : 0;
        const int higher = energy - pointEnergy[lower] >= pointEnergy[lower + 1] - energy;
        point = pair ? lower + higher : point;
        const bool known = inside && point >= 0;
        const std::array<Real, 2>& values = pointFactors[known ? point : 0];
        fp[k] = known ? values[0] : None;
        fpp[k] = known ? values[1] : None;
    }
}

} // namespace

void factorsAt(const ElementCurve& curve, std::span<const double> energies, bool interpolate,
               std::span<double> fp, std::span<double> fpp, OutsideTable outside) {
    const CurveSlot& slot = *curve.slot;
    const Real first = slot.Energy[0];
    const Real last = slot.Energy[static_cast<std::size_t>(curve.count() - 1)];
    const auto answer = [&](std::size_t k) {
        const Real energy = energies[k];
        if (!(energy >= first && energy <= last)) {
            if (outside == OutsideTable::Raise) {
                refuseEnergy(curve, energy);
            }
            fp[k] = std::numeric_limits<double>::quiet_NaN();
            fpp[k] = std::numeric_limits<double>::quiet_NaN();
            return;
        }
        const int above = curve.firstAtOrAbove(energy);
        const cli::FactorValues values =
            interpolate ? cli::interpolatedValuesFrom(slot, curve.jumpEdges, energy, above)
                        : cli::nearestValuesFrom(slot, energy, above);
        fp[k] = values.f1;
        fpp[k] = values.f2;
    };
    if (interpolate || curve.sliceNearest.empty()) {
        for (std::size_t k = 0; k < energies.size(); ++k) {
            answer(k);
        }
        return;
    }
    // A table's values are finite numbers, so a NaN left by the quick pass marks an energy it
    // could not answer; those are answered one by one, in order, so the first energy outside
    // the table is the one refused.
    quickNearest(curve, energies, fp.data(), fpp.data());
    for (std::size_t k = 0; k < energies.size(); ++k) {
        if (std::isnan(fp[k])) {
            answer(k);
        }
    }
}

int planEdgeOfName(const std::string& name) {
    const auto edge = edgeOfName(name);
    if (!edge || *edge > 3) {
        throw ArgumentError("edge: " + quoted(name) + " is not an edge: use K, L1, L2 or L3");
    }
    return *edge;
}

WavelengthPlan planAt(const ElementCurve& curve, std::optional<int> edge, PlanRequest request) {
    request.edge = edge.value_or(preferredEdge(*curve.slot, curve.edges).value_or(0));
    const std::vector<int> held = edgesInRange(*curve.slot, curve.edges);
    const bool edgeHeld = std::find(held.begin(), held.end(), request.edge) != held.end();
    try {
        return planWavelengths(*curve.slot, curve.edges, request);
    } catch (const PlanError& e) {
        if (!edgeHeld) {
            throw NotHeldError(e.what());
        }
        throw ArgumentError(e.what());
    }
}

namespace {

// The atomic number the scan's options or its file name; 0 when neither names a known element.
int scanElement(const ScanTable& table, const ScanOptions& options) {
    const std::string& text = options.element.empty() ? table.elementSymbol : options.element;
    int z = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), z);
    if (error == std::errc() && end == text.data() + text.size()) {
        return z >= 1 && z <= ElementCount ? z : 0;
    }
    const std::string symbol = asciiUpper(knownElementSymbol(text));
    for (int k = 1; k <= ElementCount && !symbol.empty(); ++k) {
        if (elementSymbol(k) == symbol) {
            return k;
        }
    }
    return 0;
}

// Whether a ScanError the analysis gave says that the data set lacks the element, or the edge
// has no known energy: the element and the edge are known names, the signal can be measured,
// and yet the tables cannot give the edge.
bool scanLacksTable(const ScanTable& table, const ScanOptions& options,
                    const std::filesystem::path& folder) {
    const int z = scanElement(table, options);
    const auto edge = edgeOfName(options.edge.empty() ? table.edgeName : options.edge);
    if (z == 0 || !edge) {
        return false;
    }
    try {
        (void)measureAbsorption(table, options.columns);
    } catch (const ScanError&) {
        return false;
    }
    try {
        const ElementTables tables = readElementTables(folder.string(), options.dataSet, z);
        return !(tables.edges[static_cast<std::size_t>(*edge)] > 0);
    } catch (const PlanError&) {
        return true;
    }
}

ScanResult analyseTable(const ScanTable& table, const ScanOptions& options,
                        const std::filesystem::path& folder) {
    try {
        return analyseScanTable(table, options, folder.string());
    } catch (const ScanError& e) {
        if (e.kind() == ScanErrorKind::Unusable && scanLacksTable(table, options, folder)) {
            throw NotHeldError(e.what());
        }
        throw;
    }
}

} // namespace

ScanResult analyseModuleScan(const std::string& path, const ScanOptions& options,
                             const std::filesystem::path& folder) {
    return analyseTable(readScanFile(path, ScanLayout::Detect, options.poll), options, folder);
}

WavelengthPlan planFromModuleScan(const std::string& path, ScanOptions options, int z,
                                  PlanRequest request, const std::filesystem::path& folder) {
    const ScanTable table = readScanFile(path, ScanLayout::Detect, options.poll);
    const std::string symbol = spellSymbol(elementSymbol(z));
    if (!table.elementSymbol.empty() && table.elementSymbol != symbol) {
        throw ScanError(ScanErrorKind::Unusable, table.fileName + ": the scan is of " +
                                                     table.elementSymbol + ", not " + symbol);
    }
    options.element = symbol;
    const ScanResult result = analyseTable(table, options, folder);
    const ElementTables tables = readElementTables(folder.string(), options.dataSet, z);
    request.edge = result.summary.edge;
    try {
        return planFromScan(result, *tables.curve, tables.edges, request);
    } catch (const PlanError& e) {
        throw ArgumentError(e.what());
    }
}

} // namespace vortela::python
