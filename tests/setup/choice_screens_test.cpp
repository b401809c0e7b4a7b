// The list setup screens (Entry and Power, Logging, CW port) and Alt+X on every screen.
#include <gtest/gtest.h>

#include <string>

#include "setup/screen_support.h"
#include "setup/screens.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

// The place in the list is the category number less one: " MOMB" at index 10 is category 11. The
// leading blank belongs to the item as it is drawn.
const char* const kCategories[] = {" SOAB",   " SOLB",    " SOHB",     " SOSB-1.8", " SOSB-3.5",
                                   " SOSB-7", " SOSB-14", " SOSB-21",  " SOSB-28",  " VETERAN",
                                   " MOMB",   " SWL",     " CHECK LOG"};

// The row of a list whose item is drawn black on light grey over left..right.
int HighlightedRow(TestProgram& t, int left, int right, int firstRow, int lastRow) {
    // Gives -1 when no row is lit and -2 when several are. Neither is a screen row, so both cases
    // fail a comparison with the expected row.
    int found = -1;
    for (int row = firstRow; row <= lastRow; ++row) {
        // Both ends are checked, so a bar that stops short of the right edge does not count as a
        // highlight.
        const bool lit = t.Bg(left, row) == 7 && t.Fg(left, row) == 0 && t.Bg(right, row) == 7;
        if (!lit) continue;
        if (found != -1) return -2;  // more than one
        found = row;
    }
    return found;
}

TEST(EntryScreen, ListsTheCategoriesWithTheCurrentOneHighlighted) {
    TestProgram t;
    t.p().setupScreens.SetupStep = 2;
    t.p().setup.Category = 3;
    // With no key waiting the screen draws itself and does not return, which leaves the drawn
    // state to be inspected. The other tests here use this too.
    EXPECT_FALSE(Returned(t, setup::EntryPowerScreen));
    EXPECT_EQ(t.Text(7, 6, 6), "Entry:");
    // Codes 24 and 25 are the up and down arrows of the PC character set.
    EXPECT_EQ(t.Text(7, 7, 4), " \x18 \x19");
    for (int i = 0; i < 13; ++i) {
        const std::string item = kCategories[i];
        EXPECT_EQ(t.Text(15, 6 + i, static_cast<int>(item.size())), item);
    }
    // The list starts on row 6, so category n is on row n + 5 and category 3 on row 8.
    EXPECT_EQ(HighlightedRow(t, 15, 25, 6, 18), 8);
    // The bar ends at column 25, whatever the length of the item.
    EXPECT_EQ(t.Bg(26, 8), 0);
    EXPECT_EQ(t.Fg(16, 6), 7);
    EXPECT_EQ(t.Bg(16, 6), 0);
    // The cursor is parked left of the first item and does not follow the bar, which is on row 8
    // here.
    EXPECT_EQ(t.screen().CursorColumn(), 14);
    EXPECT_EQ(t.screen().CursorRow(), 6);
    // These 29 columns are where the CTRL+ENTER hint would stand. It has to stay away while no
    // earlier setup is known.
    EXPECT_EQ(t.Text(33, 6, 29), std::string(29, ' '));
}

TEST(EntryScreen, MovesThroughTheCategories) {
    struct Case {
        const char* name;
        int start;
        // Puts the keys of the case in the queue. They all have to be there before the screen
        // runs, because the call ends when the keys run out.
        Script keys;
        int category;
    };
    const Case cases[] = {
        {"up from the first gives the last", 1, [](auto& k) { k.Extended(keys::kUp); }, 13},
        {"down from the last gives the first", 13, [](auto& k) { k.Extended(keys::kDown); }, 1},
        {"down", 4, [](auto& k) { k.Extended(keys::kDown).Extended(keys::kDown); }, 6},
        {"home", 9, [](auto& k) { k.Extended(keys::kHome); }, 1},
        {"pgup", 9, [](auto& k) { k.Extended(keys::kPgUp); }, 1},
        {"end", 2, [](auto& k) { k.Extended(keys::kEnd); }, 13},
        {"pgdn", 2, [](auto& k) { k.Extended(keys::kPgDn); }, 13},
        {"other keys are ignored", 5,
         [](auto& k) { k.Type("X").Extended(keys::kLeft).Key(keys::kEsc); }, 5},
    };
    for (const Case& c : cases) {
        TestProgram t;
        t.p().setupScreens.SetupStep = 2;
        t.p().setup.Category = static_cast<std::uint8_t>(c.start);
        c.keys(t.keys());
        // None of these keys leaves the list, not even Esc, so the screen must still be waiting.
        EXPECT_FALSE(Returned(t, setup::EntryPowerScreen)) << c.name;
        // Exactly one line is highlighted: the old one went back to light grey on black.
        EXPECT_EQ(HighlightedRow(t, 15, 25, 6, 18), c.category + 5) << c.name << t.Dump();
    }
}

