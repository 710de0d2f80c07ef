// The `vortela` Python module: f' and f'' as numpy arrays, the tabulated points, the edges and
// the wavelength planner, from the same Qt-free code and data files as vortela-cli, so that an
// answer is the same in a script, on the command line and in the window.
#include "cli/Commands.h"
#include "cli/DataSetNames.h"
#include "cli/PhasingFormats.h"
#include "cli/PictureProgram.h"
#include "cli/ScanCommand.h"
#include "data/DataSet.h"
#include "data/EdgeEnergies.h"
#include "data/Elements.h"
#include "data/FileError.h"
#include "data/NumberText.h"
#include "plan/WavelengthPlan.h"
#include "python/ModuleAnswers.h"
#include "python/ModuleFigures.h"
#include "scan/ScanError.h"
#include "scan/ScanPlan.h"

#include <pybind11/eval.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace py = pybind11;

namespace vortela::python {

namespace {

// One row of table(): the fields of the numpy structured array it gives back.
struct TableRow {
    // table() fills these by position and the module's set-up ties each to a numpy field name. As
    // they are all doubles, a changed order would compile and silently swap columns.
    double energy;
    double wavelength;
    double fp;
    double fpp;
};

// Any object of the module's own, to find the file it was loaded from.
const int ModuleMarker = 0;

// The data folder installed with the module: VORTELA_PYTHON_DATA_FOLDER is where the install
// puts the data files, relative to where it puts the module, so any prefix works.
std::filesystem::path findModuleFolder() {
    Dl_info info{};
    // dladdr returns 0 on failure, unlike most system calls. The marker's address lies inside this
    // module's own shared object, so the name found is the module's file and not the
    // interpreter's.
    if (dladdr(&ModuleMarker, &info) == 0 || info.dli_fname == nullptr) {
        return {};
    }
    std::error_code ignored;
    // On an error the result is an empty path, whose parent is empty too; the callers take that to
    // mean the folder is not known. Links in the path are resolved, so a module reached through a
    // link is placed where it really lies.
    return std::filesystem::weakly_canonical(info.dli_fname, ignored).parent_path();
}

// The module's file does not move while it is loaded.
const std::filesystem::path& moduleFolder() {
    // Worked out on the first call and then kept, so a later change of the working folder cannot
    // alter how a relative name was resolved.
    static const std::filesystem::path folder = findModuleFolder();
    return folder;
}

std::filesystem::path findInstalledDataFolder() {
    // Caught before the join below: an empty path joined with a relative folder stays relative,
    // and the data would then be looked for from the working folder.
    if (moduleFolder().empty()) {
        return {};
    }
    // Folds ".." by the text alone, without touching the disk: /p/lib/x joined with ../../share/v
    // becomes /p/share/v.
    return (moduleFolder() / VORTELA_PYTHON_DATA_FOLDER).lexically_normal();
}

// The module's file does not move while it is loaded.
const std::filesystem::path& installedDataFolderOfModule() {
    static const std::filesystem::path folder = findInstalledDataFolder();
    return folder;
}

// The curves the module's calls have read, kept while their files are unchanged.
CurveCache& moduleCurves() {
    // One cache for the whole process, made on first use. The code here reaches it only with the
    // interpreter's lock held; a new caller should do the same and not use it from inside
    // withoutGil.
    static CurveCache cache;
    return cache;
}

std::string typeName(py::handle value) {
    // Reads the name straight from the type, so no Python code runs while an error message is
    // being built. Types defined in C may carry their module's name, as in "numpy.ndarray".
    return Py_TYPE(value.ptr())->tp_name;
}

// The whole number an int-like value (int, numpy's integers; not bool) holds; none for any
// other value or one beyond long long.
std::optional<long long> wholeNumber(py::handle value) {
    // bool is a subclass of int and would pass the index check, making True the number 1, so it is
    // turned away first. The index check goes by the type's __index__, which a float lacks: 34 is
    // taken, 34.0 is not.
    if (py::isinstance<py::bool_>(value) || !PyIndex_Check(value.ptr())) {
        return std::nullopt;
    }
    // The call gives a new reference, hence the steal. Null means that the object's own __index__
    // raised, and that Python error is passed on as it is.
    const auto number = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
    if (!number) {
        throw py::error_already_set();
    }
    int overflow = 0;
    // Too large a number sets overflow instead of raising, so there is no Python error to clear:
    // 2**63 - 1 is returned, 2**63 gives none.
    const long long whole = PyLong_AsLongLongAndOverflow(number.ptr(), &overflow);
    if (overflow != 0) {
        return std::nullopt;
    }
    return whole;
}

// Brings a symbol or a number to the atomic number that the other functions work with. Text and
// numbers go to separate parsers; anything else, bool and float included, is a TypeError naming
// the type that was given.
int elementOf(py::handle element) {
    if (py::isinstance<py::str>(element)) {
        // Read in place: the text stays the str's own.
        Py_ssize_t size = 0;
        const char* text = PyUnicode_AsUTF8AndSize(element.ptr(), &size);
        if (text == nullptr) {
            // Not UTF-8 (a lone surrogate): refused as the string conversion refuses it.
            PyErr_Clear();
            return elementOfText(element.cast<std::string>());
        }
        return elementOfText({text, static_cast<std::size_t>(size)});
    }
    if (!py::isinstance<py::bool_>(element) && PyIndex_Check(element.ptr())) {
        // A number too large or too negative for long long is passed on as LLONG_MAX, which is no
        // element's number. The text of the original goes with it, so a message can quote what the
        // caller wrote, such as 10**30.
        return elementOfNumber(wholeNumber(element).value_or(LLONG_MAX), py::str(element));
    }
    throw py::type_error("element: give a symbol such as \"Fe\" or an atomic number, not " +
                         typeName(element));
}

// None becomes "not given", which leaves the choice among the other places to
// chooseModuleDataFolder.
std::optional<std::string> dataDirOf(py::handle dataDir) {
    if (dataDir.is_none()) {
        return std::nullopt;
    }
    // os.fspath raises for an object that is not a path but lets bytes through unchanged, so the
    // str check after it is what refuses bytes.
    const py::object path = py::module_::import("os").attr("fspath")(dataDir);
    if (!py::isinstance<py::str>(path)) {
        throw py::type_error("data_dir: give the folder as a str or a path, not " + typeName(path));
    }
    return path.cast<std::string>();
}

// The folder a call's data are in, where files are known as the curves' files are. Every call
// that reads data files begins here, so this is where what changed in them is taken in.
std::filesystem::path moduleDataFolder(py::handle dataDir, DataSet dataSet, Reading reading) {
    moduleCurves().takeNews();
    return chooseModuleDataFolder(
        dataDirOf(dataDir), installedDataFolderOfModule(), dataSet, reading,
        [](const std::string& path) { return moduleCurves().exists(path); });
}

// The element's curve from the data set named, read from the folder the call's data are in.
std::shared_ptr<const ElementCurve> curveFor(py::handle element, const std::string& dataSetName,
                                             py::handle dataDir, bool withEdges) {
    // The element and the data set's name are settled before any folder is looked at, so a
    // misspelt argument is reported as such even when the data files are not there.
    const int z = elementOf(element);
    const DataSet dataSet = dataSetOfName(dataSetName);
    // Edges are asked for only when the caller needs them, as interpolation and the planner do.
    // For tabulated points alone the folder is chosen by what reading the factors takes.
    const auto folder =
        moduleDataFolder(dataDir, dataSet, withEdges ? Reading::FactorsAndEdges : Reading::Factors);
    // The caller gets a share in the curve, so it stays alive while factors works on it without
    // the interpreter's lock, even if the cache lets go of its own share meanwhile.
    return moduleCurves().curve(folder, dataSet, z, withEdges);
}

// The memory of factors' results, kept for the next call when the arrays are dropped. Fresh
// memory from the system costs a page fault for every 4 kB on its first write, which was most
// of a call's time from 10^4 energies up; a script calling in a loop gets back pages already
// touched. Only used with the interpreter's lock held (arrays are made and freed under it).
class ResultMemory {
public:
    // A block's head; its values follow it.
    struct alignas(double) Block {
        // Counts the values alone, not this head. It keeps the size the block was allocated with,
        // which may be more than the present result uses.
        std::size_t capacity; // doubles

        // The values start right after the head, and the alignment above makes that address fit
        // for a double. No member declares them, so a Block is usable only when its memory came
        // from take().
        double* values() { return reinterpret_cast<double*>(this + 1); }
    };

