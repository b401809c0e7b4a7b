// Keys typed while a message is keyed: queueing, editing, speed, stop, and the queued Enter.
#include <gtest/gtest.h>

#include "keyer/keyer_fixture.h"
#include "keyer/messages.h"
#include "keyer/settings.h"

namespace kelp::testing {
namespace {

using Seq = std::vector<std::pair<double, int>>;

// ---- Keys while sending ----

using KeysWhileSending = KeyerTest;

TEST_F(KeysWhileSending, FunctionKeyQueuesItsSlotAndPttStaysOn) {
    p().keyer.CwMessages[1] = "CQ";
    p().keyer.CwMessages[3] = "TU";
    t.keys().At(100).Extended(keys::kF3);
    keyer::SendSlot(p(), 1);
    EXPECT_EQ(p().console.PendingCommand, 3);
    EXPECT_EQ(t.fake.port.events.back().value, kPtt);
    const double firstEnd = NowUs() / 1000.0;
    keyer::ProcessPendingMessages(p());
    EXPECT_EQ(Keyed(), "CQ TU");
    EXPECT_EQ(p().console.PendingCommand, 0);
    // The line went idle once, at the very end; the queued message starts at once with its
    // space (no second PTT delay is waited, PTT is already on).
    int idles = 0;
    for (const auto& e : t.fake.port.events) idles += e.value == kIdle;
    EXPECT_EQ(idles, 1);
    EXPECT_EQ(t.fake.port.events.back().value, kIdle);
    const auto elements = KeyedElements(t.fake.port.events, kDown);
    // "CQ" ends, then PTT (25 ms) and a 2-dot space before the T.
    EXPECT_DOUBLE_EQ(elements[8].downUs / 1000.0, firstEnd + 25 + 120);
}

TEST_F(KeysWhileSending, TheLastQueuedKeyWins) {
    p().keyer.CwMessages[1] = "CQ CQ";
    p().keyer.CwMessages[3] = "TU";
    p().keyer.CwMessages[5] = "EE";
    t.keys().At(100).Extended(keys::kF3).At(900).Extended(keys::kF5);
    keyer::SendSlot(p(), 1);
    keyer::ProcessPendingMessages(p());
    EXPECT_EQ(Keyed(), "CQ CQ EE");
}

TEST_F(KeysWhileSending, QueueingKeys) {
    struct Case {
        const char* name;
        bool extended;
        std::uint8_t code;
        int queued;
    };
    const Case cases[] = {
        {"F1", true, keys::kF1, 1}, {"F10", true, keys::kF10, 10}, {"Ins", true, keys::kIns, 15},
        {"+", false, '+', 11},      {"=", false, '=', 11},         {"-", false, '-', 12},
        {"_", false, '_', 12},      {"\\", false, '\\', 13},       {"|", false, '|', 13},
        {"\"", false, '"', 14},     {",", false, ',', 14},         {"Enter", false, 13, 20},
    };
    for (const Case& c : cases) {
        t.keys().Clear();
        p().console.PendingCommand = 0;
        if (c.extended)
            t.keys().Extended(c.code);
        else
            t.keys().Key(c.code);
        keyer::HandleKeyWhileSending(p());
        EXPECT_EQ(p().console.PendingCommand, c.queued) << c.name;
    }
}

TEST_F(KeysWhileSending, EscStopsAtTheEndOfTheElementAndDropsPtt) {
    t.keys().At(100).Key(keys::kEsc);
    keyer::SendMessage(p(), "OOO", true);
    // PTT at 0, the first dash from 25 ms; Esc is seen at 25 + 120: silence there, the dash
    // ends at 25 + 180, one gap, then the line goes idle.
    EXPECT_EQ(Line(), (Seq{{0, kPtt}, {25, kDown}, {205, kPtt}, {265, kIdle}}));
    EXPECT_EQ(Tones(), (Seq{{25, 588}, {145, 0}, {205, 0}, {265, 0}}));
}

TEST_F(KeysWhileSending, TypedLettersGoIntoTheCallField) {
    p().keyer.CwMessages[1] = "CQ TEST";
    t.keys().At(100).Type("ua3").At(600).Key(keys::kBackspace).Type("4dx");
    keyer::SendSlot(p(), 1);
    EXPECT_EQ(Keyed(), "CQ TEST");
    EXPECT_EQ(p().entry.CallField.View(), "UA4DX");
    EXPECT_EQ(t.Text(20, 21, 6), "UA4DX ");
}

TEST_F(KeysWhileSending, CursorKeysDelAndSpeedKeys) {
    p().entry.CallField = "UA3DX";
    p().entry.CursorColumn = 6;
    t.keys().Extended(keys::kHome).Extended(keys::kRight).Extended(keys::kDel);
    for (int i = 0; i < 3; ++i) keyer::HandleKeyWhileSending(p());
    EXPECT_EQ(p().entry.CallField.View(), "U3DX");
    EXPECT_EQ(p().entry.CursorColumn, 2);
    EXPECT_EQ(p().console.EntryChanged, 1);
    EXPECT_EQ(t.Text(20, 21, 5), "U3DX ");

    t.keys().Extended(keys::kEnd).Extended(keys::kLeft).Extended(keys::kAltF9);
    p().keyer.MessageStep = 3;
    for (int i = 0; i < 3; ++i) keyer::HandleKeyWhileSending(p());
    EXPECT_EQ(p().entry.CursorColumn, 4);
    EXPECT_EQ(p().setup.SpeedStep, 17);
    EXPECT_EQ(p().keyer.MessageStep, 17);
    EXPECT_EQ(t.Text(73, 22, 6), "18 WpM");
}

TEST_F(KeysWhileSending, AltWClearsTheEntry) {
    p().entry.CallField = "UA3DX";
    p().entry.NumberField = "3017";
    p().entry.ActiveField = 2;
    t.keys().Extended(keys::kAltW);
    keyer::HandleKeyWhileSending(p());
    EXPECT_TRUE(p().entry.CallField.empty());
    EXPECT_TRUE(p().entry.NumberField.empty());
    EXPECT_EQ(p().entry.ActiveField, 1);
}

TEST_F(KeysWhileSending, DuringAutoCqAnyTypedKeyStopsButCtrlWDoesNot) {
    p().keyer.AutoCqActive = true;
    t.keys().Key(23);
    keyer::HandleKeyWhileSending(p());
    EXPECT_EQ(p().console.StopSending, 0);
    t.keys().Type("K");
    keyer::HandleKeyWhileSending(p());
    EXPECT_EQ(p().console.StopSending, 1);
    EXPECT_EQ(p().entry.CallField.View(), "K");  // the key still takes effect
}

TEST_F(KeysWhileSending, PlusLogsAfterTheMessageWhenTheEntryIsComplete) {
    p().keyer.CwMessages[2] = "5NN #";
    p().keyer.CwMessages[11] = "TU";
    p().setup.SentExchange = "2091";
    p().entry.CallField = "UA3DX";
    p().entry.NumberField = "3017";
    p().console.CycleEnd = 0;
    t.keys().At(100).Key('+');
    keyer::SendSlot(p(), 2);
    EXPECT_EQ(p().console.PendingCommand, 11);
    EXPECT_EQ(p().console.CycleEnd, 0);
    keyer::ProcessPendingMessages(p());
    EXPECT_EQ(Keyed(), "5NN 2T91 TU");
    EXPECT_EQ(p().console.CycleEnd, 3);
}

TEST_F(KeysWhileSending, QueuedPlusDoesNotLogWhenStopped) {
    p().keyer.CwMessages[11] = "TU TU";
    p().entry.CallField = "UA3DX";
    p().entry.NumberField = "3017";
    p().console.CycleEnd = 0;
    p().console.PendingCommand = 11;
    t.keys().At(100).Key(keys::kEsc);
    keyer::ProcessPendingMessages(p());
    EXPECT_EQ(p().console.CycleEnd, 0);
}

}  // namespace
}  // namespace kelp::testing

namespace kelp::testing {
namespace {

using QueuedEnter = KeyerTest;

TEST_F(QueuedEnter, PttKeptForItDropsWhenItSendsNothing) {
    // ORCA keeps PTT on for a queued Enter; with an incomplete entry the Enter logic sends
    // nothing, and the transmitter must not stay on while the program waits for keys.
    p().setup.SendingStyle = ui::kOrca;
    p().keyer.CwMessages[4] = "DE $";
    p().entry.CallField = "UA";
    p().entry.NumberField = "3017";
    p().console.CycleEnd = 0;
    t.keys().At(100).Key(keys::kEnter);
    keyer::SendSlot(p(), 4);
    EXPECT_EQ(p().console.PendingCommand, 20);
    EXPECT_EQ(t.fake.port.events.back().value, kPtt);
    keyer::ProcessPendingMessages(p());
    EXPECT_EQ(Keyed(), "DE UA9XX");
    EXPECT_EQ(t.fake.port.events.back().value, kIdle);
    EXPECT_EQ(p().console.CycleEnd, 0);
}

}  // namespace
}  // namespace kelp::testing
