// The station's shared log against the real engine: one or three Debian nats-servers on free
// loopback ports (station_ctl.sh), positions as NatsStation objects in this process. Real
// time: every wait is bounded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/nats_station.h"
#include "station_servers.h"

namespace {

using kelp::platform::StationClaim;
using kelp::platform::StationEvent;
using kelp::platform::StationSettings;
using kelp::platform::StationStatus;
using kelp::platform::linux_platform::NatsStation;
using Link = StationStatus::Link;
using kelp::station_test::StationServers;

// Polls `done` every 10 ms on the calling thread and asks once more after the deadline, so a
// condition that came true during the last sleep still counts. Predicates run many times and may
// have side effects, such as draining a link.
bool WaitFor(const std::function<bool()>& done, int seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// A position: the link and everything it handed out so far.
struct Position {
    std::unique_ptr<NatsStation> link = std::make_unique<NatsStation>();
    std::vector<StationEvent> events;
    // A set, so an id acknowledged twice counts once and `acked.size()` is the number of distinct
    // ids.
    std::set<std::string> acked;
    std::vector<StationClaim> claims;

    // Appends what arrived since the last call. The lists change only here, so a check that reads
    // them directly sees the state of the latest Take.
    void Take() {
        for (auto& e : link->TakeArrived()) events.push_back(std::move(e));
        for (auto& id : link->TakeAcked()) acked.insert(id);
        for (auto& c : link->TakeClaims()) claims.push_back(std::move(c));
    }
    // Drains acknowledgements and claims as well, which is why predicates can call Has first and
    // then read `acked` without a Take of their own.
    bool Has(std::size_t count) {
        Take();
        return events.size() >= count;
    }
};

class StationEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!StationServers::Installed()) GTEST_SKIP() << "no nats-server";
        ASSERT_FALSE(engine_.dir.empty());
    }
    // The links go while the servers still run; `engine_` stops those only in its destructor,
    // after TearDown.
    void TearDown() override { positions_.clear(); }

    // Must run before the first Join: Start fills the URLs and the token that Join hands to the
    // link.
    void Servers(int count) { ASSERT_TRUE(engine_.Start(count)); }
    // station_ctl.sh COMMAND on this test's servers.
    void Ctl(const std::string& command) { EXPECT_TRUE(engine_.Command(command)) << command; }
    // The returned reference stays valid while other positions join, because the map owns each
    // Position through a pointer. Joining the same number again destroys the earlier link and its
    // history before the new link starts. An empty token stands for the station's own.
    Position& Join(int position, std::string token = {}, std::string name = "R1AA") {
        auto& p = positions_[position];
        p = std::make_unique<Position>();
        p->link->Start({servers_, position, token.empty() ? token_ : token, name});
        return *p;
    }
    static bool Up(Position& p) { return p.link->Status().link == Link::Up; }
    // Both ends are included: (p, 1, 4, 5) publishes "1-4" and "1-5" with payloads "qso 4" and
    // "qso 5". The number only forms the id; the link used is that of `p`.
    static void PublishRange(Position& p, int position, int from, int to) {
        for (int n = from; n <= to; ++n) {
            p.link->Publish(std::to_string(position) + "-" + std::to_string(n),
                            "qso " + std::to_string(n));
        }
    }
    // Every event once, in sequence order 1, 2, ...; the ids as read.
    static std::vector<std::string> Ids(const Position& p) {
        std::vector<std::string> ids;
        for (std::size_t i = 0; i < p.events.size(); ++i) {
            // Index 0 must carry sequence 1, index 1 sequence 2 and so on, so a gap or a repeated
            // event fails here even when the ids look right.
            EXPECT_EQ(p.events[i].sequence, i + 1);
            ids.push_back(p.events[i].id);
        }
        return ids;
    }

    // Declared before the two references below, which bind to its members, and before the
    // positions, which are therefore destroyed first.
    StationServers engine_{STATION_CTL, KELP_PROGRAM, "station-engine"};
    // A reference and not a copy: the list is still empty when the fixture is built and is filled
    // by Start.
    const std::vector<std::string>& servers_ = engine_.servers;
    const std::string& token_ = engine_.token;
    std::map<int, std::unique_ptr<Position>> positions_;
};

