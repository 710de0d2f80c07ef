#pragma once

#include "cli/DataFolder.h"
#include "data/CurveStore.h"
#include "data/DataSet.h"
#include "data/EdgeEnergies.h"
#include "data/Real.h"
#include "plan/WavelengthPlan.h"
#include "python/FileStamps.h"
#include "scan/ScanAnalysis.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The answers of the Python module, in plain C++: the same readers, rules and messages as the
// command line, with the errors sorted by the Python exception they become.
namespace vortela::python {

/// An argument the module cannot use (an unknown name, an energy outside the table); it is
/// raised as ValueError.
class ArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// An element or an edge the data set does not hold; raised as LookupError.
class NotHeldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// No folder holds a data file that is needed; raised as FileNotFoundError.
class MissingDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What a call reads, for choosing the data folder.
enum class Reading { Factors, FactorsAndEdges, Edges };

/// The folder the data files are read from, chosen as the command line chooses it: `dataDir`
/// when given, else VORTELA_DATA_DIR, else the working directory when it holds every file the
/// call reads, else `installedFolder`. Throws MissingDataError naming the file when none holds
/// it, ArgumentError for an empty `dataDir`. `exists` tells whether a file is there (the file
/// system's own answer when none is given).
std::filesystem::path chooseModuleDataFolder(const std::optional<std::string>& dataDir,
                                             const std::filesystem::path& installedFolder,
                                             DataSet dataSet, Reading reading,
                                             const cli::FileExists& exists = {});

/// The data set a name given to the module names, in any case ("sasaki", "Henke"). Throws
/// ArgumentError listing the accepted names for any other.
DataSet dataSetOfName(const std::string& name);

/// The atomic number of an element given as a symbol in any case or as a number in a text.
/// Throws ArgumentError ("Xx is not an element").
int elementOfText(std::string_view text);

/// The atomic number z when it is an element (1 to 92); throws ArgumentError otherwise,
/// naming the number as `text` gives it.
int elementOfNumber(long long z, const std::string& text);

/// The points of one element in one data set, with its edges when they were read.
struct ElementCurve {
    std::unique_ptr<CurveSlot> slot = std::make_unique<CurveSlot>();
    DataSet dataSet = DataSet::Sasaki;
    std::array<Real, EdgeCount> edges{};
    std::array<Real, EdgeCount> jumpEdges{}; // the edges where the table's own jumps put them
    bool ascending = false;                  // the usable points' energies never decrease
    // For ascending points: the first point at or above the low end of each of equal slices of
    // the table's range, where the search for an energy in that slice starts.
    std::vector<int> sliceStart;
    // For each slice, the point (from 0) the window's rule chooses for every energy in it; -2 - p
    // where the choice is p or p + 1 (two points of different energies), told apart by the
    // energy's distances to them; -1 where it is neither.
    // (MaxPoints fits 16 bits; the smaller table stays in the processor's nearest cache.)
    std::vector<std::int16_t> sliceNearest;
    // f' and f'' of each point side by side, so that a point's two values are read together.
    std::vector<std::array<Real, 2>> pointFactors;
    Real slicesPerEV = 0;

    /// The usable points, as the command line counts them.
    int count() const;
    /// The index (from 0) of the first point at or above the energy; count() when none is.
    int firstAtOrAbove(Real energy) const;
    /// The slice an energy falls in, from 0 to `slices` - 1.
    static std::size_t sliceOf(Real energy, Real first, Real slicesPerEV, std::size_t slices) {
        const Real position = (energy - first) * slicesPerEV;
        const auto last = static_cast<Real>(slices - 1);
        return static_cast<std::size_t>(position > 0 ? (position < last ? position : last)
                                                     : Real{0});
    }
    /// Finds whether the points ascend and, if so, where each slice's search starts.
    void indexPoints();
};

/// Reads element z from the data set's factor file in `folder` (and its edges from the edge
/// table when `withEdges`). Throws NotHeldError with the command line's text when the file
/// holds no record for it; std::system_error and FileFormatError naming the file when a file
/// cannot be read.
ElementCurve loadElementCurve(const std::filesystem::path& folder, DataSet dataSet, int z,
                              bool withEdges);

/// The curves read so far, each kept with the size, time and identity of the files it was read
/// from and given again while they are unchanged, so a script's calls read each file once.
class CurveCache {
public:
    /// Takes in what changed in the files since the last call: a call to the module begins
    /// with it, and curve() and exists() then answer for the files as they were then.
    void takeNews();

    /// loadElementCurve's answer, read again only when a file it came from has changed.
    std::shared_ptr<const ElementCurve> curve(const std::filesystem::path& folder, DataSet dataSet,
                                              int z, bool withEdges);

    /// Whether a file is there, known as the curves' files are: without asking the kernel
    /// again while it has reported no change.
    bool exists(const std::string& path);

private:
    struct Entry {
        std::string factorPath;
        int z = 0;
        bool withEdges = false;
        FileStamp factorStamp;
        FileStamp edgeStamp;
        std::shared_ptr<const ElementCurve> curve;
    };
    std::mutex mutex_;
    FileStamps stamps_;
    std::vector<Entry> entries_;
};

/// The K, L1, L2, L3, M1 and M2 energies (eV; 0 where none is known) of element z.
std::array<Real, EdgeCount> readElementEdges(const std::filesystem::path& folder, int z);

/// What factorsAt gives for an energy the table cannot answer: an error, or NaN.
enum class OutsideTable { Raise, NotANumber };

/// f' and f'' at each energy into fp and fpp (each as long as energies): the nearest tabulated
/// point by the window's rule, or with `interpolate` the command line's interpolation that
/// never crosses an edge (the curve must hold its edges then). An energy that is not positive
/// or lies outside the table throws ArgumentError with the command line's text, or with
/// OutsideTable::NotANumber gives NaN for both.
void factorsAt(const ElementCurve& curve, std::span<const double> energies, bool interpolate,
               std::span<double> fp, std::span<double> fpp,
               OutsideTable outside = OutsideTable::Raise);

/// Plans the wavelengths at `edge` (an index into EdgeNames; the planner's preferred edge when
/// none) with the counts and offsets of `request`. Throws NotHeldError when the edge is not
/// within the table, ArgumentError for counts and offsets the planner refuses, both with the
/// planner's text.
WavelengthPlan planAt(const ElementCurve& curve, std::optional<int> edge, PlanRequest request);

/// The plan's edge by name: K, L1, L2 or L3 in any case; ArgumentError for any other.
int planEdgeOfName(const std::string& name);

/// The scan file at path turned into factors with the data files in folder, as vortela-cli scan
/// does. Throws the scan library's ScanError as it comes, except when the element or the edge
/// (given or the file's) is one the data set does not hold: NotHeldError then, with the same
/// text.
/// options.poll is called now and then while the file is read and the scan analysed, and may
/// throw to stop it.
ScanResult analyseModuleScan(const std::string& path, const ScanOptions& options,
                             const std::filesystem::path& folder);

/// The plan for element z from the scan file at path, as vortela-cli plan --scan makes it: the
/// scan's element must be z, its edge is the plan's (options.edge when given), the table is
/// options.dataSet's. Throws as analyseModuleScan does, and PlanError sorted as planAt sorts it.
WavelengthPlan planFromModuleScan(const std::string& path, ScanOptions options, int z,
                                  PlanRequest request, const std::filesystem::path& folder);

} // namespace vortela::python