TEST(EntryScreen, MultiOperatorCategorySkipsThePower) {
    TestProgram t;
    t.p().setupScreens.SetupStep = 2;
    t.p().setup.Power = 1;
    // End, Up, Up: CHECK LOG, SWL, MOMB.
    t.keys().Extended(keys::kEnd).Extended(keys::kUp).Extended(keys::kUp).Key(keys::kEnter);
    // One Enter is enough here. A category that asked for the power would still be waiting for a
    // second one.
    EXPECT_TRUE(Returned(t, setup::EntryPowerScreen));
    EXPECT_EQ(t.p().setupScreens.SetupStep, 3);
    EXPECT_EQ(t.p().setup.Category, 11);
    EXPECT_EQ(t.p().setup.CategoryText.View(), "MOMB");
    // The power is not asked for, but the stored value is kept and its text is still filled in for
    // the summary line.
    EXPECT_EQ(t.p().setup.Power, 1);
    EXPECT_EQ(t.p().setup.PowerText.View(), "HIGH POWER");
    EXPECT_EQ(t.Text(15, 6, 18), " MOMB HIGH POWER  ");
    EXPECT_EQ(t.Fg(16, 6), 15);
    EXPECT_EQ(t.Bg(16, 6), 0);
    // The list and the power area are cleared.
    for (int row = 7; row <= 21; ++row) EXPECT_EQ(t.Text(15, row, 13), std::string(13, ' ')) << row;
    EXPECT_EQ(t.Text(33, 7, 30), std::string(30, ' '));
}

TEST(EntryScreen, SingleOperatorCategoryAsksThePowerHighFirst) {
    TestProgram t;
    t.p().setupScreens.SetupStep = 2;
    // 3 matches neither of the two powers. The screen then falls back to high, and 1 is expected
    // in the setup below even though no power key was pressed.
    t.p().setup.Power = 3;
    t.keys().Key(keys::kEnter);  // SOAB
    // Enter has accepted the category, but the screen stays open for the power.
    EXPECT_FALSE(Returned(t, setup::EntryPowerScreen));
    EXPECT_EQ(t.Text(15, 6, 6), " SOAB ");
    EXPECT_EQ(t.Fg(16, 6), 15);
    EXPECT_EQ(t.Text(33, 6, 6), "Power:");
    EXPECT_EQ(t.Fg(33, 6), 15);
    EXPECT_EQ(t.Text(33, 7, 4), " \x18 \x19");
    EXPECT_EQ(t.Text(41, 6, 11), " HIGH POWER");
    EXPECT_EQ(t.Text(41, 7, 10), " LOW POWER");
    EXPECT_EQ(HighlightedRow(t, 41, 52, 6, 7), 6);
    EXPECT_EQ(t.screen().CursorColumn(), 40);
    EXPECT_EQ(t.p().setup.Power, 1);
    // The step moves only when the screen is left, so it is still 2 while the power is being
    // chosen.
    EXPECT_EQ(t.p().setupScreens.SetupStep, 2);
}