    /// A block for at least `doubles` values.
    static Block* take(std::size_t doubles) {
        auto& kept = blocks();
        // The smallest kept block that fits, unless it is more than twice the size asked.
        auto best = kept.end();
        // With blocks of 1000 and 3000 kept, a request for 900 gets the 1000. A request for 400
        // gets neither, as half of each is more than 400, and a new block is allocated; a small
        // result thus never ties up a huge block.
        for (auto k = kept.begin(); k != kept.end(); ++k) {
            if ((*k)->capacity >= doubles && (*k)->capacity / 2 <= doubles &&
                (best == kept.end() || (*k)->capacity < (*best)->capacity)) {
                best = k;
            }
        }
        if (best != kept.end()) {
            Block* block = *best;
            // Out of the list while in use, so that no two results can share it. Its capacity
            // stays as it was, and give() judges it by that when it returns.
            kept.erase(best);
            return block;
        }
        // Room for at least one value, so that an empty input still has an address behind the head
        // to give numpy. The capacity is recorded as 0 all the same.
        void* memory =
            std::malloc(sizeof(Block) + std::max<std::size_t>(doubles, 1) * sizeof(double));
        if (memory == nullptr) {
            throw std::bad_alloc();
        }
        auto* block = static_cast<Block*>(memory);
        // The values themselves are not set: they are raw memory here and an earlier result's
        // numbers in a reused block. The caller must write each one before an array shows them to
        // Python.
        block->capacity = doubles;
        return block;
    }

    /// Gives a block back when its arrays are gone: kept for reuse, within a bound.
    static void give(Block* block) {
        // Takes over a block that came from take(); it must be given once only, after the last
        // array on it is gone. It is called from the capsule that factors makes.
        auto& kept = blocks();
        if (block->capacity > LargestKept) {
            std::free(block);
            return;
        }
        // New blocks go to the end, so the front is the one that has waited longest. When a fifth
        // comes in, that one is freed, and sizes a script no longer asks for drop out in time.
        kept.push_back(block);
        if (kept.size() > KeptBlocks) {
            std::free(kept.front());
            kept.erase(kept.begin());
        }
    }

private:
    // A script's loop holds the previous call's result while it makes the next, so two blocks
    // of each size are in turn; 64 MB is 4 million energies' results.
    static constexpr std::size_t KeptBlocks = 4;
    // 8,388,608 doubles for a single block. With four blocks kept, up to about 256 MB can stay
    // with the process after its arrays are gone.
    static constexpr std::size_t LargestKept = (std::size_t{64} << 20) / sizeof(double);

