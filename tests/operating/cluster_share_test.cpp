// Positions of a multi-operator station on the test engine sharing the DX cluster, in virtual
// time: the feed's spots fill every position's band map, a position without a feed grabs them
// and posts through the feed (the node gets each post once), and a malformed or foreign shared
// text is dropped.
#include "operating/cluster_share.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "log/log_fixtures.h"
#include "operating/cluster_follow.h"
#include "operating/cluster_keys.h"
#include "operating/station_follow.h"
#include "platform/fake/fake_cluster.h"
#include "platform/fake/fake_station.h"
#include "rules/rig_bands.h"

namespace kelp::testing {
namespace {

using platform::fake::FakeStation;
using platform::fake::FakeStationEngine;

const char* const kSpots =
    "DX de W3LPL:     14018.0  UA9AX        cq cq                          1200Z\r\n"
    "DX de PJ2A-#:    14025.0  RK3AA          CW    16 dB  31 WPM  CQ      1201Z\r\n"
    "DX de DL1ABC-#:  14030.5  DL5XYZ       up 1\a\a                      1202Z\r\n"
    "To ALL de RA3XX: band open to JA\r\n";

struct Position : Contest {
    Position(FakeStationEngine& engine, int number, bool feed)
        : Contest({}, 1), link(t.fake.clock, engine) {
        auto& p = t.p();
        p.setup.Band = rules::BandOfFrequency(14018000);
        auto& o = p.options.station;
        o.enabled = true;
        o.position = number;
        o.servers = {"nats://127.0.0.1:4222"};
        o.token = "secret";
        if (feed) p.options.cluster.host = "node.example.org";
        p.platform.station = &link;
        // As the program has it: the node's link is there whether the section names one or not.
        p.platform.cluster = &node;
        node.Receive(0, "login: ");
        operating::PrepareStation(p);
        operating::StartStation(p);
        operating::StartCluster(p);
    }
    // One turn of the main loop, 50 ms after the one before.
    void Turn() {
        t.p().clock().Delay(50);
        operating::StationTick(t.p());
        operating::ClusterTick(t.p());
    }
    Program& p() { return t.p(); }
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        for (const auto& s : p().cluster.Spots)
            calls.push_back(s.call + "@" + std::to_string(s.hz));
        return calls;
    }
    // The spot lines this position's node was sent (the login answer left out).
    std::vector<std::string> Posts() {
        std::vector<std::string> posts;
        for (const auto& s : node.sent)
            if (s.text != "UA3DX") posts.push_back(s.text);
        return posts;
    }

    FakeStation link;
    platform::fake::FakeCluster node{t.fake.clock};
};

struct SharedCluster : ::testing::Test {
    // Positions 1.. with a feed where `feeds` says so.
    void Make(std::vector<bool> feeds) {
        engine.name = "UA3DX";
        for (std::size_t i = 0; i < feeds.size(); ++i)
            positions.push_back(
                std::make_unique<Position>(engine, static_cast<int>(i + 1), feeds[i]));
    }
    Position& At(int n) { return *positions[static_cast<std::size_t>(n - 1)]; }
    void Run(int ms = 3000) {
        for (int elapsed = 0; elapsed < ms; elapsed += 50)
            for (auto& position : positions) position->Turn();
    }

