/*
 * Checks the wavelength planner on small made-up curves whose peak, dip and jump can be followed
 * by hand. A planning test takes a curve, a set of edge energies and a request through
 * planWavelengths, then reads the resulting plan by role. Tests with several cases keep them in a
 * table run by one loop, and SCOPED_TRACE names the case that fails. The two ratio formulas are
 * first checked alone against hand-computed percentages, then serve to check the ratios a plan
 * carries. Input that cannot be planned must raise PlanError with an exact text.
 */
#include "plan/WavelengthPlan.h"
#include "plan/AnomalousSignal.h"
#include "tests/plan/PlanFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vortela {
namespace {

using test::fineEdgeCurve;
using test::fineEdges;
using test::TablePoint;

// One table, edge and pair of remote offsets, with the four energies the plan must choose. Offsets
// are in eV from the edge, negative for the low remote.
struct Placement {
    const char* name;
    std::vector<TablePoint> points;
    Real edge;
    Real lowOffset;
    Real highOffset;
    std::array<Real, WavelengthRoleCount> energies; // peak, inflection, low, high remote
    // Not owned. Two cases point into std::string locals of the test, so those strings must be
    // declared before the case table and outlive it.
    const char* separationNote;
};

// The dip deepens by 0.1 per point up to the jump, so the lowest f' is the last point before
// jumpAt, and a point exactly on jumpAt already counts as above it. From 9000 in steps of 53 with
// the jump at 10007, point 18 (9954 eV, f' -4.8) is the dip and point 19 (10007 eV) is the first
// with f'' 4.0. All later points tie with it, so the peak is there only because the first of
// equals wins.
std::vector<TablePoint> everyFrom(Real first, Real step, int count, Real jumpAt) {
    std::vector<TablePoint> points;
    for (int k = 0; k < count; ++k) {
        const Real e = first + step * k;
        // f' lowest just below the jump, f'' high above it.
        points.push_back({e, e < jumpAt ? -3 - k * 0.1 : -1.0, e < jumpAt ? 0.5 : 4.0});
    }
    return points;
}

// The plan of a hand-made "Fe" table around one edge at `edge`.
WavelengthPlan planOf(const std::vector<TablePoint>& points, Real edge,
                      const PlanRequest& request) {
    // Only the first of the six edges, K, gets an energy; the zeros stand for edges without one.
    // The request must therefore ask for edge 0.
    CurveSlot curve;
    test::fillSlot(curve, "FE", points);
    return planWavelengths(curve, {edge, 0, 0, 0, 0, 0}, request);
}

// Starts with the colon because it is appended straight to the first half of a note. That half has
// to be a std::string, since two C strings cannot be joined with +.
constexpr const char* ScanMust =
    ": a free-atom table cannot separate them; a fluorescence scan on the sample must.";

TEST(WavelengthPlan, PlacesPeakInflectionAndRemotesOnTabulatedPoints) {
    // f' dips at 10000 eV, f'' jumps at 10020 eV: one tabulated point lies between the two.
    std::vector<TablePoint> fine;
    // f' is -8 at 10000 eV and already back to -5 one point on. f'' falls by 0.001 per eV after
    // the jump, which makes 10020 eV the single highest point rather than one of a plateau.
    for (int e = 9000; e <= 11000; e += 10) {
        fine.push_back({static_cast<Real>(e), -2 - 6 / (1 + std::abs(e - 10000) / 10.0),
                        e < 10020 ? 0.5 : 4.0 - (e - 10020) * 0.001});
    }
    // Held in a named string because the case keeps only a pointer to its text; a temporary would
    // be gone before the loop reads it.
    const std::string coarseNote =
        std::string("Peak (10007.0 eV) and inflection (9954.0 eV) lie on the two sides of one "
                    "jump, with no tabulated point between them") +
        ScanMust;
    const std::string farNote =
        std::string("Peak (10000.0 eV) and inflection (9800.0 eV) lie on the two sides of one "
                    "jump, with no tabulated point between them") +
        ScanMust;
    // A remote is the point nearest to edge plus offset. In the coarse table 9990 - 200 = 9790
    // goes to 9795, and 9990 + 500 = 10490 goes to 10484. In the last case the targets 9700 and
    // 10500 both lie halfway between points 200 eV apart, so the earlier ones, 9600 and 10400,
    // win.
    const std::vector<Placement> cases = {
        {"distinct peak and dip", fine, 10000, -200, 500, {10020, 10000, 9800, 10500}, ""},
        // Halfway between two points the first in file order wins.
        {"remote halfway between points", fine, 10000, -205, 505, {10020, 10000, 9790, 10500}, ""},
        // Points 53 eV apart: the dip and the jump are neighbouring points.
        {"coarse table",
         everyFrom(9000, 53, 40, 10007),
         9990,
         -200,
         500,
         {10007, 9954, 9795, 10484},
         coarseNote.c_str()},
        // No point within 50 eV: the points either side of the edge stand in for the windows.
        {"no point near the edge",
         everyFrom(9000, 200, 11, 10000),
         9900,
         -200,
         600,
         {10000, 9800, 9600, 10400},
         farNote.c_str()},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        PlanRequest request;
        request.lowRemoteOffset = c.lowOffset;
        request.highRemoteOffset = c.highOffset;
        const WavelengthPlan plan = planOf(c.points, c.edge, request);
        for (std::size_t role = 0; role < c.energies.size(); ++role) {
            SCOPED_TRACE(WavelengthRoleNames[role]);
            // Exact comparison is right here: the plan must return a tabulated energy itself, not
            // an interpolated one, and these are whole numbers.
            EXPECT_EQ(plan.wavelengths[role].energy, c.energies[role]);
        }
        EXPECT_EQ(plan.separationNote, c.separationNote);
        // The table was filled with "FE"; the plan gives the symbol in its usual spelling.
        EXPECT_EQ(plan.symbol, "Fe");
    }
}

// Peak and inflection that are one wavelength on the beamline: the note says a scan must part
// them, and the peak gets no dispersive ratio against an inflection that is not apart from it.
TEST(WavelengthPlan, PeakAndInflectionThatAreOneWavelength) {
    struct Separation {
        const char* name;
        std::vector<TablePoint> points;
        CurveSource source;
        std::string note; // empty: peak and inflection are two wavelengths
        // Kept apart from the note because the two can differ: points of a measured scan may be
        // just as inseparable, yet the plan then carries no note.
        bool inseparable;
    };
    // Points every 0.5 eV around a 10 keV edge (bandwidth 1.4 eV); f' lowest at dipAt, f''
    // highest at peakAt.
    const auto halfVoltSteps = [](Real dipAt, Real peakAt) {
        std::vector<TablePoint> points;
        // Steps of 0.5 are exact in binary, so the == tests below do hit dipAt and peakAt,
        // provided both are multiples of 0.5 in this range. The range must also hold the default
        // remotes, 200 eV below and 500 eV above the edge, or the plan would be refused.
        for (Real e = 9800; e <= 10600; e += 0.5) {
            points.push_back({e, e == dipAt ? -9.0 : -3.0, e == peakAt ? 5.0 : 1.0});
        }
        return points;
    };
    // The bandwidth is 1.4e-4 of the edge energy, 1.4 eV at 10000 eV. A distance of 1 eV is too
    // close even with a point at 10000.5 between; 1.5 eV is enough. The gap case is 10 eV wide,
    // well over the bandwidth, and is inseparable only because no point lies between its two
    // sides.
    const std::vector<Separation> cases = {
        {"same point", halfVoltSteps(10000, 10000), CurveSource::FreeAtomTable,
         std::string("Peak and inflection fall on the same tabulated point (10000.0 eV)") +
             ScanMust,
         true},
        {"closer than the bandwidth", halfVoltSteps(10000, 10001), CurveSource::FreeAtomTable,
         std::string("Peak (10001.0 eV) and inflection (10000.0 eV) lie 1 eV apart, closer "
                     "than the monochromator's bandwidth (1.4 eV, Si(111))") +
             ScanMust,
         true},
        {"just wider than the bandwidth", halfVoltSteps(10000, 10001.5), CurveSource::FreeAtomTable,
         "", false},
        {"neighbours across a gap wider than the bandwidth",
         {{9700, -3, 1}, {9995, -9, 1}, {10005, -3, 5}, {10400, -3, 1}, {10600, -3, 1}},
         CurveSource::FreeAtomTable,
         std::string("Peak (10005.0 eV) and inflection (9995.0 eV) lie on the two sides of one "
                     "jump, with no tabulated point between them") +
             ScanMust,
         true},
        {"same point of a measured scan", halfVoltSteps(10000, 10000), CurveSource::MeasuredScan,
         "", true},
        {"close points of a measured scan", halfVoltSteps(10000, 10000.5),
         CurveSource::MeasuredScan, "", true},
    };
    for (const Separation& c : cases) {
        SCOPED_TRACE(c.name);
        PlanRequest request;
        request.curveSource = c.source;
        const WavelengthPlan plan = planOf(c.points, 10000, request);
        EXPECT_EQ(plan.separationNote, c.note);
        EXPECT_EQ(plan.peakAndInflectionInseparable, c.inseparable);
        EXPECT_EQ(plan.at(WavelengthRole::Peak).dispersiveRatio.has_value(), !c.inseparable);
        // The high remote stays clear of the inflection in all these tables, so losing the peak's
        // ratio must not cost the remote its own.
        EXPECT_TRUE(plan.at(WavelengthRole::HighRemote).dispersiveRatio.has_value());
    }
}

TEST(WavelengthPlan, SpacingIsHalfTheGapBetweenNeighboursOrTheGapAtAnEnd) {
    CurveSlot curve;
    test::fillSlot(curve, "SE",
                   {{100, -1, 1}, {110, -2, 1}, {130, -9, 5}, {160, -2, 4}, {1000, -1, 3}});
    PlanRequest request;
    // From the edge at 130 these offsets land on 100 and 1000, the first and last points, where
    // there is a neighbour on one side only.
    request.lowRemoteOffset = -30;
    request.highRemoteOffset = 870;
    const WavelengthPlan plan = planWavelengths(curve, {130, 0, 0, 0, 0, 0}, request);
    // The peak at 130 lies between 110 and 160, so (160 - 110) / 2 = 25. At the ends the single
    // gap counts in full: 110 - 100 = 10 and 1000 - 160 = 840.
    EXPECT_EQ(plan.at(WavelengthRole::Peak).spacing, 25);
    EXPECT_EQ(plan.at(WavelengthRole::LowRemote).spacing, 10);
    EXPECT_EQ(plan.at(WavelengthRole::HighRemote).spacing, 840);
}

// Hand-computed: 1 Se per 100 residues is N_T = 780; sqrt(2/780) * 3.85 / 6.7 = 2.91 %.
TEST(AnomalousSignal, RatiosOfHendricksonAndOgata) {
    struct Ratio {
        const char* name;
        // A fraction, multiplied by 100 before it is compared with the percentage.
        Real computed;
        Real percent;
        Real tolerance;
    };
    // 7.8 non-hydrogen atoms are counted per residue.
    const Real seAtoms = nonHydrogenAtomsOfResidues(100);
    EXPECT_DOUBLE_EQ(seAtoms, 780);
    // The dispersive ratio has the 2 under the root on the other side: sqrt(1 / (2 * 780)) * 5.79
    // / 6.7 = 2.188 %. It takes the size of the f' difference, so -3.0 and -9.5 give 6.5 in either
    // order. Each tolerance is half a unit of the last digit written.
    const std::vector<Ratio> cases = {
        {"Bijvoet, 1 Se in 100 residues", bijvoetRatio(1, seAtoms, 3.85), 2.91, 0.005},
        {"Bijvoet, 2 sites in 1000 atoms", bijvoetRatio(2, 1000, 10), 9.4396, 0.00005},
        {"dispersive, 1 site in 780 atoms", dispersiveRatio(1, 780, -9.79, -4.0), 2.1880, 0.00005},
        {"dispersive, either order", dispersiveRatio(3, 7800, -3.0, -9.5), 1.3454, 0.00005},
    };
    for (const Ratio& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.computed * 100, c.percent, c.tolerance);
    }
}

