// The banner, the welcome note and the text setup screens: Station, Name, E-mail, Address.
#include <gtest/gtest.h>

#include <string>

#include "setup/screen_support.h"
#include "setup/screens.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

// The stripes fill columns 1 to 12 and the text starts in column 13 with three blanks. Column 16
// therefore holds the first visible character of each line, where the text colour can be checked.
TEST(Banner, ThreeStripedLinesWithTitle) {
    TestProgram t;
    setup::ShowBanner(t.p());
    const int stripes[] = {15, 9, 12};
    const int texts[] = {15, 11, 12};
    for (int row = 1; row <= 3; ++row) {
        for (int col = 1; col <= 12; ++col) {
            EXPECT_EQ(Char(t, col, row), 219);
            // Rows count from 1 and the colour tables from 0, hence row - 1.
            EXPECT_EQ(t.Fg(col, row), stripes[row - 1]);
        }
        EXPECT_EQ(t.Fg(16, row), texts[row - 1]);
        EXPECT_EQ(t.Bg(16, row), 0);
    }
    EXPECT_EQ(t.Text(13, 1, 33), "   THE GRAND KELP CUP CW CONTEST ");
    EXPECT_EQ(t.Text(13, 2, 19), "   VESTRA software ");
    EXPECT_EQ(t.Text(13, 3, 8), "   2002 ");
    EXPECT_EQ(t.Row(4), std::string(80, ' '));
}

// A missing organiser file must not stop the start: neutral wording takes the place of the name
// and the address.
TEST(Welcome, NeutralDefaultsWithoutTheOrganiserFile) {
    TestProgram t;
    setup::ShowWelcome(t.p());
    EXPECT_EQ(t.Text(53, 22, 28), "GOOD LUCK IN THE CONTEST !  ");
    EXPECT_EQ(t.Text(53, 23, 28), "from the contest committee  ");
    EXPECT_EQ(t.Text(53, 24, 28), std::string(28, ' '));
    EXPECT_EQ(t.Text(53, 25, 28), " Logs to: <address not set> ");
    EXPECT_EQ(t.Fg(53, 22), 15);
    EXPECT_EQ(t.Fg(54, 25), 15);
    // Column 63 is the opening bracket: the line starts in column 53 and " Logs to: " takes ten
    // columns. The address part has its own colour, 11, while the words before it are 15.
    EXPECT_EQ(t.Fg(63, 25), 11);
    EXPECT_EQ(t.Bg(63, 25), 0);
    // The note keeps to the 28 columns from 53 to 80, so the rest of the row must stay blank.
    EXPECT_EQ(t.Text(1, 22, 52), std::string(52, ' '));
}

TEST(Welcome, OrganiserFileNamesTheOrganiserAndAddress) {
    TestProgram t;
    // A long address is cut so that the note never scrolls; control bytes are shown as blanks.
    t.fake.WriteFile("Organiser.txt", "R. Example\x1b\r\nlogs@kelp-cup.example.org\r\n");
    setup::ShowWelcome(t.p());
    EXPECT_EQ(t.Text(53, 22, 26), "GOOD LUCK IN THE CONTEST !");
    EXPECT_EQ(t.Text(53, 23, 28), "from R. Example             ");
    // Eleven characters stand before the address and two after it, which leaves 28 - 11 - 2 = 15
    // for the address itself. The name in the first line loses its control byte to a blank.
    EXPECT_EQ(t.Text(53, 25, 28), " Logs to: <logs@kelp-cup.e> ");
}

// --- Station ---------------------------------------------------------------------------------

struct EditCase {
    const char* name;
    const char* start;
    Script keys;
    const char* result;
};