TEST(EntryScreen, PowerKeys) {
    struct Case {
        const char* name;
        int power;
        Script keys;
        int step;
        int powerAfter;
        const char* line;
    };
    const Case cases[] = {
        {"down switches to low", 1, [](auto& k) { k.Extended(keys::kDown).Key(keys::kEnter); }, 3,
         2, " SOAB LOW POWER "},
        {"up switches back", 2, [](auto& k) { k.Extended(keys::kUp).Key(keys::kTab); }, 3, 1,
         " SOAB HIGH POWER "},
        {"up from high wraps to low", 1, [](auto& k) { k.Extended(keys::kUp).Key(keys::kEnter); },
         3, 2, " SOAB LOW POWER "},
        {"end then home", 1,
         [](auto& k) { k.Extended(keys::kEnd).Extended(keys::kPgUp).Key(keys::kEnter); }, 3, 1,
         " SOAB HIGH POWER "},
        {"pgdn", 1, [](auto& k) { k.Extended(keys::kPgDn).Key(keys::kEnter); }, 3, 2,
         " SOAB LOW POWER "},
        {"backspace goes back to the station", 2, [](auto& k) { k.Key(keys::kBackspace); }, 1, 2,
         " SOAB LOW POWER "},
        {"shift+tab goes back to the station", 2, [](auto& k) { k.Extended(keys::kShiftTab); }, 1,
         2, " SOAB LOW POWER "},
    };
    for (const Case& c : cases) {
        TestProgram t;
        t.p().setupScreens.SetupStep = 2;
        t.p().setup.Power = static_cast<std::uint8_t>(c.power);
        // This Enter accepts the category SOAB. The keys of the case come after it and so act on
        // the power list.
        t.keys().Key(keys::kEnter);
        c.keys(t.keys());
        // The screen runs inside this call, before the checks below look at the setup and the
        // display.
        ExpectStep(t, Returned(t, setup::EntryPowerScreen), c.step, c.name);
        // Going back keeps the choice as well: with power 2, Backspace leads to step 1 and the
        // power is still 2.
        EXPECT_EQ(t.p().setup.Power, c.powerAfter) << c.name;
        EXPECT_EQ(t.Text(15, 6, static_cast<int>(std::string(c.line).size())), c.line) << c.name;
        // Row 7 held the arrows and the second power. They have to be gone whichever way the
        // screen was left.
        EXPECT_EQ(t.Text(33, 7, 30), std::string(30, ' ')) << c.name;
    }
}

TEST(EntryScreen, BackAndShortcutFromTheCategories) {
    struct Case {
        const char* name;
        int category;
        // Number of setup items already known. Ctrl+Enter jumps ahead only with all five of them;
        // with four it is ignored.
        int known;
        Script keys;
        // The step after leaving, where 20 is the jump past the remaining screens. -1 means that
        // the screen must not return at all.
        int step;
    };
    const Case cases[] = {
        {"backspace on a multi-operator category", 10, 0, [](auto& k) { k.Key(keys::kBackspace); },
         1},
        {"ctrl+enter with five items", 10, 5, [](auto& k) { k.Key(keys::kCtrlEnter); }, 20},
        {"ctrl+enter with four items is ignored", 10, 4, [](auto& k) { k.Key(keys::kCtrlEnter); },
         -1},
        {"ctrl+enter twice through the power", 1, 5,
         [](auto& k) { k.Key(keys::kCtrlEnter).Key(keys::kCtrlEnter); }, 20},
    };
    // Category 1 needs Ctrl+Enter twice: the first accepts the category and opens the power list,
    // the second leaves for step 20. Category 10 has no power question and leaves at the first.
    for (const Case& c : cases) {
        TestProgram t;
        t.p().setupScreens.SetupStep = 2;
        t.p().setup.Category = static_cast<std::uint8_t>(c.category);
        t.p().setupScreens.KnownItems = static_cast<std::uint8_t>(c.known);
        c.keys(t.keys());
        ExpectStep(t, Returned(t, setup::EntryPowerScreen), c.step, c.name);
    }
    // A program of its own, since the cases above may have left the screen and cleared the hint.
    // It sits in the same columns that the first test expects blank when nothing is known.
    TestProgram hint;
    hint.p().setupScreens.SetupStep = 2;
    hint.p().setupScreens.KnownItems = 5;
    EXPECT_FALSE(Returned(hint, setup::EntryPowerScreen));
    EXPECT_EQ(hint.Text(33, 6, 29), "CTRL+ENTER for previous setup");
}