TEST(WavelengthPlan, SignalOfEveryWavelengthAgainstTheInflection) {
    PlanRequest byResidues; // 1 site in 100 residues
    PlanRequest byAtoms;
    byAtoms.sizeUnit = MoleculeSizeUnit::Atoms;
    // The same molecule as 100 residues at 7.8 atoms each, so both requests must lead to the same
    // Bijvoet ratios.
    byAtoms.moleculeSize = 780;
    const auto curve = fineEdgeCurve();
    const WavelengthPlan plan = planWavelengths(*curve, fineEdges(), byResidues);
    const WavelengthPlan same = planWavelengths(*curve, fineEdges(), byAtoms);

    EXPECT_DOUBLE_EQ(plan.nonHydrogenAtoms, 780);
    const Real inflectionF1 = plan.at(WavelengthRole::Inflection).f1;
    for (std::size_t role = 0; role < plan.wavelengths.size(); ++role) {
        SCOPED_TRACE(WavelengthRoleNames[role]);
        const PlannedWavelength& row = plan.wavelengths[role];
        EXPECT_DOUBLE_EQ(row.bijvoetRatio, bijvoetRatio(1, 780, row.f2));
        // The fixture's dip and jump are neighbouring points, so the peak is no wavelength apart
        // from the inflection: only the remotes have a dispersive ratio.
        EXPECT_EQ(row.dispersiveRatio.has_value(),
                  row.role == WavelengthRole::LowRemote || row.role == WavelengthRole::HighRemote);
        if (row.dispersiveRatio) {
            EXPECT_DOUBLE_EQ(*row.dispersiveRatio, dispersiveRatio(1, 780, inflectionF1, row.f1));
        }
        EXPECT_DOUBLE_EQ(same.wavelengths[role].bijvoetRatio, row.bijvoetRatio);
    }
    // With one site in 780 atoms, an f'' of 4.0 gives sqrt(2 / 780) * 4.0 / 6.7 = 3.02 %, and an
    // f'' of 3.5 gives 2.65 %.
    EXPECT_EQ(plan.sadNote, "SAD: collect at the peak, Bijvoet ratio 3.02 % (high remote: 2.65 %, "
                            "with less absorption and radiation damage).");
}