// The cursor starts behind the existing text, which is why a lone backspace takes the last letter
// and Del there does nothing. Typing inserts, and a full field of ten pushes its last character
// out.
TEST(StationScreen, EditingKeysAndLimit) {
    const EditCase cases[] = {
        {"typed letters are up-cased", "", [](auto& k) { k.Type("dl1abc"); }, "DL1ABC"},
        {"other characters are ignored", "", [](auto& k) { k.Type("D-L1,A.B*C"); }, "DL1ABC"},
        {"slash and space", "", [](auto& k) { k.Type("RA3A/P 1"); }, "RA3A/P 1"},
        {"the 11th character is dropped", "", [](auto& k) { k.Type("ABCDEFGHIJK"); }, "ABCDEFGHIJ"},
        {"insert into a full text drops its last", "ABCDEFGHIJ",
         [](auto& k) { k.Extended(keys::kHome).Type("X"); }, "XABCDEFGHI"},
        {"backspace", "DL1ABC", [](auto& k) { k.Key(keys::kBackspace); }, "DL1AB"},
        {"backspace at the start", "DL1ABC",
         [](auto& k) { k.Extended(keys::kHome).Key(keys::kBackspace); }, "DL1ABC"},
        {"del under the cursor", "DL1ABC",
         [](auto& k) { k.Extended(keys::kLeft).Extended(keys::kLeft).Extended(keys::kDel); },
         "DL1AC"},
        {"del at the end", "DL1ABC", [](auto& k) { k.Extended(keys::kDel); }, "DL1ABC"},
        {"right stops after the end", "AB",
         [](auto& k) {
             // Home puts the cursor before A, two steps right put it behind B, and the third must
             // not move it. If it did, C would not land directly behind AB.
             k.Extended(keys::kHome).Extended(keys::kRight).Extended(keys::kRight);
             k.Extended(keys::kRight).Type("C");
         },
         "ABC"},
        {"left stops at the start", "BC",
         [](auto& k) {
             // Two steps left reach the start of BC and the third is ignored, so A goes in front.
             k.Extended(keys::kLeft).Extended(keys::kLeft).Extended(keys::kLeft).Type("A");
         },
         "ABC"},
        {"home then end", "ABC",
         [](auto& k) { k.Extended(keys::kHome).Extended(keys::kEnd).Type("D"); }, "ABCD"},
        {"esc empties the field", "DL1ABC", [](auto& k) { k.Key(keys::kEsc).Type("UA3"); }, "UA3"},
    };
    for (const EditCase& c : cases) {
        TestProgram t;
        t.p().setup.OwnCall = c.start;
        c.keys(t.keys());
        // Enter is refused for a call shorter than three characters, so each case has to end with
        // at least three or the screen would not return.
        t.keys().Key(keys::kEnter);
        EXPECT_TRUE(Returned(t, setup::StationScreen)) << c.name;
        EXPECT_EQ(t.p().setup.OwnCall.View(), c.result) << c.name;
        EXPECT_EQ(t.p().setupScreens.SetupStep, 2) << c.name;
    }
}

// A screen that is still waiting shows its editing colours, and one that has been left shows the
// final ones. The test therefore needs two programs, one whose script runs out and one that leaves
// with Tab.
TEST(StationScreen, LabelFieldCursorAndLeftColours) {
    TestProgram t;
    t.p().setup.OwnCall = "UA3DX";
    t.keys().Type("Y");
    EXPECT_FALSE(Returned(t, setup::StationScreen));
    EXPECT_EQ(t.Text(5, 5, 8), "Station:");
    EXPECT_EQ(t.Fg(5, 5), 7);
    EXPECT_EQ(t.Bg(5, 5), 0);
    EXPECT_EQ(t.Text(15, 5, 14), " UA3DXY       ");
    for (int col = 15; col <= 28; ++col) {
        EXPECT_EQ(t.Bg(col, 5), 7) << col;
        EXPECT_EQ(t.Fg(col, 5), 0) << col;
    }
    EXPECT_EQ(t.Bg(29, 5), 0);
    // The field starts in column 15 with a blank, so the six characters of UA3DXY fill columns 16
    // to 21 and the cursor waits in column 22.
    EXPECT_EQ(t.screen().CursorColumn(), 22);
    EXPECT_EQ(t.screen().CursorRow(), 5);
    // No hint without the configuration's three items.
    EXPECT_EQ(t.Text(33, 5, 29), std::string(29, ' '));

    TestProgram left;
    left.p().setup.OwnCall = "UA3DX";
    left.keys().Key(keys::kTab);
    EXPECT_TRUE(Returned(left, setup::StationScreen));
    EXPECT_EQ(left.p().setupScreens.SetupStep, 2);
    EXPECT_EQ(left.Text(15, 5, 7), " UA3DX ");
    EXPECT_EQ(left.Bg(16, 5), 0);
    EXPECT_EQ(left.Fg(16, 5), 15);
}

