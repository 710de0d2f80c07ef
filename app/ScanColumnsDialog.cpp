/*
 * Builds a modal dialog that turns the user's picks in two column lists and a radio group into the
 * signal columns of a scan. A call to choose fills the controls from an offer and blocks in
 * showModal; the button handlers run meanwhile and leave their answer in chosen_, which choose
 * returns once the window is hidden. OK has the picks checked against the stored offer and closes
 * the dialog only if they pass, so any other way out returns nothing.
 */
#include "app/ScanColumnsDialog.h"

#include "app/ScanColumnsDialogTexts.h"
#include "plot/Palette.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vortela {

namespace {

// Places and sizes, in pixels of the client area.
constexpr int FontPixels = 11;
// Wide enough for each column's first values beside its name.
constexpr int ClientWidth = 540;
constexpr int ClientHeight = 274;
constexpr int PromptTop = 8;
constexpr int ListLabelTop = 34;
constexpr int Margin = 8;
constexpr int I0ListTop = 50;
constexpr int I0ListWidth = 210;
constexpr int I0ListHeight = 168;
// The right column takes what the i0 list leaves: it starts at 8 + 210 + 8 = 226 and is 540 - 226
// - 8 = 306 wide.
constexpr int RightLeft = Margin + I0ListWidth + Margin;
constexpr int RightWidth = ClientWidth - RightLeft - Margin;
constexpr int SignalKindTop = 28;
constexpr int SignalKindHeight = 72;
constexpr int SignalLabelTop = 106;
constexpr int SignalListTop = 122;
// Both lists must end at the same height, 50 + 168 = 122 + 96 = 218, to leave the problem line at
// 226 free.
constexpr int SignalListHeight = 96;
constexpr int ProblemTop = 226;
constexpr int ButtonTop = 243;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int CancelLeft = ClientWidth - Margin - ButtonWidth;
constexpr int OkLeft = CancelLeft - 6 - ButtonWidth;

/// Each column as the lists offer it: its number and name, then its first values.
std::vector<std::string> columnItems(const ScanColumnOffer& offer) {
    // One item per column in the offer's order, even for a column without values, because the
    // selected indices are later read as column positions.
    std::vector<std::string> items;
    for (std::size_t k = 0; k < offer.columns.size(); ++k) {
        const bool valued = k < offer.firstValues.size() && !offer.firstValues[k].empty();
        items.push_back(offer.columns[k] + (valued ? ":  " + offer.firstValues[k] : ""));
    }
    return items;
}

} // namespace

ScanColumnsDialog::ScanColumnsDialog()
    : promptLabel(window.client()), i0Label(window.client()), i0List(window.client()),
      signalKindChoice(window.client()), signalLabel(window.client()), signalList(window.client()),
      problemLabel(window.client()), okButton(window.client()), cancelButton(window.client()) {
    window.setCaption(ScanColumnsCaption);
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
    okButton.setCaption(ScanColumnsOkCaption);
    okButton.makeDefaultButton();
    cancelButton.setBounds(CancelLeft, ButtonTop, ButtonWidth, ButtonHeight);
    cancelButton.setCaption(ScanColumnsCancelCaption);

    // The handlers capture this, so the dialog must stay at one address while its controls can
    // fire.
    signalKindChoice.onClick = [this] { onSignalKindChosen(); };
    okButton.onClick = [this] { onOkClicked(); };
    cancelButton.onClick = [this] { onCancelClicked(); };
    window.hide();
}

std::optional<SignalColumns> ScanColumnsDialog::choose(const ScanColumnOffer& offer) {
    offer_ = offer;
    // Forgets the answer of an earlier call, which a cancel would otherwise return again.
    chosen_.reset();
    promptLabel.setText(scanColumnsPrompt(offer.fileName));
    problemLabel.setText("");
    i0List.setItems(columnItems(offer));
    i0List.setSelectedItems({offer.suggestedI0});
    signalKindChoice.setItemIndex(static_cast<int>(SignalKind::Transmission));
    signalList.setItems(columnItems(offer));
    // Fits the lists to Transmission without relying on setItemIndex to fire onClick.
    onSignalKindChosen();
    window.showModal();
    return chosen_;
}

void ScanColumnsDialog::onSignalKindChosen() {
    // Only fluorescence sums several columns. The i0 list is hidden for absorption, whose column
    // needs no division by i0.
    signalList.setMultipleSelection(currentChoice().kind == SignalKind::Fluorescence);
    i0List.setVisible(currentChoice().kind != SignalKind::Absorption);
    i0Label.setVisible(i0List.visible());
}

void ScanColumnsDialog::onOkClicked() {
    const ScanColumnOutcome outcome = signalColumnsOfChoice(offer_, currentChoice());
    if (!outcome.columns) {
        // The dialog stays open with the reason shown, so the user can correct the picks.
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
    // The cast relies on the radio items standing in the order of SignalKind; no selection (-1)
    // counts as Transmission.
    choice.kind = kind < 0 ? SignalKind::Transmission : static_cast<SignalKind>(kind);
    const std::vector<int> i0 = i0List.selectedItems();
    // -1 means no i0 column. Absorption forces it, since the hidden list may still hold the
    // suggested selection.
    choice.i0 = i0.empty() || choice.kind == SignalKind::Absorption ? -1 : i0.front();
    choice.signal = signalList.selectedItems();
    return choice;
}

} // namespace vortela
