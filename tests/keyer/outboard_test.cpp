// Sending through an outboard keyer: the recording device in virtual time.
#include "keyer/outboard.h"

#include <gtest/gtest.h>

#include "keyer/keyer_fixture.h"
#include "keyer/styles.h"
#include "platform/fake/fake_cw_device.h"

namespace kelp::testing {
namespace {

using platform::CwPart;
using Parts = std::vector<CwPart>;

// Puts the device and the port choice in place before the two set-up calls, then clears what those
// calls recorded, so an event list checked in a test starts with that test's own sending.
struct Outboard : KeyerTest {
    Outboard() {
        p().platform.cw = &device;
        p().setup.CwPort = keyer::kCwPortOutboard;
        keyer::SetUpCwPort(p());
        keyer::SetUpOutboard(p());
        Clear();
        device.events.clear();
    }
    // The kinds of the device's events in order ("send", "hold", ...).
    std::vector<std::string> Kinds() const {
        std::vector<std::string> out;
        for (const auto& e : device.events) out.push_back(e.what);
        return out;
    }
    // Parts of the i-th send. `at` throws when there was no such send, so a missing message fails
    // the test instead of reading past the end.
    Parts Sent(std::size_t i = 0) const { return device.Of("send").at(i).parts; }

    // Runs on the fixture's virtual clock, so the `us` of its events can be compared directly with
    // NowUs(). As a member it already exists when the constructor body passes on its address.
    platform::fake::RecordingCwDevice device{t.fake.clock};
};

// Uses a second device, because the fixture has already dropped the opening events of its own.
// Delay and speed have to arrive before "open"; step 15 reaches the device as speed 22.
TEST_F(Outboard, SetUpOpensWithTheSpeedAndPttDelayAndTheLineStaysUntouched) {
    platform::fake::RecordingCwDevice fresh{t.fake.clock};
    p().platform.cw = &fresh;
    p().setup.SpeedStep = 15;
    keyer::SetUpOutboard(p());
    EXPECT_TRUE(keyer::OutboardActive(p()));
    ASSERT_EQ(fresh.events.size(), 3u);
    EXPECT_EQ(fresh.events[0].what, "delay");
    EXPECT_EQ(fresh.events[0].value, 25);
    EXPECT_EQ(fresh.events[1].what, "speed");
    EXPECT_EQ(fresh.events[1].value, 22);
    EXPECT_EQ(fresh.events[2].what, "open");
    EXPECT_EQ(p().keyer.OutboardNote, "cwdaemon ready");

    // The own call replaces `$` before the text is handed over. The empty port and speaker logs
    // then show that the program keys no line and sounds no tone itself.
    p().keyer.CwMessages[1] = "CQ $ TEST";
    keyer::SendSlot(p(), 1);
    EXPECT_EQ(fresh.Texts(), std::vector<std::string>{"CQ UA9XX TEST"});
    EXPECT_TRUE(t.fake.port.events.empty());
    EXPECT_TRUE(t.fake.speaker.events.empty());
}

TEST_F(Outboard, ADeviceThatDoesNotOpenIsToldAndNothingIsKeyed) {
    platform::fake::RecordingCwDevice dead{t.fake.clock};
    dead.openFails = true;
    p().platform.cw = &dead;
    // The message waits for a key: read the screen while it waits.
    EXPECT_THROW(keyer::SetUpOutboard(p()), ScriptEnded);
    EXPECT_EQ(t.Text(13, 10, 33), "CW KEYER cwdaemon CANNOT BE USED:");
    EXPECT_EQ(t.Text(13, 11, 42), "cwdaemon at 127.0.0.1:6789 does not answer");
    // With Enter scripted, the same set-up gets past its message and returns. The keyer is then
    // inactive, and a slot sent afterwards reaches neither the device nor the port.
    t.keys().Key(keys::kEnter);
    keyer::SetUpOutboard(p());
    EXPECT_FALSE(keyer::OutboardActive(p()));
    p().keyer.CwMessages[1] = "CQ";
    keyer::SendSlot(p(), 1);
    EXPECT_EQ(dead.Of("send").size(), 0u);
    EXPECT_TRUE(t.fake.port.events.empty());  // port 8 has no lines either
}

// A message is one send made of parts, with a new part where the speed changes; the space after a
// word stays in that word's part. At step 16 the speed is 20, and `+` goes 6 steps faster to step
// 10, which is 32. From step 5 the same 6 steps would pass the fastest step, 1, so the speed stays
// at its 50.
TEST_F(Outboard, MessagesGoInPartsAtTheirSpeeds) {
    struct Case {
        const char* text;
        bool halfBaud;
        int step;
        Parts parts;
    };
    // The exchange holds a zero on purpose: `#` has to come out as "2T91", with the substitute for
    // 0 already applied.
    p().setup.SentExchange = "2091";
    p().entry.CallField = "DL1ABC";
    const Case cases[] = {
        {"TU +$", false, 16, {{20, "TU "}, {32, "UA9XX"}}},
        {"DE $ $", false, 16, {{20, "DE UA9XX UA9XX"}}},
        // Half-baud: words after the first go 6 steps faster; the own call and the exchange
        // keep the set speed.
        {"TU $ 5NN #", true, 16, {{20, "TU UA9XX "}, {32, "5NN "}, {20, "2T91"}}},
        {"@ -5NN", false, 22, {{9, "DL1ABC "}, {6, "5NN"}}},
        {"+5NN", false, 5, {{50, "5NN"}}},
        // Only what the table keys: lower case and signs without elements are left out.
        {"R: \"ok\"", false, 16, {{20, "R \"\""}}},
        {"abc", false, 16, {}},
    };
    // Clearing the events for each case keeps Sent() on the send of that case. Even "abc", which
    // leaves nothing to key, is expected to make one send, with no parts.
    for (const Case& c : cases) {
        device.events.clear();
        p().console.HalfBaud = c.halfBaud;
        p().setup.SpeedStep = static_cast<std::uint8_t>(c.step);
        keyer::SendMessage(p(), c.text, true);
        ASSERT_EQ(device.Of("send").size(), 1u) << c.text;
        EXPECT_EQ(Sent(), c.parts) << c.text;
    }
}

// SendSlot returns when a poll finds the device done. The elapsed time is therefore at least the
// keyed length and at most one poll interval more; the extra 1 us makes that limit inclusive under
// EXPECT_LT. Nothing was queued, so there is no "hold" and PTT is released at the end.
TEST_F(Outboard, TheMessageEndsWhenTheDeviceIsDoneAndPttIsLetGo) {
    p().keyer.CwMessages[2] = "5NN #";
    p().setup.SentExchange = "2001";
    p().entry.CallField = "DL1ABC";
    keyer::SendSlot(p(), 2);
    const auto send = device.Of("send").at(0);
    const std::int64_t length = platform::CwLengthMs(send.parts) * 1000;
    EXPECT_GE(NowUs() - send.us, length);
    EXPECT_LT(NowUs() - send.us, length + keyer::kOutboardPollMs * 1000 + 1);
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"delay", "speed", "send", "release"}));
    EXPECT_FALSE(p().keyer.PttHeld);
}

