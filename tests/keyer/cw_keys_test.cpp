// The main screen's CW keys, as the operator uses them: what each sends and what follows.
#include <gtest/gtest.h>

#include "keyer/keyer_fixture.h"
#include "operating/hotkeys.h"

namespace kelp::testing {
namespace {

struct CwKeys : KeyerTest {
    CwKeys() {
        auto& m = p().keyer.CwMessages;
        m[1] = "CQ";
        m[8] = "B4";
        m[11] = "TU";
        m[12] = "R";
        m[15] = "ABC";
        p().console.CycleEnd = 0;
    }
    void Press() {
        while (t.keys().Pending() > 0 && p().console.CycleEnd == 0) operating::HandleKey(p());
        // A queued command goes out at the next key wait.
        if (p().console.CycleEnd == 0 && p().console.PendingCommand != 0) {
            t.keys().SetHorizonMs(t.fake.clock.MonotonicMs() + 20000);
            try {
                operating::HandleKey(p());
            } catch (const ScriptEnded&) {
            }
        }
    }
};

TEST_F(CwKeys, PlusSendsTuAndLogsACompleteEntry) {
    t.keys().Type("UA3DX 005+");
    Press();
    EXPECT_EQ(Keyed(), "TU");
    EXPECT_EQ(p().console.CycleEnd, 3);
    EXPECT_EQ(p().entry.NumberField, "2005");
}

TEST_F(CwKeys, EqualsQueuesTuWithALeadingSpaceAndLogs) {
    t.keys().Type("UA3DX 005=");
    const std::int64_t before = NowUs();
    Press();
    EXPECT_EQ(Keyed(), "TU");
    EXPECT_EQ(p().console.CycleEnd, 3);
    // The queued message starts with the PTT delay and a space: two dot times before the
    // first element.
    ASSERT_GE(t.fake.port.events.size(), 2u);
    EXPECT_GE(t.fake.port.events[1].us - before, 25'000 + 2 * 60'000);
}

TEST_F(CwKeys, MinusThatLogsSwitchesOrcaToSearch) {
    p().setup.SendingStyle = ui::kOrca;
    p().setup.CqMode = 1;
    t.keys().Type("UA3DX 005-");
    Press();
    EXPECT_EQ(Keyed(), "R");
    EXPECT_EQ(p().console.CycleEnd, 3);
    EXPECT_EQ(p().setup.CqMode, 0);
}

TEST_F(CwKeys, InsSendsTheExchangeOrB4ForADupe) {
    t.keys().Type("UA3DX").Extended(keys::kIns);
    Press();
    EXPECT_EQ(Keyed(), "ABC");
    EXPECT_EQ(p().console.QsoStage, 1);
    EXPECT_EQ(p().entry.ActiveField, 2);
    Clear();
    p().console.IsDupe = 1;
    p().entry.ActiveField = 1;
    t.keys().Extended(keys::kIns);
    Press();
    EXPECT_EQ(Keyed(), "B4");
    EXPECT_EQ(p().console.QsoStage, 1);
}

TEST_F(CwKeys, F1CallsCqAndSideBandSendsNothing) {
    p().console.QsoStage = 2;
    t.keys().Extended(keys::kF1);
    Press();
    EXPECT_EQ(Keyed(), "CQ");
    EXPECT_EQ(p().console.QsoStage, 0);
    Clear();
    p().setup.Mode = ui::kModeSb;
    t.keys().Extended(keys::kF1).Type("+");
    Press();
    EXPECT_TRUE(t.fake.port.events.empty());
}

}  // namespace
}  // namespace kelp::testing
