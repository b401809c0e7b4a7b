/*
 * Feeds message texts through the keyer on a fake platform and checks what comes out. The first
 * half moves data between Texts.lst and the slots in keyer.CwMessages, in both directions,
 * including the missing and the unreadable file. The second half sends text and reads the recorded
 * port events back, either as raw edges (Line, in ms) or decoded into words with their dot times
 * (Keyed, Words). Time comes from a virtual clock, so the edge times are exact. Tests that loop
 * over cases on one fixture call Clear first wherever they read a recording per case.
 */
#include "keyer/messages.h"

#include <gtest/gtest.h>

#include "keyer/keyer_fixture.h"
#include "keyer/settings.h"

namespace kelp::testing {
namespace {

using Seq = std::vector<std::pair<double, int>>;

// ---- Texts.lst ----

TEST(LoadTexts, FillsSlotsByLineAfterTheFirstColon) {
    TestProgram t;
    t.fake.WriteFile("Texts.lst",
                     "F1:  CQ TEST $ $ TEST\r\n"
                     "F2:5NN #\n"
                     "F3:     TU: QRZ\r\n"
                     "F4:            DE $ 123456789\r\n"  // only 24 characters count
                     "F5:  @\r\n"
                     "no colon on this line\r\n"
                     "F7:  NR?\r\n"
                     "\r\n"
                     "F9:CQ TEST $ $ TEST TEST\r\n"  // cut to 18
                     "F10: CQ TEST $\r\n"
                     " + : TU $\r\n"
                     " - : TU\r\n"
                     " \\ : AGN\r\n"
                     " ~ : QRL?\r\n"
                     "Ins: never read\r\n");
    keyer::LoadTexts(t.p());
    const auto& m = t.p().keyer.CwMessages;
    // Slots count from 1, so entry 0 is a filler that keeps index and slot number equal.
    const std::vector<std::string> expected = {
        "", "CQ TEST $ $ TEST",   "5NN #",     "TU: QRZ", "DE $ 1234", "@",   "",    "NR?",
        "", "CQ TEST $ $ TEST T", "CQ TEST $", "TU $",    "TU",        "AGN", "QRL?"};
    for (int n = 1; n <= 14; ++n) EXPECT_EQ(m[n].View(), expected[n]) << "slot " << n;
    // Slot 15 is slot 5, a space and slot 2: "@" and "5NN #" give "@ 5NN #".
    EXPECT_EQ(m[15].View(), "@ 5NN #");
}

// Slot 5 (11 characters), the joining space and slot 2 (11) make 23. The cut at 18 keeps "UA9XX
// UA9XX " (12) and "5NN # " (6), so the trailing space belongs to the expected text.
TEST(LoadTexts, CombinedSlotIsCutTo18) {
    TestProgram t;
    t.fake.WriteFile("Texts.lst", "F1:\r\nF2:  5NN # 5NN #\r\nF3:\r\nF4:\r\nF5:  UA9XX UA9XX\r\n");
    keyer::LoadTexts(t.p());
    EXPECT_EQ(t.p().keyer.CwMessages[15].View(), "UA9XX UA9XX 5NN # ");
}

TEST(LoadTexts, MissingFileIsToldInABoxAndLeavesEverySlotEmpty) {
    TestProgram t;
    t.fake.files->Erase("Texts.lst");
    // A leftover from an earlier load: it must be gone once loading has gone on without the file.
    t.p().keyer.CwMessages[3] = "OLD";
    // No key is scripted, so the wait ends in ScriptEnded and the box is still on the screen for
    // the checks below.
    EXPECT_THROW(keyer::LoadTexts(t.p()), ScriptEnded);  // waits for a key
    EXPECT_EQ(t.Text(42, 5, 31), "FILE \"Texts.lst\" IS NOT FOUND  ");
    EXPECT_EQ(t.Text(42, 6, 29), "(needed only for  CW sending)");
    EXPECT_EQ(t.Text(42, 7, 29), " OK ?    Any key to continue,");
    EXPECT_EQ(t.Text(42, 8, 31), "        \"Alt+X\" to EXIT...     ");
    EXPECT_EQ(t.Fg(42, 5), 15);
    // Column 72 of row 8 is the box's last corner (42 + 31 - 1), so the black background has to
    // cover the full width.
    EXPECT_EQ(t.Bg(72, 8), 0);
    EXPECT_FALSE(t.fake.speaker.events.empty());  // the alarm sounded

    // An ordinary key closes the box: the load returns normally, with slots 1 to 15 empty and the
    // box's place blanked.
    t.keys().Type("X");
    keyer::LoadTexts(t.p());
    for (int n = 1; n <= 15; ++n) EXPECT_TRUE(t.p().keyer.CwMessages[n].empty()) << n;
    EXPECT_EQ(t.Text(42, 5, 31), std::string(31, ' '));
}

// Leaving by choice gives exit code 0, unlike the read error in the next test, which must give
// another code.
TEST(LoadTexts, AltXAtTheMissingFileBoxEndsTheProgram) {
    TestProgram t;
    t.fake.files->Erase("Texts.lst");
    t.keys().Extended(keys::kAltX);
    const auto result = CatchExit([&] { keyer::LoadTexts(t.p()); });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.code, 0);
}

TEST(LoadTexts, AReadErrorEndsTheProgramNamingTheFile) {
    TestProgram t;
    // The file exists here but reading it fails. That is not treated like a missing file: there is
    // no box to continue from, and the exit report has to name the file.
    t.fake.files->Fail("ReadAll");
    const auto result = CatchExit([&] { keyer::LoadTexts(t.p()); });
    EXPECT_TRUE(result.exited);
    EXPECT_NE(result.code, 0);
    EXPECT_NE(result.report.find("Texts.lst"), std::string::npos) << result.report;
}

TEST(LoadTexts, ShippedFileHoldsTheBarsMessagesInTheEditorsLayout) {
    // The shipped file sits in data/, two folders above the tests' data.
    const std::string shipped = TestData("../../data/Texts.lst");
    TestProgram t;
    t.fake.WriteFile("Texts.lst", shipped);
    keyer::LoadTexts(t.p());
    const auto& m = t.p().keyer.CwMessages;
    EXPECT_EQ(m[1].View(), "CQ TEST $ $ TEST");
    EXPECT_EQ(m[2].View(), "5NN #");
    EXPECT_EQ(m[4].View(), "DE $");
    EXPECT_EQ(m[5].View(), "@");
    EXPECT_EQ(m[15].View(), "@ 5NN #");
    for (int n = 1; n <= 14; ++n) EXPECT_FALSE(m[n].empty()) << n;
    // Written back it is the same file, byte for byte.
    EXPECT_EQ(keyer::TextsFileText(t.p()), shipped);
}

TEST(TextsFileText, WritesTheEditorsLayoutAndReadsBack) {
    TestProgram t;
    // Entry 0 is a filler again. Slots 3 and 12 are empty to show that an empty slot keeps its
    // line; otherwise the later texts would move up on reading. Slot 14 has 17 characters, so with
    // 24 read per line its label and padding may take at most 7.
    const char* slots[15] = {"",      "CQ TEST $", "5NN #", "",    "DE $",
                             "@",     "?",         "NR?",   "B4",  "CQ",
                             "CQ CQ", "TU $",      "",      "AGN", "QRL? 123456789012"};
    for (int n = 1; n <= 14; ++n) t.p().keyer.CwMessages[n] = slots[n];
    const std::string golden = TestData("keyer-texts-layout.lst");
    EXPECT_EQ(keyer::TextsFileText(t.p()), golden);
    t.fake.WriteFile("Texts.lst", golden);
    keyer::LoadTexts(t.p());
    for (int n = 1; n <= 14; ++n) EXPECT_EQ(t.p().keyer.CwMessages[n].View(), slots[n]) << n;
}

// ---- Sending ----

using SendMessage = KeyerTest;

// At 60 ms a dot: PTT at 0, key down after the 25 ms delay, up at 85. The line drops at 265, after
// the full 3-dot gap (85 + 180), not at the last key-up.
TEST_F(SendMessage, RaisesPttWaitsTheDelayKeysAndDropsTheLine) {
    keyer::SendMessage(p(), "E", true);
    EXPECT_EQ(Line(), (Seq{{0, kPtt}, {25, kDown}, {85, kPtt}, {265, kIdle}}));
    EXPECT_EQ(Tones(), (Seq{{25, 588}, {85, 0}, {265, 0}}));
}

TEST_F(SendMessage, MacrosAndSubstitutes) {
    struct Case {
        const char* name;
        const char* text;
        const char* call;    // call field
        const char* number;  // number field
        char zero, one, nine;
        const char* keyed;
    };
    // Substitutes apply to the digits of the exchange: 2091 with O, A and N becomes 2ONA. With
    // both entry fields empty, @ and # fall back to the last QSO (RA1AA, 3017 keyed as 3T17); a
    // number typed alone is enough to bring back the current exchange.
    const Case cases[] = {
        {"exchange with the default substitutes", "5NN #", "UA3DX", "", 'T', '1', '9', "5NN 2T91"},
        {"exchange with O, A and N", "5NN #", "UA3DX", "", 'O', 'A', 'N', "5NN 2ONA"},
        {"own call", "DE $", "", "", 'T', '1', '9', "DE UA9XX"},
        {"the call field", "@ 5NN", "RW3AB", "", 'T', '1', '9', "RW3AB 5NN"},
        {"empty entry: the last QSO's call and exchange", "@ #", "", "", 'T', '1', '9',
         "RA1AA 3T17"},
        {"the number field alone counts as typed", "#", "", "2", 'T', '1', '9', "2T91"},
        {"lower case and other punctuation are skipped", "tu ;E", "", "", 'T', '1', '9', "E"},
    };
    for (const Case& c : cases) {
        Clear();
        p().entry.CallField = c.call;
        p().entry.NumberField = c.number;
        p().setup.SentExchange = "2091";
        p().console.LastSentExchange = "3017";
        p().console.LastLoggedCall = "RA1AA";
        p().setup.ZeroSubstitute = c.zero;
        p().setup.OneSubstitute = c.one;
        p().setup.NineSubstitute = c.nine;
        keyer::SendMessage(p(), c.text, true);
        EXPECT_EQ(Keyed(), c.keyed) << c.name;
        // The text alone could decode correctly from uneven keying; exact also demands lengths and
        // gaps of 1 or 3 dot times.
        for (const auto& w : Words()) EXPECT_TRUE(w.exact) << c.name << ": " << w.text;
    }
}

TEST_F(SendMessage, AnOwnCallHoldingTheMacroCharacterCannotRunAway) {
    // Each expansion puts in a new $, so the text never runs out of macros by itself. One $ and
    // 127 inserted calls of two characters fill the buffer: 1 + 2 * 127 = 255, hence 127 A's.
    p().setup.OwnCall = "A$";
    keyer::SendMessage(p(), "$", true);
    // The expansion stops at the buffer's 255 characters: the A's are keyed, then it ends.
    EXPECT_EQ(Keyed(), std::string(127, 'A'));
}

TEST_F(SendMessage, SpeedOfEachWord) {
    struct Case {
        const char* name;
        const char* text;
        int speedStep;
        bool halfBaud;
        bool queued;  // sent by ProcessPendingMessages (a leading space)
        std::vector<std::pair<std::string, std::int64_t>> words;  // text, dot us
    };
    // A higher step is slower, and half baud, + and - each move six steps, held within 1 to 25: 16
    // - 6 = 10 (32 WpM), 5 - 6 stops at 1 (50 WpM), 22 + 6 stops at 25 (6 WpM). Half baud takes
    // hold at a space, so the first word of an F key message stays at the set speed, while a
    // queued message, which gets a leading space, is fast from its first word. The call and the
    // exchange return to the set speed.
    const Case cases[] = {
        {"queued with half baud: the word fast, the call at the set speed",
         "TU $",
         16,
         true,
         true,
         {{"TU", Paris(32)}, {"UA9XX", Paris(20)}}},
        {"from an F key with half baud: the first word at the set speed",
         "TU TU $",
         16,
         true,
         false,
         {{"TU", Paris(20)}, {"TU", Paris(32)}, {"UA9XX", Paris(20)}}},
        {"half baud from step 3 stops at step 1", " TU", 3, true, false, {{"TU", Paris(50)}}},
        {"+ makes the call six steps faster",
         "TU +$",
         16,
         false,
         false,
         {{"TU", Paris(20)}, {"UA9XX", Paris(32)}}},
        {"+ at step 5 gives step 1",
         "TU +$",
         5,
         false,
         false,
         {{"TU", Paris(42)}, {"UA9XX", Paris(50)}}},
        {"- at step 22 gives step 25",
         "TU -$",
         22,
         false,
         false,
         {{"TU", Paris(9)}, {"UA9XX", Paris(6)}}},
        {"- lasts to the next space",
         "TU -UA -UA US",
         10,
         false,
         false,
         {{"TU", Paris(32)}, {"UA", Paris(20)}, {"UA", Paris(20)}, {"US", Paris(32)}}},
        {"# after a space returns to the set speed",
         "+UR #",
         16,
         false,
         false,
         {{"UR", Paris(32)}, {"2T91", Paris(20)}}},
    };
    for (const Case& c : cases) {
        Clear();
        p().setup.SpeedStep = static_cast<std::uint8_t>(c.speedStep);
        p().setup.SentExchange = "2091";
        p().entry.CallField = "UA3DX";
        p().console.HalfBaud = c.halfBaud;
        // PendingCommand holds a slot number, so the text has to be in that slot before the queue
        // is run.
        if (c.queued) {
            p().keyer.CwMessages[3] = c.text;
            p().console.PendingCommand = 3;
            keyer::ProcessPendingMessages(p());
        } else {
            keyer::SendMessage(p(), c.text, true);
        }
        const auto words = Words();
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(words.size(), c.words.size()) << c.name << ": " << Keyed();
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].text, c.words[i].first) << c.name;
            EXPECT_EQ(words[i].dotUs, c.words[i].second) << c.name << ": " << words[i].text;
            EXPECT_TRUE(words[i].exact) << c.name << ": " << words[i].text;
        }
    }
}

