/*
 * Drives the main screen's command keys through HandleKey and checks the console state, the entry
 * line and the screen they leave behind. Keys are queued first and then run by Press, which goes
 * on only while CycleEnd is 0; a key that ends the cycle leaves its code there. The last test
 * works without the fixture and lets HandleKey wait for a late key, to see what is done during the
 * wait.
 */
#include "operating/hotkeys.h"

#include <gtest/gtest.h>

#include "log/log_file.h"
#include "operating/help_text.h"
#include "operating/key_table.h"
#include "operating/main_screen.h"
#include "support/harness.h"
#include "ui/entry.h"

namespace kelp::testing {
namespace {

struct HotKeys : ::testing::Test {
    HotKeys() {
        operating::FillKeyHandlerTable(t.p());
        t.p().time.LastHour = 12;
        // A fresh TestProgram does not start with 0 here, and without this line Press would handle
        // no key at all.
        t.p().console.CycleEnd = 0;
    }
    // Stops as soon as a key sets CycleEnd, because the screen loop would end there too; keys
    // queued behind it stay pending.
    void Press() {
        while (t.keys().Pending() > 0 && t.p().console.CycleEnd == 0) operating::HandleKey(t.p());
    }
    TestProgram t;
    ui::ConsoleState& c = t.p().console;
};

TEST_F(HotKeys, HelpPagesDownTwiceAndStaysThenBackUp) {
    t.keys().Extended(keys::kAltH);
    Press();
    EXPECT_EQ(c.HelpShown, 1);
    EXPECT_EQ(t.Text(56, 1, 24), "PgUp \x18           PgDwn \x19");
    EXPECT_EQ(t.Fg(56, 1), 14);
    EXPECT_EQ(t.Text(55, 2, 26), " Alt+A  Set AUTO-CQ delay ");
    EXPECT_EQ(t.Fg(56, 4), 4);  // line 3 is red
    EXPECT_EQ(t.Fg(56, 2), 0);
    EXPECT_EQ(t.Bg(56, 2), 7);
    // Index of the help line expected in row 2 after each press. A page moves by 17 lines: 1, 18,
    // 35; the third PgDn stays at 35, and two PgUp lead back to 1.
    const int firstLine[] = {18, 35, 35, 18, 1};
    const std::uint8_t presses[] = {keys::kPgDn, keys::kPgDn, keys::kPgDn, keys::kPgUp,
                                    keys::kPgUp};
    for (int i = 0; i < 5; ++i) {
        t.keys().Extended(presses[i]);
        Press();
        EXPECT_EQ(t.Text(56, 2, 25).substr(0, operating::kHelpText[firstLine[i]].size()),
                  operating::kHelpText[firstLine[i]])
            << "press " << i;
    }
}

// RightPane is 2 with the oblast list, 1 with help laid over that list and 0 with the pane empty.
TEST_F(HotKeys, HelpAndOblastPanesMoveBetweenTheirFourStates) {
    ASSERT_EQ(c.RightPane, 2);
    t.keys().Extended(keys::kAltH);  // help over the oblast list
    Press();
    EXPECT_EQ(c.RightPane, 1);
    EXPECT_EQ(c.HelpShown, 1);
    t.keys().Extended(keys::kAltH);  // help off: the oblast list comes back
    Press();
    EXPECT_EQ(c.RightPane, 2);
    EXPECT_EQ(c.HelpShown, 0);
    t.keys().Extended(keys::kAltO);  // oblast list off
    Press();
    EXPECT_EQ(c.RightPane, 0);
    // The pane was empty before this help, yet Alt+O does not return to that: it closes the help
    // and brings up the oblast list, so RightPane ends at 2.
    t.keys().Extended(keys::kAltH).Extended(keys::kAltO);  // help, then Alt+O closes it
    Press();
    EXPECT_EQ(c.HelpShown, 0);
    EXPECT_EQ(c.RightPane, 2);
    EXPECT_EQ(t.Text(68, 1, 12), "Alt+H = HELP");
}

// Whichever key closes the help, the title row comes back as the main screen drew it.
TEST_F(HotKeys, EveryWayOfClosingTheHelpRestoresTheTitleRow) {
    operating::DrawMainScreen(t.p(), "THE GRAND KELP CUP CW CONTEST", ui::kOperating);
    const std::string drawn = t.Row(1);
    ASSERT_NE(drawn.find("Alt+H = HELP"), std::string::npos);
    for (const std::uint8_t closing : {keys::kAltH, keys::kAltO}) {
        t.keys().Extended(keys::kAltH);
        Press();
        ASSERT_EQ(c.HelpShown, 1);
        // Makes sure that the help really wrote over the title row; otherwise the comparison after
        // closing would pass without anything having been restored.
        ASSERT_NE(t.Row(1), drawn);
        t.keys().Extended(closing);
        Press();
        EXPECT_EQ(c.HelpShown, 0) << int{closing};
        EXPECT_EQ(t.Row(1), drawn) << int{closing};
        EXPECT_EQ(t.Fg(68, 1), 7) << int{closing};
        EXPECT_EQ(t.Bg(68, 1), 0) << int{closing};
    }
}

// The question is written over row 22, the bottom line of the log frame, so the answer has to
// bring back both the line characters and their colours. N leaves CycleEnd at 0, Y sets it to 2.
TEST_F(HotKeys, NewPeriodQuestionRestoresTheFrameLine) {
    t.keys().Extended(keys::kAltP).Type("n");
    Press();
    EXPECT_EQ(c.CycleEnd, 0);
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(7, 22)), 196);
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(53, 22)), 196);
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(54, 22)), 217);
    EXPECT_EQ(t.Fg(20, 22), 7);
    EXPECT_EQ(t.Bg(20, 22), 1);
    t.keys().Extended(keys::kAltP).Type("y");
    Press();
    EXPECT_EQ(c.CycleEnd, 2);
}