TEST(LoggingScreen, KeysChooseTheModeAndLeavingShowsTheChoice) {
    struct Case {
        const char* name;
        int start;
        Script keys;
        // The bar stops at both ends of this list. Down on the second item stays at 2, where the
        // category list would wrap to the first.
        int mode;
    };
    const Case cases[] = {
        {"down", 1, [](auto& k) { k.Extended(keys::kDown); }, 2},
        {"down on the last stays", 2, [](auto& k) { k.Extended(keys::kDown); }, 2},
        {"up", 2, [](auto& k) { k.Extended(keys::kUp); }, 1},
        {"up on the first stays", 1, [](auto& k) { k.Extended(keys::kUp); }, 1},
        {"end", 1, [](auto& k) { k.Extended(keys::kEnd); }, 2},
        {"pgdn", 1, [](auto& k) { k.Extended(keys::kPgDn); }, 2},
        {"ctrl+end", 1, [](auto& k) { k.Extended(keys::kCtrlEnd); }, 2},
        {"ctrl+pgdn", 1, [](auto& k) { k.Extended(keys::kCtrlPgDn); }, 2},
        {"home", 2, [](auto& k) { k.Extended(keys::kHome); }, 1},
        {"pgup", 2, [](auto& k) { k.Extended(keys::kPgUp); }, 1},
        {"ctrl+home", 2, [](auto& k) { k.Extended(keys::kCtrlHome); }, 1},
        {"ctrl+pgup", 2, [](auto& k) { k.Extended(keys::kCtrlPgUp); }, 1},
    };
    const char* const items[] = {" OPERATING", " WRITELOG"};
    for (const Case& c : cases) {
        TestProgram t;
        t.p().setupScreens.SetupStep = 6;
        t.p().setup.LoggingMode = static_cast<std::uint8_t>(c.start);
        c.keys(t.keys());
        EXPECT_FALSE(Returned(t, setup::LoggingScreen)) << c.name;
        // The two items are on rows 12 and 13, so mode 2 gives 11 + 2 = 13.
        EXPECT_EQ(HighlightedRow(t, 15, 25, 12, 13), 11 + c.mode) << c.name;
        // The screen is called a second time with nothing but Enter waiting. The choice made in
        // the first call therefore has to be in the setup already, stored while the bar moved.
        t.keys().Key(keys::kEnter);
        ExpectStep(t, Returned(t, setup::LoggingScreen), 7, c.name);
        EXPECT_EQ(t.p().setup.LoggingMode, c.mode) << c.name;
        const std::string item = items[c.mode - 1];
        // The choice is always shown on row 12, so WRITELOG moves up from row 13. Filling to 11
        // characters also checks that no end of the longer OPERATING is left behind it.
        EXPECT_EQ(t.Text(15, 12, 11), item + std::string(11 - item.size(), ' ')) << c.name;
        EXPECT_EQ(t.Fg(16, 12), 15) << c.name;
        EXPECT_EQ(t.Bg(16, 12), 0) << c.name;
        // Columns 5 to 25 cover both the arrows and the second item.
        EXPECT_EQ(t.Text(5, 13, 21), std::string(21, ' ')) << c.name;
    }
}