    static std::vector<Block*>& blocks() {
        static std::vector<Block*> kept;
        return kept;
    }
};

// out_of_range: "raise" (an energy outside the table is an error) or "nan".
OutsideTable outsideTableOf(py::handle outOfRange) {
    // Compared exactly as spelled, so "NaN" is refused. A value that is not a str falls through to
    // the same error, which reaches Python as a ValueError, not a TypeError.
    if (py::isinstance<py::str>(outOfRange)) {
        const std::string name = outOfRange.cast<std::string>();
        if (name == "raise") {
            return OutsideTable::Raise;
        }
        if (name == "nan") {
            return OutsideTable::NotANumber;
        }
    }
    throw ArgumentError("out_of_range: \"" + std::string(py::str(outOfRange)) +
                        "\" is not a choice: use \"raise\" or \"nan\"");
}

// Finds the curve, brings the energies into one contiguous array of doubles and has factorsAt
// write f' and f'' into a block from ResultMemory. The two arrays returned are views of that
// block, so the values are not copied again.
py::object factors(py::handle element, py::handle energies, const std::string& dataSet,
                   bool interpolate, py::handle outOfRange, py::handle dataDir) {
    // Checked first, so that a wrong choice is reported before any data file is read.
    const OutsideTable outside = outsideTableOf(outOfRange);
    const auto curve = curveFor(element, dataSet, dataDir, interpolate);
    // Accepts whatever numpy can turn into doubles: lists, integers, strided views. An array that
    // is already contiguous and float64 is used in place, others are copied. Either way the values
    // lie in row order, so a pointer and a count describe them.
    const py::array_t<double, py::array::c_style | py::array::forcecast> asked(
        py::reinterpret_borrow<py::object>(energies));
    const auto size = static_cast<std::size_t>(asked.size());
    // A plain number, or a numpy array without dimensions, has one value: it is answered with two
    // floats, with no block taken and the lock kept, as the work is too short to gain from either.
    if (asked.ndim() == 0) {
        double fp = 0;
        double fpp = 0;
        factorsAt(*curve, {asked.data(), 1}, interpolate, {&fp, 1}, {&fpp, 1}, outside);
        return py::make_tuple(fp, fpp);
    }
    // f' and f'' share one block, f' in its first half; the block goes back when both are gone.
    ResultMemory::Block* block = ResultMemory::take(2 * size);
    // Made before the calculation so that it owns the block from here on: if factorsAt throws, for
    // an energy outside the table say, the capsule's end still gives the block back.
    const py::capsule owner(
        block, [](void* memory) { ResultMemory::give(static_cast<ResultMemory::Block*>(memory)); });
    double* values = block->values();
    {
        // The inner braces matter. They take the lock back before the arrays are made and also
        // before a thrown error destroys the capsule, whose release touches the shared list of
        // blocks. Nothing in this scope may use a Python object's reference count.
        py::gil_scoped_release unlocked;
        factorsAt(*curve, {asked.data(), size}, interpolate, {values, size}, {values + size, size},
                  outside);
    }
    // The shape is the input's: energies of shape (2, 3) give two (2, 3) arrays, with f' at values
    // 0 to 5 and f'' at 6 to 11. Each array holds a reference to the capsule, so keeping only one
    // of them keeps the whole block.
    const std::vector<py::ssize_t> shape(asked.shape(), asked.shape() + asked.ndim());
    return py::make_tuple(py::array_t<double>(shape, values, owner),
                          py::array_t<double>(shape, values + size, owner));
}

// Copies the curve's points into a structured array of its own, so the answer does not depend on
// the cache afterwards. No edges are asked for, as only the tabulated values are given.
py::array table(py::handle element, const std::string& dataSet, py::handle dataDir) {
    const auto curve = curveFor(element, dataSet, dataDir, false);
    // The reference is good as long as curve is held, which is to the end of the function.
    const CurveSlot& slot = *curve->slot;
    py::array_t<TableRow> rows(curve->count());
    TableRow* row = rows.mutable_data();
    for (int k = 0; k < curve->count(); ++k, ++row) {
        // The wavelength is worked out from the energy here, not taken from the curve: hc is about
        // 12398.42 eV angstrom, so 8000 eV gives about 1.5498 angstrom.
        const auto at = static_cast<std::size_t>(k);
        *row = {slot.Energy[at], CodataWavelengthEnergyProduct / slot.Energy[at], slot.F1[at],
                slot.F2[at]};
    }
    return rows;
}

py::dict edges(py::handle element, py::handle dataDir) {
    // Element first, then folder. The function takes no data set, so the folder is chosen as for
    // the Sasaki set, asking only for what reading edges needs.
    const int z = elementOf(element);
    const auto folder = moduleDataFolder(dataDir, DataSet::Sasaki, Reading::Edges);
    const auto energies = readElementEdges(folder, z);
    py::dict known;
    for (std::size_t k = 0; k < energies.size(); ++k) {
        // An energy that is not above zero stands for an edge that is not known. Its key is left
        // out, so looking it up raises KeyError instead of giving a false 0. The position k ties
        // each energy to its name, and a dict keeps the order of insertion.
        if (energies[k] > 0) {
            known[EdgeNames[k]] = energies[k];
        }
    }
    return known;
}

// The name is the Python argument's, for the message. 2.5, "3" and True are all refused, as is a
// number beyond long long; whether the number makes sense, such as a negative count, is not judged
// here.
long long wholeNumberOf(const char* name, py::handle value) {
    if (const auto number = wholeNumber(value)) {
        return *number;
    }
    throw ArgumentError(std::string(name) + ": cannot read \"" + std::string(py::str(value)) +
                        "\" as a whole number");
}

Real offsetOf(const char* name, py::handle value) {
    // A bool would convert to 1.0 or 0.0 without complaint, so it goes straight to the error
    // below.
    if (!py::isinstance<py::bool_>(value)) {
        const double number = PyFloat_AsDouble(value.ptr());
        // -1.0 is both a proper value and the mark of a failed conversion, so only then is Python
        // asked whether an error is set. An offset of -1 therefore works. Infinity and NaN count
        // as numbers here and are returned.
        if (number != -1.0 || !PyErr_Occurred()) {
            return number;
        }
        // The conversion's own error must be cleared, as the ArgumentError below is raised in its
        // place and names the argument.
        PyErr_Clear();
    }
    throw ArgumentError(std::string(name) + ": cannot read \"" + std::string(py::str(value)) +
                        "\" as a number of eV");
}

// A range of the scan's fit, (from, to) in eV from the edge, as --pre-edge and --post-edge take
// it: below the edge for pre_edge, above it for post_edge; none when not given.
std::optional<EdgeRange> edgeRangeOf(const char* name, py::handle value) {
    if (value.is_none()) {
        return std::nullopt;
    }
    // The side is decided by the argument's name, so a caller must pass exactly "pre_edge" for the
    // range below the edge; any other name means above.
    const bool below = std::string(name) == "pre_edge";
    const std::string example = below ? "(-150, -30)" : "(30, 300)";
    // The order of the tests counts: a str is a sequence too and one of two characters would pass
    // the length test, and the length may be asked only of something known to be a sequence.
    if (!py::isinstance<py::sequence>(value) || py::isinstance<py::str>(value) ||
        py::len(value) != 2) {
        throw ArgumentError(std::string(name) + ": give (from, to) in eV from the edge, e.g. " +
                            example);
    }
    const py::sequence pair = py::reinterpret_borrow<py::sequence>(value);
    const Real from = offsetOf(name, pair[0]);
    const Real to = offsetOf(name, pair[1]);
    // Both ends are numbers by now; this checks their order and their side. For pre_edge, (-150,
    // -30) will do, while (-30, -150) runs downward and is refused with both values quoted.
    if (!isFitRangeOnItsSide(EdgeRange{from, to}, below)) {
        throw ArgumentError(std::string(name) + ": (" + formatShortest(from) + ", " +
                            formatShortest(to) + ") must go up, " + (below ? "below" : "above") +
                            " the edge, e.g. " + example);
    }
    return EdgeRange{from, to};
}

// A text from the library as Python's str: UTF-8, with any byte that is not (a file name's,
// as the system gave it) kept as Python keeps such bytes of file names, so nothing raises.
py::str decoded(std::string_view text) {
    // A byte that is not UTF-8, such as 0xFF, becomes the lone surrogate U+DCFF. os.fsencode turns
    // it back into the same byte, so a file name given out here can still be used to open the
    // file.
    PyObject* result =
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
    if (result == nullptr) {
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::str>(result);
}

// A path given as a str or an os.PathLike, as a text.
std::string pathOf(const char* name, py::handle path) {
    // As in dataDirOf, bytes pass through os.fspath unchanged and are refused by the check that
    // follows.
    const py::object text = py::module_::import("os").attr("fspath")(path);
    if (!py::isinstance<py::str>(text)) {
        throw py::type_error(std::string(name) + ": give the file as a str or a path, not " +
                             typeName(text));
    }
    // The system's bytes of the name, as open() would use them, whatever the name holds.
    std::string file = py::module_::import("os").attr("fsencode")(text).cast<std::string>();
    if (file.find('\0') != std::string::npos) {
        // The system would read the name only up to it, and open another file.
        throw ArgumentError(std::string(name) + ": a file name cannot hold a NUL character");
    }
    // An empty name is not refused here; plotFile tests for it itself.
    return file;
}

// A scan's column, a name (any case) or a 1-based number, as the command line takes its text.
std::string columnOf(const char* name, py::handle column) {
    // Names and numbers both end as text, so the number 4 and the text "4" choose the same column.
    std::string text;
    if (py::isinstance<py::str>(column)) {
        text = column.cast<std::string>();
    } else if (const auto number = wholeNumber(column)) {
        text = std::to_string(*number);
    } else {
        throw py::type_error(std::string(name) + ": give a column's name or 1-based number, not " +
                             typeName(column));
    }
    // Only a str can be empty at this point. Whether the column exists is left to the reader: 0 or
    // -1 comes through as text.
    if (text.empty()) {
        throw ArgumentError(std::string(name) + " needs a column's name or number");
    }
    return text;
}

// The scan's signal from the keyword arguments, checked as the command line checks its options.
SignalColumns signalColumnsOf(py::handle i0, py::handle itrans, py::handle ifluor, py::handle mu) {
    // Signals that exclude each other are refused before a column is converted, so the message is
    // about the combination and not about one value in it. With nothing given the result stays
    // empty, and the choice is left to the file's own column names.
    if (!itrans.is_none() && !ifluor.is_none()) {
        throw ArgumentError("itrans and ifluor are two signals: give one of them");
    }
    if (!mu.is_none() && (!i0.is_none() || !itrans.is_none() || !ifluor.is_none())) {
        throw ArgumentError("mu is the signal itself: it takes no i0, itrans or ifluor");
    }
    SignalColumns columns;
    if (!i0.is_none()) {
        columns.i0 = columnOf("i0", i0);
    }
    if (!itrans.is_none()) {
        columns.itrans = columnOf("itrans", itrans);
    }
    if (!mu.is_none()) {
        columns.mu = columnOf("mu", mu);
    }
    if (py::isinstance<py::str>(ifluor)) {
        // A text lists its columns separated by commas, as --ifluor does.
        const std::string list = ifluor.cast<std::string>();
        // For "4,5" the first round finds the comma at 1 and takes "4"; the second starts at 2,
        // finds no comma and takes "5" to the end. "4," and "4,,5" leave an empty piece and are
        // refused, as is an empty text. Spaces are kept as part of a name.
        std::size_t from = 0;
        for (;;) {
            const std::size_t comma = list.find(',', from);
            const std::string column = list.substr(from, comma - from);
            if (column.empty()) {
                throw ArgumentError("ifluor: \"" + list +
                                    "\" should list columns separated by commas, e.g. 4,5");
            }
            columns.ifluor.push_back(column);
            if (comma == std::string::npos) {
                break;
            }
            from = comma + 1;
        }
    } else if (!ifluor.is_none()) {
        if (!py::isinstance<py::sequence>(ifluor)) {
            throw py::type_error("ifluor: give a column, or a list of columns to sum, not " +
                                 typeName(ifluor));
        }
        // Each item is taken whole, with no splitting at commas, so a column whose name holds a
        // comma can be given in a list.
        for (const py::handle column : ifluor) {
            columns.ifluor.push_back(columnOf("ifluor", column));
        }
        // An empty list must be refused here: further on, no ifluor columns would look the same as
        // ifluor not given.
        if (columns.ifluor.empty()) {
            throw ArgumentError("ifluor needs at least one column's name or number");
        }
    }
    return columns;
}

// The data set a scan is scaled to: the one named, else the computed Cromer-Liberman set.
DataSet scanDataSetOf(py::handle dataSet) {
    // scan's own default already names a set, so None comes from plan, whose data_set defaults to
    // it, or from a caller who passes it outright.
    if (dataSet.is_none()) {
        return DataSet::CromerLiberman;
    }
    if (!py::isinstance<py::str>(dataSet)) {
        throw py::type_error("data_set: give a data set's name, not " + typeName(dataSet));
    }
    return dataSetOfName(dataSet.cast<std::string>());
}

// The name of the data set a plan without a scan reads: the one named, else the default.
std::string planDataSetName(py::handle dataSet) {
    if (dataSet.is_none()) {
        // The first entry is the default throughout: data_sets() lists it first, and factors and
        // table take the same entry as their default.
        return std::string(cli::dataSetNames().front().option);
    }
    if (!py::isinstance<py::str>(dataSet)) {
        throw py::type_error("data_set: give a data set's name, not " + typeName(dataSet));
    }
    return dataSet.cast<std::string>();
}

// The plan's edge by name, or none.
std::optional<int> planEdgeOf(py::handle edge) {
    // None is not an error: the planner, or the scan, then settles the edge.
    if (edge.is_none()) {
        return std::nullopt;
    }
    if (!py::isinstance<py::str>(edge)) {
        throw py::type_error("edge: give its name, K, L1, L2 or L3, not " + typeName(edge));
    }
    return planEdgeOfName(edge.cast<std::string>());
}

// The pointer to member names the field to copy, so one loop serves all the arrays of a scan. They
// share the order of the points: index k is the same point in each. No points give an empty array.
py::array_t<double> column(const std::vector<ScanPoint>& points, Real ScanPoint::*value) {
    py::array_t<double> values(static_cast<py::ssize_t>(points.size()));
    double* out = values.mutable_data();
    for (const ScanPoint& point : points) {
        *out++ = point.*value;
    }
    return values;
}

// Thrown by the reader's poll when Python has a signal to raise, such as Ctrl-C's
// KeyboardInterrupt; the error stays set for the call to raise.
struct Interrupted {};

// Lets a long reading answer Ctrl-C: the reader runs without the GIL and calls this now and
// then.
void checkSignals() {
    // The reader's thread does not hold the lock when it calls this, and it must be taken before
    // asking Python anything. It is let go again on the way out, also when Interrupted is thrown;
    // that type carries no Python object and so can pass through code running without the lock.
    py::gil_scoped_acquire locked;
    if (PyErr_CheckSignals() != 0) {
        throw Interrupted{};
    }
}

// Runs work without the GIL, raising the signal's error when it was interrupted.
template <class Work> auto withoutGil(Work&& work) {
    // The release sits inside the try, so an exception takes the lock back before the handler
    // runs, as error_already_set needs in order to fetch the pending error. Other exceptions pass
    // through, with the lock held again, to translateErrors. The work itself must not touch Python
    // objects, except by taking the lock as checkSignals does.
    try {
        py::gil_scoped_release unlocked;
        return work();
    } catch (const Interrupted&) {
        throw py::error_already_set();
    }
}

// A text output format, as vortela-cli's --format: "text", "csv", "json" or one of extra
// (a phasing program's); none when format is None.
std::optional<std::string> outputFormatOf(py::handle format,
                                          std::initializer_list<const char*> extra) {
    // None gives none, which scan and plan take as a request for Python objects instead of text.
    if (format.is_none()) {
        return std::nullopt;
    }
    if (!py::isinstance<py::str>(format)) {
        throw py::type_error("format: give a format's name, not " + typeName(format));
    }
    std::string name = format.cast<std::string>();
    // Lowers the ASCII letters alone, whatever the locale, so "JSON" becomes "json". The callers
    // compare with lower-case names and rely on this.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    std::string names = "text, csv, json";
    bool known = name == "text" || name == "csv" || name == "json";
    // The same loop extends both the test and the list in the message, so the names offered cannot
    // differ from those accepted.
    for (const char* other : extra) {
        known = known || name == other;
        names += std::string(", ") + other;
    }
    // Quotes the format as the caller spelled it, cut to 60 bytes to keep the message short.
    if (!known) {
        throw ArgumentError("format: \"" + format.cast<std::string>().substr(0, 60) +
                            "\" is not a format: use " + names);
    }
    return name;
}

// Any name other than csv and json becomes the plain text table, so formats such as "efs" or
// "shelx" must be dealt with before calling this.
cli::OutputFormat tableFormatOf(const std::string& name) {
    return name == "csv"    ? cli::OutputFormat::Csv
           : name == "json" ? cli::OutputFormat::Json
                            : cli::OutputFormat::Text;
}

// Turns the arguments into ScanOptions, analyses the file without the interpreter's lock, then
// gives either one text or a dict of arrays with a summary. The options are all checked before the
// scan is opened.
py::object scan(py::handle path, py::handle element, py::handle edge, py::handle i0,
                py::handle itrans, py::handle ifluor, py::handle mu, py::handle dataSet,
                py::handle preEdge, py::handle postEdge, py::handle dataDir, py::handle format) {
    const std::string file = pathOf("path", path);
    ScanOptions options;
    options.ranges.below = edgeRangeOf("pre_edge", preEdge);
    options.ranges.above = edgeRangeOf("post_edge", postEdge);
    if (!element.is_none()) {
        try {
            // Through the atomic number to the symbol, so 34, "se" and "Se" reach the analysis as
            // the same text.
            options.element = spellSymbol(elementSymbol(elementOf(element)));
        } catch (const ArgumentError&) {
            // Replaces the message for an unknown element by one that names this argument. A value
            // of the wrong type raises TypeError, which is not caught here and keeps its own text.
            throw ArgumentError("element: \"" + std::string(py::str(element)) +
                                "\" is not an element");
        }
    }
    // The index is turned back into the edge's name, as the options take a text; without one the
    // edge stays open for the file to settle.
    if (const auto edgeIndex = planEdgeOf(edge)) {
        options.edge = EdgeNames[static_cast<std::size_t>(*edgeIndex)];
    }
    options.columns = signalColumnsOf(i0, itrans, ifluor, mu);
    options.dataSet = scanDataSetOf(dataSet);
    // As vortela-cli scan: a file naming no edge takes the one its energies reach across.
    options.edgeFromEnergies = true;
    // Without this poll Ctrl-C would have to wait for the reading to end, as Python cannot raise
    // it while C++ code runs.
    options.poll = checkSignals;
    const std::optional<std::string> output = outputFormatOf(format, {"efs"});
    const auto folder = moduleDataFolder(dataDir, options.dataSet, Reading::FactorsAndEdges);
    // The lambda uses file, options and folder by reference and runs to its end within this call.
    // They are plain C++ values, made from the Python arguments beforehand, so the work needs no
    // lock for them.
    const ScanResult result = withoutGil([&] { return analyseModuleScan(file, options, folder); });
    // With a format the answer is the text alone, and none of the arrays or figures below are
    // made.
    if (output) {
        return decoded(*output == "efs" ? cli::scanAsEfs(result)
                                        : cli::formatScan(result, tableFormatOf(*output)));
    }
    const ScanSummary& summary = result.summary;
    const ScaleFit& fit = summary.fit;
    py::dict figures;
    // Goes through decoded, since a file's name may hold bytes that are not UTF-8 and a strict
    // conversion would then lose a finished analysis to an error.
    figures["file"] = decoded(result.fileName);
    figures["element"] = summary.symbol;
    figures["edge"] = EdgeNames[static_cast<std::size_t>(summary.edge)];
    figures["edge_eV"] = summary.edgeEnergy;
    figures["data_set"] = std::string(dataSetEntry(summary.dataSet).name);
    figures["signal"] = decoded(summary.signal);
    figures["scale"] = fit.scale;
    figures["offset"] = fit.offset;
    figures["slope_per_eV"] = fit.slope;
    figures["rms_residual"] = fit.rmsResidual;
    figures["below_eV"] = py::make_tuple(fit.belowFrom, fit.belowTo);
    figures["above_eV"] = py::make_tuple(fit.aboveFrom, fit.aboveTo);
    figures["below_points"] = fit.belowPoints;
    figures["above_points"] = fit.abovePoints;
    figures["peak_eV"] = summary.peakEnergy;
    figures["peak_fpp"] = summary.peakF2;
    figures["peak_fpp_sigma"] = summary.peakF2Sigma;
    figures["inflection_eV"] = summary.inflectionEnergy;
    figures["inflection_fp"] = summary.inflectionF1;
    figures["inflection_fp_sigma"] = summary.inflectionF1Sigma;
    figures["slope_fitted"] = fit.slopeFitted;
    // The diagonal of the covariance holds the variances of scale, offset and slope, in that
    // order, and their roots are the standard uncertainties: a variance of 0.0004 gives 0.02.
    figures["scale_sigma"] = std::sqrt(fit.covariance[0][0]);
    figures["offset_sigma"] = std::sqrt(fit.covariance[1][1]);
    figures["slope_sigma_per_eV"] = std::sqrt(fit.covariance[2][2]);
    py::list notes;
    for (const std::string& note : summary.notes) {
        notes.append(note);
    }
    figures["notes"] = notes;

    py::dict answer;
    // The eight arrays are copies with one value per point, so the result may be dropped after
    // this.
    answer["energy_eV"] = column(result.points, &ScanPoint::energy);
    answer["wavelength_A"] = column(result.points, &ScanPoint::wavelength);
    answer["fpp"] = column(result.points, &ScanPoint::f2Scan);
    answer["fp"] = column(result.points, &ScanPoint::f1Scan);
    answer["fpp_table"] = column(result.points, &ScanPoint::f2Table);
    answer["fp_table"] = column(result.points, &ScanPoint::f1Table);
    answer["fpp_sigma"] = column(result.points, &ScanPoint::f2Sigma);
    answer["fp_sigma"] = column(result.points, &ScanPoint::f1Sigma);
    answer["summary"] = figures;
    py::list warnings;
    for (const std::string& warning : result.warnings) {
        warnings.append(decoded(warning));
    }
    answer["warnings"] = warnings;
    return answer;
}

// Fills one PlanRequest from the sizes and offsets, then plans either from a table's curve or from
// a measured scan. Both ways end in the same WavelengthPlan, which is written as text or turned
// into a Plan, the list class defined in PlanClass.
py::object plan(py::handle element, py::handle edge, py::handle dataSet, py::handle sites,
                py::handle residues, py::handle atoms, py::handle lowRemote, py::handle highRemote,
                py::handle scanPath, py::handle i0, py::handle itrans, py::handle ifluor,
                py::handle mu, py::handle preEdge, py::handle postEdge, py::handle dataDir,
                py::handle format) {
    const std::optional<int> edgeIndex = planEdgeOf(edge);
    const std::optional<std::string> output = outputFormatOf(format, {"shelx", "phenix"});
    PlanRequest request;
    request.anomalousSites = wholeNumberOf("sites", sites);
    // Both describe the molecule's size, so giving both is refused instead of letting one win.
    // With neither, the request keeps the size and unit it starts with.
    if (!residues.is_none() && !atoms.is_none()) {
        throw ArgumentError("plan takes residues or atoms, not both");
    }
    if (!atoms.is_none()) {
        request.sizeUnit = MoleculeSizeUnit::Atoms;
        request.moleculeSize = wholeNumberOf("atoms", atoms);
    } else if (!residues.is_none()) {
        request.moleculeSize = wholeNumberOf("residues", residues);
    }
    request.lowRemoteOffset = offsetOf("low_remote", lowRemote);
    request.highRemoteOffset = offsetOf("high_remote", highRemote);

    // Gathered before the branch because these arguments mean something only with a scan; the
    // table branch refuses them so that they are not ignored unnoticed.
    const bool signalGiven =
        !i0.is_none() || !itrans.is_none() || !ifluor.is_none() || !mu.is_none();
    WavelengthPlan planned;
    DataSet usedSet = DataSet::Sasaki;
    if (scanPath.is_none()) {
        if (signalGiven) {
            throw ArgumentError("i0, itrans, ifluor and mu choose a scan's columns: plan takes "
                                "them with scan=FILE");
        }
        if (!preEdge.is_none() || !postEdge.is_none()) {
            throw ArgumentError("pre_edge and post_edge set the ranges that scale a scan: plan "
                                "takes them with scan=FILE");
        }
        // Asks for the edges as well, since the planner places its wavelengths relative to an
        // edge.
        const auto curve = curveFor(element, planDataSetName(dataSet), dataDir, true);
        planned = planAt(*curve, edgeIndex, request);
        usedSet = curve->dataSet;
    } else {
        // As vortela-cli plan --scan: the scan's edge, the table of the set named or else the
        // computed Cromer-Liberman set.
        const std::string file = pathOf("scan", scanPath);
        // Here the element goes to the planner as a number beside the options; scan puts its
        // symbol into the options instead.
        const int z = elementOf(element);
        ScanOptions options;
        options.columns = signalColumnsOf(i0, itrans, ifluor, mu);
        options.dataSet = scanDataSetOf(dataSet);
        options.ranges.below = edgeRangeOf("pre_edge", preEdge);
        options.ranges.above = edgeRangeOf("post_edge", postEdge);
        if (edgeIndex) {
            options.edge = EdgeNames[static_cast<std::size_t>(*edgeIndex)];
        }
        options.edgeFromEnergies = true;
        options.poll = checkSignals;
        const auto folder = moduleDataFolder(dataDir, options.dataSet, Reading::FactorsAndEdges);
        // As in scan, the arguments are plain C++ values by now, and checkSignals lets Ctrl-C
        // break in.
        planned = withoutGil([&] { return planFromModuleScan(file, options, z, request, folder); });
        usedSet = options.dataSet;
    }
    if (output) {
        // The two phasing formats are picked out first; what remains is text, csv or json, which
        // tableFormatOf can tell apart.
        return decoded(*output == "shelx" ? cli::planAsShelx(planned)
                       : *output == "phenix"
                           ? cli::planAsPhenix(planned)
                           : cli::formatPlan(planned, tableFormatOf(*output), usedSet));
    }
    // Fetched by import because the class is made when the module is set up. The module is already
    // loaded by the time plan can be called, so this is only a lookup.
    const py::object planType = py::module_::import("vortela").attr("Plan");
    // Plan is a subclass of list, so py::list takes the object as it is and does not copy it into
    // a plain list. That matters below: a plain list would not accept the attributes.
    py::list rows = planType();
    for (const PlannedWavelength& w : planned.wavelengths) {
        py::dict row;
        row["wavelength"] = WavelengthRoleNames[static_cast<std::size_t>(w.role)];
        row["energy_eV"] = w.energy;
        row["wavelength_A"] = w.wavelength;
        row["fp"] = w.f1;
        row["fpp"] = w.f2;
        row["spacing_eV"] = w.spacing;
        // Ratios are fractions in the plan and per cent in Python: 0.042 is given as 4.2. The
        // uncertainties below are scaled the same way.
        row["bijvoet_percent"] = w.bijvoetRatio * 100;
        // A row without a dispersive ratio still has the key, with None, so a script can read it
        // from each row. The casts give both branches one type.
        row["dispersive_percent"] =
            w.dispersiveRatio ? py::object(py::float_(*w.dispersiveRatio * 100)) : py::none();
        // The key is there only when the plan says where the row came from, so rows without a
        // source do not have it.
        if (!w.source.empty()) {
            row["source"] = w.source;
        }
        // The four uncertainty keys come together or not at all. Within them the dispersive one
        // can still be None, when the row has no such ratio or no uncertainty for it.
        if (w.f1Sigma && w.f2Sigma && w.bijvoetSigma) {
            row["fp_sigma"] = *w.f1Sigma;
            row["fpp_sigma"] = *w.f2Sigma;
            row["bijvoet_percent_sigma"] = *w.bijvoetSigma * 100;
            row["dispersive_percent_sigma"] = w.dispersiveRatio && w.dispersiveSigma
                                                  ? py::object(py::float_(*w.dispersiveSigma * 100))
                                                  : py::none();
        }
        rows.append(row);
    }
    // Plan has slots and no attribute dict, so only the names in its __slots__ can be set. A new
    // attribute here must be added there too, or this line raises AttributeError.
    rows.attr("element") = planned.symbol;
    rows.attr("edge") = EdgeNames[static_cast<std::size_t>(planned.edge)];
    rows.attr("edge_eV") = planned.edgeEnergy;
    rows.attr("data_set") = std::string(dataSetEntry(usedSet).name);
    py::list notes;
    for (const std::string& note : planNotes(planned)) {
        notes.append(decoded(note));
    }
    rows.attr("notes") = notes;
    return rows;
}

// One element, or a list or tuple of them.
std::vector<int> elementsOf(py::handle elements) {
    // Tested before the sequence case, as a str is a sequence as well: "Se" would otherwise be
    // read as the elements "S" and "e".
    if (py::isinstance<py::str>(elements) || PyIndex_Check(elements.ptr())) {
        return {elementOf(elements)};
    }
    if (!py::isinstance<py::sequence>(elements)) {
        throw py::type_error("elements: give an element or a list of elements, not " +
                             typeName(elements));
    }
    // The order is kept and so are repeats; how many elements a figure may have is not checked
    // here.
    std::vector<int> numbers;
    for (const py::handle element : elements) {
        numbers.push_back(elementOf(element));
    }
    return numbers;
}

// One data set's name, a text naming several separated by commas, or a list of names.
std::vector<std::string> dataSetsOf(py::handle dataSet) {
    // An empty list means that none was named, which leaves the default to whoever reads the call.
    if (dataSet.is_none()) {
        return {};
    }
    if (py::isinstance<py::str>(dataSet)) {
        // Passed on as one text, commas included; it is not split here.
        return {dataSet.cast<std::string>()};
    }
    if (!py::isinstance<py::sequence>(dataSet)) {
        throw py::type_error("data_set: give a data set's name or a list of names, not " +
                             typeName(dataSet));
    }
    std::vector<std::string> names;
    for (const py::handle name : dataSet) {
        if (!py::isinstance<py::str>(name)) {
            throw py::type_error("data_set: give each data set by name, not " + typeName(name));
        }
        names.push_back(name.cast<std::string>());
    }
    return names;
}

std::optional<std::pair<double, double>> energyRangeOf(py::handle range) {
    if (range.is_none()) {
        return std::nullopt;
    }
    // This borrow only wraps the handle and checks nothing. The size is asked for after the
    // sequence test has passed, so a number given as the range gets the message below and not an
    // error from len.
    const py::sequence bounds = py::reinterpret_borrow<py::sequence>(range);
    if (!py::isinstance<py::sequence>(range) || py::isinstance<py::str>(range) ||
        bounds.size() != 2) {
        throw ArgumentError("energy_range: give (low, high) in eV, e.g. (6000, 9000)");
    }
    // Both bounds must be numbers, but that low is below high is not checked here.
    return std::pair{offsetOf("energy_range", bounds[0]), offsetOf("energy_range", bounds[1])};
}

// Collects the arguments that plot and figure_data have in common, so both understand them alike.
// The output file and the dpi are left unset; plotFile adds them.
FigureCall figureCallOf(py::handle elements, const std::string& style, py::handle dataSet,
                        py::handle energyRange, py::handle scan, py::handle size,
                        py::handle fontSize, bool wavelengthAxis, bool markers) {
    FigureCall call;
    call.elements = elementsOf(elements);
    call.style = style;
    call.dataSets = dataSetsOf(dataSet);
    call.energyRange = energyRangeOf(energyRange);
    if (!scan.is_none()) {
        // The name is converted even though nothing is read yet, so a wrong type shows up here as
        // a TypeError.
        call.scan = pathOf("scan", scan);
    }
    if (!size.is_none()) {
        if (!py::isinstance<py::str>(size)) {
            throw py::type_error("size: give a text such as \"8.5x6cm\", not " + typeName(size));
        }
        call.size = size.cast<std::string>();
    }
    if (!fontSize.is_none()) {
        call.fontSize = offsetOf("font_size", fontSize);
    }
    call.wavelengthAxis = wavelengthAxis;
    call.markers = markers;
    return call;
}

std::filesystem::path figureDataFolder(const cli::Request& request, py::handle dataDir) {
    // The request has been parsed by now and knows its data set, so the folder is chosen for that
    // set. Edges are asked for because figures mark them.
    return moduleDataFolder(dataDir, request.dataSet, Reading::FactorsAndEdges);
}

py::tuple boxOf(const FigureBox& box) {
    return py::make_tuple(box.Left, box.Top, box.Right, box.Bottom);
}

// The lists are converted to new Python lists, so the dict does not depend on the figure. The
// values are in the axis's own unit, which for energies may be keV.
py::dict axisOf(const FigureAxis& axis) {
    py::dict answer;
    answer["title"] = axis.Title;
    answer["range"] = py::make_tuple(axis.Min, axis.Max);
    answer["ticks"] = axis.Major;
    answer["labels"] = axis.Labels;
    answer["minor_ticks"] = axis.Minor;
    return answer;
}

std::string colourText(toolkit::Colour colour) {
    // Exactly room for "#", six hexadecimal digits and the closing NUL. The channels 255, 128, 0
    // give "#ff8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return text;
}

py::array_t<double> arrayOf(const std::vector<double>& values) {
    // With no owner given, the array copies the values. The figure they come from is gone once
    // figureData returns, so a view would point at freed memory; factors can avoid the copy
    // because its capsule keeps the block alive.
    return py::array_t<double>(static_cast<py::ssize_t>(values.size()), values.data());
}

// Describes a figure without drawing it: the arguments become a call, the call a list of
// command-line arguments, and those a request, as in plotFile. The description made from the
// request is then copied into plain dicts, lists and arrays.
py::dict figureData(py::handle elements, py::handle dataSet, py::handle energyRange,
                    py::handle scan, py::handle size, py::handle fontSize, bool wavelengthAxis,
                    bool markers, py::handle dataDir) {
    // The style is fixed, since only a paper figure has this description.
    const FigureCall call = figureCallOf(elements, "paper", dataSet, energyRange, scan, size,
                                         fontSize, wavelengthAxis, markers);
    const cli::Request request = figureRequestOf(figureArguments(call));
    const auto folder = figureDataFolder(request, dataDir);
    // Done before the figure is worked out, so a request that cannot be met fails here, as it does
    // for plot.
    checkFigureRequest(request, folder);
    std::vector<std::string> warnings;
    const FigureDescription figure = figureOfRequest(request, folder, warnings);

    py::dict answer;
    answer["size_pt"] = py::make_tuple(figure.Width, figure.Height);
    answer["font_size"] = figure.FontSize;
    answer["frame"] = boxOf(figure.Frame);
    answer["energy_range_eV"] = py::make_tuple(figure.EnergyMin, figure.EnergyMax);
    answer["factor_range"] = py::make_tuple(figure.FactorMin, figure.FactorMax);
    answer["energy_unit_eV"] = figure.EnergyUnit;
    answer["energy_axis"] = axisOf(figure.EnergyAxis);
    answer["factor_axis"] = axisOf(figure.FactorAxis);
    // The key is present even without a second axis, with None as its value, so a script can test
    // it directly.
    answer["wavelength_axis"] =
        figure.WavelengthAxis ? py::object(axisOf(*figure.WavelengthAxis)) : py::none();
    py::list curves;
    for (const FigureCurve& curve : figure.Curves) {
        py::dict one;
        one["element"] = curve.Element;
        one["data_set"] = curve.DataSet;
        // One flag decides both the factor's name and the dashes: f'' is drawn dashed, f' solid.
        one["factor"] = curve.IsF2 ? "f''" : "f'";
        one["label"] = curve.Label;
        one["colour"] = colourText(curve.Colour);
        one["dashed"] = curve.IsF2;
        one["energy_eV"] = arrayOf(curve.Energy);
        one["value"] = arrayOf(curve.Value);
        py::list steps;
        // Indices into the energy and value arrays just added, counted from 0, so a script can
        // leave these vertices out when it draws markers.
        for (std::size_t index : curve.StepVertices) {
            steps.append(index);
        }
        one["step_vertices"] = steps;
        curves.append(one);
    }
    answer["curves"] = curves;
    py::list edgeLines;
    for (const FigureEdgeLine& edge : figure.Edges) {
        py::dict one;
        one["label"] = edge.Label;
        one["energy_eV"] = edge.Energy;
        one["label_box"] = boxOf(edge.LabelBox);
        edgeLines.append(one);
    }
    answer["edges"] = edgeLines;
    py::dict legend;
    legend["box"] = boxOf(figure.Legend.Box);
    legend["inside_frame"] = figure.Legend.InsideFrame;
    py::list entries;
    for (const FigureLegendEntry& entry : figure.Legend.Entries) {
        entries.append(entry.Text);
    }
    legend["entries"] = entries;
    answer["legend"] = legend;
    answer["markers"] = figure.Markers;
    answer["warnings"] = warnings;
    return answer;
}

// Checks the request here, then leaves the drawing to a separate program, which gets the same
// argument list and the data folder already chosen.
void plotFile(py::handle elements, py::handle path, const std::string& style, py::handle dataSet,
              py::handle energyRange, py::handle scan, py::handle size, py::handle dpi,
              py::handle fontSize, bool wavelengthAxis, bool markers, py::handle dataDir) {
    FigureCall call = figureCallOf(elements, style, dataSet, energyRange, scan, size, fontSize,
                                   wavelengthAxis, markers);
    // Must be set, like the dpi, before figureArguments turns the call into its argument list; a
    // later change would not reach the picture program.
    call.outFile = pathOf("path", path);
    if (call.outFile.empty()) {
        throw ArgumentError("path: give the picture's file, ending in .png, .svg or .pdf");
    }
    if (!dpi.is_none()) {
        call.dpi = wholeNumberOf("dpi", dpi);
    }
    const std::vector<std::string> arguments = figureArguments(call);
    const cli::Request request = figureRequestOf(arguments);
    const auto folder = figureDataFolder(request, dataDir);
    checkFigureRequest(request, folder);
    // Looked for only after the request has passed, so a wrong argument is reported even where the
    // picture program is not installed.
    const auto program =
        findModulePictureProgram(moduleFolder(), VORTELA_PYTHON_PICTURE_PROGRAM_FOLDER);
    if (!program) {
        // This error type reaches Python as FileNotFoundError, through the ENOENT branch of
        // translateErrors.
        throw MissingDataError(std::string(cli::PictureProgramName) +
                               " was not found beside the module nor where it is installed; it "
                               "draws the pictures of plot");
    }
    // Held released to the end of the function, so other Python threads run while the picture is
    // drawn. Nothing after this line may touch a Python object. If drawing throws, the lock is
    // back before the error is translated.
    py::gil_scoped_release unlocked;
    drawFigureFile(*program, arguments, folder);
}

py::dict dataSets() {
    py::dict names;
    for (const cli::DataSetName& name : cli::dataSetNames()) {
        // Inserted in the table's own order, which a dict keeps; this is what makes the default
        // the first key.
        names[py::str(std::string(name.option))] = std::string(name.tableName);
    }
    return names;
}

// An OSError of the subclass its error number calls for (FileNotFoundError for ENOENT), whose
// text is the message alone, as the command line prints it.
void raiseOsError(int number, const char* message) {
    // Python's OSError picks its subclass when it is called with an error number and a text:
    // ENOENT gives FileNotFoundError, EACCES PermissionError, EIO plain OSError. This first object
    // is made only to learn that type.
    const py::object kind = py::type::of(
        py::reinterpret_steal<py::object>(PyObject_CallFunction(PyExc_OSError, "is", number, "")));
    // Called with the message alone, the error prints without an "[Errno 2]" in front. It then has
    // no number of its own, so the next line sets it for scripts that test errno.
    py::object error = kind(decoded(message));
    error.attr("errno") = number;
    PyErr_SetObject(kind.ptr(), error.ptr());
}

// Gives the library's exceptions their Python types. A type not caught here leaves the function
// again, and pybind11 offers it to its other translators. The messages go through decoded because
// they may quote file names that are not UTF-8.
void translateErrors(std::exception_ptr thrown) {
    try {
        if (thrown) {
            std::rethrow_exception(thrown);
        }
    } catch (const ArgumentError& e) {
        PyErr_SetObject(PyExc_ValueError, decoded(e.what()).ptr());
    } catch (const NotHeldError& e) {
        PyErr_SetObject(PyExc_LookupError, decoded(e.what()).ptr());
    } catch (const MissingDataError& e) {
        raiseOsError(ENOENT, e.what());
    } catch (const std::system_error& e) {
        // An error code is an errno number only in the generic and system categories. A number
        // from another category would be read as an unrelated system error, so EIO takes its
        // place.
        raiseOsError(e.code().category() == std::generic_category() ||
                             e.code().category() == std::system_category()
                         ? e.code().value()
                         : EIO,
                     e.what());
    } catch (const FileFormatError& e) {
        // A broken file has no error number from the system, so the general input/output error is
        // used.
        raiseOsError(EIO, e.what());
    } catch (const ScanError& e) {
        // A file that breaks its format cannot be read; any other fault is in what it holds
        // or in the options that choose its signal.
        if (e.kind() == ScanErrorKind::Unreadable) {
            raiseOsError(EIO, e.what());
        } else {
            PyErr_SetObject(PyExc_ValueError, decoded(e.what()).ptr());
        }
    }
}

constexpr const char* ModuleDoc = R"(X-ray anomalous scattering factors f' and f'' of the elements.

The tables, edges and wavelength planner of VORTELA, and f'' and f' from a measured scan, read
from the same data files and answered by the same code as the window and vortela-cli. Energies are in eV, wavelengths in
angstrom. Elements are symbols in any case ("Se", "se") or atomic numbers (34).

The data files are found as vortela-cli finds them: the folder given as data_dir=, else
$VORTELA_DATA_DIR, else the working folder when it holds them, else the data folder installed
with the module.

Errors: ValueError for an argument that cannot be used or a scan that cannot give factors,
LookupError for an element or edge the data do not hold, OSError for a data file or a scan that
cannot be read.
)";

// The first line and the "--" under it are the form from which Python's inspect reads a signature
// for help(). That line is written by hand, so a changed argument or default in the module's
// set-up must be changed here too.
constexpr const char* DataSetsDoc = R"(data_sets()
--

The data sets, as a dict of the names the functions (and vortela-cli's --data-set) accept,
the default first, to the name each set is known by.

>>> vortela.data_sets()["sasaki"]
'Sasaki'
)";

// The default 'sasaki' is spelled out in this text, while the binding takes it from the first
// entry of cli::dataSetNames(); a new first entry needs a new text.
constexpr const char* FactorsDoc =
    R"(factors(element, energies, data_set='sasaki', interpolate=False, *, out_of_range='raise', data_dir=None)
--

f' and f'' of an element at energies (eV), as the tuple (fp, fpp).

energies is a number, a list or a numpy array of any shape: a number gives two floats, anything
else two float64 arrays of its shape. Without interpolate each value is that of the tabulated
point nearest the energy, chosen as the window's query chooses it (a tie goes to the higher
point). With interpolate=True the values are interpolated linearly in energy between the two
tabulated points around it, never across an absorption edge: when an edge lies between them,
the point on the energy's side of the edge answers alone.

The tables cover, in eV: sasaki from 4000.9-4290.1 (by element) to 39994.9; brennan-cowan
4014.4 to 39980; henke from 4007.9-4057.7 to 30000; cromer-liberman 4000 to 40000; chantler
from 4002.3-4018.1 to 39622.1-39622.5. table(element, data_set) gives an element's own.

With out_of_range='raise' (the default) an energy that is not positive or lies outside the
data set's table of the element raises ValueError; with out_of_range='nan' it gives NaN for fp
and fpp, and the other energies are answered. Raises ValueError for any other out_of_range, an
unknown element or data set; LookupError when the data set does not hold the element; OSError
when a data file cannot be read.

>>> fp, fpp = vortela.factors("Se", [12600, 12660, 12700], interpolate=True)
>>> fp, fpp = vortela.factors("Fe", [8000, 35000], "henke", out_of_range="nan")
)";