TEST_F(HotKeys, AltIRaisesTheReceivedNumber) {
    // The first digit stays and the rest counts up, padded to three digits: 39 is 3 and 9, which
    // gives 3 and 010. After 9999 the rest goes on at 1000 and does not grow to five digits. A
    // rest that is empty or holds a letter is left as it was.
    const std::pair<const char*, const char*> cases[] = {
        {"3015", "3016"},   {"39", "3010"}, {"3099", "3100"}, {"31234", "31235"},
        {"39999", "31000"}, {"3A1", "3A1"}, {"3", "3"}};
    for (auto [before, after] : cases) {
        t.p().entry.NumberField = before;
        t.p().entry.ActiveField = 2;
        t.keys().Extended(keys::kAltI);
        Press();
        EXPECT_EQ(t.p().entry.NumberField, after) << before;
    }
}

// AutoZone is on here, and leaving the call in the usual way may pre-fill a zone digit. Cursor
// column 1 shows that F12 added none. The way back puts the cursor behind the five characters of
// the call.
TEST_F(HotKeys, F12MovesBetweenFieldsWithoutAnalysing) {
    t.keys().Type("UA3DX").Extended(keys::kF12);
    Press();
    EXPECT_EQ(t.p().entry.ActiveField, 2);
    EXPECT_EQ(t.p().entry.CursorColumn, 1);
    t.keys().Extended(keys::kF12);
    Press();
    EXPECT_EQ(t.p().entry.ActiveField, 1);
    EXPECT_EQ(t.p().entry.CursorColumn, 6);
}

TEST_F(HotKeys, KeysWithAnUnmetConditionDoNothing) {
    // No QSO logged: Up and Alt+Y do nothing; SB mode: F1 and '*' do nothing.
    t.keys().Extended(keys::kUp).Extended(keys::kAltY).Extended(keys::kF1).Type("*");
    Press();
    // Still 0, so Press ended because the keys ran out and all four were handled.
    EXPECT_EQ(c.CycleEnd, 0);
    EXPECT_EQ(c.HalfBaud, 0);
    EXPECT_EQ(c.QsoStage, 0);
}

TEST_F(HotKeys, AltZTogglesAutoZoneAndAltWClearsTheStage) {
    // Set by hand, so that Alt+W has a stage to clear without anything being sent.
    c.QsoStage = 2;
    t.keys().Extended(keys::kAltZ).Type("AB").Extended(keys::kAltW);
    Press();
    EXPECT_EQ(c.AutoZone, 0);
    EXPECT_EQ(c.QsoStage, 0);
    EXPECT_EQ(t.p().entry.CallField, "");
}

TEST_F(HotKeys, WritelogPlusLogsACompleteEntry) {
    t.p().setup.LoggingMode = ui::kWritelog;
    t.p().entry.CallField = "UA3DX";
    t.p().entry.NumberField = "3005";
    t.keys().Type("+");
    Press();
    // Only the code that ends the cycle is checked here, not the QSO line. The fixture's 0
    // matters, since 3 is also the value a fresh TestProgram starts with.
    EXPECT_EQ(c.CycleEnd, 3);
}

TEST_F(HotKeys, WritelogBackspaceAtTheCallStartOpensTheTimeEntry) {
    t.p().setup.LoggingMode = ui::kWritelog;
    t.p().console.LastLogHour = "14";
    t.p().time.LastLogMinute = "10";
    // The one Backspace erases the A and, with the cursor now at the start, opens the time entry.
    // Minutes 12 are not before the last logged 10, so the hour stays 14; smaller minutes would
    // carry it to the next hour.
    t.keys().Type("A").Key(keys::kBackspace).Type("12");  // "12" is typed into the minutes
    Press();
    EXPECT_EQ(t.p().time.MinuteText, "12");
    EXPECT_EQ(t.p().time.HourText, "14");
    EXPECT_EQ(t.p().entry.CallField, "");
}

// A log file behind the QSO list is written while the main screen waits for a key, in both
// logging modes, without a QSO to carry it.
TEST(MainScreenWait, WritesTheQsosTheLogLacks) {
    for (int mode : {ui::kOperating, ui::kWritelog}) {
        TestProgram t;
        auto& p = t.p();
        operating::FillKeyHandlerTable(p);
        p.time.LastHour = 12;
        p.console.CycleEnd = 0;
        p.setup.LoggingMode = static_cast<std::uint8_t>(mode);
        p.setup.OwnCall = "UA3ABC";
        t.fake.WriteFile("UA3ABC.log", log::LogHeaderText(p));
        p.log.QsoList = {"FEB.0214  CW 12:34 UA3DX      2001  3005  12 10 50 3D"};
        p.log.Behind = 1;
        p.log.RetrySecond = 0;  // tried in this second already
        // HandleKey returns only when this key arrives, so the program waits 3.5 seconds of
        // virtual time, long enough for a new attempt at writing.
        t.keys().At(3500).Key(keys::kEsc);
        operating::HandleKey(p);
        // The list line is not copied as it stands: the log line gains the year, wider columns and
        // a line end.
        EXPECT_EQ(t.fake.ReadFile("UA3ABC.log"),
                  log::LogHeaderText(p) +
                      "FEB.02.2002  14   CW  12:34  UA3DX      2001   3005      12  10  50  3D\r\n")
            << mode;
        EXPECT_EQ(p.log.Behind, 0u) << mode;
        EXPECT_EQ(p.log.RetrySecond, 1) << mode;  // the first attempt of the next second
        EXPECT_EQ(t.keys().Pending(), 0u) << mode;
    }
}

}  // namespace
}  // namespace kelp::testing
