// The band map's spots: one per call and band, merged within 0.1 kHz, aged and expired, kept
// in frequency order and bounded; their marks against the worked table; the grab order across
// the band's ends; and the rows the pane draws around the radio.
#include "scoring/band_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/calls.h"
#include "rules/worked.h"
#include "scoring/analysis.h"
#include "scoring/band_map_pane.h"
#include "support/harness.h"

namespace kelp::scoring {
namespace {

using testing::TestProgram;

constexpr std::int64_t kMinute = 60'000;

link::Spot At(std::string call, std::int64_t hz, std::string spotter = "W3LPL") {
    link::Spot s;
    s.call = std::move(call);
    s.hz = hz;
    s.spotter = std::move(spotter);
    return s;
}

// "CALL@kHz" for each spot of the band, lowest first.
std::vector<std::string> Map(const ClusterState& c, int band) {
    std::vector<std::string> out;
    for (const BandMapSpot* s : SpotsOnBand(c, band))
        out.push_back(s->call + "@" + link::KiloHertzText(s->hz));
    return out;
}

TEST(BandMapSpots, OnePerCallAndBandMergedWithinATenthOfAKiloHertz) {
    ClusterState c;
    EXPECT_TRUE(AddSpot(c, At("UA3AAA", 14025000), 0));
    EXPECT_TRUE(AddSpot(c, At("RK3AA", 14010000), 0));
    EXPECT_TRUE(AddSpot(c, At("UA3AAA", 7012000), 0));  // another band: a spot of its own
    // A newer spot of a call moves it; one within 100 Hz of another takes its place.
    EXPECT_TRUE(AddSpot(c, At("UA3AAA", 14030000), kMinute));
    EXPECT_TRUE(AddSpot(c, At("DL1ABC", 14010060), kMinute));
    // 150 Hz apart: two spots.
    EXPECT_TRUE(AddSpot(c, At("RW3CC", 14030150), kMinute));
    // Off every contest band: left out.
    EXPECT_FALSE(AddSpot(c, At("UA3XYZ", 10120000), kMinute));
    EXPECT_FALSE(AddSpot(c, At("UA3XYZ", 144300000), kMinute));
    EXPECT_EQ(Map(c, 4),
              (std::vector<std::string>{"DL1ABC@14010.1", "UA3AAA@14030.0", "RW3CC@14030.2"}));
    EXPECT_EQ(Map(c, 3), (std::vector<std::string>{"UA3AAA@7012.0"}));
    EXPECT_TRUE(c.MapChanged);
}

TEST(BandMapSpots, ExpireAfterTheirLifeAndStayBounded) {
    ClusterState c;
    c.LifeMs = 15 * kMinute;
    AddSpot(c, At("UA3AAA", 14025000), 0);
    AddSpot(c, At("RK3AA", 14026000), 5 * kMinute);
    c.MapChanged = false;
    EXPECT_FALSE(ExpireSpots(c, 15 * kMinute - 1));
    EXPECT_FALSE(c.MapChanged);
    EXPECT_TRUE(ExpireSpots(c, 15 * kMinute));
    EXPECT_EQ(Map(c, 4), (std::vector<std::string>{"RK3AA@14026.0"}));
    // A respot refreshes the life.
    AddSpot(c, At("RK3AA", 14026000), 19 * kMinute);
    EXPECT_FALSE(ExpireSpots(c, 30 * kMinute));
    EXPECT_TRUE(ExpireSpots(c, 34 * kMinute));
    EXPECT_TRUE(c.Spots.empty());

    // A flood of distinct calls: the oldest go, the newest stay, in frequency order.
    for (int i = 0; i < 3000; ++i)
        AddSpot(c, At("R" + std::to_string(i) + "A", 14000000 + (i * 7919 % 3000) * 110), i);
    EXPECT_EQ(c.Spots.size(), ClusterState::kMaxSpots);
    for (const BandMapSpot& s : c.Spots) EXPECT_GE(s.heardMs, 3000 - 1000);
    EXPECT_TRUE(
        std::is_sorted(c.Spots.begin(), c.Spots.end(),
                       [](const BandMapSpot& a, const BandMapSpot& b) { return a.hz < b.hz; }));
}

struct MarksFixture : ::testing::Test {
    MarksFixture() {
        p.cluster.LifeMs = 15 * kMinute;
        rules::EnterWorked(p.scoring, "RK3AA", 4);  // worked on 14
        const std::uint8_t oblast3a = rules::OblastOfCall({}, "RA3AB");
        p.scoring.OblastWorked[oblast3a] = 1;
        p.scoring.ZoneWorked[4][rules::ZoneOfOblast(oblast3a)] = 1;
    }
    unsigned Marks(const std::string& call, std::int64_t hz, std::int64_t heard, std::int64_t now) {
        ClusterState& c = p.cluster;
        c.Spots.clear();
        AddSpot(c, At(call, hz), heard);
        return MarksOf(p, c.Spots.front(), now);
    }
    TestProgram t;
    Program& p = t.p();
};

TEST_F(MarksFixture, DupeNewOblastNewZoneScoresNothingAndFreshness) {
    const std::uint8_t oblast3a = rules::OblastOfCall({}, "RA3AB");
    // RK3AA: a dupe on 14 only; its oblast (the same as RA3AB's) is worked.
    EXPECT_EQ(Marks("RK3AA", 14025000, 0, 0), kMarkDupe | kMarkFresh);
    EXPECT_EQ(Marks("RK3AA", 7025000, 0, 0), kMarkFresh | kMarkNewZone);
    ASSERT_EQ(rules::OblastOfCall({}, "RK3AA"), oblast3a);
    // An oblast not worked yet, in a zone not worked on 14.
    const unsigned ua9 = Marks("UA9AX", 14018000, 0, 0);
    EXPECT_TRUE(ua9 & kMarkNewOblast);
    EXPECT_TRUE(ua9 & kMarkNewZone);
    EXPECT_FALSE(ua9 & (kMarkDupe | kMarkNoScore));
    // Not Russian: scores nothing, whatever else.
    EXPECT_EQ(Marks("DL5XYZ", 14030000, 0, 0), kMarkNoScore | kMarkFresh);
    // Fresh for the first fifth of the life (3 minutes of 15), then old.
    EXPECT_TRUE(Marks("DL5XYZ", 14030000, 0, 3 * kMinute - 1) & kMarkFresh);
    EXPECT_FALSE(Marks("DL5XYZ", 14030000, 0, 3 * kMinute) & kMarkFresh);
}

TEST_F(MarksFixture, TheRowShowsFrequencyCallMarkAndAge) {
    ClusterState& c = p.cluster;
    AddSpot(c, At("RK3AA", 14025000), 0);
    AddSpot(c, At("UA3AAA/MM/QRP", 1838960), 0);
    EXPECT_EQ(BandMapRow(c.Spots[1], MarksOf(p, c.Spots[1], 0), 0), " 14025.0 RK3AA      D  0m");
    EXPECT_EQ(BandMapRow(c.Spots[0], MarksOf(p, c.Spots[0], 0), 14 * kMinute + 59'999),
              "  1839.0 UA3AAA/MM/ Z 14m");
}

struct GrabCase {
    const char* what;
    std::int64_t fromHz;
    bool up, skipDupes;
    const char* call;  // nullptr: none
};

TEST_F(MarksFixture, GrabTakesTheNextSpotAndGoesOnPastTheBandsEnds) {
    ClusterState& c = p.cluster;
    for (const auto& [call, hz] : std::vector<std::pair<std::string, std::int64_t>>{
             {"UA9AX", 14018000}, {"RK3AA", 14025000}, {"DL5XYZ", 14030500}, {"UA3BB", 7012000}})
        AddSpot(c, At(call, hz), 0);
    const GrabCase cases[] = {
        {"up from below all", 14000000, true, false, "UA9AX"},
        {"up from a spot: the next one", 14018000, true, false, "RK3AA"},
        {"within 50 Hz counts as on the spot", 14018040, true, false, "RK3AA"},
        {"up past the top: the lowest", 14030500, true, false, "UA9AX"},
        {"down from above all", 14350000, false, false, "DL5XYZ"},
        {"down from a spot", 14030500, false, false, "RK3AA"},
        {"down past the bottom: the highest", 14018000, false, false, "DL5XYZ"},
        {"skipping the dupe", 14018000, true, true, "DL5XYZ"},
        {"skipping the dupe downwards", 14030500, false, true, "UA9AX"},
    };
    for (const GrabCase& g : cases) {
        const BandMapSpot* s = NextSpot(p, 4, g.fromHz, g.up, g.skipDupes);
        ASSERT_NE(s, nullptr) << g.what;
        EXPECT_EQ(s->call, g.call) << g.what;
    }
    EXPECT_EQ(NextSpot(p, 5, 21000000, true, false), nullptr);
    c.Spots.erase(c.Spots.begin() + 2, c.Spots.end());  // UA3BB on 7 and UA9AX on 14 remain
    EXPECT_EQ(NextSpot(p, 4, 14018000, true, false)->call, "UA9AX");  // the only one

    // By part of the call: the nearest of those that hold it.
    AddSpot(c, At("UA9AY", 14040000), 0);
    EXPECT_EQ(SpotMatching(p, 4, "UA9", 14039000)->call, "UA9AY");
    EXPECT_EQ(SpotMatching(p, 4, "UA9", 14000000)->call, "UA9AX");
    EXPECT_EQ(SpotMatching(p, 4, "ZZ", 14000000), nullptr);
    EXPECT_EQ(SpotMatching(p, 4, "", 14000000), nullptr);
}

}  // namespace
}  // namespace kelp::scoring