// The field names listed here are those that the module's set-up registers for TableRow.
constexpr const char* TableDoc = R"(table(element, data_set='sasaki', *, data_dir=None)
--

Every tabulated point of an element in a data set, in file order, as a numpy structured array
with the float64 fields energy_eV, wavelength_A, fp and fpp.

>>> points = vortela.table("Fe", "henke")
>>> points["energy_eV"][:3]
)";

constexpr const char* EdgesDoc = R"(edges(element, *, data_dir=None)
--

The absorption edges of an element whose energies are known, as a dict of edge name to energy
(eV) in the order K, L1, L2, L3, M1, M2; an edge with no known energy is left out.

>>> vortela.edges("Se")["K"]
)";

// The remotes' defaults stand here as numbers, but the binding takes them from
// DefaultLowRemoteOffset and DefaultHighRemoteOffset, so the two must be kept in step.
constexpr const char* PlanDoc =
    R"(plan(element, edge=None, data_set=None, sites=1, residues=None, atoms=None, low_remote=-200, high_remote=500, *, scan=None, i0=None, itrans=None, ifluor=None, mu=None, pre_edge=None, post_edge=None, data_dir=None, format=None)
--

Peak, inflection, low and high remote wavelengths of a MAD or SAD experiment at an absorption
edge (K, L1, L2 or L3; by default K, else L3, else the first edge within the table), with the
expected Bijvoet and dispersive ratios, as the planner window and vortela-cli plan work them out.

