#include "keyer/styles.h"

#include <gtest/gtest.h>

#include "keyer/keyer_fixture.h"

namespace kelp::testing {
namespace {

struct Styles : KeyerTest {
    Styles() {
        auto& m = p().keyer.CwMessages;
        m[1] = "CQ";
        m[2] = "NR";
        m[4] = "HI";
        m[8] = "B4";
        m[10] = "CQ";
        m[11] = "TU";
        m[15] = "ABC";
        p().console.CycleEnd = 0;
    }
};

struct EnterCase {
    const char* name;
    std::uint8_t style, cqMode;
    const char* call;
    const char* number;
    std::uint8_t stageBefore, isDupe;
    const char* keyed;
    std::uint8_t stageAfter;
    bool logs;
    std::uint8_t activeField;
};

TEST_F(Styles, EnterLogicInEveryStateAndStyle) {
    using ui::kLynx;
    using ui::kOrca;
    const EnterCase cases[] = {
        {"LYNX complete: logs at once", kLynx, 0, "UA3DX", "3005", 0, 0, "", 2, true, 1},
        {"LYNX call only: to the number", kLynx, 0, "UA3DX", "", 0, 0, "", 0, false, 2},
        {"LYNX number only: to the call", kLynx, 0, "", "3005", 0, 0, "", 0, false, 1},
        {"ORCA S&P empty", kOrca, 0, "", "", 3, 0, "HI", 0, false, 1},
        {"ORCA S&P call", kOrca, 0, "UA3DX", "", 0, 0, "HI", 1, false, 2},
        {"ORCA S&P number", kOrca, 0, "", "3005", 0, 0, "HI", 1, false, 1},
        {"ORCA S&P complete, first", kOrca, 0, "UA3DX", "3005", 0, 0, "HI", 1, false, 1},
        {"ORCA S&P complete, later", kOrca, 0, "UA3DX", "3005", 1, 0, "NR", 2, true, 1},
        {"ORCA CQ empty", kOrca, 1, "", "", 2, 0, "CQ", 0, false, 1},
        {"ORCA CQ call", kOrca, 1, "UA3DX", "", 0, 0, "ABC", 1, false, 2},
        {"ORCA CQ dupe call", kOrca, 1, "UA3DX", "", 1, 1, "B4", 1, false, 2},
        {"ORCA CQ number", kOrca, 1, "", "3005", 0, 0, "ABC", 1, false, 1},
        {"ORCA CQ complete, first", kOrca, 1, "UA3DX", "3005", 0, 0, "ABC", 1, false, 1},
        {"ORCA CQ complete, later", kOrca, 1, "UA3DX", "3005", 1, 0, "TU", 2, true, 1},
        {"ORCA incomplete call", kOrca, 0, "UA", "3005", 1, 0, "", 1, false, 1},
    };
    for (const EnterCase& c : cases) {
        TestProgram& tp = t;
        tp.p().setup.SendingStyle = c.style;
        tp.p().setup.CqMode = c.cqMode;
        tp.p().entry.CallField = c.call;
        tp.p().entry.NumberField = c.number;
        tp.p().entry.ActiveField = 1;
        tp.p().console.QsoStage = c.stageBefore;
        tp.p().console.IsDupe = c.isDupe;
        tp.p().console.CycleEnd = 0;
        Clear();
        keyer::EnterLogic(p());
        EXPECT_EQ(Keyed(), c.keyed) << c.name;
        EXPECT_EQ(p().console.QsoStage, c.stageAfter) << c.name;
        EXPECT_EQ(p().console.CycleEnd == 3, c.logs) << c.name;
        EXPECT_EQ(p().entry.ActiveField, c.activeField) << c.name;
    }
}

TEST_F(Styles, IncompleteEntryShowsTheWarningAndSendsNothing) {
    p().setup.SendingStyle = ui::kOrca;
    p().entry.CallField = "UA3DX";
    p().entry.NumberField = "3";
    keyer::EnterLogic(p());
    EXPECT_EQ(Keyed(), "");
    EXPECT_EQ(t.Text(43, 21, 6), " NR ? ");
}

TEST_F(Styles, SideBandOrcaLogsWithoutSending) {
    p().setup.Mode = ui::kModeSb;
    p().setup.SendingStyle = ui::kOrca;
    p().entry.CallField = "UA3DX";
    p().entry.NumberField = "3005";
    keyer::EnterLogic(p());
    EXPECT_TRUE(t.fake.port.events.empty());
    EXPECT_EQ(p().console.CycleEnd, 3);
}

TEST_F(Styles, StyleAndCqIndicators) {
    p().setup.SendingStyle = ui::kOrca;
    keyer::ShowStyle(p());
    EXPECT_EQ(t.Text(67, 24, 6), "Search");
    EXPECT_EQ(t.Text(70, 25, 4), "ORCA");
    EXPECT_EQ(t.Fg(70, 25), 15);
    keyer::SetCqMode(p(), 1);
    EXPECT_EQ(t.Text(67, 24, 6), "  CQ  ");
    EXPECT_EQ(p().setup.CqMode, 1);
    // LYNX: the CQ state is not shown and SetCqMode changes nothing.
    p().setup.SendingStyle = ui::kLynx;
    keyer::ShowStyle(p());
    keyer::SetCqMode(p(), 0);
    EXPECT_EQ(p().setup.CqMode, 1);
    EXPECT_EQ(t.Text(67, 24, 6), "      ");
    EXPECT_EQ(t.Text(70, 25, 4), "LYNX");
    keyer::ShowSenderLabel(p(), true);
    EXPECT_EQ(t.Text(55, 22, 17), " KeyBoard sender:");
    EXPECT_EQ(t.Fg(56, 22), 15);
    EXPECT_EQ(t.Bg(56, 22), 0);
}

TEST_F(Styles, AutoCqLetterInThePauseGoesToTheCallAndTheNextCqStarts) {
    p().setup.AutoCqPause = 10;  // 100 steps of 10 ms
    // "CQ" at 60 ms dots takes about 1.8 s; the pause runs to about 2.8 s.
    t.keys().At(2300).Type("A");
    t.keys().At(3300).Key(keys::kEsc);  // during the second CQ
    keyer::AutoCq(p());
    EXPECT_EQ(p().entry.CallField, "A");
    const auto words = Words();
    ASSERT_GE(words.size(), 2u);
    EXPECT_EQ(words[0].text, "CQ");
    EXPECT_FALSE(p().keyer.AutoCqActive);
    EXPECT_EQ(t.Text(59, 24, 4), "AUTO");
    EXPECT_EQ(t.Fg(59, 24), 3);
    EXPECT_EQ(t.fake.port.events.back().value, kIdle);
}

TEST_F(Styles, AutoCqLetterDuringTheCqStopsItAndEndsTheAutoCq) {
    p().setup.AutoCqPause = 10;
    t.keys().At(500).Type("U");
    keyer::AutoCq(p());
    EXPECT_EQ(p().entry.CallField, "U");
    // Stopped in the first CQ: well before the 1.8 s the whole message would take.
    EXPECT_LT(t.fake.clock.MonotonicMs(), 1500);
    EXPECT_EQ(t.fake.port.events.back().value, kIdle);
}

TEST_F(Styles, AutoCqFunctionKeyQueuesItsMessageForAfterwards) {
    p().setup.AutoCqPause = 10;
    t.keys().At(500).Extended(keys::kF3);  // queued, the CQ goes on
    t.keys().At(1000).Key(keys::kEsc);     // stops the CQ and the auto-CQ
    keyer::AutoCq(p());
    EXPECT_EQ(p().console.PendingCommand, 3);
    EXPECT_EQ(t.fake.port.events.back().value, kPtt);  // held for the queued message
}

TEST_F(Styles, AutoCqPauseListensEvenWithAMessageQueued) {
    p().setup.AutoCqPause = 10;
    t.keys().At(500).Extended(keys::kF3);  // queued during the first CQ
    t.keys().At(2300).Type("A");           // in the pause: the line must be idle by then
    t.keys().At(3300).Key(keys::kEsc);
    keyer::AutoCq(p());
    std::uint8_t lineAtPause = 0xFF;
    for (const auto& e : t.fake.port.events)
        if (e.us <= 2300000) lineAtPause = e.value;
    EXPECT_EQ(lineAtPause, kIdle);
}

TEST_F(Styles, KeyboardSenderKeysTypedCharactersWithWordGaps) {
    t.keys().Type("A B").Key(keys::kEsc);
    keyer::KeyboardSender(p());
    const auto words = Words();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, "A");
    EXPECT_EQ(words[1].text, "B");
    // After A's last element: one dot, two more, then the space's six (and the polling).
    const auto& e = t.fake.port.events;
    std::int64_t lastUp = 0, nextDown = 0;
    for (std::size_t i = 1; i < e.size(); ++i) {
        if (e[i - 1].value == kDown && e[i].value == kPtt && nextDown == 0) lastUp = e[i].us;
        if (lastUp != 0 && e[i].value == kDown && e[i].us > lastUp && nextDown == 0 && i > 3)
            nextDown = e[i].us;
    }
    EXPECT_GE(nextDown - lastUp, 9 * 60'000);
    EXPECT_EQ(t.Text(55, 22, 17), " FuncKeys sender:");
    EXPECT_EQ(e.back().value, kIdle);
}

// Enter sends "DE" and the own call and lets the line go idle; the next typed letter raises
// PTT again, and the key goes down only after the PTT delay. A letter typed at once on
// entering the sender waits for the delay too.
TEST_F(Styles, KeyboardSenderKeysOnlyAfterThePttDelay) {
    t.keys().Type("E").Key(13).At(5000).Type("E").Key(keys::kEsc);
    keyer::KeyboardSender(p());
    EXPECT_EQ(Keyed(), "E DE UA9XX E");
    const auto& e = t.fake.port.events;
    std::vector<std::int64_t> leads;  // from each rise of PTT out of idle to the next key-down
    for (std::size_t i = 0; i < e.size(); ++i) {
        if (e[i].value != kPtt || (i > 0 && e[i - 1].value != kIdle)) continue;
        for (std::size_t j = i + 1; j < e.size(); ++j) {
            if (e[j].value == kIdle) break;
            if (e[j].value == kDown) {
                leads.push_back(e[j].us - e[i].us);
                break;
            }
        }
    }
    ASSERT_EQ(leads.size(), 2u) << "the sender's start, the letter after DE";
    for (std::int64_t lead : leads) EXPECT_GE(lead, 25'000);
}

TEST_F(Styles, KeyboardSenderPlusWithBothFieldsLogsAndLeaves) {
    p().entry.CallField = "UA3DX";
    p().entry.NumberField = "3005";
    t.keys().Type("+");
    keyer::KeyboardSender(p());
    EXPECT_EQ(Keyed(), "TU");
    EXPECT_EQ(p().console.CycleEnd, 3);
}

}  // namespace
}  // namespace kelp::testing
