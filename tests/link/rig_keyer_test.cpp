#include "link/rig_keyer.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace kelp::link {
namespace {

using namespace ::kelp::platform;

using fake::VirtualClock;

// Records what the keyer tells the radio, with the virtual time in ms.
struct FakeRadio : Rig {
    explicit FakeRadio(VirtualClock& clock) : clock(clock) {}
    void Start(const RigSettings&) override {}
    RigStatus Status() override {
        RigStatus s;
        s.online = online;
        return s;
    }
    void SetFrequency(std::int64_t) override {}
    void SetPtt(bool) override {}
    void PollNow() override {}
    void SendMorse(const std::string& text) override { Note("send " + text); }
    void StopMorse() override { Note("stop"); }
    void SetKeyerSpeed(int wpm) override { Note("speed " + std::to_string(wpm)); }
    void Note(const std::string& what) {
        calls.push_back(std::to_string(clock.MonotonicMs()) + " " + what);
    }
    VirtualClock& clock;
    bool online = true;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

struct RigKeyerTest : ::testing::Test {
    // Polls every 10 ms until idle; the messages done.
    int RunUntilIdle() {
        int done = 0;
        for (int i = 0; i < 10000; ++i) {
            const CwStatus s = keyer.Poll();
            done += s.done;
            if (!s.busy) break;
            clock.AdvanceMs(10);
        }
        return done;
    }
    VirtualClock clock;
    FakeRadio radio{clock};
    RigKeyer keyer{radio, clock};
};

TEST_F(RigKeyerTest, EachPartGoesWithItsSpeedWhenThePartBeforeShouldHaveEnded) {
    keyer.Send({{20, "TU "}, {32, "UA9XX"}, {20, "\""}});
    EXPECT_TRUE(keyer.Poll().busy);
    EXPECT_EQ(RunUntilIdle(), 1);
    // The times at which the second and the third part should start: after the PTT delay and
    // the length of what went before; the keyer looks every 10 ms.
    const std::int64_t second = 25 + CwLengthMs({{20, "TU "}});
    const std::int64_t third = second + CwLengthMs({{32, "UA9XX"}});
    auto at = [](const std::string& call) { return std::stoll(call); };
    auto what = [](const std::string& call) { return call.substr(call.find(' ') + 1); };
    ASSERT_EQ(radio.calls.size(), 6u);
    const Calls expected{"speed 20", "send TU ", "speed 32", "send UA9XX", "speed 20", "send SN"};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(what(radio.calls[i]), expected[i]);
    EXPECT_EQ(at(radio.calls[1]), 0);
    EXPECT_GE(at(radio.calls[3]), second);
    EXPECT_LT(at(radio.calls[3]), second + 10);
    EXPECT_GE(at(radio.calls[5]), third);
    EXPECT_LT(at(radio.calls[5]), third + 20);
}

TEST_F(RigKeyerTest, AbortStopsTheRadiosKeyerAndDropsTheRest) {
    keyer.Send({{20, "CQ "}, {26, "TEST"}});
    clock.AdvanceMs(100);
    keyer.Poll();
    keyer.Abort();
    EXPECT_FALSE(keyer.Poll().busy);
    EXPECT_EQ(radio.calls, (Calls{"0 speed 20", "0 send CQ ", "100 stop"}));
    keyer.Abort();  // nothing with the radio: nothing to stop
    EXPECT_EQ(radio.calls.size(), 3u);
}

TEST_F(RigKeyerTest, OfflineTheMessageIsDroppedAndMarked) {
    radio.online = false;
    keyer.Send({{20, "CQ"}});
    const CwStatus s = keyer.Poll();
    EXPECT_FALSE(s.busy);
    EXPECT_FALSE(s.answering);
    EXPECT_TRUE(radio.calls.empty());
    // The link drops while a message goes out: the radio is told to stop.
    radio.online = true;
    keyer.Send({{20, "CQ CQ"}});
    radio.online = false;
    EXPECT_FALSE(keyer.Poll().busy);
    EXPECT_EQ(radio.calls.back(), "0 stop");
}

TEST_F(RigKeyerTest, QueuedMessagesFollowInOrderEachDone) {
    keyer.Send({{20, "D"}});
    keyer.Send({{20, "E"}});
    EXPECT_EQ(RunUntilIdle(), 2);
    ASSERT_EQ(radio.calls.size(), 3u);  // one speed, two texts
    EXPECT_EQ(radio.calls[2].substr(radio.calls[2].find(' ')), " send E");
}

}  // namespace
}  // namespace kelp::link
