/*
 * Loads the curves and edge energies of the selected elements into the program state, one slot per
 * place in the selection. Points come from a factor file or, for the second slot, from a compared
 * scan already in memory, and the plot range widens from one element to the next. The record of
 * what is loaded is cleared at the start and written back only after the last element, so a load
 * that stops or throws leaves partly filled slots but no claim to be loaded.
 */
#include "data/Loader.h"

#include "data/DataSet.h"
#include "data/EdgeTable.h"
#include "data/Elements.h"
#include "data/FactorFile.h"
#include "data/FileError.h"

#include <filesystem>
#include <vector>

namespace vortela {

namespace {

// Start values that any real point replaces.
constexpr Real SlotFactorStart = 10000;
constexpr Real RangeFactorStart = 1000;
constexpr Real RangeEnergyStart = 100000;

std::string inDirectory(const std::string& directory, const std::string& name) {
    return directory.empty() ? name : (std::filesystem::path(directory) / name).string();
}

// Only counts and extremes are reset; the point arrays keep their old values. Until a point is
// stored, each minimum lies above its maximum.
void resetForLoad(ProgramState& state) {
    for (CurveSlot& slot : state.Curves.Slots) {
        slot.PointCount = 0;
        slot.F1Min = SlotFactorStart;
        slot.F1Max = -SlotFactorStart;
        slot.F2Min = SlotFactorStart;
        slot.F2Max = -SlotFactorStart;
    }
    state.Plot = PlotRange{RangeEnergyStart,  -RangeEnergyStart, RangeFactorStart,
                           -RangeFactorStart, RangeFactorStart,  -RangeFactorStart};
}

} // namespace

int slotDataSet(const ProgramState& state, int k) {
    // With DataSetItem 3 and ComparedDataSet 5, slot 1 gives 3 and slot 2 gives 5; a negative
    // ComparedDataSet gives 3 for both.
    return k == 2 && state.ComparedDataSet >= 0 ? state.ComparedDataSet : state.DataSetItem;
}

LoadOutcome loadSelectedElements(ProgramState& state, const LoadCallbacks& callbacks,
                                 const std::string& directory) {
    const int count = state.selection.SelectionCount;
    // Returns before the reset, so an empty selection leaves the curves already loaded untouched.
    if (count == 0) {
        return LoadOutcome::NothingSelected;
    }
    resetForLoad(state);
    state.loadedSelection = Selection{};
    state.loadedDataSetItem = -1;
    state.loadedComparedDataSet = -1;

    for (int k = 1; k <= count; ++k) {
        state.SearchSymbol = elementSymbol(state.selection.element(k));
        CurveSlot& slot = state.Curves.slot(k);
        slot.Symbol = state.SearchSymbol;

        const auto dataSet = dataSetOfItem(slotDataSet(state, k));
        if (!dataSet) {
            callbacks.warn("No file!");
            return LoadOutcome::Stopped;
        }
        slot.DataSetLabel = state.ComparedDataSet >= 0 ? dataSetLabel(*dataSet) : std::string();
        const std::string factorFile = factorFileName(*dataSet);
        bool found = false;
        // The scan's points go through storePoint instead of a plain slot copy, so the slot's
        // extremes and the plot range are updated as for points from a file.
        if (k == 2 && state.ComparedScan.count() > 0) {
            const CurveSlot& scan = state.ComparedScan;
            slot.DataSetLabel = scan.DataSetLabel;
            slot.PointCount = scan.PointCount;
            for (std::size_t point = 0; point < static_cast<std::size_t>(scan.count()); ++point) {
                storePoint(slot, state.Plot, point, scan.Energy[point], scan.F1[point],
                           scan.F2[point]);
            }
            state.FullRange = state.Plot;
            found = true;
        } else {
            // The file's bytes read straight into one buffer and searched in place.
            const std::vector<unsigned char> file =
                readWholeFile(inDirectory(directory, factorFile), factorFile);
            found = findFactorRecord(file, factorFile, state.SearchSymbol, slot, state.Plot);
            state.FullRange = state.Plot;
        }
        if (!found) {
            callbacks.warn("erreur:" + state.SearchSymbol + " not found" + dataSetLabel(*dataSet) +
                           "!");
            return LoadOutcome::Stopped;
        }

        std::istringstream edges =
            openForReading(inDirectory(directory, EdgeTableFileName), EdgeTableFileName);
        // Emptied first, so if reading the table throws, no edges of an earlier load remain in
        // this slot.
        state.Edges.slot(k) = {};
        state.Edges.slot(k) = readEdgeEnergies(edges, EdgeTableFileName, slot.Symbol);
        callbacks.edgesRead();
    }

    // The edge lookup uses the symbol as elementSymbol gave it, so respelling waits until the
    // lookups are done.
    for (int k = 1; k <= count; ++k) {
        state.Curves.slot(k).Symbol = spellSymbol(state.Curves.slot(k).Symbol);
    }
    state.loadedSelection = state.selection;
    state.loadedDataSetItem = state.DataSetItem;
    state.loadedComparedDataSet = state.ComparedDataSet;
    return LoadOutcome::Complete;
}

} // namespace vortela