TEST(LoggingScreen, LabelHintAndExits) {
    TestProgram t;
    t.p().setupScreens.SetupStep = 6;
    EXPECT_FALSE(Returned(t, setup::LoggingScreen));
    EXPECT_EQ(t.Text(5, 12, 8), "Logging:");
    // The codes are compared as numbers, one cell at a time: 24 is the up arrow and 25 the down
    // arrow.
    EXPECT_EQ(Char(t, 8, 13), 24);
    EXPECT_EQ(Char(t, 10, 13), 25);
    EXPECT_EQ(t.Text(15, 12, 10), " OPERATING");
    EXPECT_EQ(t.Text(15, 13, 9), " WRITELOG");
    EXPECT_EQ(t.screen().CursorColumn(), 14);
    EXPECT_EQ(t.screen().CursorRow(), 12);

    struct Case {
        const char* name;
        int known;
        Script keys;
        // As above, -1 means the screen stays. Shift+Tab and Backspace do nothing here, unlike on
        // the entry screen, where they lead back a step.
        int step;
    };
    const Case cases[] = {
        {"tab", 0, [](auto& k) { k.Key(keys::kTab); }, 7},
        {"ctrl+enter with five items", 5, [](auto& k) { k.Key(keys::kCtrlEnter); }, 20},
        {"ctrl+enter with three items", 3, [](auto& k) { k.Key(keys::kCtrlEnter); }, -1},
        {"no way back", 0, [](auto& k) { k.Extended(keys::kShiftTab).Key(keys::kBackspace); }, -1},
    };
    for (const Case& c : cases) {
        TestProgram s;
        s.p().setupScreens.SetupStep = 6;
        s.p().setupScreens.KnownItems = static_cast<std::uint8_t>(c.known);
        c.keys(s.keys());
        ExpectStep(s, Returned(s, setup::LoggingScreen), c.step, c.name);
    }
}

TEST(CwPortScreen, KeysWrapAndJump) {
    struct Case {
        const char* name;
        int start;
        Script keys;
        // Unlike the logging list, this one wraps: down on NONE, port 7, gives COM1, port 1, and
        // up on COM1 gives NONE.
        int port;
    };
    const Case cases[] = {
        {"down on NONE gives COM1", 7, [](auto& k) { k.Extended(keys::kDown); }, 1},
        {"up on COM1 gives NONE", 1, [](auto& k) { k.Extended(keys::kUp); }, 7},
        {"down", 4, [](auto& k) { k.Extended(keys::kDown); }, 5},
        {"up", 6, [](auto& k) { k.Extended(keys::kUp); }, 5},
        {"home", 5, [](auto& k) { k.Extended(keys::kHome); }, 1},
        {"pgup", 5, [](auto& k) { k.Extended(keys::kPgUp); }, 1},
        {"ctrl+home", 5, [](auto& k) { k.Extended(keys::kCtrlHome); }, 1},
        {"ctrl+pgup", 5, [](auto& k) { k.Extended(keys::kCtrlPgUp); }, 1},
        {"end", 2, [](auto& k) { k.Extended(keys::kEnd); }, 7},
        {"pgdn", 2, [](auto& k) { k.Extended(keys::kPgDn); }, 7},
        {"ctrl+end", 2, [](auto& k) { k.Extended(keys::kCtrlEnd); }, 7},
        {"ctrl+pgdn", 2, [](auto& k) { k.Extended(keys::kCtrlPgDn); }, 7},
    };
    for (const Case& c : cases) {
        TestProgram t;
        t.p().setupScreens.SetupStep = 8;
        t.p().setup.CwPort = static_cast<std::uint8_t>(c.start);
        c.keys(t.keys());
        EXPECT_FALSE(Returned(t, setup::CwPortScreen)) << c.name;
        // The list starts on row 14, so COM1 is on row 14 and NONE, port 7, on row 20.
        EXPECT_EQ(HighlightedRow(t, 15, 20, 14, 20), 13 + c.port) << c.name << t.Dump();
        // Again a second call with Enter alone, which shows that the port was stored as the bar
        // moved.
        t.keys().Key(keys::kEnter);
        ExpectStep(t, Returned(t, setup::CwPortScreen), 9, c.name);
        EXPECT_EQ(t.p().setup.CwPort, c.port) << c.name;
    }
}

