/*
 * Reduces a table of raw columns to one absorption value per distinct energy. measureAbsorption
 * has chooseSignal settle which columns form the signal and rowEnergies convert the abscissa to
 * eV, then computes the signal row by row, sorts and merges equal energies. Column indices are
 * 0-based inside and 1-based in options and messages. Problems leave through fail as a ScanError,
 * so no partial scan is returned.
 */
#include "scan/ScanSignal.h"

#include "scan/ScanError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <numeric>
#include <optional>

namespace vortela {

namespace {

// Changes only the ASCII letters A to Z, whatever the locale; other bytes, such as those of a
// UTF-8 μ, pass unchanged.
std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return result;
}

// A value as short as it can be written and read back: 0, -1, 1.5e+06.
std::string numberText(Real value) {
    // to_chars writes no terminating null, so the string is built from the range up to result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

[[noreturn]] void fail(const ScanTable& table, int line, const std::string& what,
                       ScanErrorKind kind = ScanErrorKind::Unusable) {
    const std::string at = line > 0 ? ": line " + std::to_string(line) + ": " : ": ";
    throw ScanError(kind, table.fileName + at + what);
}

// The index of the column a name or 1-based number refers to; fails naming the role.
std::size_t findColumn(const ScanTable& table, const std::string& reference, const char* role) {
    std::size_t number = 0;
    const char* end = reference.data() + reference.size();
    const auto [stop, error] = std::from_chars(reference.data(), end, number);
    // The reference counts as a number only if all of it parses: "3" is index 2, while "2theta"
    // stops at the t and is looked up as a name. A number outside the table fails without being
    // tried as a name.
    if (error == std::errc() && stop == end) {
        if (number >= 1 && number <= table.columns.size()) {
            return number - 1;
        }
    } else {
        // When several columns share the name, the first one is taken.
        const std::string wanted = lowered(reference);
        for (std::size_t k = 0; k < table.columns.size(); ++k) {
            if (lowered(table.columns[k].name) == wanted) {
                return k;
            }
        }
    }
    std::string shown;
    // The reference is echoed up to 40 bytes with control characters replaced, so a stray line
    // break cannot split the message. The unsigned cast keeps bytes above 127 from comparing as
    // negative.
    for (char c : reference.substr(0, 40)) {
        shown += static_cast<unsigned char>(c) < 32 ? '?' : c;
    }
    fail(table, 0,
         std::string("no column \"") + shown + "\" for " + role + "; the columns are " +
             columnList(table));
}

// Indices of the columns whose names are any of names.
std::vector<std::size_t> columnsNamed(const ScanTable& table,
                                      std::initializer_list<std::string_view> names) {
    std::vector<std::size_t> found;
    for (std::size_t k = 0; k < table.columns.size(); ++k) {
        const std::string name = lowered(table.columns[k].name);
        // Compared with the lowered column name, so the names passed in must be in lower case.
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            found.push_back(k);
        }
    }
    return found;
}

// The fluorescence columns: ifluor, or ifluor followed by a number or an underscore.
std::vector<std::size_t> fluorescenceColumns(const ScanTable& table) {
    std::vector<std::size_t> found;
    for (std::size_t k = 0; k < table.columns.size(); ++k) {
        const std::string name = lowered(table.columns[k].name);
        // The 6 is the length of "ifluor", which starts_with has already confirmed is there.
        // "ifluor" alone passes because all_of is true for an empty rest; "ifluor_2" passes and
        // "ifluor_ref" does not.
        if (name.starts_with("ifluor") && std::all_of(name.begin() + 6, name.end(), [](char c) {
                return (c >= '0' && c <= '9') || c == '_';
            })) {
            found.push_back(k);
        }
    }
    return found;
}

// The kind decides which members are filled: i0 and itrans for Transmission, i0 and at least one
// ifluor for Fluorescence, mu for Absorption. signalText and measureAbsorption dereference them by
// kind without checking, so each return of chooseSignal must keep this.
struct SignalChoice {
    SignalKind kind = SignalKind::Absorption;
    std::optional<std::size_t> i0;
    std::optional<std::size_t> itrans;
    std::vector<std::size_t> ifluor;
    std::optional<std::size_t> mu;
};

// Options go before column names, in the order mu, itrans, ifluor, and the first one given
// decides. With mu given the other signal options are not looked at, not even i0.
SignalChoice chooseSignal(const ScanTable& table, const SignalColumns& columns) {
    SignalChoice choice;
    if (!columns.mu.empty()) {
        choice.mu = findColumn(table, columns.mu, "mu");
        return choice;
    }
    const std::vector<std::size_t> i0Columns = columnsNamed(table, {"i0"});
    // Resolved only when a signal needs dividing, so a table without i0 can still supply a ready μ
    // column.
    const auto monitor = [&]() -> std::size_t {
        if (!columns.i0.empty()) {
            return findColumn(table, columns.i0, "i0");
        }
        if (i0Columns.size() != 1) {
            fail(table, 0, "no single i0 column to divide by; the columns are " + columnList(table),
                 ScanErrorKind::AmbiguousSignal);
        }
        return i0Columns.front();
    };
    if (!columns.itrans.empty()) {
        choice.kind = SignalKind::Transmission;
        choice.itrans = findColumn(table, columns.itrans, "itrans");
        choice.i0 = monitor();
        return choice;
    }
    if (!columns.ifluor.empty()) {
        choice.kind = SignalKind::Fluorescence;
        for (const std::string& reference : columns.ifluor) {
            choice.ifluor.push_back(findColumn(table, reference, "ifluor"));
        }
        choice.i0 = monitor();
        return choice;
    }
    const std::vector<std::size_t> itransColumns = columnsNamed(table, {"itrans"});
    const std::vector<std::size_t> ifluorColumns = fluorescenceColumns(table);
    const std::vector<std::size_t> muColumns =
        columnsNamed(table, {"mutrans", "mufluor", "normtrans", "normfluor"});
    // A monitor given alone divides the signal the names settle; it is never dropped.
    const bool monitorGiven = !columns.i0.empty();
    // Either way monitor() cannot fail for want of a single i0 column below, only for an option
    // that names no column.
    const bool oneMonitor = monitorGiven || i0Columns.size() == 1;
    const bool transmission = oneMonitor && itransColumns.size() == 1;
    const bool fluorescence = oneMonitor && !ifluorColumns.empty();
    if (transmission && fluorescence) {
        fail(table, 0,
             "the signal is ambiguous: both transmission and fluorescence are measured; the "
             "columns are " +
                 columnList(table),
             ScanErrorKind::AmbiguousSignal);
    }
    // Raw intensities win over a ready column: a table with i0, itrans and mutrans is taken as
    // transmission.
    if (transmission) {
        choice.kind = SignalKind::Transmission;
        choice.i0 = monitor();
        choice.itrans = itransColumns.front();
        return choice;
    }
    if (fluorescence) {
        choice.kind = SignalKind::Fluorescence;
        choice.i0 = monitor();
        choice.ifluor = ifluorColumns;
        return choice;
    }
    if (monitorGiven) {
        fail(table, 0,
             "i0 is given, but no column names a signal to divide by it (itrans or ifluor); "
             "name the signal too; the columns are " +
                 columnList(table),
             ScanErrorKind::AmbiguousSignal);
    }
    if (muColumns.size() == 1) {
        choice.mu = muColumns.front();
        return choice;
    }
    // Energy and one more column: that column is the signal as it stands, as in a beamline's
    // fluorescence counts.
    if (table.columns.size() == 2) {
        const std::size_t energy =
            columns.energy.empty() ? 0 : findColumn(table, columns.energy, "the energy");
        // The signal is whichever of the two columns is not the energy: energy at index 1 leaves
        // 0, otherwise 1. A column named i0 is refused, as a monitor alone is no signal.
        const std::size_t signal = energy == 1 ? 0 : 1;
        if (lowered(table.columns[signal].name) != "i0") {
            choice.mu = signal;
            return choice;
        }
    }
    // A single μ column has already returned, so a non-empty muColumns here means at least two.
    fail(table, 0,
         std::string(muColumns.empty() ? "no column names the signal"
                                       : "the signal is ambiguous: several μ columns") +
             " (i0 with itrans or ifluor, or one of mutrans, mufluor, normtrans, normfluor); the "
             "columns are " +
             columnList(table),
         ScanErrorKind::AmbiguousSignal);
}

// Several fluorescence columns are put in brackets, as in "(ifluor1+ifluor2)/i0"; a single one
// gives "ifluor/i0".
std::string signalText(const ScanTable& table, const SignalChoice& choice) {
    const auto name = [&](std::size_t k) { return table.columns[k].name; };
    switch (choice.kind) {
    case SignalKind::Transmission:
        return "ln(" + name(*choice.i0) + "/" + name(*choice.itrans) + ")";
    case SignalKind::Fluorescence: {
        std::string sum;
        for (std::size_t k : choice.ifluor) {
            sum += (sum.empty() ? "" : "+") + name(k);
        }
        return (choice.ifluor.size() > 1 ? "(" + sum + ")" : sum) + "/" + name(*choice.i0);
    }
    case SignalKind::Absorption:
        break;
    }
    return name(*choice.mu);
}

// The energies of the table's rows in eV, each checked.
std::vector<Real> rowEnergies(const ScanTable& table, const SignalColumns& columns) {
    const std::size_t index =
        columns.energy.empty() ? 0 : findColumn(table, columns.energy, "the energy");
    const ScanColumn& column = table.columns[index];
    const std::string name = lowered(column.name);
    const std::string unit = lowered(column.unit);
    // A copy is converted, so that the error below can still quote the value as it stands in the
    // file.
    std::vector<Real> energies(column.values);
    // A column named angle counts as degrees unless its unit says radians. A unit that is neither
    // an angle nor keV is taken as eV.
    if (name == "angle" || unit == "degrees" || unit == "radians" || unit == "deg" ||
        unit == "rad") {
        if (!table.monoDSpacing) {
            fail(table, 0, "the scan gives monochromator angles but no Mono.d_spacing");
        }
        const bool radians = unit == "radians" || unit == "rad";
        const Real d = *table.monoDSpacing;
        for (Real& value : energies) {
            const Real theta = radians ? value : value * std::numbers::pi / 180;
            // Bragg's law gives the wavelength as 2d sin θ, and the energy is inversely
            // proportional to it. Rising angles up to 90 degrees therefore give falling energies,
            // which measureAbsorption sorts later. An angle of 0 divides by zero and is caught by
            // the check below.
            value = CodataWavelengthEnergyProduct / (2 * d * std::sin(theta));
        }
    } else if (unit == "kev") {
        for (Real& value : energies) {
            value *= 1000;
        }
    }
    for (std::size_t row = 0; row < energies.size(); ++row) {
        // The finite test is needed for NaN, for which the comparison with 0 is false. The merging
        // loop in measureAbsorption relies on no NaN getting through.
        if (!std::isfinite(energies[row]) || energies[row] <= 0) {
            fail(table, table.rowLines[row],
                 "the energy is not a positive number of eV (" + column.name + " " +
                     numberText(column.values[row]) + ")");
        }
    }
    return energies;
}

} // namespace

