/*
 * Checks the keying below the message level: the pattern and speed tables, single characters, PTT
 * timing, port setup and release, and the claim on real-time scheduling. Waits advance a virtual
 * clock, so a test can compare each edge to its expected time. A character is keyed in one of two
 * forms, one that looks at the keyboard between waits and one that does not, and both respect the
 * time PTT rose, kept in keyer.PttRaisedUs. Callers put the characters between BeginKeying and
 * EndKeying; ReleaseLine is the way out that may come before the end.
 */
#include "keyer/morse.h"

#include <gtest/gtest.h>

#include "keyer/keyer_fixture.h"
#include "operating/key_table.h"
#include "operating/top_layer.h"

namespace kelp::testing {
namespace {

using Seq = std::vector<std::pair<double, int>>;

TEST(MorseTable, HoldsExactlyTheGivenPatterns) {
    TestProgram t;
    keyer::InitMorseTable(t.p());
    // A pattern lists key-down lengths in dot times: 1 is a dot, 3 a dash. Both quote characters
    // share 11131, so the decoder reads either of them back as the double quote.
    const std::map<char, std::string> expected = {
        {'"', "11131"}, {'\'', "11131"}, {'/', "31131"}, {'0', "33333"},  {'1', "13333"},
        {'2', "11333"}, {'3', "11133"},  {'4', "11113"}, {'5', "11111"},  {'6', "31111"},
        {'7', "33111"}, {'8', "33311"},  {'9', "33331"}, {'?', "113311"}, {'A', "13"},
        {'B', "3111"},  {'C', "3131"},   {'D', "311"},   {'E', "1"},      {'F', "1131"},
        {'G', "331"},   {'H', "1111"},   {'I', "11"},    {'J', "1333"},   {'K', "313"},
        {'L', "1311"},  {'M', "33"},     {'N', "31"},    {'O', "333"},    {'P', "1331"},
        {'Q', "3313"},  {'R', "131"},    {'S', "111"},   {'T', "3"},      {'U', "113"},
        {'V', "1113"},  {'W', "133"},    {'X', "3113"},  {'Y', "3133"},   {'Z', "3311"},
    };
    // Goes through each code from 34 to 90, not just the listed ones, so a stray pattern at a code
    // such as ':' fails too.
    for (int code = 34; code <= 90; ++code) {
        auto it = expected.find(static_cast<char>(code));
        EXPECT_EQ(t.p().keyer.MorseTable[code], it == expected.end() ? "" : it->second)
            << "code " << code;
    }
}

// Each step keys the speed its label shows, by PARIS: a dot of 1200 / WpM ms, to the
// microsecond.
TEST(SpeedTable, StepsKeyTheSpeedTheirLabelsShow) {
    struct Case {
        int step;
        std::int64_t dotUs;
        const char* label;
    };
    // Dot times are rounded to the nearest microsecond: 1,200,000 / 42 = 28,571.4 gives 28,571,
    // and 1,200,000 / 7 = 171,428.6 gives 171,429.
    for (const Case& c : {Case{1, 24'000, "50"}, Case{5, 28'571, "42"}, Case{8, 33'333, "36"},
                          Case{10, 37'500, "32"}, Case{16, 60'000, "20"}, Case{22, 133'333, "9"},
                          Case{24, 171'429, "7"}, Case{25, 200'000, "6"}}) {
        EXPECT_EQ(keyer::DotTimeUs(c.step), c.dotUs) << c.step;
        EXPECT_EQ(keyer::WpmLabel(c.step), c.label) << c.step;
    }
    for (int step = 1; step <= 25; ++step) {
        const int wpm = std::stoi(std::string(keyer::WpmLabel(step)));
        // Half a microsecond is the most that rounding to nearest can be off.
        EXPECT_NEAR(static_cast<double>(keyer::DotTimeUs(step)), 1'200'000.0 / wpm, 0.5) << step;
    }
    // Outside 1 to 25 the two functions differ: the dot time is held at the nearest end, so there
    // is always a usable wait, while the label is empty.
    EXPECT_EQ(keyer::DotTimeUs(0), 24'000) << "the nearest end";
    EXPECT_EQ(keyer::DotTimeUs(26), 200'000);
    EXPECT_EQ(keyer::WpmLabel(0), "");
    EXPECT_EQ(keyer::WpmLabel(26), "");
}

// The callers raise PTT before they key a character: here it has been held for a second.
struct KeyMessageCharacter : KeyerTest {
    KeyMessageCharacter() {
        keyer::SetLine(p(), p().keyer.LinePtt);
        // The clock starts at 0, so a negative stamp places the rise in the past and no PTT wait
        // shifts the expected times. Clear follows so that the edge written by SetLine is not part
        // of the recording.
        p().keyer.PttRaisedUs = -1'000'000;
        Clear();
    }
};

// The gap is spent inside the call: one dot time after the element and two at the end, so the
// clock stands at 60 + 60 + 120 = 240 ms when it returns.
TEST_F(KeyMessageCharacter, EAtStep16IsOneDotAndAThreeDotGap) {
    std::uint8_t step = 16;  // 20 WpM: 60 ms dots
    keyer::KeyMessageCharacter(p(), 'E', step, true);
    EXPECT_EQ(Line(), (Seq{{0, kDown}, {60, kPtt}}));
    EXPECT_EQ(Tones(), (Seq{{0, 588}, {60, 0}}));
    EXPECT_EQ(NowUs(), 240'000);
}

TEST_F(KeyMessageCharacter, ClockTicksAfterTheLastElementBeforeTheLastTwoDots) {
    // 12:00:00.900: the tick at 0.900 + 0.120 s shows second 01; one at the start would not.
    t.fake.clock.AdvanceMs(900);
    p().time.LastSecond = 0;
    std::uint8_t step = 16;
    keyer::KeyMessageCharacter(p(), 'E', step, true);
    EXPECT_EQ(t.Text(17, 21, 2), "01");
}

// Six elements is the longest pattern in the table. With its gaps it takes 18 dot times, 1080 ms
// at this step.
TEST_F(KeyMessageCharacter, QuestionMarkIsSixElements) {
    std::uint8_t step = 16;
    keyer::KeyMessageCharacter(p(), '?', step, true);
    EXPECT_EQ(Keyed(), "?");
    const auto words = Words();
    ASSERT_EQ(words.size(), 1u);
    EXPECT_TRUE(words[0].exact);
    EXPECT_EQ(KeyedElements(t.fake.port.events, kDown).size(), 6u);
    // dot dot dash dash dot dot, each followed by one dot time, then two more.
    EXPECT_EQ(NowUs(), (1 + 1 + 3 + 3 + 1 + 1 + 6 + 2) * 60'000);
}

// ':' is code 58, inside the table but with an empty pattern: there are no elements to key, and
// the closing two-dot wait still runs.
TEST_F(KeyMessageCharacter, ColonKeysNothingButWaitsTwoDots) {
    std::uint8_t step = 16;
    keyer::KeyMessageCharacter(p(), ':', step, true);
    EXPECT_TRUE(t.fake.port.events.empty());
    EXPECT_EQ(NowUs(), 120'000);
}

TEST_F(KeyMessageCharacter, CharactersOutsideTheTableCostNothingInBothForms) {
    // '!' (33) and '[' (91) lie just outside the table's 34 to 90, and '\x80' is negative where
    // char is signed, so it must not be used as an index as it stands. Unlike ':', these return
    // before any wait.
    for (char c : {'e', '!', ' ', '[', '\x80'}) {
        std::uint8_t step = 16;
        keyer::KeyMessageCharacter(p(), c, step, true);
        keyer::KeyTypedCharacter(p(), c);
    }
    EXPECT_TRUE(t.fake.port.events.empty());
    EXPECT_EQ(NowUs(), 0);
}

TEST_F(KeyMessageCharacter, SpeedChangedDuringTheCharacterTakesEffectAtTheNextWait) {
    // Alt+F10 during the first dash: the rest of that dash already runs at the new speed.
    t.keys().At(50).Extended(keys::kAltF10);
    // Keyed from keyer.MessageStep itself, not from a local step, because the change must reach
    // that field as well as setup.SpeedStep.
    p().keyer.MessageStep = 16;
    keyer::KeyMessageCharacter(p(), 'T', p().keyer.MessageStep, true);
    EXPECT_EQ(p().setup.SpeedStep, 15);
    // The key arrives at 50 ms but is seen after the first dot time, at 60. The other two thirds
    // of the dash take 2 * 54.545 = 109.09 ms, which puts the key-up at 169.09.
    EXPECT_EQ(p().keyer.MessageStep, 15);
    // 60 ms, then two dots of 22 WpM (54.545 ms).
    EXPECT_EQ(Line(), (Seq{{0, kDown}, {169.09, kPtt}}));
    EXPECT_EQ(t.Text(73, 22, 6), "22 WpM");
}

TEST_F(KeyMessageCharacter, KeyHandlingBetweenWaitsDoesNotStretchTheElements) {
    // Each look at the keyboard costs 0.4 ms.
    struct SlowKeys : platform::Keyboard {
        explicit SlowKeys(platform::fake::VirtualClock& c, platform::Keyboard& k)
            : clock(c), keys(k) {}
        bool KeyWaiting() override {
            // The cost is charged before the answer, so each look makes the clock late even when
            // no key is waiting.
            clock.AdvanceUs(400);
            return keys.KeyWaiting();
        }
        std::uint8_t ReadKey() override { return keys.ReadKey(); }
        bool WaitForKey(int ms) override { return keys.WaitForKey(ms); }
        platform::fake::VirtualClock& clock;
        platform::Keyboard& keys;
    } slow(t.fake.clock, t.fake.keys);
    auto view = t.fake.View();
    // The second program shares the fake's clock and port and differs in its keyboard, so Keyed
    // and NowUs still see what it does.
    Program q(platform::Platform{view.screen, slow, view.clock, view.speaker, view.port, view.files,
                                 view.memory});
    q.setup = p().setup;
    // Brings the Morse table, the line values and the old PTT stamp along. With a fresh stamp the
    // 25 ms delay would move each edge off the 60 ms grid checked below.
    q.keyer = p().keyer;
    q.time = p().time;
    operating::FillKeyHandlerTable(q);
    operating::AttachTopLayer(q);
    q.console.StopSending = 0;
    keyer::BeginKeying(q);
    std::uint8_t step = 16;
    for (char c : std::string("PARIS")) keyer::KeyMessageCharacter(q, c, step, true);
    EXPECT_EQ(Keyed(), "PARIS");
    // Every edge is written at most one keyboard look after its place on the 60 ms grid, and
    // the lateness does not add up: PARIS with its gaps is 46 dot times.
    for (const auto& e : t.fake.port.events) EXPECT_LT(e.us % 60'000, 500) << e.us;
    EXPECT_GE(NowUs(), 46 * 60'000);
    // Waits must aim at absolute times. If each wait started from the current time, a single look
    // per dot time would already add 46 * 0.4 = 18.4 ms, far over the 1 ms allowed here.
    EXPECT_LT(NowUs(), 46 * 60'000 + 1000);
}

// The stop acts on the sound and on the line at different times, so the dash under way keeps its
// full length of three dots and the other two dashes of the O never start.
TEST_F(KeyMessageCharacter, EscStopsAtTheEndOfTheElementAndSilencesAtOnce) {
    t.keys().At(100).Key(keys::kEsc);
    std::uint8_t step = 16;
    keyer::KeyMessageCharacter(p(), 'O', step, true);
    // The Esc is seen after the second dot time of the first dash (120 ms): the tone stops
    // there, the dash ends at 180 ms, one gap follows, and nothing more is keyed.
    EXPECT_EQ(Line(), (Seq{{0, kDown}, {180, kPtt}}));
    EXPECT_EQ(Tones(), (Seq{{0, 588}, {120, 0}, {180, 0}}));
    EXPECT_EQ(NowUs(), 240'000);
    EXPECT_EQ(p().console.StopSending, 1);
}

// The Esc is there from the start but stays in the queue, and StopSending stays 0: this form
// leaves key handling to its caller. The A ends at 300 ms, then come its one-dot gap and the
// closing two dots, 480 ms in all.
TEST_F(KeyMessageCharacter, TypedFormKeysStraightThroughWithoutLookingAtKeys) {
    t.keys().At(0).Key(keys::kEsc);
    keyer::KeyTypedCharacter(p(), 'A');
    EXPECT_EQ(Line(), (Seq{{0, kDown}, {60, kPtt}, {120, kDown}, {300, kPtt}}));
    EXPECT_EQ(NowUs(), 300'000 + 60'000 + 120'000);
    EXPECT_EQ(t.keys().Pending(), 1u);
    EXPECT_EQ(p().console.StopSending, 0);
}

TEST_F(KeyMessageCharacter, SoundOffKeysTheLineWithoutTone) {
    p().console.SoundOn = 0;
    std::uint8_t step = 16;
    keyer::KeyMessageCharacter(p(), 'E', step, true);
    EXPECT_EQ(Line(), (Seq{{0, kDown}, {60, kPtt}}));
    // The speaker may still be called, but just to silence it; the line's timing is the same as
    // with sound.
    for (const auto& e : t.fake.speaker.events) EXPECT_EQ(e.hz, 0);
}

// Whichever path keys, the key goes down only once the PTT delay (25 ms) has passed since PTT
// rose: from an idle line PTT comes first; PTT raised 10 ms ago waits the 15 ms left; PTT held
// longer adds no wait.
TEST_F(KeyerTest, TheKeyWaitsForThePttDelayInBothForms) {
    struct Case {
        const char* what;
        std::int64_t raisedAgoUs;  // -1: the line is idle
        Seq line;
    };
    const Case cases[] = {
        {"idle", -1, {{0, kPtt}, {25, kDown}, {85, kPtt}}},
        {"PTT 10 ms ago", 10'000, {{15, kDown}, {75, kPtt}}},
        {"PTT 1 s ago", 1'000'000, {{0, kDown}, {60, kPtt}}},
    };
    for (const bool typed : {false, true}) {
        for (const Case& c : cases) {
            t.fake.port.events.clear();
            keyer::SetLine(p(), p().keyer.LineIdle);
            if (c.raisedAgoUs >= 0) {
                keyer::SetLine(p(), p().keyer.LinePtt);
                // Set after SetLine, so that this stamp, not the moment of the call, decides how
                // much of the delay is left: 25 - 10 = 15 ms in the second case.
                p().keyer.PttRaisedUs = NowUs() - c.raisedAgoUs;
            }
            Clear();
            const std::int64_t start = NowUs();
            keyer::BeginKeying(p());
            std::uint8_t step = 16;
            if (typed)
                keyer::KeyTypedCharacter(p(), 'E');
            else
                keyer::KeyMessageCharacter(p(), 'E', step, true);
            // PTT stays up after EndKeying: no expected line ends in kIdle, so dropping the line
            // is left to the caller.
            keyer::EndKeying(p());
            Seq line = Line();
            // The clock runs on through all six rounds, so times are taken relative to this
            // round's start before they are compared.
            for (auto& [ms, value] : line) ms -= static_cast<double>(start) / 1000.0;
            EXPECT_EQ(line, c.line) << c.what << (typed ? ", typed" : ", message");
        }
    }
}

TEST(SetUpCwPort, LineValuesForSerialAndParallelPorts) {
    struct Case {
        int port;
        std::uint8_t present, idle, ptt, down;
    };
    // Serial ports use fixed values whatever was on the port before, 0xFF or 0x00. On ports 5 and
    // 6 the upper four bits found there are kept and the lower four become 8, D or 5: 0xE4 gives
    // 0xE8, 0xED and 0xE5, while 0x0F gives 0x08, 0x0D and 0x05.
    for (const Case& c : {Case{1, 0xFF, 0x00, 0x02, 0x03}, Case{4, 0x00, 0x00, 0x02, 0x03},
                          Case{5, 0xE4, 0xE8, 0xED, 0xE5}, Case{6, 0x0F, 0x08, 0x0D, 0x05}}) {
        TestProgram t;
        t.p().setup.CwPort = static_cast<std::uint8_t>(c.port);
        // Has to be in place before the setup call, which derives the line values of ports 5 and 6
        // from it.
        t.fake.port.value_ = c.present;
        keyer::SetUpCwPort(t.p());
        EXPECT_EQ(t.fake.port.openedPort, c.port);
        EXPECT_EQ(t.p().keyer.LineIdle, c.idle) << c.port;
        EXPECT_EQ(t.p().keyer.LinePtt, c.ptt) << c.port;
        EXPECT_EQ(t.p().keyer.LineKeyDown, c.down) << c.port;
        // Setup writes once, and that write is the idle value, so opening the port neither raises
        // PTT nor presses the key.
        ASSERT_EQ(t.fake.port.events.size(), 1u);
        EXPECT_EQ(t.fake.port.events[0].value, c.idle);
    }
}

// Without a port the sidetone still sounds, and its rhythm must match real keying, so the waits
// may not depend on the port being open. The two speaker events are the tone going on and off.
TEST(SetUpCwPort, NoneOpensNothingButKeyingKeepsItsTiming) {
    TestProgram t;
    t.p().setup.CwPort = ui::kPortNone;
    t.p().console.StopSending = 0;
    t.p().time.LastHour = 12;
    keyer::InitMorseTable(t.p());
    keyer::SetUpCwPort(t.p());
    std::uint8_t step = 16;
    keyer::KeyMessageCharacter(t.p(), 'E', step, true);
    EXPECT_EQ(t.fake.port.openedPort, 0);
    EXPECT_TRUE(t.fake.port.events.empty());
    EXPECT_EQ(t.fake.speaker.events.size(), 2u);
    EXPECT_EQ(t.fake.clock.MonotonicUs(), 25'000 + 240'000) << "the PTT delay, then E";
}

TEST(SetUpCwPort, APortThatCannotBeOpenedIsToldOnceAndActsAsNone) {
    TestProgram t;
    t.p().setup.CwPort = 2;
    t.fake.port.openFails = true;
    t.fake.port.openError = "/dev/ttyS1: Permission denied";
    // The message waits for a key: read the screen while it waits.
    EXPECT_THROW(keyer::SetUpCwPort(t.p()), ScriptEnded);
    EXPECT_EQ(t.Text(13, 10, 31), "CW PORT COM2 CANNOT BE USED:   ");
    EXPECT_EQ(t.Text(13, 11, 29), "/dev/ttyS1: Permission denied");
    EXPECT_EQ(t.Bg(13, 11), 0);
    EXPECT_EQ(t.Fg(13, 11), 15);

    // One key is enough: the queue is empty afterwards, setup returns, and the error text is kept
    // in PortError. From then on SetLine writes nothing, because PortOpen is false.
    t.keys().Key(keys::kEnter);
    keyer::SetUpCwPort(t.p());
    EXPECT_EQ(t.keys().Pending(), 0u);
    EXPECT_FALSE(t.p().keyer.PortOpen);
    EXPECT_EQ(t.p().keyer.PortError, "/dev/ttyS1: Permission denied");
    keyer::SetLine(t.p(), 0x03);
    EXPECT_TRUE(t.fake.port.events.empty());
}

TEST(SetUpCwPort, AltXAtThePortMessageEndsTheProgram) {
    TestProgram t;
    t.fake.port.openFails = true;
    // Alt+X is a regular way out at this message too, so the exit code is 0 although the port
    // failed.
    t.keys().Extended(keys::kAltX);
    const auto result = CatchExit([&] { keyer::SetUpCwPort(t.p()); });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.code, 0);
}

// The idle value has to be written before the port closes, since later writes are dropped; in the
// other order the key would stay down.
TEST_F(KeyMessageCharacter, ReleaseLineDropsTheLineClosesThePortAndSilences) {
    keyer::SetLine(p(), kDown);
    keyer::ReleaseLine(p());
    EXPECT_EQ(Line(), (Seq{{0, kDown}, {0, kIdle}}));
    EXPECT_TRUE(t.fake.port.closed);
    ASSERT_FALSE(t.fake.speaker.events.empty());
    EXPECT_EQ(t.fake.speaker.events.back().hz, 0);
    keyer::SetLine(p(), kDown);  // nothing reaches a closed port
    EXPECT_EQ(t.fake.port.events.size(), 2u);
}

// Direction 1 is faster (a lower step), 2 is slower, and 0 just redraws. At steps 1 and 25 the
// step stays where it is. The label is padded to 8 columns, 73 to 80, so that "6 WpM" leaves
// nothing of a longer one behind. The screen's current colours end at 7 and 1, not at the
// display's own 0 and 3.
TEST(ChangeSpeed, StepsWithinTheTableAndRedrawsTheDisplay) {
    struct Case {
        int from, direction, to;
        const char* shown;
    };
    for (const Case& c :
         {Case{1, 1, 1, "50 WpM  "}, Case{25, 2, 25, "6 WpM   "}, Case{16, 1, 15, "22 WpM  "},
          Case{16, 2, 17, "18 WpM  "}, Case{16, 0, 16, "20 WpM  "}}) {
        TestProgram t;
        t.p().setup.SpeedStep = static_cast<std::uint8_t>(c.from);
        keyer::ChangeSpeed(t.p(), c.direction);
        EXPECT_EQ(t.p().setup.SpeedStep, c.to);
        EXPECT_EQ(t.Text(73, 22, 8), c.shown);
        EXPECT_EQ(t.Bg(73, 22), 0);
        EXPECT_EQ(t.Fg(73, 22), 3);
        EXPECT_EQ(t.Bg(80, 22), 0);
        EXPECT_EQ(t.screen().Background(), 7);
        EXPECT_EQ(t.screen().Foreground(), 1);
    }
}

// Outside CW the call is ignored and the sound stays on; in CW two calls bring it back to where it
// was.
TEST(ToggleSound, FlipsOnlyInCwMode) {
    TestProgram t;
    t.p().setup.Mode = ui::kModeSb;
    keyer::ToggleSound(t.p());
    EXPECT_EQ(t.p().console.SoundOn, 1);
    t.p().setup.Mode = ui::kModeCw;
    keyer::ToggleSound(t.p());
    EXPECT_EQ(t.p().console.SoundOn, 0);
    keyer::ToggleSound(t.p());
    EXPECT_EQ(t.p().console.SoundOn, 1);
}

}  // namespace
}  // namespace kelp::testing

namespace kelp::testing {
namespace {

// Counts the requests for real-time scheduling.
struct CountingClock : platform::fake::VirtualClock {
    void EnterRealTime() override { ++entered, realTime = true; }
    void LeaveRealTime() override { ++left, realTime = false; }
    int entered = 0, left = 0;
    bool realTime = false;
};

// Builds a second program on the fixture's screen, port and files but with the counting clock.
// Setup, keyer state and time are copied from the first, and the key handlers are attached anew
// because they belong to a program.
struct RealTime : KeyerTest {
    RealTime()
        : view(t.fake.View()),
          q(platform::Platform{view.screen, view.keyboard, clock, view.speaker, view.port,
                               view.files, view.memory}) {
        q.setup = p().setup;
        q.keyer = p().keyer;
        q.time = p().time;
        operating::FillKeyHandlerTable(q);
        operating::AttachTopLayer(q);
    }
    // Members are built in the order they are declared, so clock and view must stay above q, whose
    // constructor uses both.
    CountingClock clock;
    platform::Platform view;
    Program q;
};

// The counts catch what the flag alone would miss, such as a second request or a second release
// that leaves realTime false all the same.
TEST_F(RealTime, AskedForWhileAMessageKeysAndGivenBackAfter) {
    keyer::SendMessage(q, "E", true);
    EXPECT_EQ(clock.entered, 1);
    EXPECT_EQ(clock.left, 1);
    EXPECT_FALSE(clock.realTime);
}

// The message runs inside a span already opened by BeginKeying, so it neither asks again nor gives
// back at its end; otherwise the T that follows would be keyed without real-time scheduling. The
// outer EndKeying makes the single release.
TEST_F(RealTime, AMessageInsideTheKeyboardSenderKeepsItUntilTheSenderEnds) {
    keyer::BeginKeying(q);
    keyer::SendMessage(q, "E", false);
    EXPECT_TRUE(clock.realTime);
    keyer::KeyTypedCharacter(q, 'T');
    keyer::EndKeying(q);
    EXPECT_EQ(clock.entered, 1);
    EXPECT_EQ(clock.left, 1);
    EXPECT_FALSE(clock.realTime);
}

// ReleaseLine ends the span by itself, even with the key down and EndKeying still to come, and
// leaves the line idle. The later EndKeying must notice this, or the release would be counted
// twice.
TEST_F(RealTime, ReleasingTheLineOnTheWayOutGivesItBack) {
    keyer::BeginKeying(q);
    keyer::SetLine(q, kDown);
    keyer::ReleaseLine(q);
    EXPECT_FALSE(clock.realTime);
    EXPECT_EQ(t.fake.port.events.back().value, kIdle);
    keyer::EndKeying(q);  // the sender's own end after the release changes nothing
    EXPECT_EQ(clock.left, 1);
}

}  // namespace
}  // namespace kelp::testing