TEST(CwPortScreen, LabelListExitsAndTheChoiceShownOnLeaving) {
    TestProgram t;
    t.p().setupScreens.SetupStep = 8;
    t.p().setup.CwPort = 5;
    EXPECT_FALSE(Returned(t, setup::CwPortScreen));
    EXPECT_EQ(t.Text(5, 14, 8), "CW port:");
    EXPECT_EQ(Char(t, 8, 15), 24);
    EXPECT_EQ(Char(t, 10, 15), 25);
    const char* const ports[] = {" COM1", " COM2", " COM3", " COM4", " LPT1", " LPT2", " NONE"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(t.Text(15, 14 + i, 5), ports[i]);
    EXPECT_EQ(t.screen().CursorColumn(), 14);

    // Shift+Tab leads back to step 7, and leaving backwards shows the choice just as leaving
    // forwards does.
    t.keys().Extended(keys::kShiftTab);
    ExpectStep(t, Returned(t, setup::CwPortScreen), 7, "shift+tab");
    // LPT1 was on row 18 of the list. After leaving, it stands on the first row, white on black,
    // as the only item.
    EXPECT_EQ(t.Text(15, 14, 6), " LPT1 ");
    EXPECT_EQ(t.Fg(16, 14), 15);
    EXPECT_EQ(t.Bg(16, 14), 0);
    // Columns 5 to 20 take in the arrows under the label as well as the rest of the list.
    for (int row = 15; row <= 20; ++row) EXPECT_EQ(t.Text(5, row, 16), std::string(16, ' ')) << row;

    struct Case {
        const char* name;
        int known;
        int step;
    };
    // The same limit as on the other screens: five known items allow the jump to 20, four do not.
    for (const Case& c : {Case{"ctrl+enter with five items", 5, 20}, Case{"with four", 4, -1}}) {
        TestProgram s;
        s.p().setupScreens.SetupStep = 8;
        s.p().setupScreens.KnownItems = static_cast<std::uint8_t>(c.known);
        s.keys().Key(keys::kCtrlEnter);
        ExpectStep(s, Returned(s, setup::CwPortScreen), c.step, c.name);
    }
}

TEST(SetupScreens, AltXEndsAtOnceAndSavesNothing) {
    struct Case {
        const char* name;
        // The screens share one signature, so a plain function pointer lets one loop run them all.
        void (*screen)(Program&);
        int step;
    };
    const Case cases[] = {
        {"station", setup::StationScreen, 1}, {"entry", setup::EntryPowerScreen, 2},
        {"name", setup::NameScreen, 3},       {"e-mail", setup::EmailScreen, 4},
        {"address", setup::AddressScreen, 5}, {"logging", setup::LoggingScreen, 6},
        {"cw port", setup::CwPortScreen, 8},
    };
    for (const Case& c : cases) {
        TestProgram t;
        // The file exists beforehand, so an unwanted save would show as changed contents and not
        // merely as a new file.
        t.fake.WriteFile("KELP.ini", "UA3DX\r\n42113 1\r\n\r\nT191625\r\n");
        // This call differs from the one in the file, so saving the current setup would not happen
        // to write the same text.
        t.p().setup.OwnCall = "RA3AAA";
        t.p().setupScreens.SetupStep = static_cast<std::uint8_t>(c.step);
        // The letter comes first, so the text screens are left with unfinished input in a field.
        // On the lists it is simply ignored.
        t.keys().Type("A").Extended(keys::kAltX);
        // The end of the program is caught and handed back as a result, so the loop can go on and
        // the screen can still be examined.
        const ExitResult r = CatchExit([&] { c.screen(t.p()); });
        EXPECT_TRUE(r.exited) << c.name;
        EXPECT_EQ(r.code, 0) << c.name;
        EXPECT_EQ(t.fake.ReadFile("KELP.ini"), "UA3DX\r\n42113 1\r\n\r\nT191625\r\n") << c.name;
        // The screen is reset: cleared, light grey on black.
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << c.name;
        EXPECT_EQ(t.screen().Foreground(), 7) << c.name;
        EXPECT_EQ(t.screen().Background(), 0) << c.name;
        // The window has to be the full 80 by 25 again, not a smaller one that a screen may have
        // set.
        EXPECT_EQ(t.screen().WindowRight(), 80) << c.name;
        EXPECT_EQ(t.screen().WindowBottom(), 25) << c.name;
    }
}

}  // namespace
}  // namespace kelp::testing
