#include "query/ResultsFile.h"

#include "data/DataSet.h"
#include "data/FileReplace.h"
#include "data/NumberText.h"

#include <algorithm>

namespace vortela {

namespace {

constexpr const char* LineEnd = "\r\n";

} // namespace

std::string resultsFileName() {
    return "ano.out";
}

std::string formatResultsFile(const ProgramState& state) {
    const std::string label = dataSetLabelOfItem(state.DataSetItem);
    const int selectionCount = std::clamp(state.selection.SelectionCount, 0, 2);
    std::string text;
    for (int k = 1; k <= selectionCount; ++k) {
        const CurveSlot& slot = state.Curves.slot(k);
        text += LineEnd;
        // In a comparison each curve carries the label of its own data set.
        text += "Anomalous scattering factor for " + slot.Symbol +
                (slot.DataSetLabel.empty() ? label : slot.DataSetLabel) + LineEnd;
        text += LineEnd;
        text += "    Ev       f'      f\"  ";
        text += LineEnd;
        const int count = std::min(slot.count(), MaxPoints);
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            text += formatFixed(slot.Energy[i], 8, 1);
            text += formatFixed(slot.F1[i], 8, 3);
            text += formatFixed(slot.F2[i], 8, 3);
            text += "  ";
            text += LineEnd;
        }
    }
    return text;
}

void writeResultsFile(const std::string& path, const std::string& content) {
    replaceFile(path, content);
}

std::string editorFailedMessage(const std::string& absolutePath) {
    return "No text editor could be started; the results are in " + absolutePath + ".";
}

} // namespace vortela