struct BadInput {
    const char* name;
    // Spoils one thing in an otherwise good input, in place. The parameters are references so that
    // the edit reaches the objects planned afterwards, and a case names only the argument it
    // touches.
    std::function<void(PlanRequest&, std::array<Real, EdgeCount>&, CurveSlot&)> change;
    const char* message;
};

TEST(WavelengthPlan, RefusesBadInputWithAClearMessage) {
    // The wording also fixes which check speaks first. With K moved to 20000 eV the default edge
    // lies outside the table, but as no other edge is inside either, the general message is due;
    // the message about one edge appears only while another is in range. An offset of exactly 0 is
    // refused, as a remote may not sit on the edge.
    const std::vector<BadInput> cases = {
        {"no points", [](auto&, auto&, CurveSlot& c) { c.PointCount = 0; },
         "There are no tabulated points for Fe."},
        {"no edge in range", [](auto&, auto& e, auto&) { e = {20000, 0, 500, 0, 0, 0}; },
         "Fe has no absorption edge within the table's range, 9000.0 to 11000.0 eV."},
        {"edge with no energy", [](auto& r, auto&, auto&) { r.edge = 1; },
         "No energy is known for the L1 edge of Fe."},
        {"edge outside the table", [](auto& r, auto&, auto&) { r.edge = 2; },
         "The L2 edge of Fe, 500.0 eV, lies outside the table's range, 9000.0 to 11000.0 eV."},
        {"no such edge", [](auto& r, auto&, auto&) { r.edge = 6; },
         "There is no such absorption edge."},
        {"no anomalous atom", [](auto& r, auto&, auto&) { r.anomalousSites = 0; },
         "The number of anomalous atoms must be 1 or more."},
        {"negative anomalous atoms", [](auto& r, auto&, auto&) { r.anomalousSites = -2; },
         "The number of anomalous atoms must be 1 or more."},
        {"no residue", [](auto& r, auto&, auto&) { r.moleculeSize = 0; },
         "The number of residues must be 1 or more."},
        {"negative atoms",
         [](auto& r, auto&, auto&) {
             // The unit is changed too because the message names what is counted, residues or
             // atoms.
             r.sizeUnit = MoleculeSizeUnit::Atoms;
             r.moleculeSize = -780;
         },
         "The number of non-hydrogen atoms must be 1 or more."},
        {"low remote above the edge", [](auto& r, auto&, auto&) { r.lowRemoteOffset = 100; },
         "The low remote lies below the edge: its offset must be below 0 eV."},
        {"low remote on the edge", [](auto& r, auto&, auto&) { r.lowRemoteOffset = 0; },
         "The low remote lies below the edge: its offset must be below 0 eV."},
        {"high remote below the edge", [](auto& r, auto&, auto&) { r.highRemoteOffset = -5; },
         "The high remote lies above the edge: its offset must be above 0 eV."},
        {"low remote below the table", [](auto& r, auto&, auto&) { r.lowRemoteOffset = -1001; },
         "The low remote, 8999.0 eV (edge - 1001 eV), lies outside the table's range, 9000.0 to "
         "11000.0 eV."},
        {"high remote above the table", [](auto& r, auto&, auto&) { r.highRemoteOffset = 1000.5; },
         "The high remote, 11000.5 eV (edge + 1000.5 eV), lies outside the table's range, 9000.0 "
         "to 11000.0 eV."},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        // Fetched again for every case, since change writes into the curve: the PointCount of 0
        // from the first case must not reach the next.
        auto curve = fineEdgeCurve();
        auto edges = fineEdges();
        PlanRequest request;
        c.change(request, edges, *curve);
        try {
            planWavelengths(*curve, edges, request);
            // Reached only if planning returned. An exception of another type is not caught here
            // and fails the test by itself.
            ADD_FAILURE() << "no error";
        } catch (const PlanError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// Counterpart of the refusals at -1001 and 1000.5 eV: the table's range includes both its ends,
// 9000 and 11000 eV.
TEST(WavelengthPlan, RemotesAtTheVeryEndsOfTheTableAreAccepted) {
    auto curve = fineEdgeCurve();
    PlanRequest request;
    request.lowRemoteOffset = -1000;
    request.highRemoteOffset = 1000;
    const WavelengthPlan plan = planWavelengths(*curve, fineEdges(), request);
    EXPECT_EQ(plan.at(WavelengthRole::LowRemote).energy, 9000);
    EXPECT_EQ(plan.at(WavelengthRole::HighRemote).energy, 11000);
    EXPECT_EQ(plan.at(WavelengthRole::HighRemote).spacing, 10);
}

TEST(WavelengthPlan, EdgesInRangeAndTheEdgeAPlanStartsFrom) {
    auto curve = fineEdgeCurve();
    struct EdgeCase {
        const char* name;
        std::array<Real, EdgeCount> edges;
        // Indices into edges, in the order K, L1, L2, L3, M1, M2.
        std::vector<int> inRange;
        std::optional<int> preferred;
    };
    // K is preferred when it is in range; otherwise L3 comes before L1 and L2 although its index
    // is higher. In the M case 9000 eV, the table's first energy, counts as inside and 8999 does
    // not.
    const std::vector<EdgeCase> cases = {
        {"K in range", {10000, 9500, 0, 9100, 0, 0}, {0, 1, 3}, 0},
        {"L3 before L1", {20000, 10800, 10400, 9100, 0, 0}, {1, 2, 3}, 3},
        {"only an M edge", {20000, 0, 0, 0, 9000, 8999}, {4}, 4},
        {"table's ends count", {11000, 0, 0, 0, 0, 0}, {0}, 0},
        {"none", {20000, 0, 0, 0, 0, 0}, {}, std::nullopt},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(edgesInRange(*curve, c.edges), c.inRange);
        EXPECT_EQ(preferredEdge(*curve, c.edges), c.preferred);
    }
}

} // namespace
} // namespace vortela
