/*
 * Feeds scripted keys through the key handler table and checks what they leave in the entry line
 * and on row 21 of the test screen. The call and the number share one CursorColumn, counted from
 * 1, and ActiveField (1 or 2) says which of them it belongs to. The table has to be filled before
 * the first key is handled. The last two tests skip the key queue and call EntryState and
 * RunKeyHandler directly.
 */
#include "ui/entry.h"

#include <gtest/gtest.h>

#include "operating/hotkeys.h"
#include "operating/key_table.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

// A program on the main screen, with the clock already showing this hour (no NEW PERIOD
// question) and the key table filled.
struct EntryFixture : ::testing::Test {
    EntryFixture() {
        operating::FillKeyHandlerTable(t.p());
        t.p().time.LastHour = 12;
        t.p().console.CycleEnd = 0;
    }
    // Handles every scripted key.
    void Press() {
        while (t.keys().Pending() > 0) operating::HandleKey(t.p());
    }
    TestProgram t;
    // Bound to t, so it must stay declared after it: members are initialised in the order of their
    // declaration.
    ui::EntryLine& e = t.p().entry;
};

TEST_F(EntryFixture, TypedCallShowsInTheCallFieldWithTheCursorBehindIt) {
    t.keys().Type("ua3dx");
    Press();
    EXPECT_EQ(e.CallField, "UA3DX");
    EXPECT_EQ(t.Text(20, 21, 11), "UA3DX      ");
    // The call starts at screen column 20, so cursor position 6, behind five characters, is column
    // 25.
    EXPECT_EQ(t.screen().CursorColumn(), 25);
    EXPECT_EQ(t.screen().CursorRow(), 21);
    EXPECT_EQ(t.Bg(20, 21), 7);
    EXPECT_EQ(t.Fg(20, 21), 1);
}

TEST_F(EntryFixture, EleventhCharacterPushesTheTenthOutOnlyFromColumnTen) {
    t.keys().Type("ABCDEFGHIJ");  // cursor at column 11: ignored
    t.keys().Type("K");
    Press();
    EXPECT_EQ(e.CallField, "ABCDEFGHIJ");
    // Ten characters fill the field and leave the cursor at 11, where K was dropped. Back on 10, Z
    // takes the place of J and the cursor returns to 11.
    e.CursorColumn = 10;
    t.keys().Type("Z");
    Press();
    EXPECT_EQ(e.CallField, "ABCDEFGHIZ");
    EXPECT_EQ(e.CursorColumn, 11);
}

// Q, the slash and the question mark are dropped in the number, so only 5 and 9 arrive. The number
// starts at column 37, which puts the cursor behind two digits at 39.
TEST_F(EntryFixture, SpaceMovesToTheNumberFieldWhereLettersAreIgnored) {
    t.keys().Type("DL Q5/9?");
    Press();
    EXPECT_EQ(e.CallField, "DL");
    EXPECT_EQ(e.NumberField, "59");
    EXPECT_EQ(e.ActiveField, 2);
    EXPECT_EQ(t.Text(37, 21, 6), "59    ");
    EXPECT_EQ(t.screen().CursorColumn(), 39);
}

TEST_F(EntryFixture, BackspaceAtTheStartOfTheNumberGoesBackToTheEndOfTheCall) {
    t.p().console.AutoZone = 0;  // no zone digit pre-filled on leaving the call
    // The first Backspace erases the 5. The second finds the number empty and only changes the
    // field, so the call is still whole and the cursor stands at 6; the next one erases the X.
    t.keys().Type("UA3DX 5").Key(keys::kBackspace).Key(keys::kBackspace);
    Press();
    EXPECT_EQ(e.NumberField, "");
    EXPECT_EQ(e.ActiveField, 1);
    EXPECT_EQ(e.CursorColumn, 6);
    t.keys().Key(keys::kBackspace);
    Press();
    EXPECT_EQ(e.CallField, "UA3D");
    EXPECT_EQ(t.Text(20, 21, 5), "UA3D ");
}

TEST_F(EntryFixture, CursorKeysStopAtTheFieldEnds) {
    t.keys().Type("AB").Extended(keys::kRight).Extended(keys::kRight);
    Press();
    EXPECT_EQ(e.CursorColumn, 3);
    t.keys().Extended(keys::kLeft).Extended(keys::kLeft).Extended(keys::kLeft);
    Press();
    EXPECT_EQ(e.CursorColumn, 1);
    t.keys().Type("X").Extended(keys::kEnd);
    Press();
    EXPECT_EQ(e.CallField, "XAB");
    EXPECT_EQ(e.CursorColumn, 4);
    t.keys().Extended(keys::kHome).Extended(keys::kDel);
    Press();
    EXPECT_EQ(e.CallField, "AB");
}

TEST_F(EntryFixture, EscClearsTheActiveFieldAndCtrlWClearsBoth) {
    t.keys().Type("UA3DX 59").Key(keys::kEsc);
    Press();
    EXPECT_EQ(e.CallField, "UA3DX");
    EXPECT_EQ(e.NumberField, "");
    EXPECT_EQ(e.CursorColumn, 1);
    t.keys().Type("1").Key(23);
    Press();
    EXPECT_EQ(e.CallField, "");
    EXPECT_EQ(e.NumberField, "");
    EXPECT_EQ(e.ActiveField, 1);
    // These 34 cells run from column 20 to 53 and so cover both fields, the call at 20 and the
    // number at 37.
    EXPECT_EQ(t.Text(20, 21, 34), std::string(34, ' '));
    EXPECT_EQ(t.p().console.EntryChanged, 1);
}

TEST_F(EntryFixture, TabFromTheNumberFieldPutsTheCursorBehindTheCall) {
    t.keys().Type("RA3A").Key(keys::kTab).Type("5").Key(keys::kTab);
    Press();
    EXPECT_EQ(e.ActiveField, 1);
    EXPECT_EQ(e.CursorColumn, 5);
    EXPECT_EQ(t.screen().CursorColumn(), 24);
}

// The state is a sum: 1 for a call, 2 for a number, 4 for CqMode, so all three together give 7.
TEST_F(EntryFixture, EntryStateCountsFieldsAndCqMode) {
    EXPECT_EQ(ui::EntryState(t.p()), 0);
    e.CallField = "A";
    EXPECT_EQ(ui::EntryState(t.p()), 1);
    e.NumberField = "5";
    EXPECT_EQ(ui::EntryState(t.p()), 3);
    t.p().setup.CqMode = 1;
    EXPECT_EQ(ui::EntryState(t.p()), 7);
}

TEST_F(EntryFixture, QueueingKeysOfTheTableSetThePendingCommand) {
    const std::pair<std::uint8_t, int> cases[] = {{13, 20},   {'"', 14}, {'+', 11},
                                                  {',', 14},  {'-', 12}, {'=', 11},
                                                  {'\\', 13}, {'_', 12}, {'|', 13}};
    for (auto [key, command] : cases) {
        // Reset before each key, so that a handler which sets nothing shows as 0 and not as the
        // command of the key before.
        t.p().console.PendingCommand = 0;
        ui::RunKeyHandler(t.p(), key);
        EXPECT_EQ(t.p().console.PendingCommand, command) << "key " << int(key);
    }
}

}  // namespace
}  // namespace kelp::testing
