#pragma once

#include "app/ScanColumnsDialog.h"
#include "app/ScanComparison.h"
#include "data/DataSet.h"
#include "data/ProgramState.h"
#include "plan/PlanSource.h"
#include "plan/WavelengthPlan.h"
#include "scan/ScanAnalysis.h"
#include "toolkit/controls/EditBox.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/Memo.h"
#include "toolkit/controls/PushButton.h"
#include "toolkit/controls/RadioGroup.h"
#include "toolkit/controls/StringGrid.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vortela {

/// The wavelength planner: peak, inflection and remotes of one element's edge with the signal
/// to expect, for inputs the user changes; the arithmetic lives in plan/.
class PlannerWindow {
public:
    /// Files are found in `workingDirectory` by their bare names (empty: the process's one).
    explicit PlannerWindow(std::string workingDirectory = {});

    /// Shows the window for the selected elements of state (slot 1 first) and its data set.
    /// With no element selected it warns and stays as it was.
    void open(const ProgramState& state);
    /// The folder the data files are read from from now on (empty: the working directory).
    void setDataFolder(std::string folder) { workingDirectory_ = std::move(folder); }

    // Event handlers, public so tests can drive the window as the user would.
    void onElementChosen();
    void onDataSetChosen();
    void onEdgeChosen();
    void onInputChanged();
    void onCopyClicked();
    void onSaveClicked();
    void onCloseClicked();
    /// "Scan...": plans from a measured scan of the chosen element until another is chosen.
    void onScanClicked();
    /// The window took a new size: the notes take what the table and the inputs leave.
    void onResized();
    /// The pre-edge or post-edge range changed: the scan is scaled again over the ranges.
    void onRangesChanged();

    /// The plan the table shows; none while the inputs are refused.
    const std::optional<WavelengthPlan>& plan() const { return plan_; }

    // The controls in reading order, which is their order for Tab.
    toolkit::Form window;
    toolkit::RadioGroup elementChoice;
    toolkit::PushButton scanButton;
    toolkit::RadioGroup dataSetChoice;
    toolkit::RadioGroup edgeChoice;
    toolkit::Label lowRemoteLabel;
    toolkit::EditBox lowRemoteBox;
    toolkit::Label highRemoteLabel;
    toolkit::EditBox highRemoteBox;
    toolkit::Label sitesLabel;
    toolkit::EditBox sitesBox;
    toolkit::RadioGroup sizeUnitChoice;
    toolkit::EditBox sizeBox;
    toolkit::StringGrid planGrid;
    toolkit::Memo noteMemo;
    toolkit::PushButton copyButton;
    toolkit::PushButton saveButton;
    toolkit::Label preEdgeLabel;
    toolkit::EditBox preEdgeBox; // FROM:TO in eV from the edge, empty for the default
    toolkit::Label postEdgeLabel;
    toolkit::EditBox postEdgeBox;
    toolkit::PushButton closeButton;
    /// Asks for the columns of a scan whose header leaves its signal open.
    ScanColumnsDialog scanColumnsDialog;

private:
    void layOut();
    void wire();
    void readTables();
    void readScan();
    void dropScan();
    std::optional<ScanRequest> scanRequest() const;
    void fillEdgeChoice();
    void update();
    void showPlan();
    void showProblem(const std::string& problem);
    std::optional<DataSet> chosenDataSet() const;

    std::string workingDirectory_;
    std::vector<int> elements_;  // atomic numbers offered, slot 1 first
    std::vector<int> edgeItems_; // edge of each item of edgeChoice
    std::optional<ElementTables> tables_;
    std::string tablesProblem_;
    std::optional<WavelengthPlan> plan_;
    std::optional<std::string> scanPath_; // the scan planned from, read again for a data set
    SignalColumns scanColumns_;           // the columns the user chose for its signal, if any
    std::optional<ScanResult> scan_;
    std::string rangesProblem_; // why the scan cannot be scaled over the ranges typed
};

} // namespace vortela