// Esc comes at 300 ms and may be noticed up to one poll interval later. The clock still stands at
// the time of the abort when SendSlot returns, so the rest of the text is not waited for, and PTT
// is released last.
TEST_F(Outboard, EscAbortsAtOnce) {
    p().keyer.CwMessages[1] = "CQ CQ CQ TEST";
    t.keys().At(300).Key(keys::kEsc);
    keyer::SendSlot(p(), 1);
    const auto aborts = device.Of("abort");
    ASSERT_EQ(aborts.size(), 1u);
    EXPECT_LE(aborts[0].us, 300'000 + keyer::kOutboardPollMs * 1000);
    EXPECT_EQ(NowUs(), aborts[0].us);
    EXPECT_EQ(device.events.back().what, "release");
}

// F3 at 200 ms queues slot 3 while slot 1 is being keyed. The "hold" sent at that moment keeps PTT
// up across the join, so there is no "release" between the two sends. The second text starts with
// a space, which separates it from the word before.
TEST_F(Outboard, AQueuedMessageHoldsPttFromWhenItIsQueuedUntilTheChainEnds) {
    p().keyer.CwMessages[1] = "CQ TEST";
    p().keyer.CwMessages[3] = "TU";
    t.keys().At(200).Extended(keys::kF3);
    keyer::SendSlot(p(), 1);
    keyer::ProcessPendingMessages(p());
    EXPECT_EQ(device.Texts(), (std::vector<std::string>{"CQ TEST", " TU"}));
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"delay", "speed", "send", "hold", "delay", "speed",
                                                 "send", "release"}));
    // PTT is held while the first message is still keyed, right after F3.
    EXPECT_LE(device.Of("hold")[0].us, 200'000 + keyer::kOutboardPollMs * 1000);
    EXPECT_FALSE(p().keyer.PttHeld);
}

