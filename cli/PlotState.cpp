/*
 * Turns a plot request into a loaded program state, and for figures into curves copied out of such
 * states. The element selection and the scan comparison are put into the state before
 * loadSelectedElements runs on it, and the requested energy window is written after the load.
 * loadFigureSeries repeats this with a new state for each data set, so the states share nothing
 * and the returned series own their points. figureOptionsOf reads the request alone.
 */
#include "cli/PlotState.h"

#include "cli/DataSetNames.h"
#include "cli/ScanCommand.h"
#include "data/DataSetComparison.h"
#include "data/Elements.h"
#include "data/Loader.h"
#include "scan/ScanComparison.h"
#include "scan/ScanFile.h"

#include <optional>
#include <stdexcept>

namespace vortela::cli {

namespace {

// " (scan: se.xdi)" as the legend names it: "scan: se.xdi".
std::string withoutParentheses(const std::string& label) {
    // The first opening and the last closing parenthesis are taken, so a file name may hold its
    // own: " (scan: a(1).xdi)" gives "scan: a(1).xdi". A label without such a pair comes back
    // unchanged.
    const std::size_t open = label.find('(');
    const std::size_t close = label.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return label;
    }
    return label.substr(open + 1, close - open - 1);
}

FigureSeries seriesOf(const ProgramState& state, int slotNumber, const std::string& dataSet) {
    const CurveSlot& slot = state.Curves.slot(slotNumber);
    FigureSeries series;
    series.Element = slot.Symbol;
    series.DataSet = slot.DataSetLabel.empty() ? dataSet : withoutParentheses(slot.DataSetLabel);
    // Only the first count entries of the slot's arrays are copied, and the cap keeps the
    // iterators within MaxPoints.
    const auto count = static_cast<std::size_t>(std::min(slot.count(), MaxPoints));
    series.Energy.assign(slot.Energy.begin(), slot.Energy.begin() + count);
    series.F1.assign(slot.F1.begin(), slot.F1.begin() + count);
    series.F2.assign(slot.F2.begin(), slot.F2.begin() + count);
    // A scan beside its element is marked by the element's edges already.
    const bool scan = slotNumber == 2 && state.ComparedScan.count() > 0;
    if (!scan) {
        const auto& edges = state.Edges.slot(slotNumber);
        for (std::size_t k = 0; k < edges.size(); ++k) {
            // An energy of zero or less gives no edge mark. The index k is shared with EdgeNames,
            // so both must keep the same order.
            if (edges[k] > 0) {
                series.Edges.push_back({figureEdgeLabel(slot.Symbol, EdgeNames[k]), edges[k]});
            }
        }
    }
    return series;
}

} // namespace

ProgramState loadPlotState(const Request& request, const std::filesystem::path& folder,
                           std::vector<std::string>& warnings) {
    ProgramState state;
    state.DataSetItem = dataSetItem(request.dataSet);
    // Positions start at 1 and the count is raised before the element is stored: for 34 and 35,
    // element(1) is 34 and element(2) is 35.
    for (int z : request.elements) {
        state.selection.SelectionCount += 1;
        state.selection.element(state.selection.SelectionCount) = z;
    }
    if (request.scanFile) {
        // As the window's "Compare with > Scan file...": the scan of the one element, scaled
        // to the data set shown, takes the second slot.
        const ScanTable table = readScanFile(*request.scanFile);
        // Assigned before the steps that can throw, so the caller has the warnings even on
        // failure. Assigning rather than appending also keeps them from piling up when
        // loadFigureSeries reads the same scan once per data set.
        warnings = table.warnings;
        const ScanForComparison scan =
            compareScanTable(state, table, scanOptionsOf(request, std::string()), folder.string());
        if (startScanComparison(state, scan.curve) != ComparisonStart::Started) {
            throw std::runtime_error(table.fileName + ": the scan cannot be drawn beside " +
                                     spellSymbol(elementSymbol(request.elements.front())));
        }
    }
    // The load reports through a callback, which keeps the latest text; that text becomes the
    // exception's message, or "nothing to draw" if none came.
    std::optional<std::string> warning;
    const LoadOutcome outcome = loadSelectedElements(
        state, {[&warning](const std::string& text) { warning = text; }, [] {}}, folder.string());
    if (outcome != LoadOutcome::Complete) {
        throw std::runtime_error(warning.value_or("nothing to draw"));
    }
    // Both bounds are needed; with one alone the window stays as the load left it.
    if (request.rangeMin && request.rangeMax) {
        state.Plot.EnergyMin = *request.rangeMin;
        state.Plot.EnergyMax = *request.rangeMax;
    }
    return state;
}

std::vector<FigureSeries> loadFigureSeries(const Request& request,
                                           const std::filesystem::path& folder,
                                           std::vector<std::string>& warnings) {
    std::vector<FigureSeries> series;
    const std::vector<DataSet> dataSets =
        request.dataSets.empty() ? std::vector<DataSet>{request.dataSet} : request.dataSets;
    for (const DataSet dataSet : dataSets) {
        // Only the data set differs in this copy, so elements, scan and range are the same for
        // each pass.
        Request one = request;
        one.dataSet = dataSet;
        const ProgramState state = loadPlotState(one, folder, warnings);
        // Slots count from 1 and at most two are read. Two data sets with two elements give four
        // series: both elements of the first set, then both of the second.
        for (int k = 1; k <= std::clamp(state.selection.SelectionCount, 0, 2); ++k) {
            series.push_back(seriesOf(state, k, tableNameOf(dataSet)));
        }
    }
    return series;
}

FigureOptions figureOptionsOf(const Request& request) {
    FigureOptions options;
    options.Width = request.figureWidth;
    options.Height = request.figureHeight;
    options.FontSize = request.fontSize;
    options.WavelengthAxis = request.wavelengthAxis;
    options.Markers = request.markers;
    // Without both bounds the limits keep the defaults of FigureOptions.
    if (request.rangeMin && request.rangeMax) {
        options.EnergyMin = *request.rangeMin;
        options.EnergyMax = *request.rangeMax;
    }
    return options;
}

} // namespace vortela::cli