// The numbers shown are the ones findColumn accepts, so a user can copy them from the message into
// an option.
std::string columnList(const ScanTable& table) {
    std::string list;
    for (std::size_t k = 0; k < table.columns.size(); ++k) {
        list += (k == 0 ? "" : ", ") + std::to_string(k + 1) + " " + table.columns[k].name;
    }
    return list;
}

// Stops at the first row that cannot be used rather than skipping it. The too-few-points check
// comes last because it counts merged energies, not rows.
MeasuredScan measureAbsorption(const ScanTable& table, const SignalColumns& columns) {
    if (table.columns.empty() || table.rowLines.empty()) {
        fail(table, 0, "no data lines");
    }
    const SignalChoice choice = chooseSignal(table, columns);
    std::vector<Real> energies = rowEnergies(table, columns);

    const auto positive = [&](std::size_t column, std::size_t row) {
        const Real value = table.columns[column].values[row];
        // Written as a negation so that NaN, which fails every comparison, is rejected as well.
        if (!(value > 0) || !std::isfinite(value)) {
            fail(table, table.rowLines[row],
                 table.columns[column].name + " is " + numberText(value) +
                     ", not a positive number");
        }
        return value;
    };
    const std::size_t rows = energies.size();
    std::vector<Real> mu(rows);
    for (std::size_t row = 0; row < rows; ++row) {
        switch (choice.kind) {
        case SignalKind::Transmission:
            // With i0 at 200 and itrans at 100 the value is ln 2, about 0.693. Both must be
            // positive for the logarithm to exist.
            mu[row] = std::log(positive(*choice.i0, row) / positive(*choice.itrans, row));
            break;
        case SignalKind::Fluorescence: {
            Real sum = 0;
            for (std::size_t k : choice.ifluor) {
                sum += table.columns[k].values[row];
            }
            // Only the sum is tested, so a detector channel reading 0 does not spoil a row as long
            // as the others count.
            if (!(sum > 0) || !std::isfinite(sum)) {
                fail(table, table.rowLines[row],
                     "the fluorescence signal is " + numberText(sum) + ", not a positive number");
            }
            mu[row] = sum / positive(*choice.i0, row);
            break;
        }
        case SignalKind::Absorption:
            mu[row] = table.columns[*choice.mu].values[row];
            break;
        }
        // Chiefly for a ready μ column, whose values may be zero or negative but not NaN or
        // infinite; it also stops a quotient that overflows.
        if (!std::isfinite(mu[row])) {
            fail(table, table.rowLines[row], "the signal is not a finite number");
        }
    }

    MeasuredScan scan;
    scan.fileName = table.fileName;
    scan.kind = choice.kind;
    scan.signal = signalText(table, choice);
    // Most scans come in rising energy: then the points are taken as they are, with no order to
    // keep beside them, and equal neighbours averaged in place.
    std::vector<std::size_t> order;
    if (!std::is_sorted(energies.begin(), energies.end())) {
        order.resize(rows);
        std::iota(order.begin(), order.end(), std::size_t{0});
        // Row indices are sorted instead of the values, so energies and mu stay paired. A scan at
        // 300, 200, 100 eV gives the order 2, 1, 0.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return energies[a] < energies[b]; });
        scan.energy.reserve(rows);
        scan.mu.reserve(rows);
    }
    // Maps a position in rising energy to its row; an empty order means that the two are the same.
    const auto at = [&](std::size_t k) { return order.empty() ? k : order[k]; };
    std::size_t kept = 0;
    // Each pass consumes one run of equal energies and k jumps to the next run. The inner loop
    // takes at least the element at k, because a finite energy equals itself; a NaN would leave k
    // standing still.
    for (std::size_t k = 0; k < rows;) {
        std::size_t next = k;
        Real sum = 0;
        while (next < rows && energies[at(next)] == energies[at(k)]) {
            sum += mu[at(next)];
            ++next;
        }
        if (order.empty()) {
            // kept never exceeds k, so writing here cannot overwrite a row still to be read.
            // Energies 100, 100, 101 with mu 1, 3, 5 become 100, 101 with 2, 5.
            energies[kept] = energies[k];
            mu[kept] = sum / static_cast<Real>(next - k);
        } else {
            scan.energy.push_back(energies[order[k]]);
            scan.mu.push_back(sum / static_cast<Real>(next - k));
        }
        ++kept;
        k = next;
    }
    if (order.empty()) {
        // Cuts off the leftover entries behind the merged ones before the vectors are handed over.
        energies.resize(kept);
        mu.resize(kept);
        scan.energy = std::move(energies);
        scan.mu = std::move(mu);
    }
    // Counted after merging: 30 rows that visit 15 energies twice are too few.
    if (scan.energy.size() < static_cast<std::size_t>(MinimumScanPoints)) {
        fail(table, 0,
             "the scan has " + std::to_string(scan.energy.size()) +
                 " distinct energies; at least " + std::to_string(MinimumScanPoints) +
                 " are needed");
    }
    return scan;
}

} // namespace vortela