    FakeStationEngine engine;
    std::vector<std::unique_ptr<Position>> positions;
};

TEST_F(SharedCluster, APositionWithoutAFeedHoldsTheFeedsSpotsAndGrabsThem) {
    Make({true, false});
    At(1).node.Receive(1000, kSpots);
    Run(4000);
    ASSERT_EQ(At(1).Calls().size(), 3u);
    EXPECT_EQ(At(2).Calls(), At(1).Calls());
    EXPECT_TRUE(At(2).p().cluster.Lines.empty());  // only spots are shared
    EXPECT_TRUE(operating::ClusterKeysWork(At(2).p()));
    // A newer spot of a call replaces the older one there as here.
    At(1).node.Receive(5000, "DX de K1TTT:     14021.0  UA9AX   again     1210Z\r\n");
    Run(2000);
    EXPECT_EQ(At(2).Calls(), At(1).Calls());
    EXPECT_EQ(At(2).Calls().front(), "UA9AX@14021000");

    auto& p = At(2).p();
    operating::GrabSpot(p, true);
    EXPECT_EQ(p.entry.CallField.Str(), "UA9AX");
    operating::GrabSpot(p, true);
    EXPECT_EQ(p.entry.CallField.Str(), "RK3AA");
    p.entry.CallField = "5XY";
    operating::GrabSpotOfCall(p);
    EXPECT_EQ(p.entry.CallField.Str(), "DL5XYZ");
}

// The node gets a post once however many positions there are; with two feeds the lowest
// numbered one whose node is up posts for a position without one, each feed its own.
TEST_F(SharedCluster, APostFromAPositionWithoutAFeedReachesOneNodeOnce) {
    Make({true, false, true});
    Run(4000);
    EXPECT_EQ(operating::PostingFeed(At(2).p()), 1);
    EXPECT_EQ(operating::PostingFeed(At(3).p()), 3);
    EXPECT_TRUE(operating::SendSpotLine(At(2).p(), "DX 14025.0 RK3AA tnx"));
    Run(1000);
    EXPECT_EQ(At(1).Posts(), std::vector<std::string>{"DX 14025.0 RK3AA tnx"});
    EXPECT_TRUE(At(3).Posts().empty());
    EXPECT_EQ(At(1).p().cluster.Posted.back(), "DX 14025.0 RK3AA tnx");

    // Position 1's node goes down: it says so, and position 3 posts from then on.
    At(1).node.Down(At(1).p().clock().MonotonicMs());
    Run(4000);
    EXPECT_EQ(operating::PostingFeed(At(2).p()), 3);
    EXPECT_EQ(operating::PostingFeed(At(1).p()), 3);  // its own post goes through 3 too
    EXPECT_TRUE(operating::SendSpotLine(At(2).p(), "DX 14030.5 DL5XYZ"));
    Run(1000);
    EXPECT_EQ(At(3).Posts(), std::vector<std::string>{"DX 14030.5 DL5XYZ"});
    EXPECT_EQ(At(1).Posts().size(), 1u);

    // No feed up at all: nothing is sent, and Alt+R says the cluster is not connected.
    At(3).node.Down(At(3).p().clock().MonotonicMs());
    Run(4000);
    EXPECT_EQ(operating::PostingFeed(At(2).p()), 0);
    EXPECT_FALSE(operating::SendSpotLine(At(2).p(), "DX 14018.0 UA9AX"));
}

// A feed that goes quiet (its computer switched off) is not posted through after a while.
TEST_F(SharedCluster, AFeedNotHeardForTenSecondsDoesNotPost) {
    Make({true, false});
    Run(4000);
    EXPECT_EQ(operating::PostingFeed(At(2).p()), 1);
    At(1).link.Cut(true);
    for (int elapsed = 0; elapsed < 11000; elapsed += 50) At(2).Turn();
    EXPECT_EQ(operating::PostingFeed(At(2).p()), 0);
}

// A position cut off from the engine cannot post through another position's feed.
TEST_F(SharedCluster, APositionCutOffFromTheEngineDoesNotPost) {
    Make({true, false});
    Run(4000);
    At(2).link.Cut(true);
    EXPECT_EQ(operating::PostingFeed(At(2).p()), 0);
    EXPECT_FALSE(operating::SendSpotLine(At(2).p(), "DX 14018.0 UA9AX"));
    At(2).link.Cut(false);
    Run(100);
    EXPECT_TRUE(At(1).Posts().empty());
}

TEST_F(SharedCluster, MalformedAndForeignSharedTextsAreDropped) {
    Make({true, false});
    Run(1000);
    const std::string spot = "DX de W3LPL:     14018.0  UA9AX        cq cq      1200Z";
    const std::string bad[] = {
        "",
        "x",
        "1",
        "9 spot " + spot,                            // no such position
        "2 spot DX de W3LPL: 14019.0 RA3OWN 1200Z",  // position 2's own: only 1 takes it
        "1 spot To ALL de RA3XX: band open",         // not a spot line
        "1 spot DX de W3LPL: 14018.0",               // cut short
        "1 spot " + spot + std::string(600, ' '),    // too long
        "1 spotDX de W3LPL: 14018.0 UA9AX 1200Z",
        "1 news " + spot,
        "2 post 1 set/filter off",  // only spot commands are posted
        "2 post 1 DX 14018.0 UA9AX\x07",
        "2 post 1 DX 14018.0 " + std::string(80, 'A'),
        "2 post 3 DX 14018.0 UA9AX",  // for another feed
        "2 post1 DX 14018.0 UA9AX",
        "1 feed sideways",
    };
    for (const std::string& message : bad) engine.ShareRaw(message);
    Run(1000);
    EXPECT_TRUE(At(2).p().cluster.Spots.empty());
    EXPECT_EQ(At(1).Calls(), std::vector<std::string>{"RA3OWN@14019000"});
    EXPECT_TRUE(At(1).Posts().empty());
    EXPECT_TRUE(At(2).p().cluster.Lines.empty());
    // The same path takes a well-formed one.
    engine.ShareRaw("1 spot " + spot);
    engine.ShareRaw("2 post 1 dx 14018.0 UA9AX");
    Run(100);
    EXPECT_EQ(At(2).Calls(), std::vector<std::string>{"UA9AX@14018000"});
    EXPECT_EQ(At(1).Posts(), std::vector<std::string>{"dx 14018.0 UA9AX"});
}

}  // namespace
}  // namespace kelp::testing
