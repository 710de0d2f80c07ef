/*
 * Plans wavelengths for selenium from a scan built out of the element table itself, so that the
 * right answers are known beforehand. The scan is analysed first, the planner then takes from it
 * the wavelengths it covers and the rest from the table, and the notes and table rows must say
 * which source was used. The other tests cover a request for an edge the scan does not have and a
 * plan made with no scan. The element tables are read from the folder the build names in
 * VORTELA_DATA_DIR.
 */
#include "scan/ScanPlan.h"
#include "data/NumberText.h"
#include "plan/AnomalousSignal.h"
#include "plan/PlanSource.h"
#include "plan/PlanTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vortela {
namespace {

constexpr int Selenium = 34;

// A selenium scan from 250 eV below to 300 eV above the K edge with a white line 3 eV above
// it: the table's f'' with a Gaussian of 4 e added, its f' following by the transform.
ScanResult whiteLineScan(const ElementTables& tables) {
    // Index 0 is the K edge. The same index goes to analyseScan below, and the scan can then serve
    // a plan for that edge alone.
    const Real edge = tables.edges[0];
    MeasuredScan scan;
    scan.fileName = "selenate.xdi";
    scan.signal = "ln(i0/itrans)";
    // Steps are 0.5 eV within 40 eV of the edge, to resolve the white line, and 5 eV elsewhere.
    // The step is chosen from the energy just recorded.
    for (Real e = edge - 250; e <= edge + 300; e += std::abs(e - edge) < 40 ? 0.5 : 5) {
        scan.energy.push_back(e);
    }
    const TableAtScan table = tableAtEnergies(*tables.curve, edge, scan.energy);
    for (std::size_t k = 0; k < scan.energy.size(); ++k) {
        // The line adds 4 at 3 eV above the edge and 4/e, about 1.47, at 1 eV and at 5 eV above
        // it.
        const Real line = 4 * std::exp(-std::pow((scan.energy[k] - edge - 3) / 2, 2));
        // Dividing by 0.5 makes the signal twice f'', so the analysis has to find the scale 0.5
        // again, as the note checked in the next test says.
        scan.mu.push_back((table.f2[k] + line) / 0.5);
    }
    return analyseScan(scan, *tables.curve, 0, edge, DataSet::CromerLiberman);
}

TEST(ScanPlanTest, PeakAndInflectionComeFromTheScan) {
    const ElementTables tables =
        readElementTables(VORTELA_DATA_DIR, DataSet::CromerLiberman, Selenium);
    const ScanResult scan = whiteLineScan(tables);
    PlanRequest request;
    request.anomalousSites = 2;
    const WavelengthPlan plan = planFromScan(scan, *tables.curve, tables.edges, request);

    const PlannedWavelength& peak = plan.at(WavelengthRole::Peak);
    EXPECT_EQ(peak.source, FromScan);
    EXPECT_DOUBLE_EQ(peak.energy, scan.summary.peakEnergy);
    EXPECT_DOUBLE_EQ(peak.f2, scan.summary.peakF2);
    // The line stands on the rising edge, so the measured maximum may lie slightly off its centre.
    EXPECT_NEAR(peak.energy, tables.edges[0] + 3, 1);
    EXPECT_GT(peak.f2, 7); // the white line on top of the jump
    // The step around the peak, not the 5 eV of the outer parts.
    EXPECT_DOUBLE_EQ(peak.spacing, 0.5);
    // Energy in eV times wavelength in ångström is the constant hc.
    EXPECT_NEAR(peak.wavelength * peak.energy, 12398.42, 1e-6);

    const PlannedWavelength& inflection = plan.at(WavelengthRole::Inflection);
    EXPECT_EQ(inflection.source, FromScan);
    EXPECT_DOUBLE_EQ(inflection.f1, scan.summary.inflectionF1);
    EXPECT_LT(inflection.energy, peak.energy);

    // The low remote, 200 eV below, is in the scan; the high remote, 500 eV above, is not.
    const PlannedWavelength& low = plan.at(WavelengthRole::LowRemote);
    EXPECT_EQ(low.source, FromScan);
    // Points are 5 eV apart out there, so the nearest one may be up to 2.5 eV from the energy
    // asked for.
    EXPECT_NEAR(low.energy, tables.edges[0] - 200, 2.5);
    const PlannedWavelength& high = plan.at(WavelengthRole::HighRemote);
    EXPECT_EQ(high.source, FromTable);
    // The scan ends about 300 eV above the edge, too soon for this remote, so its values come from
    // the table.
    EXPECT_GT(high.energy, scan.points.back().energy);

    for (const PlannedWavelength& row : plan.wavelengths) {
        SCOPED_TRACE(WavelengthRoleNames[static_cast<std::size_t>(row.role)]);
        // The 2 is the number of anomalous sites set in the request above, and the two must change
        // together.
        EXPECT_DOUBLE_EQ(row.bijvoetRatio, bijvoetRatio(2, plan.nonHydrogenAtoms, row.f2));
        // Dispersive ratios are taken against the inflection point's f', so the inflection row is
        // left out. The other rows must have a ratio, since it is dereferenced.
        if (row.role != WavelengthRole::Inflection) {
            EXPECT_DOUBLE_EQ(*row.dispersiveRatio,
                             dispersiveRatio(2, plan.nonHydrogenAtoms, inflection.f1, row.f1));
        }
    }
    EXPECT_TRUE(plan.separationNote.empty());
    EXPECT_FALSE(plan.peakAndInflectionInseparable);
    // The peak's ratio carries the scan's uncertainty; the high remote, from the table, none.
    ASSERT_GT(peak.bijvoetSigma.value_or(0), 0);
    // Ratios are shown as percentages with two decimals, and the bytes C2 B1 are the ± sign in
    // UTF-8. The high remote's figure is followed directly by "%", which shows that it carries no
    // uncertainty.
    EXPECT_NE(plan.sadNote.find("Bijvoet ratio " + formatFixed(peak.bijvoetRatio * 100, 0, 2) +
                                " \xC2\xB1 " + formatFixed(*peak.bijvoetSigma * 100, 0, 2) +
                                " % (high remote: " + formatFixed(high.bijvoetRatio * 100, 0, 2) +
                                " %,"),
              std::string::npos)
        << plan.sadNote;
    EXPECT_EQ(sourceNoteOf(plan), plan.scanNote);
    EXPECT_TRUE(plan.scanNote.starts_with("From the scan selenate.xdi (ln(i0/itrans)): f'' "
                                          "scaled to the table (Cromer-Liberman), scale 0.5000"))
        << plan.scanNote;

    const std::vector<PlanTableRow> rows = planTableRows(plan);
    // With a scan in play the role's name is followed by its source, while a plan from the table
    // alone gives plain "Peak".
    EXPECT_EQ(rows[1][0], "Peak (from scan)");
    EXPECT_EQ(rows[4][0], "High remote (from table)");
}

TEST(ScanPlanTest, TheScansEdgeOnly) {
    const ElementTables tables =
        readElementTables(VORTELA_DATA_DIR, DataSet::CromerLiberman, Selenium);
    PlanRequest request;
    // The scan was analysed for edge index 0, so asking for index 3 must be refused with both
    // edges named.
    request.edge = 3; // L3
    try {
        planFromScan(whiteLineScan(tables), *tables.curve, tables.edges, request);
        ADD_FAILURE();
    } catch (const PlanError& error) {
        EXPECT_STREQ(error.what(), "The scan selenate.xdi is of the K edge, not the L3 edge.");
    }
}

TEST(ScanPlanTest, APlanFromTheTableKeepsTheFreeAtomNote) {
    const ElementTables tables =
        readElementTables(VORTELA_DATA_DIR, DataSet::CromerLiberman, Selenium);
    const WavelengthPlan plan = planWavelengths(*tables.curve, tables.edges, PlanRequest{});
    // Without a scan there is no scan note, and the source note falls back to the free-atom one.
    EXPECT_EQ(sourceNoteOf(plan), FreeAtomNote);
    EXPECT_EQ(planTableRows(plan)[1][0], "Peak");
}

} // namespace
} // namespace vortela
