#include "app/ScanColumnsDialog.h"

#include "plot/Palette.h"

#include <string>
#include <vector>

namespace vortela {

namespace {

// Texts of the dialog, exactly as the user sees them.
constexpr const char* DialogCaption = "Scan columns";
constexpr const char* I0Caption = "i0 (the incident beam):";
constexpr const char* SignalKindCaption = "Signal";
// In the order of SignalKind.
const std::vector<std::string> SignalKindItems = {
    "Transmission: ln(i0 / itrans)",
    "Fluorescence: sum of ifluor / i0",
    "Absorption: a ready μ column",
};
constexpr const char* SignalColumnsCaption = "Signal column (fluorescence: one or more):";
constexpr const char* OkCaption = "OK";
constexpr const char* CancelCaption = "Cancel";

std::string promptFor(const std::string& fileName) {
    return "The columns of " + fileName + " do not say which signal to use; choose them.";
}

// Places and sizes, in pixels of the client area.
constexpr int FontPixels = 11;
constexpr int ClientWidth = 430;
constexpr int ClientHeight = 274;
constexpr int PromptTop = 8;
constexpr int ListLabelTop = 34;
constexpr int Margin = 8;
constexpr int I0ListTop = 50;
constexpr int I0ListWidth = 150;
constexpr int I0ListHeight = 168;
constexpr int RightLeft = 166;
constexpr int RightWidth = 256;
constexpr int SignalKindTop = 28;
constexpr int SignalKindHeight = 72;
constexpr int SignalLabelTop = 106;
constexpr int SignalListTop = 122;
constexpr int SignalListHeight = 96;
constexpr int ProblemTop = 226;
constexpr int ButtonTop = 243;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int OkLeft = 266;
constexpr int CancelLeft = 347;

} // namespace

ScanColumnsDialog::ScanColumnsDialog()
    : promptLabel(window.client()), i0Label(window.client()), i0List(window.client()),
      signalKindChoice(window.client()), signalLabel(window.client()), signalList(window.client()),
      problemLabel(window.client()), okButton(window.client()), cancelButton(window.client()) {
    window.setCaption(DialogCaption);
    window.setDefaultFont("MS Sans Serif", FontPixels);
    window.setClientSize(ClientWidth, ClientHeight);
    window.setColour(palette::WindowGrey);
    window.setCentredOnFirstShow(true);
    window.setClosesOnEscape(true);

    promptLabel.setPosition(Margin, PromptTop);
    i0Label.setPosition(Margin, ListLabelTop);
    i0Label.setText(I0Caption);
    i0List.setBounds(Margin, I0ListTop, I0ListWidth, I0ListHeight);
    signalKindChoice.setBounds(RightLeft, SignalKindTop, RightWidth, SignalKindHeight);
    signalKindChoice.setCaption(SignalKindCaption);
    signalKindChoice.setItems(SignalKindItems);
    signalLabel.setPosition(RightLeft, SignalLabelTop);
    signalLabel.setText(SignalColumnsCaption);
    signalList.setBounds(RightLeft, SignalListTop, RightWidth, SignalListHeight);
    problemLabel.setPosition(Margin, ProblemTop);
    okButton.setBounds(OkLeft, ButtonTop, ButtonWidth, ButtonHeight);
    okButton.setCaption(OkCaption);
    cancelButton.setBounds(CancelLeft, ButtonTop, ButtonWidth, ButtonHeight);
    cancelButton.setCaption(CancelCaption);

    signalKindChoice.onClick = [this] { onSignalKindChosen(); };
    okButton.onClick = [this] { onOkClicked(); };
    cancelButton.onClick = [this] { onCancelClicked(); };
    window.hide();
}

std::optional<SignalColumns> ScanColumnsDialog::choose(const ScanColumnOffer& offer) {
    offer_ = offer;
    chosen_.reset();
    promptLabel.setText(promptFor(offer.fileName));
    problemLabel.setText("");
    i0List.setItems(offer.columns);
    i0List.setSelectedItems({offer.suggestedI0});
    signalKindChoice.setItemIndex(static_cast<int>(SignalKind::Transmission));
    signalList.setItems(offer.columns);
    onSignalKindChosen();
    window.showModal();
    return chosen_;
}

void ScanColumnsDialog::onSignalKindChosen() {
    signalList.setMultipleSelection(currentChoice().kind == SignalKind::Fluorescence);
    i0List.setVisible(currentChoice().kind != SignalKind::Absorption);
    i0Label.setVisible(i0List.visible());
}

void ScanColumnsDialog::onOkClicked() {
    const ScanColumnOutcome outcome = signalColumnsOfChoice(offer_, currentChoice());
    if (!outcome.columns) {
        problemLabel.setText(outcome.problem);
        return;
    }
    chosen_ = outcome.columns;
    window.hide();
}

void ScanColumnsDialog::onCancelClicked() {
    window.hide();
}

ScanColumnChoice ScanColumnsDialog::currentChoice() const {
    ScanColumnChoice choice;
    const int kind = signalKindChoice.itemIndex();
    choice.kind = kind < 0 ? SignalKind::Transmission : static_cast<SignalKind>(kind);
    const std::vector<int> i0 = i0List.selectedItems();
    choice.i0 = i0.empty() || choice.kind == SignalKind::Absorption ? -1 : i0.front();
    choice.signal = signalList.selectedItems();
    return choice;
}

} // namespace vortela
