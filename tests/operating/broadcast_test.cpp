// The broadcasts in the whole program, on the test radio and the recording sender in virtual
// time: each QSO logged, edited, deleted and undeleted goes out as its packet with the same id,
// the radio packet follows the radio and keeps its pace, a spot goes out with its day, and
// without destinations nothing is sent or kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/options.h"
#include "operating/broadcasts.h"
#include "support/harness.h"
#include "support/xml_packets.h"

namespace kelp::testing {
namespace {

constexpr const char* kOptions =
    "[rig]\r\npoll_ms = 250\r\n[broadcast]\r\ndestinations = 127.0.0.1:12060 10.0.0.255:12060\r\n";

struct BroadcastScenario {
    explicit BroadcastScenario(const std::string& options = kOptions) {
        t.fake.WriteFile("Options.ini", options);
        t.p().platform.rig = &t.fake.rig;
        t.p().platform.broadcast = &sender;
        t.fake.clock.Set({2027, 1, 1, 10, 0, 0});
        rig.Tune(0, 7012300);
        FirstStartInCwOnCom2(t.keys());
    }
    void LogAt(std::int64_t ms, const std::string& call) {
        t.keys().At(ms).Type(call).Key(' ').Type("015").Key(keys::kCtrlEnter);
    }
    void RunUntil(std::int64_t endMs) {
        t.keys().SetHorizonMs(endMs);
        EXPECT_EQ(RunScenario(t), -1) << t.Dump();
    }
    struct Seen {
        std::int64_t ms;
        ParsedPacket packet;
    };
    // The packets sent, parsed; `radio` picks the radio packets, else the others.
    std::vector<Seen> Packets(bool radio) const {
        std::vector<Seen> seen;
        for (const auto& sent : sender.packets) {
            ParsedPacket packet = ParsePacket(sent.payload);
            EXPECT_TRUE(packet.ok) << packet.error << "\n" << sent.payload;
            if ((packet.root == "RadioInfo") == radio) seen.push_back({sent.ms, std::move(packet)});
        }
        return seen;
    }

