// The station's shared serials: positions of one station on the test engine in virtual time,
// each QSO typed, its exchange sent and logged through the program's own keys.
#include "scoring/station_serials.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "keyer/morse.h"
#include "keyer/outboard.h"
#include "log/log_file.h"
#include "operating/key_table.h"
#include "operating/main_loop.h"
#include "platform/fake/fake_cw_device.h"
#include "platform/fake/fake_station.h"
#include "rules/qso_line.h"
#include "rules/station_serials.h"
#include "scoring/analysis.h"
#include "scoring/entry_check.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

using platform::fake::FakeStation;
using platform::fake::FakeStationEngine;

std::uint16_t SerialOfRecord(const std::string& record) {
    return rules::SerialOfExchange(rules::FieldsOfRecord(record).sent);
}

// One position: CW through the recording outboard keyer (what it is handed is what is keyed),
// slot 2 "5NN #", F12 logs, Ctrl+W clears the entry.
struct Position {
    Position(FakeStationEngine& engine, int position,
             link::StationSerials serials = link::StationSerials::Station)
        : engine_(&engine) {
        auto& p = t.p();
        p.setup.OwnCall = "UA3DX";
        p.setup.Mode = ui::kModeCw;
        p.setup.LoggingMode = ui::kOperating;
        p.setup.Band = 4;
        p.setup.OwnZone = 2;
        p.setup.OwnZoneText = "2";
        p.setup.ZeroSubstitute = '0';
        p.setup.SentSerial = 1;
        scoring::StepSerial(p, 0);
        p.time.DateText = "FEB.02";
        p.time.YearText = "2002";
        p.time.HourText = "12";
        p.time.MinuteText = "00";
        p.time.LastHour = 12;  // the clock has shown 12:00: a tick asks nothing
        p.time.LastMinute = 0;
        scoring::BuildOblastTables(p);
        t.fake.WriteFile("UA3DX.log", log::LogHeaderText(p));
        operating::FillKeyHandlerTable(p);
        keyer::InitMorseTable(p);
        p.platform.cw = &device;
        p.setup.CwPort = keyer::kCwPortOutboard;
        keyer::SetUpCwPort(p);
        keyer::SetUpOutboard(p);
        p.keyer.CwMessages[2] = "5NN #";
        p.console.StopSending = 0;
        p.console.CycleEnd = 2;
        p.options.station.enabled = true;
        p.options.station.position = position;
        p.options.station.serials = serials;
        p.options.station.token = "secret";
        p.serials.ReserveFile = "UA3DX.srs";  // as the start-up names it beside the log
        Connect();
    }
    // A new link to the engine, as a restart makes one.
    void Connect() {
        auto& p = t.p();
        station = std::make_unique<FakeStation>(t.fake.clock, *engine_);
        p.platform.station = station.get();
        station->Start({{"nats://127.0.0.1:4222"}, p.options.station.position, "secret", "R1AA"});
    }