// Enter and Tab are both refused for a two-character call, and the step stays at 1.
TEST(StationScreen, ShortCallKeepsTheScreenOpen) {
    TestProgram t;
    t.p().setup.OwnCall = "DL";
    t.keys().Key(keys::kEnter).Key(keys::kTab);
    EXPECT_FALSE(Returned(t, setup::StationScreen));
    EXPECT_EQ(t.p().setupScreens.SetupStep, 1);

    TestProgram third;
    third.p().setup.OwnCall = "DL";
    // The refused Enter must leave the field editable with the cursor in place: the 1 typed next
    // completes DL to DL1, and the second Enter is accepted.
    third.keys().Key(keys::kEnter).Type("1").Key(keys::kEnter);
    EXPECT_TRUE(Returned(third, setup::StationScreen));
    EXPECT_EQ(third.p().setup.OwnCall.View(), "DL1");
    EXPECT_EQ(third.p().setupScreens.SetupStep, 2);
}

// Ctrl+Enter works here with exactly three known items and jumps to step 20. With a changed call
// it acts as a normal exit to step 2 and drops the items to 0, since they belonged to the old
// call.
TEST(StationScreen, PreviousSetupShortcut) {
    struct Case {
        const char* name;
        int known;
        Script keys;
        int step;  // -1: still waiting
        int knownAfter;
    };
    // What counts is the text on leaving, not whether keys were pressed: UA3DX edited to UA3DY
    // loses the items, while deleting the X and typing it again keeps them.
    const Case cases[] = {
        {"three known items, call kept", 3, [](auto& k) { k.Key(keys::kCtrlEnter); }, 20, 3},
        {"a changed call drops the items", 3,
         [](auto& k) { k.Key(keys::kBackspace).Type("Y").Key(keys::kCtrlEnter); }, 2, 0},
        {"a changed and restored call counts as kept", 3,
         [](auto& k) { k.Key(keys::kBackspace).Type("X").Key(keys::kCtrlEnter); }, 20, 3},
        {"five known items: not offered here", 5, [](auto& k) { k.Key(keys::kCtrlEnter); }, -1, 5},
        {"two known items: not offered", 2, [](auto& k) { k.Key(keys::kCtrlEnter); }, -1, 2},
        {"three known items, still on the screen", 3, [](auto&) {}, -1, 3},
    };
    for (const Case& c : cases) {
        TestProgram t;
        t.p().setup.OwnCall = "UA3DX";
        t.p().setupScreens.KnownItems = static_cast<std::uint8_t>(c.known);
        c.keys(t.keys());
        const bool returned = Returned(t, setup::StationScreen);
        ExpectStep(t, returned, c.step, c.name);
        EXPECT_EQ(t.p().setupScreens.KnownItems, c.knownAfter) << c.name;
        // The hint shows while the screen waits and is cleared when it is left.
        EXPECT_EQ(t.Text(33, 5, 29), c.known == 3 && !returned ? "CTRL+ENTER for previous setup"
                                                               : std::string(29, ' '))
            << c.name;
    }
}

// --- Name and E-mail ------------------------------------------------------------------------

TEST(NameScreen, KeepsCaseTakesCyrillicAndEndsOnlyWhenLongEnough) {
    TestProgram t;
    t.p().setupScreens.SetupStep = 3;
    // Digits and punctuation are refused; 0x80 and 0xE0 are Cyrillic letters.
    t.keys().Type("An1").Key(keys::kEnter).Type(".n \x80\xE0").Key(keys::kEnter);
    EXPECT_TRUE(Returned(t, setup::NameScreen));
    EXPECT_EQ(t.p().setup.OperatorName.View(), "Ann \x80\xE0");
    EXPECT_EQ(t.p().setupScreens.SetupStep, 4);
    EXPECT_EQ(t.Text(8, 7, 5), "Name:");
    EXPECT_EQ(t.Text(15, 7, 8), " Ann \x80\xE0 ");
    EXPECT_EQ(t.Fg(16, 7), 15);
}