// Between the E's the key is up for 5 dots: 85 + 180 + 120 = 385 ms.
TEST_F(SendMessage, WordGapIsTwoMoreDotsAtTheSetSpeed) {
    p().setup.SpeedStep = 16;
    keyer::SendMessage(p(), "E E", true);
    // E, its 3-dot gap, the space's 2 dots, then E.
    EXPECT_EQ(Line(),
              (Seq{{0, kPtt}, {25, kDown}, {85, kPtt}, {385, kDown}, {445, kPtt}, {625, kIdle}}));
}

TEST_F(SendMessage, NothingWithoutCwOperatingOrText) {
    struct Case {
        std::uint8_t mode, logging;
        const char* text;
    };
    // Each case breaks one condition: mode, logging mode, or text. Nothing is cleared between
    // them, so the checks after the loop cover all three, and a clock still at 0 shows that not
    // even the PTT delay was spent.
    for (const Case& c :
         {Case{ui::kModeSb, ui::kOperating, "TU"}, Case{ui::kModeCw, ui::kWritelog, "TU"},
          Case{ui::kModeCw, ui::kOperating, ""}}) {
        p().setup.Mode = c.mode;
        p().setup.LoggingMode = c.logging;
        keyer::SendMessage(p(), c.text, true);
    }
    EXPECT_TRUE(t.fake.port.events.empty());
    EXPECT_TRUE(t.fake.speaker.events.empty());
    EXPECT_EQ(NowUs(), 0);
}