    // Runs the program's QSO cycle on the keys queued until they are used up or the QSO is
    // logged.
    void Run() {
        try {
            operating::RunQsoCycle(t.p());
        } catch (const ScriptEnded&) {
        }
    }
    void Begin(const std::string& call) {
        t.keys().Type(call + " 25");
        Run();
    }
    // F2: "5NN #". The number keyed, 0 when nothing went out.
    std::uint16_t Send() {
        const std::size_t before = device.Texts().size();
        t.keys().Extended(keys::kF2);
        Run();
        const auto texts = device.Texts();
        if (texts.size() == before) return 0;
        const std::string& text = texts.back();
        EXPECT_EQ(text.substr(0, 5), "5NN 2") << text;
        return rules::SerialOfExchange(text.substr(4));
    }
    // F12: the serial logged, 0 when the QSO was not logged.
    std::uint16_t Log() {
        const std::size_t before = t.p().log.QsoList.size();
        t.keys().Extended(keys::kF12);
        Run();
        if (t.p().log.QsoList.size() == before) return 0;
        return SerialOfRecord(t.p().log.QsoList.back());
    }
    void Clear() {
        t.keys().Key(23);
        Run();
    }
    // A whole QSO: begun, the exchange sent and logged; what was logged is what was keyed.
    std::uint16_t Qso(const std::string& call) {
        Begin(call);
        const std::uint16_t keyed = Send();
        const std::uint16_t logged = Log();
        EXPECT_EQ(logged, keyed) << call;
        return keyed;
    }
    // The sent-number field of the status line.
    std::string Shown() const {
        std::string text = t.Text(31, 21, 6);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    std::size_t ReserveHeld() const { return t.program.serials.Reserve.size(); }
    Program& p() { return t.p(); }

    TestProgram t;
    platform::fake::RecordingCwDevice device{t.fake.clock};
    FakeStationEngine* engine_ = nullptr;
    std::unique_ptr<FakeStation> station;
};

// A restart: the serials as a new run starts them, after a minute; `file` names the reserve
// file ("": none kept).
void Restart(Position& a, const std::string& file = "UA3DX.srs") {
    a.t.fake.clock.Delay(60000);
    a.p().serials = {};
    a.p().serials.ReserveFile = file;
}

struct StationSerials : ::testing::Test {
    Position& Add(int position) {
        positions.push_back(std::make_unique<Position>(engine, position));
        positions.back()->Run();  // the first turn: the reserve is claimed
        return *positions.back();
    }
    FakeStationEngine engine;
    std::vector<std::unique_ptr<Position>> positions;
};

TEST_F(StationSerials, NumbersRiseAcrossTheStationInTheOrderTheQsosAreBegun) {
    Position& a = Add(1);
    Position& b = Add(2);
    EXPECT_EQ(a.ReserveHeld(), scoring::kSerialReserveSize);
    EXPECT_EQ(b.ReserveHeld(), scoring::kSerialReserveSize);

    // Turns of the two operators: b = begin, s = send, l = log, each at position 1 or 2.
    struct Step {
        int position;
        char what;
    };
    const std::vector<Step> script{
        {1, 'b'}, {1, 's'}, {1, 'l'},            // alone: 1
        {2, 'b'}, {1, 'b'}, {2, 's'}, {1, 's'},  // begun 2 then 1: 2, 3
        {1, 'l'}, {2, 'l'},                      //
        {1, 'b'}, {2, 'b'}, {2, 's'}, {2, 'l'},  // 4 at 1, 5 at 2
        {2, 'b'}, {2, 's'}, {2, 'l'}, {1, 's'},  // 6 at 2 while 1 still works its 4
        {1, 'l'}, {1, 'b'}, {1, 'l'},            // 7 logged without '#'
    };
    std::vector<std::uint16_t> keyed[3];
    std::vector<std::uint16_t> all;
    std::uint16_t pending[3] = {0, 0, 0};
    for (const Step& step : script) {
        Position& at = step.position == 1 ? a : b;
        switch (step.what) {
            case 'b':
                at.Begin(step.position == 1 ? "RA3DA" : "RA1AA");
                // The number is on the status line before the exchange goes out.
                pending[step.position] = rules::SerialOfExchange(at.Shown());
                break;
            case 's':
                keyed[step.position].push_back(at.Send());
                EXPECT_EQ(keyed[step.position].back(), pending[step.position]);
                break;
            case 'l': {
                const std::uint16_t logged = at.Log();
                EXPECT_EQ(logged, pending[step.position]);
                all.push_back(logged);
                break;
            }
        }
    }
    std::vector<std::uint16_t> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::uint16_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(keyed[1], (std::vector<std::uint16_t>{1, 3, 4}));
    EXPECT_EQ(keyed[2], (std::vector<std::uint16_t>{2, 5, 6}));
    EXPECT_EQ(rules::FindSerialGaps(all).count, 0u);
}

TEST_F(StationSerials, TwoPositionsAskingForTheSameNumberAtOnceGetTwo) {
    Position& a = Add(1);
    Position& b = Add(2);
    // Both begin while the engine is away: both ask for number 1; the engine takes the two
    // requests in turn and the second walks on to 2.
    engine.SetDown(true, 0);
    a.Begin("RA3DA");
    b.Begin("RA1AA");
    engine.SetDown(false, 0);
    a.Run();
    b.Run();
    EXPECT_EQ(a.Send(), 1);
    EXPECT_EQ(b.Send(), 2);
    EXPECT_EQ(a.Log(), 1);
    EXPECT_EQ(b.Log(), 2);
    EXPECT_EQ(engine.keys.count("serial.1"), 1u);
    EXPECT_EQ(engine.keys.count("serial.2"), 1u);
}

TEST_F(StationSerials, ACutOffPositionGoesOnOnItsReserveAndRejoinsTheSequenceAfter) {
    Position& a = Add(1);
    Position& b = Add(2);
    EXPECT_EQ(a.Qso("RA3DA"), 1);
    a.station->Cut(true);
    a.Run();
    const rules::SerialRange range = rules::ReserveRange(1);
    EXPECT_EQ(a.Shown(), "2" + std::to_string(range.first));  // the next of the reserve

    std::set<std::uint16_t> sent{1};
    for (int i = 0; i < 20; ++i) {
        const std::uint16_t serial = a.Qso("RA1AA");
        EXPECT_EQ(serial, range.first + i);
        EXPECT_TRUE(sent.insert(serial).second) << serial;
        if (i % 4 == 0) {
            EXPECT_TRUE(sent.insert(b.Qso("RA4FA")).second);
        }
    }
    EXPECT_EQ(a.ReserveHeld(), scoring::kSerialReserveSize - 20);

    // Back: the next QSO is above everything the other position sent meanwhile, and the
    // reserve is full again, above the numbers used.
    a.station->Cut(false);
    const std::uint16_t back = a.Qso("RA3DA");
    EXPECT_EQ(back, 7);  // 1 and b's five QSOs 2..6
    EXPECT_TRUE(sent.insert(back).second);
    EXPECT_EQ(a.ReserveHeld(), scoring::kSerialReserveSize);
    EXPECT_GT(*a.p().serials.Reserve.begin(), range.first + 19);
    EXPECT_TRUE(sent.insert(b.Qso("RA4FA")).second);
}

TEST_F(StationSerials, OutOfNumbersWhileCutOffNothingIsSentOrLoggedUntilTheEngineAnswers) {
    Position& a = Add(1);
    a.station->Cut(true);
    for (std::size_t i = 1; i < scoring::kSerialReserveSize; ++i) ASSERT_NE(a.Qso("RA1AA"), 0);
    // The last one goes out in a QSO that is then cleared: it is never sent again.
    a.Begin("RA9AA");
    EXPECT_EQ(a.Send(), rules::ReserveRange(1).first + 24);
    a.Clear();
    a.Run();
    EXPECT_EQ(a.Shown(), "2---");
    EXPECT_EQ(a.t.Fg(31, 21), 4);

    a.Begin("RA3DA");
    EXPECT_EQ(a.Send(), 0);  // nothing keyed
    EXPECT_EQ(a.t.Text(43, 21, 7), " NO NR ");
    EXPECT_EQ(a.Log(), 0);  // the QSO stays on the entry line
    EXPECT_EQ(a.p().entry.CallField.View(), "RA3DA");

    a.station->Cut(false);
    a.Run();
    EXPECT_EQ(a.Shown(), "2001");
    EXPECT_EQ(a.Send(), 1);
    EXPECT_EQ(a.Log(), 1);
}

TEST_F(StationSerials, ARestartKeepsTheNumbersHeldAndNeverReusesOneThatMayHaveBeenKeyed) {
    Position& a = Add(1);
    a.p().serials.ReserveFile.clear();  // the log alone tells what went out
    const rules::SerialRange range = rules::ReserveRange(1);
    EXPECT_EQ(a.Qso("RA3DA"), 1);
    // The reserve in use, then a crash with a QSO keyed and not logged, on the station's
    // sequence (2) and on the reserve (first + 3).
    a.Begin("RA1AA");
    EXPECT_EQ(a.Send(), 2);
    a.station->Cut(true);
    a.Clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.Qso("RA4FA"), range.first + i);
    a.Begin("RA9AA");
    EXPECT_EQ(a.Send(), range.first + 3);

