#pragma once

#include "scan/ScanColumnChoice.h"
#include "scan/ScanSignal.h"
#include "toolkit/controls/Form.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/ListBox.h"
#include "toolkit/controls/PushButton.h"
#include "toolkit/controls/RadioGroup.h"

#include <optional>

namespace vortela {

/// "Scan columns": the user chooses the i0 column and the signal of a scan whose columns leave
/// them open; the choice is checked and turned into the reader's options by
/// signalColumnsOfChoice (scan/ScanColumnChoice).
class ScanColumnsDialog {
public:
    ScanColumnsDialog();

    /// Offers the columns of offer and waits, the other windows held, until OK takes a valid
    /// choice (the columns) or the user cancels or closes the dialog (nothing).
    std::optional<SignalColumns> choose(const ScanColumnOffer& offer);

    // Event handlers, public so tests can drive the dialog as the user would.
    void onSignalKindChosen();
    void onOkClicked();
    void onCancelClicked();

    toolkit::Form window;
    toolkit::Label promptLabel;
    toolkit::Label i0Label;
    toolkit::ListBox i0List;
    toolkit::RadioGroup signalKindChoice;
    toolkit::Label signalLabel;
    toolkit::ListBox signalList;
    toolkit::Label problemLabel;
    toolkit::PushButton okButton;
    toolkit::PushButton cancelButton;

private:
    ScanColumnChoice currentChoice() const;

    ScanColumnOffer offer_;
    std::optional<SignalColumns> chosen_;
};

} // namespace vortela