// The break-in comes after F3 has queued slot 3. It has to clear the pending command as well as
// set StopSending, or ProcessPendingMessages would send "TU" over the operator's own keying.
TEST_F(Outboard, PaddleBreakInStopsTheMessageAndDropsTheQueue) {
    p().keyer.CwMessages[1] = "CQ CQ CQ TEST";
    p().keyer.CwMessages[3] = "TU";
    t.keys().At(200).Extended(keys::kF3);
    device.breakInAtMs = 400;
    keyer::SendSlot(p(), 1);
    EXPECT_EQ(p().console.PendingCommand, 0);
    EXPECT_EQ(p().console.StopSending, 1);
    keyer::ProcessPendingMessages(p());
    EXPECT_EQ(device.Texts().size(), 1u);
    EXPECT_EQ(device.events.back().what, "release");
}

// The label is drawn first so that there is something to change. A send without an answer turns it
// into the "CW?" mark in colour 12, and the next send that is answered puts the plain label back.
TEST_F(Outboard, ANotAnsweringDeviceIsMarkedAndTheMarkGoesWhenItAnswers) {
    keyer::ShowSenderLabel(p(), false);
    EXPECT_EQ(t.Text(55, 22, 17), " cwdaemon sender:");
    device.neverAnswers = true;
    p().keyer.CwMessages[1] = "CQ";
    keyer::SendSlot(p(), 1);
    EXPECT_EQ(t.Text(55, 22, 17), " cwdaemon  CW?   ");
    EXPECT_EQ(t.Fg(57, 22), 12);
    // The keyer went on after the device's own limit.
    EXPECT_LE(NowUs() - device.Of("send")[0].us, (device.giveUpMs + 20) * 1000);
    device.neverAnswers = false;
    keyer::SendSlot(p(), 1);
    EXPECT_EQ(t.Text(55, 22, 17), " cwdaemon sender:");
}

// The first speed event belongs to the start of the message, the second to Alt+F10 at 200 ms. It
// goes from 20 to 22, one step faster, while SendSlot is still waiting for the device.
TEST_F(Outboard, SpeedKeysWhileSendingGoToTheDevice) {
    p().keyer.CwMessages[1] = "CQ CQ TEST";
    t.keys().At(200).Extended(keys::kAltF10);
    keyer::SendSlot(p(), 1);
    const auto speeds = device.Of("speed");
    ASSERT_EQ(speeds.size(), 2u);
    EXPECT_EQ(speeds[1].value, 22);
}

// Each character is a send of its own, and `:` is left out because it is not keyed. One hold
// covers the whole session, so PTT does not drop between characters.
TEST_F(Outboard, KeyboardSenderHandsOverEachCharacterAndHoldsPtt) {
    t.keys().Type("AB C:").Key(keys::kEsc);
    keyer::KeyboardSender(p());
    EXPECT_EQ(device.Texts(), (std::vector<std::string>{"A", "B", " ", "C"}));
    EXPECT_EQ(device.events.front().what, "hold");
    EXPECT_EQ(device.events.back().what, "release");
    // Leaving waits until the device has keyed what it was given.
    const auto last = device.Of("send").back();
    EXPECT_GE(NowUs() - last.us, platform::CwLengthMs(last.parts) * 1000);
    EXPECT_EQ(t.Text(55, 22, 17), " cwdaemon sender:");
    EXPECT_TRUE(t.fake.port.events.empty());
}