// Of 70 letters 64 are kept. With a blank on either side they fill 66 columns, from 15 to 80, the
// full width left on the screen.
TEST(NameScreen, LimitAndShortcut) {
    TestProgram t;
    t.p().setupScreens.SetupStep = 3;
    t.keys().Type(std::string(70, 'a')).Key(keys::kEnter);
    EXPECT_TRUE(Returned(t, setup::NameScreen));
    EXPECT_EQ(t.p().setup.OperatorName.View(), std::string(64, 'a'));
    EXPECT_EQ(t.Text(15, 7, 66), " " + std::string(64, 'a') + " ");

    struct Case {
        const char* name;
        const char* start;
        int known;
        int step;  // -1: still waiting
    };
    // The shortcut asks for more than a plain exit does: at least four characters in the name
    // together with five known items.
    const Case cases[] = {
        {"four characters and five items", "Anna", 5, 20},
        {"three characters are too few for the shortcut", "Ann", 5, -1},
        {"four items are too few", "Anna", 4, -1},
    };
    for (const Case& c : cases) {
        TestProgram s;
        s.p().setupScreens.SetupStep = 3;
        s.p().setup.OperatorName = c.start;
        s.p().setupScreens.KnownItems = static_cast<std::uint8_t>(c.known);
        s.keys().Key(keys::kCtrlEnter);
        const bool returned = Returned(s, setup::NameScreen);
        ExpectStep(s, returned, c.step, c.name);
        // The hint depends on the item count alone. It shows for "Ann" although the shortcut is
        // refused there, and it is still on the screen after the shortcut was taken.
        EXPECT_EQ(s.Text(33, 12, 29),
                  c.known >= 5 ? "CTRL+ENTER for previous setup" : std::string(29, ' '))
            << c.name;
    }
}

// Unlike the name, the e-mail may stay empty, both for going on to step 5 and for the jump to step
// 20. Shift+Tab returns to step 3.
TEST(EmailScreen, PrintableWithoutSpaceAndItsExits) {
    struct Case {
        const char* name;
        Script keys;
        int known;
        int step;  // -1: still waiting
        const char* email;
    };
    const Case cases[] = {
        {"case kept, space refused", [](auto& k) { k.Type("Op @Kelp.example").Key(keys::kEnter); },
         0, 5, "Op@Kelp.example"},
        {"an empty address may be left", [](auto& k) { k.Key(keys::kTab); }, 0, 5, ""},
        {"shift+tab goes back to the name", [](auto& k) { k.Extended(keys::kShiftTab); }, 0, 3, ""},
        {"ctrl+enter with five items", [](auto& k) { k.Key(keys::kCtrlEnter); }, 5, 20, ""},
        {"ctrl+enter with four items", [](auto& k) { k.Key(keys::kCtrlEnter); }, 4, -1, ""},
    };
    for (const Case& c : cases) {
        TestProgram t;
        t.p().setupScreens.SetupStep = 4;
        t.p().setupScreens.KnownItems = static_cast<std::uint8_t>(c.known);
        c.keys(t.keys());
        const bool returned = Returned(t, setup::EmailScreen);
        ExpectStep(t, returned, c.step, c.name);
        EXPECT_EQ(t.p().setup.Email.View(), c.email) << c.name;
        EXPECT_EQ(t.Text(6, 8, 7), "E-mail:") << c.name;
    }
}

// --- Address -------------------------------------------------------------------------------

TEST(AddressScreen, ThreeLinesThenLeavesWithTheBlockRedrawn) {
    TestProgram t;
    t.p().setupScreens.SetupStep = 5;
    t.keys().Type("Kelp street 1").Key(keys::kEnter).Type("Town").Key(keys::kTab).Type("Land");
    t.keys().Key(keys::kEnter);
    EXPECT_TRUE(Returned(t, setup::AddressScreen));
    EXPECT_EQ(t.p().setupScreens.SetupStep, 6);
    EXPECT_EQ(t.p().setup.AddressLines[0].View(), "Kelp street 1");
    EXPECT_EQ(t.p().setup.AddressLines[1].View(), "Town");
    EXPECT_EQ(t.p().setup.AddressLines[2].View(), "Land");
    EXPECT_EQ(t.Text(5, 9, 8), "Address:");
    EXPECT_EQ(t.Text(15, 9, 15), " Kelp street 1 ");
    EXPECT_EQ(t.Text(15, 10, 6), " Town ");
    EXPECT_EQ(t.Text(15, 11, 6), " Land ");
    for (int row = 9; row <= 11; ++row) {
        EXPECT_EQ(t.Bg(15, row), 0);
        EXPECT_EQ(t.Fg(17, row), 15);
        // Column 80 is the right edge of the editing block. Checking it shows that the grey
        // background was removed over the full width, not only behind the text.
        EXPECT_EQ(t.Bg(80, row), 0);
    }
}

