/*
 * Drives the interactive setting editors with scripted keys and checks what they store, draw and
 * write. The keys are queued first, then the editor is called and reads them until one ends it.
 * Where a prompt has to be seen while open, the script is left empty: the editor throws
 * ScriptEnded and the screen stays as it was drawn. Calls within one test share a program, so a
 * later call starts from the value the earlier one left.
 */
#include "keyer/settings.h"

#include <gtest/gtest.h>

#include "support/harness.h"

namespace kelp::testing {
namespace {

TEST(EditSubstitute, TakesOnlyThePermittedCharacters) {
    TestProgram t;
    t.keys().Type("T\r");
    keyer::EditSubstitute(t.p(), '0');
    EXPECT_EQ(t.p().setup.ZeroSubstitute, 'T');
    t.keys().Type("XN9\x1b");  // X refused, N then 9: the last permitted key counts
    keyer::EditSubstitute(t.p(), '9');
    EXPECT_EQ(t.p().setup.NineSubstitute, '9');
    // `B` is refused, so Enter leaves the value at 1.
    t.keys().Type("B\r");
    keyer::EditSubstitute(t.p(), '1');
    EXPECT_EQ(t.p().setup.OneSubstitute, '1');
    // The prompt is cleared afterwards.
    EXPECT_EQ(t.Text(55, 21, 25), std::string(25, ' '));
    // The background has to go back to 0 too, since blanks on the prompt's background 7 would
    // still show as a bar.
    EXPECT_EQ(t.Bg(60, 21), 0);
}

TEST(EditSubstitute, ShowsThePromptWithTheValueAtColumn69) {
    TestProgram t;
    t.p().setup.ZeroSubstitute = 'O';
    t.keys().Type("");  // the script ends while the prompt waits
    EXPECT_THROW(keyer::EditSubstitute(t.p(), '0'), ScriptEnded);
    // The text starts at column 55 and the value is its 15th character, which puts it at column
    // 69.
    EXPECT_EQ(t.Text(55, 21, 23), " Send \"0\" as \"O\" (+Esc)");
    EXPECT_EQ(t.Fg(56, 21), 0);
    EXPECT_EQ(t.Bg(56, 21), 7);
}

// Each call edits the value left by the one before. Two backspaces empty the first text, which
// counts as 0; then that 0 is deleted, 4 and 5 fill the two places and 7 is dropped.
TEST(EditPttDelay, EmptiedTextGivesZeroAndDigitsAreLimitedToTwo) {
    TestProgram t;
    t.keys().Type("\b\b\r");
    keyer::EditPttDelay(t.p());
    EXPECT_EQ(t.p().setup.PttDelayMs, 0);
    t.keys().Type("\b457\r");
    keyer::EditPttDelay(t.p());
    EXPECT_EQ(t.p().setup.PttDelayMs, 45);
    // Home and Del take the 4 off "45", and 9 goes in before the 5, giving 95. Alt+X keeps the
    // edit just as Enter does.
    t.keys().Extended(keys::kHome).Extended(keys::kDel).Type("9").Extended(keys::kAltX);
    keyer::EditPttDelay(t.p());
    EXPECT_EQ(t.p().setup.PttDelayMs, 95);
}

// The pause is kept in tenths of a second, so 5 typed is stored as 50.
TEST(EditAutoCqPause, WholeSecondsStoredTimesTen) {
    TestProgram t;
    t.keys().Type("05\r");  // 0 is ignored
    keyer::EditAutoCqPause(t.p());
    EXPECT_EQ(t.p().setup.AutoCqPause, 50);
}

TEST(ToggleHalfBaud, ShowsAndRemovesTheIndicator) {
    TestProgram t;
    keyer::ToggleHalfBaud(t.p());
    EXPECT_EQ(t.p().console.HalfBaud, 1);
    EXPECT_EQ(t.Text(56, 21, 17), "Half-baud sending");
    keyer::ToggleHalfBaud(t.p());
    EXPECT_EQ(t.p().console.HalfBaud, 0);
    EXPECT_EQ(t.Text(56, 21, 17), std::string(17, ' '));
}

TEST(EditMessages, EditsSlotsAndWritesTextsLstEvenOnEsc) {
    TestProgram t;
    auto& m = t.p().keyer.CwMessages;
    m[1] = "CQ TEST $";
    m[2] = "5NN #";
    m[5] = "@";
    // Slot 1: append " k" (lower case up-cased, a quote refused); slot 2 via Down: replaced by
    // a 19-character text, of which 18 fit; then Esc.
    t.keys().Type(" k\"").Extended(keys::kDown);
    // Five backspaces remove "5NN #" exactly. Of the 19 letters the last, S, no longer fits. Slot
    // 15 is then built from slot 5, a space and slot 2, cut to 18 as well: "@ " and 16 letters.
    t.keys().Type("\b\b\b\b\b").Type("ABCDEFGHIJKLMNOPQRS").Key(27);
    keyer::EditMessages(t.p());
    EXPECT_EQ(m[1], "CQ TEST $ K");
    EXPECT_EQ(m[2], "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(m[15], "@ ABCDEFGHIJKLMNOP");
    // Slots without text still get their line, and the Ins line names its two sources instead of
    // the text held in slot 15.
    const std::string expected =
        "F1:  CQ TEST $ K\r\nF2:  ABCDEFGHIJKLMNOPQR\r\nF3:  \r\nF4:  \r\nF5:  @\r\n"
        "F6:  \r\nF7:  \r\nF8:  \r\nF9:  \r\nF10: \r\n + : \r\n - : \r\n \\ : \r\n ~ : \r\n"
        "Ins = F5 + F2\r\n" +
        std::string(54, '_') +
        "\r\n\r\n$ = Own CallSign,  @ = Other station,  # = Sent Number\r\n" +
        std::string(54, '_') + "\r\n";
    EXPECT_EQ(t.fake.ReadFile("Texts.lst"), expected);
    EXPECT_EQ(t.Text(68, 1, 12), "Alt+H = HELP");
    EXPECT_EQ(t.p().console.RightPane, 2);
}

TEST(EditMessages, PanelLayout) {
    TestProgram t;
    t.p().keyer.CwMessages[3] = "TU";
    EXPECT_THROW(keyer::EditMessages(t.p()), ScriptEnded);
    EXPECT_EQ(t.Text(55, 1, 24), "  SENDING TEXTs EDITION:");
    // The cast matters where plain char is signed: a code above 127 would otherwise compare as
    // negative.
    EXPECT_EQ(static_cast<unsigned char>(t.screen().CharAt(55, 2)), 201);
    EXPECT_EQ(t.Fg(55, 2), 15);
    // Slot n stands on row n + 2: F1 on row 3, slot 3 with "TU" on row 5, `+` as slot 11 on row 13
    // and Ins as slot 15 on row 17.
    EXPECT_EQ(t.Text(57, 3, 2), "F1");
    EXPECT_EQ(t.Text(57, 12, 3), "F10");
    EXPECT_EQ(t.Text(56, 13, 2), " +");
    EXPECT_EQ(t.Text(56, 17, 3), "Ins");
    EXPECT_EQ(t.Text(61, 5, 2), "TU");
    EXPECT_EQ(t.Text(61, 17, 9), "= F5 + F2");
    EXPECT_EQ(t.Text(55, 19, 19), "      $ = Own Call,");
    EXPECT_EQ(t.Text(55, 20, 23), "  @ = Stn,  # = Sent Nr");
}

TEST(EditMessages, AFailedWriteEndsTheProgramNamingTheFile) {
    TestProgram t;
    // Enter ends the editing, and the write that follows is made to fail. CatchExit turns the
    // program's end into a result, so the report can be searched for the file name.
    t.fake.files->Fail("ReplaceAtomic");
    t.keys().Key(13);
    auto r = CatchExit([&] { keyer::EditMessages(t.p()); });
    EXPECT_TRUE(r.exited);
    EXPECT_NE(r.report.find("Texts.lst"), std::string::npos);
}

}  // namespace
}  // namespace kelp::testing
