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
#include "support/harness.h"

namespace kelp::testing {
namespace {

using platform::linux_platform::NatsStation;

std::string Ctl(const std::string& dir, const std::string& command) {
    const std::string line = "STATION_OWNER=" + std::to_string(::getpid()) + " bash '" +
                             STATION_CTL + "' '" + KELP_PROGRAM + "' '" + dir + "' " + command;
    std::string out;
    if (FILE* pipe = ::popen(line.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
        EXPECT_EQ(::pclose(pipe), 0) << line << "\n" << out;
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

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
        if (std::system("command -v nats-server >/dev/null") != 0) GTEST_SKIP() << "no nats-server";
        const char* tmp = std::getenv("TMPDIR");
        dir_ = std::string(tmp != nullptr ? tmp : "/tmp") + "/kelp-station-serials.XXXXXX";
        ASSERT_NE(::mkdtemp(dir_.data()), nullptr);
    }
    void TearDown() override {
        positions_.clear();
        if (!dir_.empty()) {
            Ctl(dir_, "cleanup");
            std::system(("rm -rf '" + dir_ + "'").c_str());
        }
    }
    std::string dir_;
    std::vector<std::unique_ptr<Position>> positions_;
};

TEST_F(StationSerialsEngine, ThreePositionsRacingOnAClusterNeverSendANumberTwice) {
    Ctl(dir_, "start 3");
    const std::string token = Ctl(dir_, "token");
    const std::vector<std::string> twoServers{Ctl(dir_, "url 1"), Ctl(dir_, "url 2")};
    // Positions 1 and 2 reach servers 1 and 2; position 3 only server 3, which is paused later.
    positions_.push_back(std::make_unique<Position>(1, twoServers, token));
    positions_.push_back(std::make_unique<Position>(2, twoServers, token));
    positions_.push_back(
        std::make_unique<Position>(3, std::vector<std::string>{Ctl(dir_, "url 3")}, token));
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

    // Position 3 cut off: 20 QSOs on its reserve while the others go on. A server stopped
    // with SIGSTOP keeps its connections open, so the others' requests may wait for it for
    // seconds: like an operator, they send what they have after a moment (a number of the
    // sequence or of their reserve) rather than wait.
    Ctl(dir_, "pause 3");
    Position& cut = *positions_[2];
    const rules::SerialRange range = rules::ReserveRange(3);
    for (int i = 0; i < 20; ++i) {
        cut.Begin("RA1AA");
        const std::uint16_t serial = cut.SendAndLog();
        EXPECT_GE(serial, range.first);
        EXPECT_LE(serial, range.last);
        note(serial);
        if (i % 5 != 0) continue;
        for (int k = 0; k < 2; ++k) {
            Position& on = *positions_[static_cast<std::size_t>(k)];
            on.Begin("RA4FA");
            on.TurnUntil([&] { return on.HasCandidate(); }, 1);
            note(on.SendAndLog());
        }
    }
    Ctl(dir_, "resume 3");
    // Back: it rejoins the sequence above everything the others sent meanwhile.
    const std::uint16_t highest = *std::prev(sent.lower_bound(rules::kStationReserveFloor));
    cut.Begin("RA9AA");
    ASSERT_TRUE(cut.TurnUntil([&] { return cut.HasCandidate(); }, 60));
    const std::uint16_t back = cut.SendAndLog();
    EXPECT_GT(back, highest);
    note(back);
    EXPECT_TRUE(cut.TurnUntil([&] { return cut.Reserve() == scoring::kSerialReserveSize; }, 60));
}

}  // namespace
}  // namespace kelp::testing
