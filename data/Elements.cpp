/*
 * Translates between atomic numbers and upper-case symbols through one table, and tells whether an
 * element is among those a data set lacks. Letter case is changed by ASCII arithmetic, so results
 * do not depend on the locale.
 */
#include "data/Elements.h"

#include <algorithm>

namespace vortela {

namespace {

// Indexed by atomic number; entry 0 is unused.
constexpr std::array<const char*, ElementCount + 1> SymbolTable = {
    "",   "H",  "HE", "LI", "BE", "B",  "C",  "N",  "O",  "F",  "NE", "NA", "MG", "AL", "SI", "P",
    "S",  "CL", "AR", "K",  "CA", "SC", "TI", "V",  "CR", "MN", "FE", "CO", "NI", "CU", "ZN", "GA",
    "GE", "AS", "SE", "BR", "KR", "RB", "SR", "Y",  "ZR", "NB", "MO", "TC", "RU", "RH", "PD", "AG",
    "CD", "IN", "SN", "SB", "TE", "I",  "XE", "CS", "BA", "LA", "CE", "PR", "ND", "PM", "SM", "EU",
    "GD", "TB", "DY", "HO", "ER", "TM", "YB", "LU", "HF", "TA", "W",  "RE", "OS", "IR", "PT", "AU",
    "HG", "TL", "PB", "BI", "PO", "AT", "RN", "FR", "RA", "AC", "TH", "PA", "U"};

char lowerCaseLetter(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char upperCaseLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string elementSymbol(int z) {
    if (z < 1 || z > ElementCount) {
        return {};
    }
    return SymbolTable[static_cast<std::size_t>(z)];
}

int elementOfSymbol(std::string_view symbol) {
    // No table entry is longer than two characters, so longer text is refused before the search.
    if (symbol.empty() || symbol.size() > 2) {
        return 0;
    }
    for (int z = 1; z <= ElementCount; ++z) {
        const char* entry = SymbolTable[static_cast<std::size_t>(z)];
        std::size_t k = 0;
        // Testing for the entry's terminator keeps k from running past a short entry. "FE" against
        // "F" stops at k = 1, short of the symbol's size, and "F" against "FE" uses up the symbol
        // with 'E' left over; neither passes the test below, which needs both to end together.
        while (k < symbol.size() && entry[k] != '\0' && upperCaseLetter(symbol[k]) == entry[k]) {
            ++k;
        }
        if (k == symbol.size() && entry[k] == '\0') {
            return z;
        }
    }
    return 0;
}

std::string spellSymbol(const std::string& symbol) {
    std::string spelled = symbol;
    if (spelled.size() == 2) {
        spelled[1] = lowerCaseLetter(spelled[1]);
    }
    return spelled;
}

std::string asciiUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), upperCaseLetter);
    return text;
}

bool isUnavailable(int z, std::int32_t unavailableCount) {
    // Clamping keeps the search inside the array. With a count of 2 only elements 1 and 2 are
    // searched, so 3 is available; with zero or a negative count the range is empty and the result
    // is false.
    const auto count = std::clamp<std::int32_t>(unavailableCount, 0, UnavailableElements.size());
    return std::find(UnavailableElements.begin(), UnavailableElements.begin() + count, z) !=
           UnavailableElements.begin() + count;
}

} // namespace vortela