// The ids PublishRange gives for the same numbers, to compare with what Ids read.
std::vector<std::string> Range(int position, int from, int to) {
    std::vector<std::string> ids;
    for (int n = from; n <= to; ++n)
        ids.push_back(std::to_string(position) + "-" + std::to_string(n));
    return ids;
}

TEST_F(StationEngineTest, AnIdPublishedTwiceIsStoredOnce) {
    Servers(1);
    Position& one = Join(1);
    PublishRange(one, 1, 1, 3);
    ASSERT_TRUE(WaitFor([&] { return one.Has(3); }, 20));
    // The same ids again, as after a restart: acknowledged, not stored again.
    Position& again = Join(2);
    // The payload differs from the first "1-2" on purpose, so that the stored text shows which of
    // the two was kept.
    again.link->Publish("1-2", "qso 2 once more");
    again.link->Publish("2-1", "qso 1");
    // Four is the three events already in the log plus "2-1"; the new position has to read the old
    // ones too.
    ASSERT_TRUE(WaitFor([&] { return again.Has(4); }, 20));
    EXPECT_EQ(again.acked, (std::set<std::string>{"1-2", "2-1"}));
    EXPECT_EQ(Ids(again), (std::vector<std::string>{"1-1", "1-2", "1-3", "2-1"}));
    EXPECT_EQ(again.events[1].payload, "qso 2");
}

TEST_F(StationEngineTest, APublishWhoseAnswerTimesOutIsSentAgainAndStoredOnce) {
    Servers(1);
    Position& one = Join(1);
    // Without this wait the publishes could meet a link that is still connecting, and not one
    // whose answers stop coming.
    ASSERT_TRUE(WaitFor([&] { return Up(one); }, 20));
    Ctl("pause 1");
    PublishRange(one, 1, 1, 5);
    // Longer than a publish's wait: every one of them goes out again.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    one.Take();
    EXPECT_TRUE(one.acked.empty());
    Ctl("resume 1");
    ASSERT_TRUE(WaitFor([&] { return one.Has(5) && one.acked.size() == 5; }, 30));
    // Leaves time for a second copy of a resent event to arrive; it would be a sixth entry and
    // fail the comparison below.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    one.Take();
    EXPECT_EQ(Ids(one), Range(1, 1, 5));
}

TEST_F(StationEngineTest, RacingClaimsHaveExactlyOneWinnerOnThreeServers) {
    Servers(3);
    Position& one = Join(1);
    Position& two = Join(2);
    ASSERT_TRUE(WaitFor([&] { return Up(one) && Up(two); }, 30));
    constexpr int kKeys = 40;
    for (int n = 1; n <= kKeys; ++n) {
        one.link->Claim("serial." + std::to_string(n), "1:" + std::to_string(n));
        two.link->Claim("serial." + std::to_string(n), "2:" + std::to_string(n));
    }
    ASSERT_TRUE(WaitFor(
        [&] {
            one.Take();
            two.Take();
            return one.claims.size() == kKeys && two.claims.size() == kKeys;
        },
        30));
    // Answers are paired by index, so both links must also report the keys in the same order. For
    // each key exactly one side has won, and the loser names the same holder as the winner.
    for (int i = 0; i < kKeys; ++i) {
        const StationClaim &a = one.claims[static_cast<std::size_t>(i)],
                           &b = two.claims[static_cast<std::size_t>(i)];
        EXPECT_EQ(a.key, b.key);
        EXPECT_NE(a.won, b.won) << a.key;
        EXPECT_EQ(a.holder, b.holder) << a.key;
    }
}