sites is the number of anomalous atoms; the molecule has `residues` residues (100 when neither
is given) or `atoms` non-hydrogen atoms; the remotes lie at the edge plus low_remote and
high_remote (eV). Every chosen wavelength is a tabulated point.

Gives a Plan: a list of four dicts, one per wavelength, with the keys wavelength ('Peak',
'Inflection', 'Low remote', 'High remote'), energy_eV, wavelength_A, fp, fpp, spacing_eV
(between the tabulated points around it), bijvoet_percent and dispersive_percent (against the
inflection; None on the inflection itself). The Plan's attributes element, edge, edge_eV,
data_set and notes (the planner's notes, a list of texts) say what it is for.

With scan= the path of a measured absorption scan of the element (as for scan(), whose i0,
itrans, ifluor, mu, pre_edge and post_edge choose its signal and ranges), the plan is made
from the scan as vortela-cli plan --scan makes it: the peak and the inflection are the scan's,
each remote the scan's point nearest to it when the scan reaches it, else the table's; each
row then has the key source, 'from scan' or 'from table', the standard uncertainties
fp_sigma, fpp_sigma (0 for the table's), bijvoet_percent_sigma and dispersive_percent_sigma,
and the notes name the scan and its fit. The
edge is the scan's (edge= names it when the file does not, else the one edge its energies
reach across). data_set is 'sasaki' by default, 'cromer-liberman' with a scan.

With format= 'text', 'csv', 'json', 'shelx' (a SHELXL DISP line per wavelength) or 'phenix' (a
wavelength { lambda= f_prime= f_double_prime= } block per wavelength), the text vortela-cli plan
--format writes instead of the list.

Raises ValueError for counts, offsets and names the planner cannot use, and for a scan whose
signal is ambiguous or that cannot give factors; LookupError when the edge has no known energy
within the data set's table of the element, or the set lacks the element; OSError when a data
file or the scan cannot be read.

>>> for row in vortela.plan("Se", sites=2, residues=250):
...     print(row["wavelength"], row["energy_eV"], row["fpp"])
>>> vortela.plan("Zn", scan="zn_znse_rt.xdi").notes
)";

