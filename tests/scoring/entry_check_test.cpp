/*
 * Covers the entry line in screen row 21: whether a call and number may be logged, stepping the
 * band, showing the mode, and stepping or editing the sent exchange. The functions work on the
 * program's setup, entry and console state and draw their result at once, so most tests check both
 * state and screen. StepSerial and EditSentExchange share the exchange, which is the zone digit
 * followed by the serial number; the editor splits its text into these two and StepSerial joins
 * them again. Keys are queued before the editor is called, because it reads them until it is
 * finished.
 */
#include "scoring/entry_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operating/main_screen.h"
#include "support/harness.h"

namespace kelp::scoring {
namespace {

namespace keys = testing::keys;
using testing::TestProgram;

// One entry and the warning it should raise.
struct EntryCase {
    std::string call, number;
    std::string warning;  // "" when the entry may be logged
};

// The call is checked before the number, so an entry with both empty reports only the call. From
// its second character on, a call needs a digit, or "?" in its place, and a letter: "R3" has no
// letter there, "UAAAA" no digit. The number needs at least two characters.
TEST(CheckEntry, AcceptsACompleteEntryAndOtherwiseSaysWhatIsMissing) {
    const std::vector<EntryCase> cases{
        {"UA3DX", "25", ""},
        {"UA?DX", "25", ""},  // "?" counts as a digit
        {"U?A", "2005", ""},
        {"1A1", "25", ""},  // the first character is ignored, the rest has both
        {"UA3DX", "2", " NR ? "},
        {"UA3DX", "", " NR ? "},
        {"3AAA", "25", " CALL? "},  // its only digit is the first character
        {"UAAAA", "25", " CALL? "},
        {"U333", "25", " CALL? "},  // a letter only in position 1
        {"UA", "25", " CALL? "},
        {"R3", "25", " CALL? "},
        {"", "", " CALL? "},
    };
    for (const auto& c : cases) {
        TestProgram t;
        auto& e = t.p().entry;
        e.CallField = c.call;
        e.NumberField = c.number;
        // Fills the screen down to row 21, so that any cell written shows up against the marks.
        t.screen().Write(std::string(80 * 21, '#'));
        EXPECT_EQ(CheckEntry(t.p()), c.warning.empty()) << c.call << " " << c.number;
        if (c.warning.empty()) {
            EXPECT_EQ(t.Text(43, 21, 8), "########") << c.call;
            continue;
        }
        // " NR ? " has 6 characters and fills columns 43 to 49 with the extra blank; " CALL? " has
        // 7 and reaches column 50.
        const int width = static_cast<int>(c.warning.size()) + 1;  // one red blank behind
        EXPECT_EQ(t.Text(43, 21, width), c.warning + " ") << c.call;
        for (int x = 43; x < 43 + width; ++x) {
            EXPECT_EQ(t.Fg(x, 21), 14) << x;
            EXPECT_EQ(t.Bg(x, 21), 4) << x;
        }
        EXPECT_EQ(t.Text(43 + width, 21, 1), "#") << c.call;
        EXPECT_EQ(t.screen().Foreground(), 1);
        EXPECT_EQ(t.screen().Background(), 7);
    }
}

// Direction 1 steps down and 2 steps up; other values leave the band alone but still redraw it and
// set CycleEnd. A band out of range is brought back by the step: 0 up gives 1, 9 down gives 6.
TEST(StepBand, WrapsBothWaysAndRedrawsTheBand) {
    struct Case {
        int band, direction, after;
        std::string text;
    };
    const std::vector<Case> cases{{6, 2, 1, "1.8 "}, {1, 1, 6, "28  "}, {3, 2, 4, "14  "},
                                  {3, 1, 2, "3.5 "}, {3, 0, 3, "7   "}, {4, 7, 4, "14  "},
                                  {0, 2, 1, "1.8 "}, {9, 1, 6, "28  "}};
    for (const auto& c : cases) {
        TestProgram t;
        t.p().setup.Band = static_cast<std::uint8_t>(c.band);
        // Cleared first, so that the 1 checked below can only come from the step.
        t.p().console.CycleEnd = 0;
        StepBand(t.p(), c.direction);
        EXPECT_EQ(t.p().setup.Band, c.after) << c.band << " " << c.direction;
        EXPECT_EQ(t.Text(4, 21, 4), c.text);
        EXPECT_EQ(t.Fg(4, 21), 1);
        EXPECT_EQ(t.Bg(7, 21), 7);
        EXPECT_EQ(t.p().console.CycleEnd, 1);
    }
}

// The keyer area appears only when both conditions hold, CW and operating. HalfBaud then keeps its
// value, here 1.
TEST(ShowMode, CwWhileOperatingSetsUpTheKeyerArea) {
    TestProgram t;
    t.screen().Write(std::string(80 * 25 - 1, '#'));
    t.p().setup.LoggingMode = ui::kOperating;
    t.p().console.HalfBaud = 1;
    t.p().console.CycleEnd = 0;
    operating::ShowMode(t.p(), ui::kModeCw);
    EXPECT_EQ(t.Text(8, 21, 4), "CW  ");
    EXPECT_EQ(t.Text(5, 21, 3), "###") << "the band is left alone";
    EXPECT_EQ(t.Text(55, 22, 17), " FuncKeys sender:");
    EXPECT_EQ(t.Text(70, 25, 4), "LYNX");
    EXPECT_EQ(t.Text(10, 23, 2), "F1") << t.Dump();
    EXPECT_EQ(t.Text(10, 24, 4), "BCEM");
    EXPECT_EQ(t.Text(54, 21, 1), "#");
    EXPECT_EQ(t.p().console.HalfBaud, 1);
    EXPECT_EQ(t.p().console.CycleEnd, 1);
    EXPECT_EQ(t.screen().Background(), 7);
}

// One failed condition is enough: SB while operating, or CW while not. Rows 21 and 22 are cleared
// from column 55 on and rows 23 to 25 across the full width, all on background 0, and HalfBaud is
// reset.
TEST(ShowMode, OtherwiseClearsTheKeyerAreaAndHalfBaud) {
    struct Case {
        int mode, loggingMode;
        std::string name;
    };
    for (const Case& c :
         {Case{ui::kModeSb, ui::kOperating, "SB"}, Case{ui::kModeCw, ui::kWritelog, "CW"}}) {
        TestProgram t;
        t.screen().Write(std::string(80 * 25 - 1, '#'));
        t.p().setup.LoggingMode = static_cast<std::uint8_t>(c.loggingMode);
        t.p().console.HalfBaud = 1;
        operating::ShowMode(t.p(), c.mode);
        EXPECT_EQ(t.Text(8, 21, 4), c.name + "  ");
        EXPECT_EQ(t.Text(55, 21, 26), std::string(26, ' '));
        EXPECT_EQ(t.Text(55, 22, 26), std::string(26, ' '));
        EXPECT_EQ(t.Text(54, 22, 1), "#");
        for (int row = 23; row <= 25; ++row) EXPECT_EQ(t.Row(row), std::string(80, ' ')) << row;
        EXPECT_EQ(t.Bg(60, 21), 0);
        EXPECT_EQ(t.Bg(1, 25), 0);
        EXPECT_EQ(t.p().console.HalfBaud, 0);
        EXPECT_EQ(t.p().console.CycleEnd, 1);
    }
}

// The serial is held between 1 and 9999, and even a step of 0 pulls 12000 back to 9999. The
// exchange is rebuilt from the zone and the serial, filled up to three digits: 6 + 1 in zone 2
// gives "2007", 99 + 1 gives "2100", and four digits make the full five characters.
TEST(StepSerial, StaysInRangeAndSendsAtLeastThreeDigits) {
    struct Case {
        int serial, step, zone;
        int after;
        std::string exchange;
    };
    const std::vector<Case> cases{
        {9999, +1, 2, 9999, "29999"}, {1, -1, 2, 1, "2001"},    {6, +1, 2, 7, "2007"},
        {1234, 0, 2, 1234, "21234"},  {99, +1, 2, 100, "2100"}, {10, -1, 2, 9, "2009"},
        {0, +1, 2, 1, "2001"},        {6, +1, 3, 7, "3007"},    {12000, 0, 2, 9999, "29999"},
    };
    for (const auto& c : cases) {
        TestProgram t;
        t.p().setup.SentSerial = static_cast<std::uint16_t>(c.serial);
        t.p().setup.OwnZone = static_cast<std::uint8_t>(c.zone);
        // The zone is held both as a number and as text, and the two have to agree.
        t.p().setup.OwnZoneText = std::to_string(c.zone);
        t.screen().Write(std::string(80 * 21, '#'));
        StepSerial(t.p(), c.step);
        EXPECT_EQ(t.p().setup.SentSerial, c.after) << c.serial << " " << c.step;
        EXPECT_EQ(t.p().setup.SentExchange.Str(), c.exchange);
        std::string shown = c.exchange;
        // The field is six columns wide, one more than the longest exchange, so the rest of an
        // earlier text is overwritten.
        shown.resize(6, ' ');
        EXPECT_EQ(t.Text(31, 21, 6), shown);
        EXPECT_EQ(t.Text(30, 21, 1) + t.Text(37, 21, 1), "##");
        EXPECT_EQ(t.Fg(31, 21), 1);
        EXPECT_EQ(t.Bg(36, 21), 7);
    }
}

// Keys for the exchange editor: plain characters, and "<" = Backspace, "E" = Esc, "." = Enter,
// "H" = Home, "L" = Left, "R" = Right, "Z" = End, "D" = Del, "X" = Alt+X, "N" = Alt+N,
// "I" = Ins, "J" = Alt+Ins.
void Script(TestProgram& t, std::string_view keysText) {
    for (char c : keysText) {
        switch (c) {
            case '<':
                t.keys().Key(keys::kBackspace);
                break;
            case 'E':
                t.keys().Key(keys::kEsc);
                break;
            case '.':
                t.keys().Key(keys::kEnter);
                break;
            case 'H':
                t.keys().Extended(keys::kHome);
                break;
            case 'L':
                t.keys().Extended(keys::kLeft);
                break;
            case 'R':
                t.keys().Extended(keys::kRight);
                break;
            case 'Z':
                t.keys().Extended(keys::kEnd);
                break;
            case 'D':
                t.keys().Extended(keys::kDel);
                break;
            case 'X':
                t.keys().Extended(keys::kAltX);
                break;
            case 'N':
                t.keys().Extended(keys::kAltN);
                break;
            case 'I':
                t.keys().Extended(keys::kIns);
                break;
            case 'J':
                t.keys().Extended(keys::kAltIns);
                break;
            default:
                t.keys().Key(static_cast<std::uint8_t>(c));
                break;
        }
    }
}

// The exchange before editing, the keys in the notation of Script, and the exchange, zone and
// serial expected afterwards.
struct EditCase {
    std::string before;
    std::string keys;
    std::string exchange;
    int zone, serial;
};

// The first character becomes the zone and the rest the serial, filled up to three digits: "215"
// is zone 2, serial 15, stored as "2015". Longer serials keep their leading zeros, so "20053"
// stays although its serial is 53. The text holds five characters: a 9 inserted as the second of
// "21234" gives "291234", cut to "29123".
TEST(EditSentExchange, EditsAndNormalisesTheExchange) {
    const std::vector<EditCase> cases{
        {"2005", "<<<<9123.", "2123", 2, 123},  // a zone digit above 7 becomes the own zone
        {"2005", "<<<<5.1.", "5001", 5, 1},     // one digit is not enough to finish
        {"2005", "<<<<E", "2005", 2, 5},        // Esc on an emptied field restores it
        {"2005", "<E", "2000", 2, 0},           // Esc keeps a copy that is not empty
        {"2005", "<<<<25.", "2005", 2, 5},     {"2005", "<<<<215.", "2015", 2, 15},
        {"2005", "<<<<12.", "1002", 1, 2},     {"2005", "3.", "20053", 2, 53},
        {"2005", "H3D.", "3005", 3, 5},       // Home, insert, Del
        {"21234", "HR9.", "29123", 2, 9123},  // inserting into a full text drops its last
        {"21234", "Z7.", "21234", 2, 1234},   // no room behind the fifth character
        {"2005", "HLL<A/.", "2005", 2, 5},    // Left and Backspace stop at 1; others ignored
        {"2005", "ZRRR<4.", "2004", 2, 4},    // Right stops behind the end
        {"2005", "HRR<D6.", "2065", 2, 65},   // Backspace, Del and insert mid-text
        {"2005", "<<<<7X", "7", 0, 0},        // placeholder, replaced below
    };
    for (auto c : cases) {
        // The placeholder's expected values are not used; the loop below tests each finishing key
        // with its own.
        if (c.keys == "<<<<7X") {
            // Alt+X, Alt+N, Ins and Alt+Ins finish like Enter, once two characters are there.
            for (const std::string finish : {"X", "N", "I", "J"}) {
                TestProgram t;
                t.p().setup.SentExchange = "2005";
                t.p().setup.OwnZone = 2;
                // The finishing key is sent twice, after "7" and after "71". The first must be
                // ignored, for ending there would leave keys pending. "71" is zone 7, serial 1,
                // hence "7001".
                Script(t, "<<<<7" + finish + "1" + finish);
                EditSentExchange(t.p());
                EXPECT_EQ(t.p().setup.SentExchange.Str(), "7001") << finish;
                EXPECT_EQ(t.keys().Pending(), 0u) << finish;
            }
            continue;
        }
        TestProgram t;
        t.p().setup.SentExchange = c.before;
        // Differs from every expected serial, so a correct one must have been read from the text.
        // Even when Esc restores "2005", the serial becomes 5.
        t.p().setup.SentSerial = 77;
        t.p().setup.OwnZone = 2;
        t.p().setup.OwnZoneText = "2";
        Script(t, c.keys);
        EditSentExchange(t.p());
        EXPECT_EQ(t.keys().Pending(), 0u) << c.before << " " << c.keys;
        EXPECT_EQ(t.p().setup.SentExchange.Str(), c.exchange) << c.before << " " << c.keys;
        EXPECT_EQ(t.p().setup.OwnZone, c.zone) << c.keys;
        EXPECT_EQ(t.p().setup.OwnZoneText.Str(), std::to_string(c.zone)) << c.keys;
        EXPECT_EQ(t.p().setup.SentSerial, c.serial) << c.keys;
        EXPECT_EQ(t.screen().Foreground(), 1);
    }
}

// Looks at the screen in the middle of an edit. The one scripted key is Left; when the editor asks
// for another, ScriptEnded breaks it off and the picture stays as it was.
TEST(EditSentExchange, DrawsTheCopyInRedWithTheCursorAtTheEdit) {
    TestProgram t;
    t.p().setup.SentExchange = "2005";
    t.keys().Extended(keys::kLeft);
    try {
        EditSentExchange(t.p());  // the script ends while the editor waits for a key
    } catch (const testing::ScriptEnded&) {
    }
    EXPECT_EQ(t.Text(31, 21, 6), "2005  ");
    EXPECT_EQ(t.Fg(31, 21), 4);
    EXPECT_EQ(t.Bg(31, 21), 7);
    // The cursor starts behind the four characters, at 31 + 4 = 35, and Left moves it to 34.
    EXPECT_EQ(t.screen().CursorColumn(), 34);
    EXPECT_EQ(t.screen().CursorRow(), 21);
}

// The two calls share only the setup fields. "48" is stored as zone 4 and serial 8, and a step of
// 0 draws the resulting "4008" in the normal colour over the editor's red text.
TEST(EditSentExchange, ThenStepSerialShowsTheNewExchange) {
    TestProgram t;
    t.p().setup.SentExchange = "2005";
    Script(t, "<<<<48.");
    EditSentExchange(t.p());
    StepSerial(t.p(), 0);
    EXPECT_EQ(t.p().setup.SentExchange.Str(), "4008");
    EXPECT_EQ(t.Text(31, 21, 6), "4008  ");
    EXPECT_EQ(t.Fg(31, 21), 1);
}

}  // namespace
}  // namespace kelp::scoring