    // The restart: the log as it was read back, a new link, a later start.
    Restart(a, "");
    a.p().entry.CallField.Clear();
    a.p().entry.NumberField.Clear();
    a.p().console.CycleEnd = 2;
    a.Connect();
    a.Run();
    // Held from before: the reserve from first + 4 up (first + 3 may have been keyed).
    ASSERT_EQ(a.ReserveHeld(), scoring::kSerialReserveSize);
    EXPECT_EQ(*a.p().serials.Reserve.begin(), range.first + 4);
    EXPECT_EQ(a.Qso("RA3DA"), 3);  // 2 was this position's before: keyed, so spent

    a.station->Cut(true);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.Qso("RA1AA"), range.first + 4 + i);
}

TEST_F(StationSerials, QsosDeletedFromTheLogStillKeepTheirReserveNumbersFromARestart) {
    Position& a = Add(1);
    const rules::SerialRange range = rules::ReserveRange(1);
    a.station->Cut(true);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.Qso("RA4FA"), range.first + i);
    // The last two QSOs deleted from the log (their numbers went out all the same).
    a.p().log.QsoList.resize(2);
    EXPECT_EQ(a.t.fake.ReadFile("UA3DX.srs"), "9750\r\n9751\r\n9752\r\n9753\r\n");

    Restart(a);
    a.Connect();
    a.Run();
    // Only the first number above the last one that went out is passed over.
    EXPECT_EQ(*a.p().serials.Reserve.begin(), range.first + 5);
    a.station->Cut(true);
    EXPECT_EQ(a.Qso("RA1AA"), range.first + 5);
}

