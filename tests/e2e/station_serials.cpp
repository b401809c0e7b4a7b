// The station's shared serials against the real engine: a cluster of three Debian nats-servers
// on free loopback ports (station_ctl.sh), three positions in this process, each a program on
// the test platform whose station link is the real one. Real time: every wait is bounded.
#include "rules/station_serials.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/nats_station.h"
#include "scoring/station_serials.h"
#include "station_servers.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

using platform::linux_platform::NatsStation;
using station_test::StationServers;

struct Position {
    Position(int position, const std::vector<std::string>& servers, const std::string& token) {
        auto& p = t.p();
        p.setup.OwnCall = "R1AA";
        p.setup.LoggingMode = ui::kOperating;
        p.setup.OwnZone = 2;
        p.setup.OwnZoneText = "2";
        p.options.station.enabled = true;
        p.options.station.position = position;
        p.options.station.serials = link::StationSerials::Station;
        p.platform.station = &link;
        link.Start({servers, position, token, "R1AA"});
    }
    void Turn() { scoring::FollowStationSerials(t.p()); }
    // Turns until `done`, for at most `seconds`.
    bool TurnUntil(const std::function<bool()>& done, int seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until) {
            Turn();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    void Begin(const std::string& call) {
        t.p().entry.CallField = call;
        Turn();
    }
    // '#' goes out, then the QSO is logged: the number, which must be the same both times.
    std::uint16_t SendAndLog() {
        auto& p = t.p();
        EXPECT_TRUE(scoring::TakeSerialForSending(p));
        const std::uint16_t keyed = p.setup.SentSerial;
        EXPECT_TRUE(scoring::TakeSerialForLogging(p));
        EXPECT_EQ(p.setup.SentSerial, keyed);
        p.entry.CallField.Clear();
        scoring::EndSerialQso(p);
        return keyed;
    }
    bool HasCandidate() const { return t.program.serials.Candidate != 0; }
    std::size_t Reserve() const { return t.program.serials.Reserve.size(); }

    TestProgram t;
    NatsStation link;
};

class StationSerialsEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!StationServers::Installed()) GTEST_SKIP() << "no nats-server";
        ASSERT_FALSE(engine_.dir.empty());
    }
    void TearDown() override { positions_.clear(); }
    // station_ctl.sh COMMAND on this test's servers.
    void Ctl(const std::string& command) { EXPECT_TRUE(engine_.Command(command)) << command; }
    std::string Url(int server) const { return engine_.Output("url " + std::to_string(server)); }

    StationServers engine_{STATION_CTL, KELP_PROGRAM, "station-serials"};
    std::vector<std::unique_ptr<Position>> positions_;
};

TEST_F(StationSerialsEngine, ThreePositionsRacingOnAClusterNeverSendANumberTwice) {
    ASSERT_TRUE(engine_.Start(3));
    const std::string& token = engine_.token;
    const std::vector<std::string> twoServers{Url(1), Url(2)};
    // Positions 1 and 2 reach servers 1 and 2; position 3 only server 3, which is paused later.
    positions_.push_back(std::make_unique<Position>(1, twoServers, token));
    positions_.push_back(std::make_unique<Position>(2, twoServers, token));
    positions_.push_back(std::make_unique<Position>(3, std::vector<std::string>{Url(3)}, token));
    for (auto& at : positions_) {
        ASSERT_TRUE(at->TurnUntil([&] { return at->Reserve() == scoring::kSerialReserveSize; }, 60))
            << "reserve held: " << at->Reserve();
    }

    std::set<std::uint16_t> sent;
    auto note = [&](std::uint16_t serial) {
        EXPECT_NE(serial, 0);
        EXPECT_TRUE(sent.insert(serial).second) << "sent twice: " << serial;
    };
    // Rounds in which all three begin at once and so ask the engine for the same number.
    constexpr int kRounds = 15;
    for (int round = 0; round < kRounds; ++round) {
        for (auto& at : positions_) at->Begin("RA3DA");
        for (auto& at : positions_)
            ASSERT_TRUE(at->TurnUntil([&] { return at->HasCandidate(); }, 20));
        for (auto& at : positions_) note(at->SendAndLog());
    }
    // Every number of the sequence went to exactly one position.
    EXPECT_EQ(*sent.rbegin(), 3 * kRounds);

    // Every server stopped (SIGSTOP: a client finds the other servers of a cluster by itself,
    // so one stopped server cuts nobody off): position 3 makes 20 QSOs, the others 4 each, all
    // on their reserves.
    for (int server = 1; server <= 3; ++server) Ctl("pause " + std::to_string(server));
    for (int i = 0; i < 20; ++i) {
        for (std::size_t k = 0; k < positions_.size(); ++k) {
            if (k < 2 && i % 5 != 0) continue;
            Position& at = *positions_[k];
            at.Begin("RA1AA");
            const std::uint16_t serial = at.SendAndLog();
            const rules::SerialRange range = rules::ReserveRange(static_cast<int>(k) + 1);
            EXPECT_GE(serial, range.first);
            EXPECT_LE(serial, range.last);
            note(serial);
        }
    }
    for (int server = 1; server <= 3; ++server) Ctl("resume " + std::to_string(server));
    // Back: each rejoins the sequence above everything sent before (the three asked for the
    // same number while cut off; the engine gives it to one), and fills its reserve.
    for (auto& at : positions_) {
        at->Begin("RA9AA");
        ASSERT_TRUE(at->TurnUntil([&] { return at->HasCandidate(); }, 60));
        const std::uint16_t back = at->SendAndLog();
        EXPECT_GT(back, 3 * kRounds);
        EXPECT_LT(back, rules::kStationReserveFloor);
        note(back);
    }
    for (auto& at : positions_) {
        EXPECT_TRUE(
            at->TurnUntil([&] { return at->Reserve() == scoring::kSerialReserveSize; }, 60));
    }
}

}  // namespace
}  // namespace kelp::testing