// The keys described here are the ones scan() sets one by one; a key added or renamed there needs
// the same change in this text.
constexpr const char* ScanDoc =
    R"(scan(path, element=None, edge=None, i0=None, itrans=None, ifluor=None, mu=None, data_set='cromer-liberman', *, pre_edge=None, post_edge=None, data_dir=None, format=None)
--

f'' and f' from a measured absorption scan (an XDI file, plain columns with the energy in eV
first, or a beamline's raw counts: a title line, the number of points, then energy and counts a
line), as vortela-cli scan works them out: mu is scaled to the table's f'' away from the
edge (from edge - 200 to edge - 20 eV and from edge + 50 eV, or + 20 eV on a scan ending
before edge + 100 eV, to the scan's end; pre_edge and post_edge, (from, to) in eV from the
edge, set them), and f' is the table's plus the Kramers-Kronig transform of the difference
between the two f''. Over ranges under 40 eV the slope is the table's.

The element and the edge (K, L1, L2 or L3) are taken from the file's header unless given; a
file naming no edge takes the one edge of the element its energies reach across.
The signal is taken from the file's column names when they leave no doubt; else choose it:
transmission ln(i0/itrans), fluorescence (the sum of the ifluor columns)/i0, or a ready mu
column. A column is a name in any case or a 1-based number; ifluor is one column, a list of
columns, or a text listing them separated by commas ("4,5").