TEST_F(StationEngineTest, AServerStoppedAndStartedWhilePublishingLosesNothing) {
    Servers(1);
    Position& one = Join(1);
    Position& reader = Join(2);
    PublishRange(one, 1, 1, 20);
    ASSERT_TRUE(WaitFor([&] { return reader.Has(20); }, 20));
    // The writer only publishes, and this thread leaves `one` alone until the join, so its event
    // lists are never touched by two threads. The 100 events take at least 2 s, and the restart
    // begins after about 300 ms, with some 15 of them sent.
    std::thread writer([&] {
        for (int n = 21; n <= 120; ++n) {
            PublishRange(one, 1, n, n);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Ctl("restart 1");
    // Joined before the next ASSERT, which may return from the test: destroying a thread that is
    // still joinable ends the process.
    writer.join();
    ASSERT_TRUE(WaitFor([&] { return reader.Has(120); }, 40)) << reader.events.size();
    ASSERT_TRUE(WaitFor([&] { return one.Has(120) && one.acked.size() == 120; }, 20));
    EXPECT_EQ(Ids(reader), Range(1, 1, 120));
    EXPECT_EQ(Ids(one), Range(1, 1, 120));
}

TEST_F(StationEngineTest, AClusterGoesOnWithOneServerKilled) {
    Servers(3);
    Position& one = Join(1);
    Position& two = Join(2);
    PublishRange(one, 1, 1, 30);
    ASSERT_TRUE(WaitFor([&] { return two.Has(30); }, 30));
    // Two of three servers are still a majority, so the cluster can go on storing.
    Ctl("kill 1");
    PublishRange(one, 1, 31, 60);
    PublishRange(two, 2, 1, 30);
    // 90 is 30 events from before the kill, 30 more from position 1 and 30 from position 2. How
    // the last two groups interleave is not fixed, so the test compares the two readers with each
    // other and not with a Range.
    ASSERT_TRUE(WaitFor([&] { return one.Has(90) && two.Has(90); }, 60))
        << one.events.size() << " " << two.events.size();
    const std::vector<std::string> ids = Ids(one);
    EXPECT_EQ(ids, Ids(two));  // one order for every position
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 90u);
}

TEST_F(StationEngineTest, AClusterWithTwoServersLostIsDownUntilOneComesBack) {
    Servers(3);
    Position& one = Join(1);
    Position& two = Join(2);
    PublishRange(one, 1, 1, 5);
    ASSERT_TRUE(WaitFor([&] { return two.Has(5); }, 30));
    Ctl("kill 2");
    Ctl("kill 3");
    // One server of three is no majority, so these five cannot be stored until another returns.
    PublishRange(one, 1, 6, 10);
    ASSERT_TRUE(WaitFor([&] { return one.link->Status().link == Link::Down; }, 40));
    one.Take();
    // The first five may have been acknowledged already; all ten may not.
    EXPECT_LT(one.acked.size(), 10u);
    // Server 3 stays dead: two servers are enough again.
    Ctl("run 2");
    ASSERT_TRUE(WaitFor([&] { return one.Has(10) && two.Has(10) && one.acked.size() == 10; }, 60))
        << one.events.size() << " " << two.events.size();
    EXPECT_EQ(Ids(one), Range(1, 1, 10));
    EXPECT_EQ(Ids(two), Range(1, 1, 10));
    EXPECT_TRUE(WaitFor([&] { return one.link->Status().link == Link::Up; }, 10));
}

TEST_F(StationEngineTest, AWrongTokenOrAnotherStationsEngineIsRefused) {
    Servers(1);
    Position& own = Join(1);
    // Puts one event in the log, so that the stranger's empty list at the end means it was refused
    // the log, not that there was nothing to read.
    PublishRange(own, 1, 1, 1);
    ASSERT_TRUE(WaitFor([&] { return own.Has(1); }, 20));
    const std::string wrong = "WrongToken0123456789";
    Position& stranger = Join(2, wrong);
    // This one has the right token and differs only in the station name, so its refusal must come
    // from the name.
    Position& other = Join(3, {}, "UA9XX");
    ASSERT_TRUE(WaitFor(
        [&] {
            return stranger.link->Status().link == Link::Refused &&
                   other.link->Status().link == Link::Refused;
        },
        20));
    const StationStatus refused = stranger.link->Status();
    EXPECT_NE(refused.problem.find("token"), std::string::npos) << refused.problem;
    // The message may speak of the token but must not show its value.
    EXPECT_EQ(refused.problem.find(wrong), std::string::npos);
    EXPECT_NE(other.link->Status().problem.find("another station"), std::string::npos)
        << other.link->Status().problem;
    stranger.Take();
    EXPECT_TRUE(stranger.events.empty());
}

TEST_F(StationEngineTest, TwoComputersAsOnePositionAreBothHeldBackUntilOneStops) {
    Servers(1);
    Position& first = Join(2);
    ASSERT_TRUE(WaitFor([&] { return Up(first); }, 20));
    PublishRange(first, 2, 1, 2);
    ASSERT_TRUE(WaitFor([&] { return first.Has(2) && first.acked.size() == 2; }, 20));

    // A second computer set up as position 2 as well: its events would carry the first one's
    // ids ("2-1" ...), which the engine would keep from the first alone.
    auto second = std::make_unique<Position>();
    // Started by hand, since Join(2) would replace `first` in the map.
    second->link->Start({servers_, 2, token_, "R1AA"});
    // "2-1" is already in the log, while "2-3" is the id the first computer uses next. Had this
    // "2-3" got through, the payload check at the end would find the wrong text.
    second->link->Publish("2-1", "the second computer's first QSO");
    second->link->Publish("2-3", "the second computer's second QSO");
    ASSERT_TRUE(WaitFor(
        [&] {
            return first.link->Status().link == Link::Refused &&
                   second->link->Status().link == Link::Refused;
        },
        20));
    EXPECT_NE(first.link->Status().problem.find("position 2 twice"), std::string::npos)
        << first.link->Status().problem;
    PublishRange(first, 2, 3, 3);  // held while both run
    std::this_thread::sleep_for(std::chrono::seconds(2));
    first.Take();
    second->Take();
    EXPECT_EQ(Ids(first), (std::vector<std::string>{"2-1", "2-2"}));
    EXPECT_TRUE(second->acked.empty());

    // The second computer stops: the first goes on once it has been quiet for a while, and
    // what it held goes out.
    second.reset();
    ASSERT_TRUE(WaitFor([&] { return Up(first) && first.Has(3); }, 30));
    EXPECT_EQ(Ids(first), (std::vector<std::string>{"2-1", "2-2", "2-3"}));
    EXPECT_EQ(first.events[2].payload, "qso 3");
}

TEST_F(StationEngineTest, APositionGoneIsMissedAfterFifteenSeconds) {
    Servers(1);
    Position& one = Join(1);
    Join(2);
    // One bit per position, the lowest for position 1: 0b11 is positions 1 and 2, 0b01 position 1
    // alone.
    ASSERT_TRUE(WaitFor([&] { return one.link->Status().positions == 0b11; }, 20));
    positions_.erase(2);
    std::this_thread::sleep_for(std::chrono::seconds(10));
    // Ten seconds of silence must not yet count as gone; the wait below then allows up to 15 s
    // more.
    EXPECT_EQ(one.link->Status().positions, 0b11);
    ASSERT_TRUE(WaitFor([&] { return one.link->Status().positions == 0b01; }, 15));
}

TEST_F(StationEngineTest, AnEngineThatLostItsStoreIsReadAgainFromTheStart) {
    Servers(1);
    Position& one = Join(1);
    PublishRange(one, 1, 1, 5);
    ASSERT_TRUE(WaitFor([&] { return one.Has(5); }, 20));
    Ctl("stop 1");
    std::system(("rm -rf '" + engine_.dir + "/s1/store'").c_str());
    Ctl("run 1");
    Ctl("wait_ready 1");
    ASSERT_TRUE(WaitFor([&] { return one.link->Status().rewinds == 1; }, 30));
    PublishRange(one, 1, 4, 5);  // what the stream lacks, sent again
    // The old events carry sequences 1 to 5, and the new store counts from 1 again, so Ids needs
    // an empty list. Nothing new is lost here, as no Take has run since the publish.
    one.events.clear();
    ASSERT_TRUE(WaitFor([&] { return one.Has(2); }, 20));
    EXPECT_EQ(Ids(one), Range(1, 4, 5));
}

}  // namespace