// The text is not empty, so PTT rises and its 25 ms pass before the skipped letters leave nothing
// to key.
TEST_F(SendMessage, LowerCaseOnlyRaisesAndDropsPtt) {
    keyer::SendMessage(p(), "tu", true);
    EXPECT_EQ(Line(), (Seq{{0, kPtt}, {25, kIdle}}));
}

// Sent directly, the empty slot fails the check for text. Queued, it becomes a single space, which
// passes: 25 ms of PTT delay and the space's two dots of 60 ms.
TEST_F(SendMessage, EmptySlotSendsNothingButQueuedItIsASpace) {
    keyer::SendSlot(p(), 7);
    EXPECT_TRUE(t.fake.port.events.empty());
    p().console.PendingCommand = 7;
    keyer::ProcessPendingMessages(p());
    EXPECT_EQ(Line(), (Seq{{0, kPtt}, {25 + 120, kIdle}}));
}

TEST_F(SendMessage, ModeSwitchingByContent) {
    struct Case {
        const char* text;
        const char* call;
        int stageBefore, stageAfter;
        int cqBefore, cqAfter;  // in the ORCA style
    };
    // CQ or TEST turns CQ mode on and resets the stage to 0, but the stage stays when a call is in
    // the entry field. DE turns CQ mode off and here moves the stage from 0 to 1. Where both
    // occur, as in "TEST DE", the first decides. Lower case does not match, and "5NN #" changes
    // nothing.
    const Case cases[] = {
        {"CQ TEST", "", 3, 0, 0, 1},   {"CQ TEST", "UA3DX", 3, 3, 0, 1},
        {"DE $", "UA3DX", 0, 1, 1, 0}, {"TEST DE", "", 2, 0, 0, 1},  // TEST comes first
        {"test de", "", 2, 2, 1, 1},   {"5NN #", "", 2, 2, 1, 1},
    };
    p().setup.SendingStyle = ui::kOrca;
    for (const Case& c : cases) {
        p().entry.CallField = c.call;
        p().console.QsoStage = static_cast<std::uint8_t>(c.stageBefore);
        p().setup.CqMode = static_cast<std::uint8_t>(c.cqBefore);
        keyer::SendMessage(p(), c.text, true);
        EXPECT_EQ(p().console.QsoStage, c.stageAfter) << c.text << " / " << c.call;
        EXPECT_EQ(p().setup.CqMode, c.cqAfter) << c.text << " / " << c.call;
    }
}

}  // namespace
}  // namespace kelp::testing