    TestProgram t;
    platform::fake::FakeRig& rig = t.fake.rig;
    platform::fake::FakeBroadcast& sender = t.fake.broadcast;
};

TEST(Broadcasts, AddEditDeleteAndUndeleteGoOutWithTheQsosId) {
    BroadcastScenario s;
    s.LogAt(20'000, "rk3aa");
    s.rig.Tune(22'000, 7025000);
    s.LogAt(25'000, "ra6aa");
    // The editor on the last QSO: the call gets "/P".
    auto& k = s.t.keys();
    k.At(30'000).Extended(keys::kUp);
    for (int i = 0; i < 5; ++i) k.Extended(keys::kRight);
    k.Type("/P").Key(keys::kEnter);
    k.At(35'000).Extended(keys::kAltY);
    k.At(40'000).Extended(keys::kAltU);
    s.RunUntil(41'000);

    EXPECT_TRUE(s.sender.started);
    EXPECT_EQ(s.sender.destinations,
              (std::vector<std::string>{"127.0.0.1:12060", "10.0.0.255:12060"}));
    const auto contacts = s.Packets(false);
    ASSERT_EQ(contacts.size(), 5u) << s.t.Dump();
    const struct {
        const char* root;
        std::int64_t fromMs;
        const char* call;
        const char* oldCall;
        const char* rxFreq;
    } expected[] = {
        {"contactinfo", 20'000, "RK3AA", "", "701230"},
        {"contactinfo", 25'000, "RA6AA", "", "702500"},
        {"contactreplace", 30'000, "RA6AA/P", "RA6AA", "702500"},
        {"contactdelete", 35'000, "RA6AA/P", nullptr, nullptr},
        {"contactinfo", 40'000, "RA6AA/P", "", "702500"},
    };
    const std::string firstId = contacts[0].packet["ID"], secondId = contacts[1].packet["ID"];
    EXPECT_EQ(firstId.size(), 12u);
    EXPECT_NE(firstId, secondId);
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        SCOPED_TRACE(i);
        const ParsedPacket& p = contacts[i].packet;
        EXPECT_EQ(p.root, expected[i].root);
        // Sent in the same turn of the main loop as the change.
        EXPECT_GE(contacts[i].ms, expected[i].fromMs);
        EXPECT_LE(contacts[i].ms, expected[i].fromMs + 100);
        EXPECT_EQ(p["call"], expected[i].call);
        EXPECT_EQ(p["ID"], i == 0 ? firstId : secondId);
        EXPECT_EQ(p["timestamp"], i == 0 ? "2027-01-01 10:00:00" : "2027-01-01 10:00:00");
        EXPECT_EQ(p["StationName"], "SHACK-PC");
        if (expected[i].rxFreq == nullptr) continue;
        EXPECT_EQ(p["oldcall"], expected[i].oldCall);
        EXPECT_EQ(p["rxfreq"], expected[i].rxFreq);
        EXPECT_EQ(p["txfreq"], expected[i].rxFreq);
        EXPECT_EQ(p["band"], "7");
        EXPECT_EQ(p["mode"], "CW");
        EXPECT_EQ(p["mycall"], "UA3DX");
        EXPECT_EQ(p["snt"], "599");
        EXPECT_EQ(p["rcv"], "599");
        EXPECT_EQ(p["rcvnr"], "15");
        EXPECT_EQ(p["RadioInterfaced"], "1");
        EXPECT_EQ(p["contestname"], "THE-GRAND-KELP-CUP-CW-CONTEST");
    }
    // The exchanges and the scoring as the log has them: the zone digit filled in from the
    // call; the first QSO opens its oblast (its code is the log's award) and zone 2 on 7 MHz.
    const ParsedPacket& first = contacts[0].packet;
    EXPECT_EQ(first["zone"], "2");
    EXPECT_EQ(first["exchange1"], "2015");
    EXPECT_EQ(first["sntnr"], "1");
    EXPECT_EQ(contacts[1].packet["sntnr"], "2");
    const std::string& record = s.t.p().log.QsoList[0];
    EXPECT_EQ(first["qth"], record.substr(record.size() - 2)) << record;
    EXPECT_EQ(first["ismultiplier1"], "1");
    EXPECT_EQ(first["ismultiplier2"], "1");
    // The edited QSO is scored again before it is told: its points are the undeleted one's.
    EXPECT_NE(contacts[2].packet["points"], "0");
    EXPECT_EQ(contacts[2].packet["points"], contacts[4].packet["points"]);
    EXPECT_EQ(contacts[3].packet.Tags().size(), 6u);
}

TEST(Broadcasts, TheRadioPacketFollowsTheRadioAndComesAtLeastEveryTenSeconds) {
    BroadcastScenario s;
    s.rig.Tune(12'000, 7030000);
    s.rig.SwitchMode(17'000, "USB");
    s.rig.Behave(30'000, {.up = false});
    s.LogAt(38'000, "rk3aa");  // logging goes on without the radio
    constexpr std::int64_t kEnd = 60'000;
    s.RunUntil(kEnd);

    const auto radio = s.Packets(true);
    ASSERT_GE(radio.size(), 6u);
    // A change goes out within a poll and a key wait; a state told again waits its 10 s.
    constexpr std::int64_t kPromptMs = 250 + 40 + 50;
    std::int64_t changeMs[3] = {-1, -1, -1};
    for (std::size_t i = 0; i < radio.size(); ++i) {
        SCOPED_TRACE(i);
        const ParsedPacket& p = radio[i].packet;
        EXPECT_EQ(p["OpCall"], "UA3DX");
        EXPECT_EQ(p["StationName"], "SHACK-PC");
        EXPECT_EQ(p["Freq"], p["TXFreq"]);
        if (i == 0) continue;
        const ParsedPacket& before = radio[i - 1].packet;
        const std::int64_t gap = radio[i].ms - radio[i - 1].ms;
        EXPECT_LE(gap, operating::kRadioEveryMs + 50);
        const bool same = p["Freq"] == before["Freq"] && p["Mode"] == before["Mode"] &&
                          p["IsConnected"] == before["IsConnected"];
        if (same) {
            EXPECT_GE(gap, operating::kRadioEveryMs);
        }
        if (p["Freq"] == "703000" && changeMs[0] < 0) changeMs[0] = radio[i].ms;
        if (p["Mode"] == "USB" && changeMs[1] < 0) changeMs[1] = radio[i].ms;
        if (p["IsConnected"] == "False" && radio[i].ms >= 30'000 && changeMs[2] < 0)
            changeMs[2] = radio[i].ms;
    }
    EXPECT_EQ(radio.front().packet["Mode"], "CW");
    EXPECT_LE(kEnd - radio.back().ms, operating::kRadioEveryMs + 50);
    const std::int64_t changedAt[3] = {12'000, 17'000, 30'000};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(changeMs[i], changedAt[i]);
        // The lost link shows when the link gives up on the radio.
        EXPECT_LE(changeMs[i], changedAt[i] + (i == 2 ? 5'000 : kPromptMs));
    }
    EXPECT_EQ(s.Packets(false).size(), 1u);
}

TEST(Broadcasts, WithoutDestinationsNothingIsSentOrKept) {
    BroadcastScenario s("[rig]\r\npoll_ms = 250\r\n[broadcast]\r\n");
    s.LogAt(20'000, "rk3aa");
    s.RunUntil(35'000);
    EXPECT_FALSE(s.sender.started);
    EXPECT_TRUE(s.sender.packets.empty());
    EXPECT_FALSE(s.t.p().log.FollowChanges);
    EXPECT_FALSE(s.t.fake.FileExists("UA3DX.qid"));
    EXPECT_TRUE(s.t.fake.FileExists("UA3DX.frq"));
}

TEST(Broadcasts, ASpotGoesOutWithItsDay) {
    const struct {
        int hour, minute;
        const char* timestamp;
    } cases[] = {{0, 2, "2027-01-01 00:02:00"},
                 {23, 59, "2026-12-31 23:59:00"},
                 {-1, -1, "2027-01-01 00:03:20"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timestamp);
        TestProgram t;
        t.p().options = link::ParseOptions("[broadcast]\r\ndestinations = 127.0.0.1:12060\r\n");
        t.p().platform.broadcast = &t.fake.broadcast;
        t.fake.clock.Set({2027, 1, 1, 0, 3, 20});
        operating::StartBroadcasts(t.p());
        operating::BroadcastSpot(
            t.p(), {"IP0TRC", 14025400, "PJ2A-#", "16 dB 31 WPM CQ <&>", "CW", c.hour, c.minute});
        ASSERT_EQ(t.fake.broadcast.packets.size(), 1u);
        const ParsedPacket p = ParsePacket(t.fake.broadcast.packets[0].payload);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.root, "spot");
        EXPECT_EQ(p["dxcall"], "IP0TRC");
        EXPECT_EQ(p["frequency"], "14025.4");
        EXPECT_EQ(p["spottercall"], "PJ2A-#");
        EXPECT_EQ(p["comment"], "16 dB 31 WPM CQ <&>");
        EXPECT_EQ(p["mode"], "CW");
        EXPECT_EQ(p["action"], "add");
        EXPECT_EQ(p["timestamp"], c.timestamp);
    }
}

}  // namespace
}  // namespace kelp::testing
