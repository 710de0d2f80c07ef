#pragma once

#include "scan/ScanFile.h"
#include "scan/ScanSignal.h"

#include <optional>
#include <string>
#include <vector>

namespace vortela {

/// The columns a user may make a scan's signal from: every column but the first, which is the
/// energy.
struct ScanColumnOffer {
    std::string fileName;
    std::vector<std::string> columns;     // "2 i0", each with its number as messages give it
    std::vector<int> numbers;             // the 1-based column number of each item
    std::vector<std::string> firstValues; // "149014, 144865, 140620": the first rows of each item
    int suggestedI0 = -1;                 // the item of the one column named i0; -1 when none is
};

/// The columns of table the user may choose from, with the i0 suggested when one column is
/// named so.
ScanColumnOffer offerScanColumns(const ScanTable& table);

/// What the user chose, as items of an offer.
struct ScanColumnChoice {
    SignalKind kind = SignalKind::Transmission;
    int i0 = -1;             // -1: none; a ready μ column needs none
    std::vector<int> signal; // the transmission column, the fluorescence columns or the μ column
};

/// The signal columns a choice stands for, or the problem that keeps it from being taken.
struct ScanColumnOutcome {
    std::optional<SignalColumns> columns; // by number, the energy left to its first column
    std::string problem;                  // what the user must change; empty when columns is set
};

/// Turns a choice into the options the scan reader takes. Transmission needs the i0 and one
/// other column, fluorescence the i0 and one or more others (summed), a ready μ exactly one
/// column and no i0; an item outside the offer counts as not chosen.
ScanColumnOutcome signalColumnsOfChoice(const ScanColumnOffer& offer,
                                        const ScanColumnChoice& choice);

} // namespace vortela
