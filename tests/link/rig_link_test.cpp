// The rig link's schedule on the test radio, in virtual time: connecting, reading out,
// following the dial, slow and missing answers, errors, reconnecting, tuning and PTT.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "platform/fake/fake_rig.h"

namespace kelp::platform::fake {
namespace {

using namespace kelp::link;

class RigLinkTest : public ::testing::Test {
  protected:
    // Starts the link at virtual time 0 with the given read-out interval.
    void Start(int pollMs = 250) {
        RigSettings s;
        s.pollMs = pollMs;
        rig.Start(s);
    }
    RigStatus At(std::int64_t ms) {
        clock.AdvanceMs(ms - clock.MonotonicMs());
        return rig.Status();
    }
    // The virtual times at which the link sent `text`.
    std::vector<std::int64_t> TimesOf(const std::string& text) const {
        std::vector<std::int64_t> times;
        for (const auto& c : rig.commands) {
            if (c.text == text) times.push_back(c.ms);
        }
        return times;
    }
    std::vector<std::string> TextsFrom(std::int64_t ms) const {
        std::vector<std::string> texts;
        for (const auto& c : rig.commands) {
            if (c.ms >= ms) texts.push_back(c.text);
        }
        return texts;
    }

    VirtualClock clock;
    FakeRig rig{clock};
};

TEST_F(RigLinkTest, ConnectsAtOnceAndReadsFrequencyAndModeEveryPoll) {
    Start(250);
    RigStatus s = At(10);
    EXPECT_TRUE(s.online);
    EXPECT_EQ(s.frequencyHz, 14025000);
    EXPECT_EQ(s.mode, "CW");
    EXPECT_EQ(s.polls, 1u);
    EXPECT_EQ(s.error, "");
    At(760);
    EXPECT_EQ(TimesOf("open"), (std::vector<std::int64_t>{0}));
    EXPECT_EQ(TimesOf("f"), (std::vector<std::int64_t>{2, 252, 502, 752}));
    EXPECT_EQ(TimesOf("m"), (std::vector<std::int64_t>{4, 254, 504, 754}));
}

TEST_F(RigLinkTest, FollowsTheDialAndTheModeWithinOnePoll) {
    Start(250);
    rig.Tune(300, 7012300);
    rig.SwitchMode(300, "USB");
    EXPECT_EQ(At(400).frequencyHz, 14025000);
    RigStatus s = At(510);
    EXPECT_EQ(s.frequencyHz, 7012300);
    EXPECT_EQ(s.mode, "USB");
}

TEST_F(RigLinkTest, SlowAnswersUpToTheRequestTimeKeepTheLink) {
    struct Case {
        int replyMs;
        bool online;
    };
    for (const Case c :
         {Case{1000, true}, Case{1500, true}, Case{1501, false}, Case{3000, false}}) {
        SCOPED_TRACE(c.replyMs);
        VirtualClock time;
        FakeRig slow(time);
        slow.Behave(100, RigBehaviour{.replyMs = c.replyMs});
        slow.Start(RigSettings{});
        time.AdvanceMs(100 + 2 * c.replyMs + 10);
        const RigStatus s = slow.Status();
        EXPECT_EQ(s.online, c.online);
        EXPECT_EQ(s.error, c.online ? "" : "no answer");
    }
}

TEST_F(RigLinkTest, ARadioThatTakesRequestsAndNeverAnswersGoesOfflineAfterTheRequestTime) {
    Start(250);
    rig.Behave(1000, RigBehaviour{.silent = true});
    EXPECT_TRUE(At(1000).online);
    // The read-out due at 1002 hangs; until 1502 the link is still thought up.
    EXPECT_TRUE(At(2500).online);
    RigStatus s = At(2503);
    EXPECT_FALSE(s.online);
    EXPECT_EQ(s.error, "no answer");
    EXPECT_EQ(s.frequencyHz, 14025000);  // the last frequency stays
    EXPECT_EQ(TimesOf("close"), (std::vector<std::int64_t>{2502}));
}

TEST_F(RigLinkTest, ErrorAnswers) {
    struct Case {
        RigBehaviour behaviour;
        bool online;
        std::string error;
        bool modeAvailable;
    };
    const Case cases[] = {
        {RigBehaviour{.up = false}, false, "link lost", true},
        {RigBehaviour{.error = -8}, false, "garbled answer", true},
        {RigBehaviour{.error = -5}, false, "no answer", true},
        {RigBehaviour{.error = -20}, false, "radio switched off", true},
        {RigBehaviour{.error = -42}, false, "error 42", true},
        {RigBehaviour{.modeKnown = false}, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        VirtualClock time;
        FakeRig r(time);
        r.Behave(500, c.behaviour);
        r.Start(RigSettings{});
        time.AdvanceMs(1000);
        const RigStatus s = r.Status();
        EXPECT_EQ(s.online, c.online);
        EXPECT_EQ(s.error, c.error);
        EXPECT_EQ(s.modeAvailable, c.modeAvailable);
    }
}

TEST_F(RigLinkTest, WithoutAModeTheFrequencyIsStillReadEveryPoll) {
    rig.Behave(0, RigBehaviour{.modeKnown = false});
    Start(250);
    rig.Tune(600, 21025000);
    RigStatus s = At(1000);
    EXPECT_TRUE(s.online);
    EXPECT_EQ(s.frequencyHz, 21025000);
    EXPECT_EQ(s.mode, "");
    EXPECT_EQ(TimesOf("m"), (std::vector<std::int64_t>{4}));
    EXPECT_EQ(s.polls, 4u);
}

TEST_F(RigLinkTest, ReconnectsAfterOneTwoFourEightThenEveryTenSeconds) {
    rig.Behave(0, RigBehaviour{.up = false});
    rig.Behave(36000, RigBehaviour{});
    Start();
    EXPECT_FALSE(At(100).online);
    EXPECT_EQ(At(100).error, "link lost");
    EXPECT_FALSE(At(44999).online);
    EXPECT_TRUE(At(45010).online);
    EXPECT_EQ(TimesOf("open"),
              (std::vector<std::int64_t>{0, 1000, 3000, 7000, 15000, 25000, 35000, 45000}));
    // A loss after a good connect starts the back-off again from one second.
    rig.Behave(50000, RigBehaviour{.up = false});
    rig.Behave(53000, RigBehaviour{});
    At(60000);
    const std::vector<std::int64_t> opens = TimesOf("open");
    EXPECT_EQ(std::vector<std::int64_t>(opens.begin() + 8, opens.end()),
              (std::vector<std::int64_t>{51002, 53002}));
}

TEST_F(RigLinkTest, ALostLinkIsClosedBeforeItIsOpenedAgain) {
    Start(250);
    rig.Behave(1000, RigBehaviour{.up = false});
    rig.Behave(1500, RigBehaviour{});
    At(2100);
    EXPECT_EQ(TextsFrom(1000), (std::vector<std::string>{"f", "close", "open", "f", "m"}));
}

TEST_F(RigLinkTest, TuningSendsTheFrequencyThenReadsOutAtOnce) {
    Start(250);
    At(100);
    rig.SetFrequency(28025000);
    RigStatus s = At(108);
    EXPECT_EQ(s.frequencyHz, 28025000);
    EXPECT_EQ(TextsFrom(100), (std::vector<std::string>{"F 28025000", "f", "m"}));
    EXPECT_EQ(TimesOf("F 28025000"), (std::vector<std::int64_t>{100}));
}

TEST_F(RigLinkTest, RequestsWhileOfflineAreDropped) {
    rig.Behave(0, RigBehaviour{.up = false});
    Start();
    At(100);
    rig.SetFrequency(7025000);
    rig.SetPtt(true);
    rig.Behave(500, RigBehaviour{});
    At(1100);
    EXPECT_EQ(TimesOf("F 7025000"), std::vector<std::int64_t>{});
    EXPECT_EQ(TimesOf("T 1"), std::vector<std::int64_t>{});
    EXPECT_FALSE(rig.Transmitting());
}

TEST_F(RigLinkTest, PttRequestsGoOutInOrderBeforeAReadOut) {
    Start(250);
    At(240);
    rig.SetPtt(true);
    rig.SetPtt(false);
    At(300);
    EXPECT_EQ(TextsFrom(240), (std::vector<std::string>{"T 1", "T 0", "f", "m"}));
    EXPECT_FALSE(rig.Transmitting());
}

TEST_F(RigLinkTest, ARefusedPttMarksItUnavailableAndKeepsTheLink) {
    rig.Behave(0, RigBehaviour{.pttKnown = false});
    Start(250);
    At(100);
    rig.SetPtt(true);
    RigStatus s = At(200);
    EXPECT_TRUE(s.online);
    EXPECT_FALSE(s.pttAvailable);
    EXPECT_EQ(s.error, "PTT: invalid value");
    rig.SetPtt(false);
    At(300);
    EXPECT_EQ(TimesOf("T 0"), std::vector<std::int64_t>{});
}

TEST_F(RigLinkTest, ATransmitterKeyedWhenTheLinkWasLostIsReleasedOnReconnect) {
    Start(250);
    At(100);
    rig.SetPtt(true);
    At(110);
    EXPECT_TRUE(rig.Transmitting());
    rig.Behave(200, RigBehaviour{.up = false});
    At(300);
    rig.SetPtt(false);  // dropped: the link is down
    rig.Behave(400, RigBehaviour{});
    At(1400);
    EXPECT_EQ(TextsFrom(1200), (std::vector<std::string>{"open", "T 0", "f", "m"}));
    EXPECT_FALSE(rig.Transmitting());
}

}  // namespace
}  // namespace kelp::platform::fake
