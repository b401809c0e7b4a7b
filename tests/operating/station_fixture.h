#pragma once
// Positions of a multi-operator station on the test engine, in virtual time: each one a whole
// program on its own folder, all on one engine.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "link/station_event.h"
#include "log/log_changes.h"
#include "log/log_fixtures.h"
#include "operating/log_followers.h"
#include "operating/station_follow.h"
#include "platform/fake/fake_station.h"
#include "rules/log_score.h"
#include "rules/periods.h"
#include "rules/qso_line.h"
#include "scoring/worked.h"

namespace kelp::testing {

using platform::fake::FakeStation;
using platform::fake::FakeStationEngine;

struct Position : Contest {
    Position(FakeStationEngine& engine, int number) : Contest({}, 1), engine(engine) {
        auto& o = t.p().options.station;
        o.enabled = true;
        o.position = number;
        o.servers = {"nats://127.0.0.1:4222"};
        o.token = "secret";
        Restart();
    }
    // The program started again on the same folder and log (a crash or a restart): nothing of
    // the station is kept but what is on disk.
    void Restart() {
        link.reset();
        link = std::make_unique<FakeStation>(t.fake.clock, engine);
        auto& p = t.p();
        p.station = {};
        p.platform.station = link.get();
        operating::PrepareStation(p);
        log::GiveMissingIds(p);
        operating::StartStation(p);
    }
    // One turn of the main loop, 50 ms after the one before.
    void Turn() {
        t.p().clock().Delay(50);
        operating::FollowLog(t.p());
        operating::StationTick(t.p());
    }
    Program& p() { return t.p(); }
    const rules::Totals& Total() { return t.p().scoring.Total; }
    bool Dupe(std::string_view call) {
        return rules::IsDupeOnBand(t.p().scoring, Pad(call, 10), t.p().setup.Band);
    }
    std::string Mark() { return t.Text(60, 1, 7); }

    FakeStationEngine& engine;
    std::unique_ptr<FakeStation> link;
};

struct Station : ::testing::Test {
    Station() {
        engine.name = "UA3DX";
        for (int n = 1; n <= 2; ++n) positions.push_back(std::make_unique<Position>(engine, n));
    }
    Position& At(int n) { return *positions[static_cast<std::size_t>(n - 1)]; }
    // Every position turns for `ms` of virtual time.
    void Run(int ms = 3000) {
        for (int elapsed = 0; elapsed < ms; elapsed += 50)
            for (auto& position : positions) position->Turn();
    }
    // The ids in the stream, each once, and each position's event numbers rising.
    void ExpectNumbersNeverReused() {
        std::set<std::string> ids;
        std::map<int, std::uint64_t> last;
        for (const auto& event : engine.stream) {
            EXPECT_TRUE(ids.insert(event.id).second) << event.id;
            std::string reason;
            const auto e = link::DecodeQsoEvent(event.payload, "UA3DX", reason);
            ASSERT_TRUE(e) << reason;
            EXPECT_GT(e->number, last[e->position]) << event.id;
            last[e->position] = e->number;
        }
    }
    // The totals of the merged log scored as one log, as the station's export scores it: its
    // periods are the ones the positions started, whatever the hours say.
    rules::Totals MergedTotals(Position& at) {
        std::string text;
        std::vector<std::string> marks;
        for (const auto& q : at.p().station.Scored) {
            text += rules::LineOfRecord(q.record, "2002") + "\r\n";
            marks.emplace_back(q.periods > 0 ? rules::kNewPeriodMark : rules::kSamePeriodMark);
        }
        return rules::ScoreLog(text, at.p().scoring.QsoPoints, {}, {}, marks).total;
    }

    FakeStationEngine engine;
    std::vector<std::unique_ptr<Position>> positions;
};

inline void ExpectSameTotals(const rules::Totals& a, const rules::Totals& b) {
    EXPECT_EQ(a.Qsos, b.Qsos);
    EXPECT_EQ(a.QsoPoints, b.QsoPoints);
    EXPECT_EQ(a.QraPoints, b.QraPoints);
    EXPECT_EQ(a.ZonePoints, b.ZonePoints);
    EXPECT_EQ(a.OblastPoints, b.OblastPoints);
}

}  // namespace kelp::testing