Gives a dict: energy_eV, wavelength_A, fpp, fp, fpp_table, fp_table, fpp_sigma and fp_sigma,
float64 arrays with one value per point of the scan in rising energy (fpp and fp the scan's,
the table's at the same energies, and the standard uncertainties of fpp and fp); summary, a
dict of file, element, edge, edge_eV, data_set, signal, the fit f'' = scale mu + offset +
slope_per_eV (E - edge) with its rms_residual (e), scale_sigma, offset_sigma,
slope_sigma_per_eV and slope_fitted, the ranges below_eV and above_eV (from, to) and their
below_points and above_points, peak_eV, peak_fpp, peak_fpp_sigma (the largest f'' within
30 eV above the inflection), inflection_eV, inflection_fp, inflection_fp_sigma (the smallest
f'), and notes, a list of texts; and warnings, what the reader passed over in the file and
the points the analysis left out, a list of texts.
With format= 'text',
'csv', 'json' or 'efs' (energy, f'' and f' a line, as CHOOCH's .efs file), the text
vortela-cli scan --format writes instead. A long reading answers Ctrl-C.

Raises ValueError for options that cannot be used, columns that do not settle the signal, or a
scan that cannot give factors (too short, not across the edge, ...); LookupError when the data
set lacks the element or the edge has no known energy; OSError when the scan or a data file
cannot be read.

>>> result = vortela.scan("cu_metal_rt.xdi")
>>> result["summary"]["peak_eV"], result["fp"].min()
)";

constexpr const char* PlotDoc =
    R"(plot(elements, path, *, style='window', data_set=None, energy_range=None, scan=None, size=None, dpi=None, font_size=None, wavelength_axis=False, markers=False, data_dir=None)
--

Draws f' and f'' of one or two elements into path (.png, .svg or .pdf), as vortela-cli plot
draws it: style='window' is the window's diagram, style='paper' a figure for a paper with
axes at round numbers, a legend and the edges marked.

elements is an element or a list of one or two; data_set a set's name, or for a paper figure
a list of names to overlay the element from each; energy_range (low, high) in eV; scan a
measured scan to draw beside its element. size is a text as --size takes it: "1008x423"
pixels for the window's picture, "8.5x6cm" or "3.5x2.5in" for a paper figure (default
12x8cm); dpi the resolution of a paper figure's PNG (default 300); font_size in points
(default 9).