TEST(AddressScreen, EditingLineMovesAndLimit) {
    TestProgram t;
    t.p().setupScreens.SetupStep = 5;
    t.p().setup.AddressLines[0] = "Street";
    t.p().setup.AddressLines[1] = "Town";
    // Down: the cursor goes behind the next line's text; Esc empties only that line.
    t.keys().Extended(keys::kDown).Type("ship").Extended(keys::kDown).Type("Land");
    t.keys().Key(keys::kEsc).Type(std::string(70, 'x')).Extended(keys::kUp).Extended(keys::kUp);
    t.keys().Extended(keys::kUp).Extended(keys::kHome).Extended(keys::kDel).Type("s");
    t.keys().Extended(keys::kEnd).Key(keys::kBackspace);
    EXPECT_FALSE(Returned(t, setup::AddressScreen));
    EXPECT_EQ(t.p().setup.AddressLines[0].View(), "stree");
    EXPECT_EQ(t.p().setup.AddressLines[1].View(), "Township");
    EXPECT_EQ(t.p().setup.AddressLines[2].View(), std::string(64, 'x'));
    // While editing: black on light grey, the cursor behind the text of line 1.
    EXPECT_EQ(t.Bg(20, 9), 7);
    EXPECT_EQ(t.Fg(16, 9), 0);
    // Five characters are left in columns 16 to 20, so the cursor stands in column 21.
    EXPECT_EQ(t.screen().CursorColumn(), 21);
    EXPECT_EQ(t.screen().CursorRow(), 9);
}

// An organiser needs some way to reach the station, so going forward takes either an address line
// or an e-mail. Going back to step 4 has no such condition.
TEST(AddressScreen, LeavingForwardNeedsAnAddressOrAnEmail) {
    struct Case {
        const char* name;
        const char* email;
        Script keys;
        int step;  // -1: still waiting
    };
    const Case cases[] = {
        {"nothing at all keeps the screen", "",
         [](auto& k) { k.Key(keys::kEnter).Key(keys::kTab); }, -1},
        {"an e-mail lets an empty address go", "a@b", [](auto& k) { k.Key(keys::kEnter); }, 6},
        {"enter on an empty second line ends", "",
         [](auto& k) { k.Type("Street").Key(keys::kEnter).Key(keys::kEnter); }, 6},
        {"shift+tab goes back to the e-mail", "", [](auto& k) { k.Extended(keys::kShiftTab); }, 4},
        {"ctrl+enter needs the previous setup", "a@b", [](auto& k) { k.Key(keys::kCtrlEnter); },
         -1},
    };
    for (const Case& c : cases) {
        TestProgram t;
        t.p().setupScreens.SetupStep = 5;
        // The Ctrl+Enter case sets an e-mail so that a missing address cannot be what holds the
        // screen: only the lack of known items can.
        t.p().setup.Email = c.email;
        c.keys(t.keys());
        const bool returned = Returned(t, setup::AddressScreen);
        ExpectStep(t, returned, c.step, c.name);
    }
    // With five known items the shortcut works even though both address and e-mail are empty, so
    // the rule for leaving forward does not apply to it.
    TestProgram known;
    known.p().setupScreens.SetupStep = 5;
    known.p().setupScreens.KnownItems = 5;
    known.keys().Key(keys::kCtrlEnter);
    EXPECT_TRUE(Returned(known, setup::AddressScreen));
    EXPECT_EQ(known.p().setupScreens.SetupStep, 20);
}

}  // namespace
}  // namespace kelp::testing