// Enter sends a whole message, which releases PTT at its end as usual. The hold from entering the
// sender is gone by then, so "K" has to ask for a new one before it is sent.
TEST_F(Outboard, AfterAMessageFromTheKeyboardSenderTheNextCharacterHoldsPttAgain) {
    t.keys().Key(keys::kEnter).Type("K").Key(keys::kEsc);
    keyer::KeyboardSender(p());
    EXPECT_EQ(device.Texts(), (std::vector<std::string>{"DE UA9XX", "K"}));
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"hold", "delay", "speed", "send", "release",
                                                 "hold", "speed", "send", "release"}));
}

}  // namespace
}  // namespace kelp::testing

namespace kelp::testing {
namespace {

// A first start that chooses the outboard keyer on the CW port screen (End: the last item).
void FirstStartOnTheOutboardKeyer(TestProgram& t) {
    // Answers the questions of a first start in order. The keys are queued blindly, so a question
    // added, removed or moved in the start-up shifts every later answer. Texts.lst supplies the
    // message that F1 sends.
    t.fake.WriteFile("Texts.lst", TestData("../../data/Texts.lst"));
    auto& k = t.keys();
    k.Type("ua3dx").Key(keys::kEnter).Type("Y").Key(keys::kEnter).Type("Y");
    k.Key(keys::kEnter).Key(keys::kEnter);  // SOAB HIGH POWER
    k.Type("Ivan").Key(keys::kEnter).Type("x@example.org").Key(keys::kEnter);
    k.Type("Street").Key(keys::kEnter).Key(keys::kEnter);  // address
    k.Key(keys::kEnter);                                   // OPERATING
    k.Extended(keys::kHome).Key(keys::kEnter);             // CW
    k.Extended(keys::kEnd).Key(keys::kEnter);              // the outboard keyer
    k.Key(keys::kEnter).Type("N");                         // sent number, no new period
}

// The script has no Alt+Q, so the run ends with -1 when the keys run out and the main screen is
// left to be read. The note has 26 columns, 55 to 80: a space, 24 characters of text and a space,
// which drops the final "123".
TEST(OutboardScenario, ChosenOnTheCwPortScreenItIsShownOnTheMainScreen) {
    TestProgram t;
    platform::fake::RecordingCwDevice device{t.fake.clock};
    device.name = "Winkeyer";
    device.openNote = "Winkeyer 23 /dev/ttyUSB0123";
    t.p().platform.cw = &device;
    FirstStartOnTheOutboardKeyer(t);
    EXPECT_EQ(RunScenario(t), -1);
    EXPECT_EQ(t.Text(55, 22, 17), " Winkeyer sender:") << t.Dump();
    // The note, once, on the prompt row: a long one is cut to the row.
    EXPECT_EQ(t.Text(55, 21, 26), " Winkeyer 23 /dev/ttyUSB0 ") << t.Dump();
}

TEST(OutboardScenario, F1GoesToTheDeviceAndKelpIniKeepsTheChoice) {
    TestProgram t;
    platform::fake::RecordingCwDevice device{t.fake.clock};
    t.p().platform.cw = &device;
    FirstStartOnTheOutboardKeyer(t);
    auto& k = t.keys();
    // The 20 seconds between F1 and Alt+Q let the message finish before the program quits.
    k.At(20'000).Extended(keys::kF1);
    k.At(40'000).Extended(keys::kAltQ).Type("Y");
    EXPECT_EQ(RunScenario(t), 0) << t.Dump();
    EXPECT_EQ(device.Texts(), std::vector<std::string>{"CQ TEST UA3DX UA3DX TEST"});
    EXPECT_TRUE(t.fake.port.events.empty());
    const std::string ini = t.fake.ReadFile("KELP.ini");
    ASSERT_GT(ini.size(), 12u);
    // Skips the first line and its line end, then three characters: the fourth character of the
    // second line is the CW port, 8 for the outboard keyer.
    EXPECT_EQ(ini.substr(ini.find("\r\n") + 2 + 3, 1), "8") << ini;
}

}  // namespace
}  // namespace kelp::testing
