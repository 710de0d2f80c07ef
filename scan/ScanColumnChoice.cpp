/*
 * Lists the columns of a scan table that can form its signal, and turns what was picked from that
 * list into signal columns given by number. Both functions share item indices: item k of the offer
 * stands for column k + 2 of the file, counted from 1, since the energy column is left out. A
 * choice therefore means something only together with the offer it was made from. A bad choice
 * throws nothing; the outcome carries a text saying what to change.
 */
#include "scan/ScanColumnChoice.h"

#include "data/Elements.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace vortela {

namespace {

/// How many of a column's first values tell the user what it holds.
constexpr std::size_t ShownValues = 3;

// Counts as whole numbers ("149014"), other values to five significant digits ("-1.307"), in
// the C locale whatever the user's.
std::string firstValuesText(const std::vector<Real>& values) {
    std::string text;
    for (std::size_t k = 0; k < std::min(values.size(), ShownValues); ++k) {
        const Real value = values[k];
        // The general form would turn 149014 into 1.4901e+05, so counts of this size are written
        // out; from 1e9 up the exponent form is used again.
        const bool whole = std::abs(value) >= 1e4 && std::abs(value) < 1e9;
        std::array<char, 32> digits{};
        char* const first = digits.data();
        char* const last = first + digits.size();
        const auto end = whole
                             ? std::to_chars(first, last, value, std::chars_format::fixed, 0).ptr
                             : std::to_chars(first, last, value, std::chars_format::general, 5).ptr;
        text += (k == 0 ? "" : ", ") + std::string(first, end);
    }
    return text;
}

} // namespace

ScanColumnOffer offerScanColumns(const ScanTable& table) {
    ScanColumnOffer offer;
    offer.fileName = table.fileName;
    int namedI0 = 0;
    for (std::size_t k = 1; k < table.columns.size(); ++k) {
        const int number = static_cast<int>(k) + 1;
        if (asciiUpper(table.columns[k].name) == "I0") {
            // Taken before the pushes below, so the size is the index this column is about to get:
            // the file's fourth column becomes item 2 with number 4.
            offer.suggestedI0 = static_cast<int>(offer.columns.size());
            ++namedI0;
        }
        offer.columns.push_back(std::to_string(number) + " " + table.columns[k].name);
        offer.numbers.push_back(number);
        offer.firstValues.push_back(firstValuesText(table.columns[k].values));
    }
    // With two columns named i0 neither is suggested.
    if (namedI0 != 1) {
        offer.suggestedI0 = -1;
    }
    return offer;
}

ScanColumnOutcome signalColumnsOfChoice(const ScanColumnOffer& offer,
                                        const ScanColumnChoice& choice) {
    const auto offered = [&](int item) {
        return item >= 0 && item < static_cast<int>(offer.numbers.size());
    };
    // Items outside the offer and repeats are dropped first, so the size checks below count
    // distinct columns: {2, 2, 9} in an offer of four items leaves {2}.
    std::vector<int> signal;
    for (int item : choice.signal) {
        if (offered(item) && std::find(signal.begin(), signal.end(), item) == signal.end()) {
            signal.push_back(item);
        }
    }
    const auto number = [&](int item) {
        return std::to_string(offer.numbers[static_cast<std::size_t>(item)]);
    };
    const auto refused = [](std::string problem) { return ScanColumnOutcome{{}, problem}; };

    SignalColumns columns;
    // Settled before i0 is looked at, so an i0 left chosen does not matter here.
    if (choice.kind == SignalKind::Absorption) {
        if (signal.size() != 1) {
            return refused("Choose one μ column.");
        }
        columns.mu = number(signal.front());
        return {columns, {}};
    }
    if (!offered(choice.i0)) {
        return refused("Choose the i0 column.");
    }
    if (std::find(signal.begin(), signal.end(), choice.i0) != signal.end()) {
        return refused("The i0 column cannot also be the signal.");
    }
    columns.i0 = number(choice.i0);
    if (choice.kind == SignalKind::Transmission) {
        if (signal.size() != 1) {
            return refused("Choose one transmission column.");
        }
        columns.itrans = number(signal.front());
        return {columns, {}};
    }
    if (signal.empty()) {
        return refused("Choose one or more fluorescence columns.");
    }
    for (int item : signal) {
        columns.ifluor.push_back(number(item));
    }
    return {columns, {}};
}

} // namespace vortela