Raises ValueError for options that cannot be used, LookupError for an element the data set
lacks, OSError when a file cannot be read or the picture program is missing, RuntimeError when
the picture cannot be written (the program's message goes to standard error).

>>> vortela.plot("Se", "se.svg", style="paper", data_set=["sasaki", "henke"])
)";

// Describes the dict that figureData builds, so the two have to change together.
constexpr const char* FigureDataDoc =
    R"(figure_data(elements, *, data_set=None, energy_range=None, scan=None, size=None, font_size=None, wavelength_axis=False, markers=False, data_dir=None)
--

What plot(..., style='paper') draws, for drawing it with another program: a dict of
size_pt (width, height in points), font_size, frame (left, top, right, bottom in points from
the top-left corner), energy_range_eV and factor_range (the frame's bounds), energy_unit_eV
(1 or 1000 for keV), energy_axis, factor_axis and wavelength_axis (None unless asked; each a
dict of title, range, ticks, labels and minor_ticks in the axis's unit), curves (a list of
dicts: element, data_set, factor "f'" or "f''", label, colour "#rrggbb", dashed, the
vertices drawn as energy_eV and value arrays, and step_vertices), edges (label such as "Se K",
energy_eV, label_box), legend (box, inside_frame, entries), markers and warnings (what a
scan's reader passed over). The arguments are plot's.

A curve's vertices are the tabulated points in range and, where a table jumps at an edge, a
vertical step: two vertices at the edge energy (the middle of the table's two points across the
jump where the edge table puts the edge beside them), the first with the value of the point
below the jump, the second with that of the point above. Where the edge falls on the point
above, that point is the step's top and only the first is added. step_vertices lists the
indices of these added vertices; markers are drawn at the others.

>>> figure = vortela.figure_data("Se", data_set=["sasaki", "henke"])
>>> [curve["label"] for curve in figure["curves"]]
)";

// Python source, run once when the module is imported. The slots leave a Plan without an attribute
// dict: it takes these five names and no others.
constexpr const char* PlanClass = R"(
class Plan(list):
    """The planner's wavelengths, a list of one dict per row (Peak, Inflection, Low remote,
    High remote), with what the plan is for: element (spelled as 'Se'), edge ('K'), edge_eV,
    data_set (the set's name) and notes (the planner's notes, a list of texts)."""

    __slots__ = ("element", "edge", "edge_eV", "data_set", "notes")
)";

} // namespace

} // namespace vortela::python

// Runs once, at the first import. The name given here has to match the module's file name, and
// plan() imports the module under it to find Plan.
PYBIND11_MODULE(vortela, module) {
    using namespace vortela::python;
    py::options options;
    // Keeps pybind11 from putting its own signature line in front of each text, which would
    // displace the hand-written first lines. It holds for the definitions below while options is
    // in scope.
    options.disable_function_signatures();
    module.doc() = ModuleDoc;
    // pybind11 asks the translator registered last first, so this one goes before its built-in
    // one. That one would turn a std::system_error into a plain RuntimeError.
    py::register_exception_translator(translateErrors);
    // Must run before table() makes its first array of TableRow, as numpy learns the row's layout
    // and the Python names of its fields from it.
    PYBIND11_NUMPY_DTYPE_EX(TableRow, energy, "energy_eV", wavelength, "wavelength_A", fp, "fp",
                            fpp, "fpp");

    py::dict scope;
    // The class takes its __module__ from this name, so it shows itself as vortela.Plan and can be
    // found under that name.
    scope["__name__"] = "vortela";
    py::exec(PlanClass, scope);
    // plan() looks the class up under this attribute on each call that gives a list.
    module.attr("Plan") = scope["Plan"];

    // Needed only while the definitions below run: each default is turned into a Python object at
    // that moment, so the pointer is not kept.
    const char* defaultDataSet = vortela::cli::dataSetNames().front().option.data();
    // The py::arg entries are matched to the C++ parameters by position, so their order must
    // follow plotFile's. Whatever comes after kw_only can be passed by name only; here that leaves
    // elements and path as positional.
    module.def("plot", &plotFile, PlotDoc, py::arg("elements"), py::arg("path"), py::kw_only(),
               py::arg("style") = "window", py::arg("data_set") = py::none(),
               py::arg("energy_range") = py::none(), py::arg("scan") = py::none(),
               py::arg("size") = py::none(), py::arg("dpi") = py::none(),
               py::arg("font_size") = py::none(), py::arg("wavelength_axis") = false,
               py::arg("markers") = false, py::arg("data_dir") = py::none());
    module.def("figure_data", &figureData, FigureDataDoc, py::arg("elements"), py::kw_only(),
               py::arg("data_set") = py::none(), py::arg("energy_range") = py::none(),
               py::arg("scan") = py::none(), py::arg("size") = py::none(),
               py::arg("font_size") = py::none(), py::arg("wavelength_axis") = false,
               py::arg("markers") = false, py::arg("data_dir") = py::none());
    module.def("data_sets", &dataSets, DataSetsDoc);
    // data_set is a std::string in the C++ function, so a value of another type, None included, is
    // refused by pybind11 with a TypeError before factors runs.
    module.def("factors", &factors, FactorsDoc, py::arg("element"), py::arg("energies"),
               py::arg("data_set") = defaultDataSet, py::arg("interpolate") = false, py::kw_only(),
               py::arg("out_of_range") = "raise", py::arg("data_dir") = py::none());
    module.def("table", &table, TableDoc, py::arg("element"), py::arg("data_set") = defaultDataSet,
               py::kw_only(), py::arg("data_dir") = py::none());
    module.def("edges", &edges, EdgesDoc, py::arg("element"), py::kw_only(),
               py::arg("data_dir") = py::none());
    // data_set is None here and not a name, because the default depends on whether a scan is
    // given: planDataSetName settles it without one, scanDataSetOf with one.
    module.def(
        "plan", &plan, PlanDoc, py::arg("element"), py::arg("edge") = py::none(),
        py::arg("data_set") = py::none(), py::arg("sites") = 1, py::arg("residues") = py::none(),
        py::arg("atoms") = py::none(), py::arg("low_remote") = vortela::DefaultLowRemoteOffset,
        py::arg("high_remote") = vortela::DefaultHighRemoteOffset, py::kw_only(),
        py::arg("scan") = py::none(), py::arg("i0") = py::none(), py::arg("itrans") = py::none(),
        py::arg("ifluor") = py::none(), py::arg("mu") = py::none(),
        py::arg("pre_edge") = py::none(), py::arg("post_edge") = py::none(),
        py::arg("data_dir") = py::none(), py::arg("format") = py::none());
    // The default data set is copied into a std::string from the library's entry for
    // Cromer-Liberman, the same set that scanDataSetOf falls back on when None is passed.
    module.def("scan", &scan, ScanDoc, py::arg("path"), py::arg("element") = py::none(),
               py::arg("edge") = py::none(), py::arg("i0") = py::none(),
               py::arg("itrans") = py::none(), py::arg("ifluor") = py::none(),
               py::arg("mu") = py::none(),
               py::arg("data_set") =
                   std::string(vortela::dataSetEntry(vortela::DataSet::CromerLiberman).commandName),
               py::kw_only(), py::arg("pre_edge") = py::none(), py::arg("post_edge") = py::none(),
               py::arg("data_dir") = py::none(), py::arg("format") = py::none());
}
