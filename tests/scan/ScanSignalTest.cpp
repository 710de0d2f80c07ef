/*
 * Turns tables of columns into energies and a signal, and checks which columns are picked, how the
 * signal is computed and which scans are refused. Texts are built row by row from a function of
 * the row number, read by readScanText and passed to measureAbsorption with either empty options
 * or columns a user names. Most texts have 25 rows, because fewer than 20 distinct energies are
 * refused. The line numbers in the expected messages depend on the header that xdiText writes, so
 * a line added there shifts them.
 */
#include "scan/ScanSignal.h"
#include "scan/ScanError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace vortela {
namespace {

// An XDI text with the given column fields and `rows` rows from 12600 eV, 1 eV apart:
// each row is the energy followed by `values(k)`.
template <class Values>
std::string xdiText(const std::string& columnFields, int rows, Values values,
                    const std::string& extraFields = "") {
    std::string text = "# XDI/1.0\n" + columnFields + extraFields + "# Element.symbol: Se\n" +
                       "# Element.edge: K\n#----\n";
    for (int k = 0; k < rows; ++k) {
        text += values(k) + "\n";
    }
    return text;
}

const std::string TransmissionColumns =
    "# Column.1: energy eV\n# Column.2: i0\n# Column.3: itrans\n";

std::string transmissionRow(int k) {
    // Row 0 gives ln(1000/500), which is ln 2, and itrans stays positive for the 25 rows used.
    return std::to_string(12600 + k) + " 1000 " + std::to_string(500 - k);
}

// The columns a user names: i0, itrans, the fluorescence columns and a ready mu.
SignalColumns chosen(std::string i0, std::string itrans, std::vector<std::string> ifluor,
                     std::string mu) {
    // The energy column is left unset, and an empty name means that the user did not choose that
    // column.
    SignalColumns columns;
    columns.i0 = std::move(i0);
    columns.itrans = std::move(itrans);
    columns.ifluor = std::move(ifluor);
    columns.mu = std::move(mu);
    return columns;
}

TEST(ScanSignalTest, SignalFromTheColumnNames) {
    struct Case {
        const char* name;
        std::string columns;
        // A plain function pointer takes both transmissionRow and the lambdas, which must
        // therefore capture nothing.
        std::string (*row)(int);
        SignalKind kind;
        const char* signal;
        double firstMu;
    };
    // Two fluorescence columns are summed before the division: (30 + 10) / 200 is 0.2. A ready mu
    // is taken as it stands and may be negative, and a reference column beside it is passed over.
    // Where raw transmission counts and a mu of the same kind are both there, the counts win and
    // the 9 is not used.
    const Case cases[] = {
        {"transmission", TransmissionColumns, transmissionRow, SignalKind::Transmission,
         "ln(i0/itrans)", std::log(1000.0 / 500)},
        {"fluorescence from two detectors",
         "# Column.1: energy eV\n# Column.2: I0\n# Column.3: ifluor1\n# Column.4: ifluor2\n",
         [](int k) { return std::to_string(12600 + k) + " 200 30 " + std::to_string(10 + k); },
         SignalKind::Fluorescence, "(ifluor1+ifluor2)/I0", 40.0 / 200},
        {"a ready mu beside a reference",
         "# Column.1: energy eV\n# Column.2: mufluor\n# Column.3: irefer\n",
         [](int k) { return std::to_string(12600 + k) + " -0.5 7"; }, SignalKind::Absorption,
         "mufluor", -0.5},
        {"transmission beside its own mu",
         TransmissionColumns.substr(0, TransmissionColumns.size()) + "# Column.4: mutrans\n",
         [](int k) { return transmissionRow(k) + " 9"; }, SignalKind::Transmission, "ln(i0/itrans)",
         std::log(1000.0 / 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScanTable table = readScanText(xdiText(c.columns, 25, c.row), "scan.xdi");
        const MeasuredScan scan = measureAbsorption(table, {});
        EXPECT_EQ(scan.kind, c.kind);
        // The signal's text keeps the spelling of the file, so a column called I0 appears as I0.
        EXPECT_EQ(scan.signal, c.signal);
        ASSERT_EQ(scan.energy.size(), 25u);
        EXPECT_DOUBLE_EQ(scan.energy.front(), 12600);
        EXPECT_DOUBLE_EQ(scan.mu.front(), c.firstMu);
    }
}

TEST(ScanSignalTest, OptionsChooseTheColumnsByNameOrNumber) {
    const std::string columns = "# Column.1: energy eV\n# Column.2: i0\n# Column.3: itrans\n"
                                "# Column.4: ifluor\n# Column.5: ifluor2\n";
    // Constant rows keep the sums simple: i0 is 100, itrans 50, ifluor 3 and ifluor2 5.
    const ScanTable table = readScanText(
        xdiText(columns, 25, [](int k) { return std::to_string(12600 + k) + " 100 50 3 5"; }),
        "scan.xdi");
    struct Case {
        const char* name;
        SignalColumns columns;
        const char* signal;
        double mu;
    };
    // Numbers count from 1 with the energy, so "4" and "5" give (3 + 5) / 100, which is 0.08. In
    // the first case i0 is left blank and found by its name. A column named as mu is used
    // unchanged, whatever it is called, and any column can serve as the monitor, as in ln(3/50).
    const Case cases[] = {
        {"transmission by name, any case", chosen("", "ITRANS", {}, ""), "ln(i0/itrans)",
         std::log(2.0)},
        {"fluorescence by numbers, summed", chosen("2", "", {"4", "5"}, ""), "(ifluor+ifluor2)/i0",
         0.08},
        {"a column as mu", chosen("", "", {}, "3"), "itrans", 50},
        {"another monitor", chosen("ifluor", "itrans", {}, ""), "ln(ifluor/itrans)",
         std::log(3.0 / 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasuredScan scan = measureAbsorption(table, c.columns);
        EXPECT_EQ(scan.signal, c.signal);
        EXPECT_DOUBLE_EQ(scan.mu.front(), c.mu);
    }
}

// A monitor named alone divides the signal the names settle, never the file's own i0; a file of
// two columns is the signal as it stands.
TEST(ScanSignalTest, AMonitorAloneAndTwoColumnsSettleTheSignal) {
    const ScanTable monitors = readScanText(
        xdiText("# Column.1: energy eV\n# Column.2: i0\n# Column.3: itrans\n# Column.4: i0b\n", 25,
                [](int k) { return std::to_string(12600 + k) + " 100 50 25"; }),
        "scan.xdi");
    // Taking i0b gives ln(25/50), while the file's own i0 would give ln(100/50), so the sign of
    // the result tells which monitor was used.
    const MeasuredScan byI0b = measureAbsorption(monitors, chosen("i0b", "", {}, ""));
    EXPECT_EQ(byI0b.signal, "ln(i0b/itrans)");
    EXPECT_DOUBLE_EQ(byI0b.mu.front(), std::log(0.5));

    // A title, the number of points and two columns. The 25 matches the rows that follow, and the
    // last count is 1000 + 10 * 24 = 1240.
    std::string counts = "Se crystal\n25\n";
    for (int k = 0; k < 25; ++k) {
        counts += std::to_string(12600 + k) + " " + std::to_string(1000 + 10 * k) + "\n";
    }
    const MeasuredScan raw = measureAbsorption(readScanText(counts, "se.raw"), {});
    EXPECT_EQ(raw.signal, "counts");
    EXPECT_DOUBLE_EQ(raw.mu.back(), 1240);
}

TEST(ScanSignalTest, EnergyFromKiloElectronVoltsOrAngles) {
    // The first energy is 12.6 keV and must come out as 12600 eV, since a measured scan holds its
    // energies in eV.
    const ScanTable kiloElectronVolts =
        readScanText(xdiText("# Column.1: energy keV\n# Column.2: mutrans\n", 25,
                             [](int k) { return std::to_string(12.6 + k * 0.001) + " 1"; }),
                     "scan.xdi");
    EXPECT_NEAR(measureAbsorption(kiloElectronVolts, {}).energy.front(), 12600, 1e-9);

    // The angle falls by 0.01 degrees a row from 12.3.
    const auto angleRow = [](int k) { return std::to_string(12.3 - k * 0.01) + " 1"; };
    const ScanTable angles =
        readScanText(xdiText("# Column.1: angle degrees\n# Column.2: mutrans\n", 25, angleRow,
                             "# Mono.d_spacing: 3.13553\n"),
                     "scan.xdi");
    const MeasuredScan scan = measureAbsorption(angles, {});
    // Falling angles are rising energies: the lowest energy is the largest angle.
    const Real theta = 12.3 * std::numbers::pi / 180;
    // Bragg's law gives E = hc / (2 d sin θ). With d = 3.13553 and 12.3 degrees the first energy
    // is about 9281 eV.
    EXPECT_NEAR(scan.energy.front(), 12398.42 / (2 * 3.13553 * std::sin(theta)), 1e-6);
    EXPECT_LT(scan.energy.front(), scan.energy.back());

    // Reading happens outside the check below, so a missing spacing must not stop the reader; it
    // is the measurement that needs the spacing and refuses.
    const ScanTable noSpacing = readScanText(
        xdiText("# Column.1: angle degrees\n# Column.2: mutrans\n", 25, angleRow), "scan.xdi");
    EXPECT_THROW(measureAbsorption(noSpacing, {}), ScanError);
}

TEST(ScanSignalTest, PointsAreSortedAndEqualEnergiesAveraged) {
    std::string text = "# energy mutrans\n";
    // The rows are written from the highest energy down, and mu equals the row number, so a wrong
    // order would show in the values as well.
    for (int k = 24; k >= 0; --k) {
        text += std::to_string(12600 + k) + " " + std::to_string(k) + "\n";
    }
    // A second point at 12610 eV, apart from the first: 26 rows have to become 25 points.
    text += "12610 30\n";
    const MeasuredScan scan = measureAbsorption(readScanText(text, "scan.txt"), {});
    ASSERT_EQ(scan.energy.size(), 25u);
    EXPECT_TRUE(std::is_sorted(scan.energy.begin(), scan.energy.end()));
    // The values 10 and 30 average to 20. The neighbour at 12611 eV keeps its 11, so the averaging
    // touches equal energies alone.
    EXPECT_DOUBLE_EQ(scan.mu[10], 20);
    EXPECT_DOUBLE_EQ(scan.mu[11], 11);
}

TEST(ScanSignalTest, UnusableSignalsAreRefused) {
    // Reading and measuring share the try block, so an error from either comes back as a pair of
    // kind and text.
    const auto refusal = [](const std::string& text, const SignalColumns& columns) {
        try {
            measureAbsorption(readScanText(text, "scan.xdi"), columns);
        } catch (const ScanError& error) {
            return std::make_pair(error.kind(), std::string(error.what()));
        }
        // A scan that is accepted has to return the same type of pair. No case expects the kind
        // Unreadable or the text "accepted", so an acceptance fails both checks and shows up in
        // the output.
        return std::make_pair(ScanErrorKind::Unreadable, std::string("accepted"));
    };
    struct Case {
        const char* name;
        std::string text;
        SignalColumns columns;
        ScanErrorKind kind;
        const char* message;
    };
    const std::string bothColumns =
        "# Column.1: energy eV\n# Column.2: i0\n# Column.3: itrans\n# Column.4: ifluor\n";
    const Case cases[] = {
        {"transmission and fluorescence",
         xdiText(bothColumns, 25, [](int k) { return transmissionRow(k) + " 4"; }),
         {},
         ScanErrorKind::AmbiguousSignal,
         "scan.xdi: the signal is ambiguous: both transmission and fluorescence are measured; "
         "the columns are 1 energy, 2 i0, 3 itrans, 4 ifluor"},
        {"unnamed columns",
         xdiText("", 25, [](int k) { return transmissionRow(k); }),
         {},
         ScanErrorKind::AmbiguousSignal,
         "scan.xdi: no column names the signal"},
        {"a column that is not there", xdiText(TransmissionColumns, 25, transmissionRow),
         chosen("", "", {}, "mufluor"), ScanErrorKind::Unusable,
         "scan.xdi: no column \"mufluor\" for mu; the columns are 1 energy, 2 i0, 3 itrans"},
        {"column number 0", xdiText(TransmissionColumns, 25, transmissionRow),
         chosen("", "0", {}, ""), ScanErrorKind::Unusable, "scan.xdi: no column \"0\" for itrans"},
        {"an i0 of zero",
         xdiText(TransmissionColumns, 25,
                 [](int k) { return k == 7 ? std::string("12607 0 5") : transmissionRow(k); }),
         {},
         ScanErrorKind::Unusable,
         "scan.xdi: line 15: i0 is 0, not a positive number"},
        {"a negative itrans",
         xdiText(TransmissionColumns, 25,
                 [](int k) { return k == 2 ? std::string("12602 5 -1") : transmissionRow(k); }),
         {},
         ScanErrorKind::Unusable,
         "scan.xdi: line 10: itrans is -1, not a positive number"},
        {"no fluorescence",
         xdiText("# Column.1: energy eV\n# Column.2: i0\n# Column.3: ifluor\n", 25,
                 [](int k) { return std::to_string(12600 + k) + " 10 " + (k == 4 ? "0" : "3"); }),
         {},
         ScanErrorKind::Unusable,
         "scan.xdi: line 12: the fluorescence signal is 0, not a positive number"},
        {"a negative energy",
         xdiText(TransmissionColumns, 25,
                 [](int k) { return k == 0 ? std::string("-5 10 5") : transmissionRow(k); }),
         {},
         ScanErrorKind::Unusable,
         "scan.xdi: line 8: the energy is not a positive number"},
        {"an i0 given with nothing to divide",
         xdiText("# Column.1: energy eV\n# Column.2: i0\n# Column.3: monitor2\n", 25,
                 [](int k) { return std::to_string(12600 + k) + " 10 3"; }),
         chosen("monitor2", "", {}, ""), ScanErrorKind::AmbiguousSignal,
         "scan.xdi: i0 is given, but no column names a signal to divide by it"},
        {"two columns, the second a monitor",
         xdiText("# Column.1: energy eV\n# Column.2: i0\n", 25,
                 [](int k) { return std::to_string(12600 + k) + " 10"; }),
         {},
         ScanErrorKind::AmbiguousSignal,
         "scan.xdi: no column names the signal"},
        {"19 points",
         xdiText(TransmissionColumns, 19, transmissionRow),
         {},
         ScanErrorKind::Unusable,
         "scan.xdi: the scan has 19 distinct energies; at least 20 are needed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [kind, message] = refusal(c.text, c.columns);
        EXPECT_EQ(kind, c.kind);
        // Compares beginnings, so a case may leave off the tail of a message, such as the list of
        // columns.
        EXPECT_TRUE(message.starts_with(c.message)) << message;
    }
}

} // namespace
} // namespace vortela