TEST_F(StationSerials, ARestartRefillsTheWholeReserveFromOneRoundOfAnswers) {
    Position& a = Add(1);
    const rules::SerialRange range = rules::ReserveRange(1);
    a.station->Cut(true);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.Qso("RA4FA"), range.first + i);

    // The engine answers only between turns, as over a real link: one turn asks, the answers
    // come, the next turn takes them all.
    Restart(a);
    a.Connect();
    a.station->holdClaims = true;
    a.Run();
    a.station->AnswerClaims();
    a.Run();
    // One of the answers was a number passed over; the one asked for in its place comes next.
    EXPECT_EQ(a.ReserveHeld(), scoring::kSerialReserveSize - 1);
    a.station->AnswerClaims();
    a.Run();
    ASSERT_EQ(a.ReserveHeld(), scoring::kSerialReserveSize);
    // first + 5 was held before the restart and may have been keyed: passed over.
    EXPECT_EQ(*a.p().serials.Reserve.begin(), range.first + 6);
    EXPECT_EQ(*a.p().serials.Reserve.rbegin(), range.first + 30);
    // The numbers below the last one the log holds are never asked for again.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.engine_->keys.count("serial." + std::to_string(range.first + i)), 1U);
    a.station->Cut(true);
    EXPECT_EQ(a.Qso("RA1AA"), range.first + 6);
}

