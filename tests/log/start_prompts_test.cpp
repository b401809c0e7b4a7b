// The mode prompt and the sent-number prompt of the start-up.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "log/open_log.h"
#include "support/harness.h"

namespace kelp::testing {
namespace {

// ---- ModePrompt ----

struct ModeCase {
    const char* what;
    // Mode is 1 for CW and 2 for SB; known goes into KnownItems, which decides whether Ctrl+Enter
    // is accepted.
    int modeBefore, known;
    std::vector<std::pair<bool, int>> keys;  // (extended, code)
    int mode, step;
};

TEST(ModePrompt, KeysChooseTheModeAndTheNextStep) {
    // Ctrl+Enter needs five known items. With five it keeps mode 2 and jumps to step 20; with four
    // it is ignored, so the prompt goes on to Up, which picks mode 1, and to Enter, which leads to
    // step 8.
    const std::vector<ModeCase> cases = {
        {"Down then Enter", 1, 0, {{true, keys::kDown}, {false, keys::kEnter}}, 2, 8},
        {"PgUp then Tab", 2, 0, {{true, keys::kPgUp}, {false, keys::kTab}}, 1, 8},
        {"Ctrl+End, Ctrl+Home",
         1,
         0,
         {{true, keys::kCtrlEnd}, {true, keys::kCtrlHome}, {false, keys::kEnter}},
         1,
         8},
        {"End, letters ignored",
         1,
         0,
         {{true, keys::kEnd}, {false, 'X'}, {true, keys::kF1}, {false, keys::kEnter}},
         2,
         8},
        {"Ctrl+Enter with five known", 2, 5, {{false, keys::kCtrlEnter}}, 2, 20},
        {"Ctrl+Enter with four known does nothing",
         2,
         4,
         {{false, keys::kCtrlEnter}, {true, keys::kUp}, {false, keys::kEnter}},
         1,
         8},
    };
    for (const ModeCase& c : cases) {
        TestProgram t;
        t.p().setup.Mode = static_cast<std::uint8_t>(c.modeBefore);
        t.p().setupScreens.KnownItems = static_cast<std::uint8_t>(c.known);
        t.p().setupScreens.SetupStep = 7;
        for (auto [extended, code] : c.keys) {
            if (extended)
                t.keys().Extended(static_cast<std::uint8_t>(code));
            else
                t.keys().Key(static_cast<std::uint8_t>(code));
        }
        log::ModePrompt(t.p());
        EXPECT_EQ(t.p().setup.Mode, c.mode) << c.what;
        EXPECT_EQ(t.p().setupScreens.SetupStep, c.step) << c.what;
        // Leftover keys would mean the prompt ended too early, for instance at a Ctrl+Enter it
        // should ignore; too few keys would throw ScriptEnded.
        EXPECT_EQ(t.keys().Pending(), 0u) << c.what;
    }
}

TEST(ModePrompt, ShowsTheChoicesAndLeavesTheChosenModeInWhite) {
    TestProgram t;
    t.p().setup.Mode = 1;
    t.p().setupScreens.SetupStep = 7;
    t.keys().Extended(keys::kDown);
    // The script runs dry while the prompt waits for a key, and the exception leaves the screen as
    // it was at that moment.
    EXPECT_THROW(log::ModePrompt(t.p()), ScriptEnded);
    EXPECT_EQ(t.Text(8, 13, 11), "Mode:   CW ") << t.Dump();
    EXPECT_EQ(t.Text(9, 14, 10), "\x18 \x19    SB ");
    // Both names start at column 16: after Down, CW on row 13 has the normal colours and SB on row
    // 14 is inverted.
    EXPECT_EQ(t.Bg(16, 13), 0);
    EXPECT_EQ(t.Fg(16, 13), 7);
    EXPECT_EQ(t.Bg(16, 14), 7);
    EXPECT_EQ(t.Fg(16, 14), 0);

    // Only Enter is sent this time. SB still comes out, so the choice made by Down was kept
    // although the first call ended by an exception.
    t.keys().Key(keys::kEnter);
    log::ModePrompt(t.p());  // step 7 again
    // Accepting clears the second row and puts the chosen name on row 13, where CW stood.
    EXPECT_EQ(t.Text(1, 14, 25), std::string(25, ' '));
    EXPECT_EQ(t.Text(15, 13, 4), " SB ");
    EXPECT_EQ(t.Fg(16, 13), 15);
    EXPECT_EQ(t.Bg(16, 13), 0);
}

TEST(ModePrompt, AltXEndsTheProgram) {
    TestProgram t;
    t.p().setupScreens.SetupStep = 7;
    t.keys().Extended(keys::kAltX);
    const ExitResult r = CatchExit([&] { log::ModePrompt(t.p()); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.code, 0);
}

// ---- SentNumberPrompt ----

struct SentCase {
    const char* what;
    std::string before;
    int ownZone;
    std::vector<std::pair<bool, int>> keys;
    // The first digit is the zone and the rest the serial, so "31234" gives zone 3 and serial
    // 1234.
    std::string exchange;
    int zone, serial;
};

void Script(TestProgram& t, const std::vector<std::pair<bool, int>>& script) {
    for (auto [extended, code] : script) {
        if (extended)
            t.keys().Extended(static_cast<std::uint8_t>(code));
        else
            t.keys().Key(static_cast<std::uint8_t>(code));
    }
}

std::vector<std::pair<bool, int>> Typed(std::string_view text) {
    std::vector<std::pair<bool, int>> out;
    for (char c : text) out.push_back({false, static_cast<unsigned char>(c)});
    return out;
}

// Joins two key scripts. The first is taken by value, so it can be extended and returned while the
// caller's vector stays as it was.
std::vector<std::pair<bool, int>> operator+(std::vector<std::pair<bool, int>> a,
                                            const std::vector<std::pair<bool, int>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::pair<bool, int>> kEnterKey = {{false, keys::kEnter}};

TEST(SentNumberPrompt, EditsAndNormalisesTheSentNumber) {
    // Short input is padded after its first digit: "25" becomes 2005. After Esc, "84" leaves 4, as
    // 8 cannot come first; Enter is refused on one character, and 1 then makes 41, stored as 4001.
    // Backspace and two Lefts put the cursor behind the 2 of 201, so 7 gives 2701. Home and Del
    // leave 015, End and 55 make 01555, and the own zone replaces the leading 0: 21555. The
    // literal is split after \x1b because the hex escape would otherwise take in the digits 84.
    const std::vector<SentCase> cases = {
        {"empty takes the own zone", "", 3, kEnterKey, "3001", 3, 1},
        {"8 first is ignored, one character refused", "2015", 2,
         Typed("\x1b"
               "84\r1\r"),
         "4001", 4, 1},
        {"a first 9 gets the own zone", "9123", 3, kEnterKey, "3123", 3, 123},
        {"two digits", "25", 2, kEnterKey, "2005", 2, 5},
        {"three digits", "253", 2, kEnterKey, "2053", 2, 53},
        {"five digits stay", "31234", 2, kEnterKey, "31234", 3, 1234},
        {"cut before a blank", "2015 X", 2, kEnterKey, "2015", 2, 15},
        {"backspace, left, insert", "2015", 2,
         Typed("\b") + std::vector<std::pair<bool, int>>{{true, keys::kLeft}, {true, keys::kLeft}} +
             Typed("7\r"),
         "2701", 2, 701},
        {"home, 9 ignored, del", "2015", 2,
         std::vector<std::pair<bool, int>>{{true, keys::kHome}} + Typed("9") +
             std::vector<std::pair<bool, int>>{{true, keys::kDel}, {true, keys::kEnd}} +
             Typed("55\r"),
         "21555", 2, 1555},
        {"right stops behind the text, no sixth digit", "2015", 2,
         std::vector<std::pair<bool, int>>{{true, keys::kRight}, {true, keys::kRight}} +
             Typed("67") + std::vector<std::pair<bool, int>>{{true, keys::kDown}},
         "20156", 2, 156},
        {"tab and ctrl+enter do not accept", "2015", 2, Typed("\t\n\r"), "2015", 2, 15},
    };
    for (const SentCase& c : cases) {
        TestProgram t;
        auto& s = t.p().setup;
        s.SentExchange = c.before;
        s.OwnZone = static_cast<std::uint8_t>(c.ownZone);
        // The zone is held as a number and as text, and the prompt must change both together, as
        // when 4001 moves the own zone from 2 to 4.
        s.OwnZoneText = std::to_string(c.ownZone);
        Script(t, c.keys);
        log::SentNumberPrompt(t.p());
        EXPECT_EQ(s.SentExchange.Str(), c.exchange) << c.what;
        EXPECT_EQ(s.OwnZone, c.zone) << c.what;
        EXPECT_EQ(s.OwnZoneText.Str(), std::to_string(c.zone)) << c.what;
        EXPECT_EQ(s.SentSerial, c.serial) << c.what;
        EXPECT_EQ(t.p().console.LastSentExchange.Str(), c.exchange) << c.what;
        EXPECT_EQ(t.keys().Pending(), 0u) << c.what;
    }
}

TEST(SentNumberPrompt, ShowsTheFieldWithTheCursorBehindTheText) {
    TestProgram t;
    t.p().setup.OwnZone = 3;
    t.p().setup.OwnZoneText = "3";
    EXPECT_THROW(log::SentNumberPrompt(t.p()), ScriptEnded);
    // No sent number is set, so the field proposes the own zone with serial 1.
    EXPECT_EQ(t.Text(5, 15, 17), "Sent Nr:   3001  ") << t.Dump();
    EXPECT_EQ(t.Fg(5, 15), 7);
    EXPECT_EQ(t.Bg(5, 15), 0);
    // The inverted field covers columns 15 to 21: a blank, five places for digits from 16 on, and
    // another blank. With 3001 in 16 to 19 the cursor waits at 20, the fifth place.
    EXPECT_EQ(t.Bg(15, 15), 7);
    EXPECT_EQ(t.Fg(16, 15), 0);
    EXPECT_EQ(t.Bg(21, 15), 7);
    EXPECT_EQ(t.Bg(22, 15), 0);
    EXPECT_EQ(t.screen().CursorColumn(), 20);
    EXPECT_EQ(t.screen().CursorRow(), 15);
}

TEST(SentNumberPrompt, AltXEndsTheProgram) {
    TestProgram t;
    t.keys().Extended(keys::kAltX);
    const ExitResult r = CatchExit([&] { log::SentNumberPrompt(t.p()); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.code, 0);
}

}  // namespace
}  // namespace kelp::testing