TEST_F(StationSerials, APositionStartedAgainWhileCutOffGoesOnWithTheReserveItHeld) {
    positions.push_back(std::make_unique<Position>(engine, 1));
    Position& a = *positions.back();
    const rules::SerialRange range = rules::ReserveRange(1);
    a.p().serials.HeldFile = "UA3DX.rsv";  // as the start-up names it beside the log
    a.Run();
    EXPECT_EQ(a.Qso("RA3DA"), 1);
    a.station->Cut(true);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(a.Qso("RA4FA"), range.first + i);

    // Started again with no server to answer: the numbers it won and did not send are its
    // reserve at once, the lowest of them passed over.
    Restart(a);
    a.p().serials.HeldFile = "UA3DX.rsv";
    a.Connect();
    a.station->Cut(true);
    a.Run();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Qso("RA1AA"), range.first + 4 + i);
    // Back: the numbers held before are answered as this position's, the one passed over stays
    // unused, and the reserve is full again.
    a.station->Cut(false);
    a.Run();
    EXPECT_EQ(a.ReserveHeld(), scoring::kSerialReserveSize);
    EXPECT_FALSE(a.p().serials.Reserve.contains(range.first + 3));
    a.station->Cut(true);
    std::set<std::uint16_t> sent;
    for (std::size_t i = 0; i < scoring::kSerialReserveSize; ++i) {
        const std::uint16_t serial = a.Qso("RA9AA");
        // A number won for the QSO begun while back, or one of the reserve never sent before.
        if (rules::InReserve(serial)) {
            EXPECT_GT(serial, range.first + 13);
        }
        EXPECT_TRUE(sent.insert(serial).second) << serial;
    }
}

TEST_F(StationSerials, AnAbandonedQsoLeavesAGapAndAClearedEntryKeepsTheNumberItKeyed) {
    Position& a = Add(1);
    Position& b = Add(2);
    a.Begin("RA3DA");
    EXPECT_EQ(a.Send(), 1);
    EXPECT_EQ(a.Send(), 1);  // sent again in the same QSO: the same number
    a.Clear();
    EXPECT_EQ(a.Qso("RA1AA"), 2);  // a new QSO: 1 is never sent again
    EXPECT_EQ(b.Qso("RA4FA"), 3);

    // The cycle ended with the entry cleared after the exchange went out (a new period, a
    // rewrite of the log) and the same QSO typed again and logged without sending: it is
    // logged with what was keyed.
    a.Begin("RA9AA");
    EXPECT_EQ(a.Send(), 4);
    a.p().console.CycleEnd = 2;
    a.Begin("RA9AA");
    EXPECT_EQ(a.p().entry.CallField.View(), "RA9AA");
    EXPECT_EQ(a.Log(), 4);

    std::vector<std::uint16_t> logged;
    for (const Position* at : {&a, &b})
        for (const std::string& record : at->t.program.log.QsoList)
            logged.push_back(SerialOfRecord(record));
    const rules::SerialGaps gaps = rules::FindSerialGaps(logged);
    EXPECT_EQ(gaps.count, 1u);
    ASSERT_EQ(gaps.runs.size(), 1u);
    EXPECT_EQ(gaps.runs[0].first, 1);
}

TEST_F(StationSerials, TheOperatorsSerialKeysLeaveTheStationsNumberAlone) {
    Position& a = Add(1);
    a.Begin("RA3DA");
    EXPECT_EQ(a.Shown(), "2001");
    a.t.keys().Extended(keys::kAltJ).Extended(keys::kCtrlPgUp);
    a.Run();
    EXPECT_EQ(a.Shown(), "2001");
    EXPECT_EQ(a.Send(), 1);
}

TEST(StationSerialsOff, EachPositionNumbersAsItAlwaysDid) {
    FakeStationEngine engine;
    for (const bool section : {false, true}) {
        Position a(engine, 1, link::StationSerials::Position);
        a.p().options.station.enabled = section;
        a.p().setup.SentSerial = 41;
        scoring::StepSerial(a.p(), 0);
        EXPECT_EQ(a.Qso("RA3DA"), 41);
        EXPECT_EQ(a.Qso("RA1AA"), 42);
        EXPECT_TRUE(engine.keys.empty());
    }
}

}  // namespace
}  // namespace kelp::testing
