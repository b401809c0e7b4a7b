/*
 * Checks the translation of curses input into DOS key codes: one byte for an ordinary key, or 0
 * and a second byte for an extended one. A table feeds Decode the events waiting and compares both
 * the bytes and the number of events used up, since one key may take several events. Keys without
 * a fixed curses code are tested in two halves: Map teaches a decoder their run-time codes, and
 * ExtraKeys must list their escape sequences. AltScanCode, which covers letters and digits, is
 * tested by itself.
 */
#include "platform/linux/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#define NCURSES_NOMACROS
#include <curses.h>

namespace kelp::platform::linux_platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Characters and key codes need separate events because their numbers overlap: curses key codes
// start just above 256, where Unicode has letters too.
InputEvent C(char32_t c) {
    return InputEvent::Char(c);
}
InputEvent K(int code) {
    return InputEvent::Code(code);
}

// The events in waiting are oldest first. Empty bytes with consumed 1 means the event is swallowed
// without a key, so input cannot get stuck on it; events past consumed belong to the next key, as
// the 'a' after Alt+H does.
struct Case {
    const char* name;
    std::vector<InputEvent> waiting;
    Bytes bytes;
    std::size_t consumed;
};

class DecodeTable : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeTable, GivesTheDosCodes) {
    const Case& c = GetParam();
    // A new decoder for each case, with nothing mapped, so only the fixed translations are at
    // work.
    KeyDecoder decoder;
    const Decoded d = decoder.Decode(c.waiting);
    EXPECT_EQ(d.bytes, c.bytes) << c.name;
    EXPECT_EQ(d.consumed, c.consumed) << c.name;
}

// Several groups are runs with breaks worth checking at both ends. Capital Cyrillic runs from 128
// to 159 and small letters start at 160, but after 175 (small pe) the next letter is 224. F1 to
// F10 give 58 plus the number, while F11 jumps to 133. Alt+F1 arrives as function key 49, so 48 is
// added to the number, and gives 104. The unknown CSI case uses 9 events, from Esc to the closing
// '~', and leaves the 'a'.
const Case kCases[] = {
    // Plain bytes.
    {"letter", {C('a')}, {'a'}, 1},
    {"digit", {C('7')}, {'7'}, 1},
    {"Enter (raw, no CR translation)", {C('\r')}, {13}, 1},
    {"Ctrl+J is the Ctrl+Enter alternative", {C('\n')}, {10}, 1},
    {"Ctrl+C arrives as 3", {C(3)}, {3}, 1},
    {"Ctrl+W", {C(23)}, {23}, 1},
    {"Tab", {C('\t')}, {9}, 1},
    {"DEL byte is Backspace", {C(127)}, {8}, 1},
    {"Ctrl+H is Backspace", {C(8)}, {8}, 1},
    {"KEY_BACKSPACE", {K(KEY_BACKSPACE)}, {8}, 1},
    {"keypad Enter", {K(KEY_ENTER)}, {13}, 1},
    {"Ctrl+Space gives nothing, not a false extended prefix", {C(0)}, {}, 1},
    // Typed Cyrillic back to code page 866.
    {"capital A", {C(U'\u0410')}, {128}, 1},
    {"capital YA", {C(U'\u042F')}, {159}, 1},
    {"small a", {C(U'\u0430')}, {160}, 1},
    {"small pe", {C(U'\u043F')}, {175}, 1},
    {"small er", {C(U'\u0440')}, {224}, 1},
    {"small ya", {C(U'\u044F')}, {239}, 1},
    {"capital YO", {C(U'\u0401')}, {240}, 1},
    {"small yo", {C(U'\u0451')}, {241}, 1},
    {"a Latin-1 letter has no byte", {C(U'\u00E9')}, {}, 1},
    {"a box character typed has no byte", {C(U'\u2550')}, {}, 1},
    // Alt: Esc with the next character already waiting.
    {"Alt+X", {C(27), C('x')}, {0, 45}, 2},
    {"Alt+X with Shift", {C(27), C('X')}, {0, 45}, 2},
    {"Alt+Q", {C(27), C('q')}, {0, 16}, 2},
    {"Alt+P", {C(27), C('p')}, {0, 25}, 2},
    {"Alt+A", {C(27), C('a')}, {0, 30}, 2},
    {"Alt+L", {C(27), C('l')}, {0, 38}, 2},
    {"Alt+Z", {C(27), C('z')}, {0, 44}, 2},
    {"Alt+M", {C(27), C('m')}, {0, 50}, 2},
    {"Alt+1", {C(27), C('1')}, {0, 120}, 2},
    {"Alt+9", {C(27), C('9')}, {0, 128}, 2},
    {"Alt+0", {C(27), C('0')}, {0, 129}, 2},
    {"Alt+H leaves the keys after it", {C(27), C('h'), C('a')}, {0, 35}, 2},
    {"Esc alone", {C(27)}, {27}, 1},
    {"Esc then Esc: the first alone", {C(27), C(27)}, {27}, 1},
    {"Esc then a key code: Esc alone", {C(27), K(KEY_F(1))}, {27}, 1},
    {"Esc then Space: Esc alone", {C(27), C(' ')}, {27}, 1},
    {"Esc then Cyrillic: Esc alone", {C(27), C(U'\u0410')}, {27}, 1},
    // An escape sequence curses did not know is dropped whole, not typed as text.
    {"unknown CSI sequence",
     {C(27), C('['), C('2'), C('7'), C(';'), C('5'), C(';'), C('9'), C('~'), C('a')},
     {},
     9},
    {"incomplete CSI: Esc alone", {C(27), C('['), C('2')}, {27}, 1},
    {"Esc then [ alone: Esc", {C(27), C('[')}, {27}, 1},
    // Function keys.
    {"F1", {K(KEY_F(1))}, {0, 59}, 1},
    {"F10", {K(KEY_F(10))}, {0, 68}, 1},
    {"F11", {K(KEY_F(11))}, {0, 133}, 1},
    {"F12", {K(KEY_F(12))}, {0, 134}, 1},
    {"Alt+F1", {K(KEY_F(49))}, {0, 104}, 1},
    {"Alt+F2", {K(KEY_F(50))}, {0, 105}, 1},
    {"Alt+F10", {K(KEY_F(58))}, {0, 113}, 1},
    {"Alt+F11", {K(KEY_F(59))}, {0, 139}, 1},
    {"Alt+F12", {K(KEY_F(60))}, {0, 140}, 1},
    // Cursor keys.
    {"Shift+Tab", {K(KEY_BTAB)}, {0, 15}, 1},
    {"Home", {K(KEY_HOME)}, {0, 71}, 1},
    {"Up", {K(KEY_UP)}, {0, 72}, 1},
    {"PgUp", {K(KEY_PPAGE)}, {0, 73}, 1},
    {"Left", {K(KEY_LEFT)}, {0, 75}, 1},
    {"Right", {K(KEY_RIGHT)}, {0, 77}, 1},
    {"End", {K(KEY_END)}, {0, 79}, 1},
    {"Down", {K(KEY_DOWN)}, {0, 80}, 1},
    {"PgDn", {K(KEY_NPAGE)}, {0, 81}, 1},
    {"Ins", {K(KEY_IC)}, {0, 82}, 1},
    {"Del", {K(KEY_DC)}, {0, 83}, 1},
    {"keypad Home", {K(KEY_A1)}, {0, 71}, 1},
    {"keypad End", {K(KEY_C1)}, {0, 79}, 1},
    {"a key the program has no code for", {K(KEY_PRINT)}, {}, 1},
};

// GoogleTest takes only letters, digits and underscores in these names. The index in front keeps
// names apart that become equal once their signs are replaced: "Ctrl+W", at index 5, becomes
// "5_Ctrl_W".
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (const char* c = info.param.name; *c != '\0'; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Keys, DecodeTable, ::testing::ValuesIn(kCases), CaseName);

TEST(KeyDecoder, KeysFoundAtStartUpDecodeAsMapped) {
    KeyDecoder decoder;
    // Codes above KEY_MAX cannot clash with the fixed ones of curses.
    const int ctrlPgUp = KEY_MAX + 1, ctrlEnter = KEY_MAX + 2;
    // The flag chooses the form: true puts a 0 before the code, false gives the code alone.
    decoder.Map(ctrlPgUp, {true, 132});
    decoder.Map(ctrlEnter, {false, 10});
    const std::vector<InputEvent> a = {K(ctrlPgUp)}, b = {K(ctrlEnter)};
    EXPECT_EQ(decoder.Decode(a).bytes, (Bytes{0, 132}));
    EXPECT_EQ(decoder.Decode(b).bytes, (Bytes{10}));
}

TEST(KeyDecoder, ExtraKeysCoverTheKeysWithoutFixedCodes) {
    // Every key curses has no code for has its xterm form, and the terminfo names are those
    // of the modified keys.
    struct Want {
        const char* sequence;
        DosKey key;
    };
    // One key may have several sequences, as terminals differ: Home is listed here both as Esc [ 1
    // ~ and as Esc O H, and both must give 71.
    const Want wants[] = {
        {"\x1b[5;5~", {true, 132}},  {"\x1b[6;5~", {true, 118}},     {"\x1b[1;5H", {true, 119}},
        {"\x1b[1;5F", {true, 117}},  {"\x1b[2;3~", {true, 162}},     {"\x1b[1~", {true, 71}},
        {"\x1bOH", {true, 71}},      {"\x1b[4~", {true, 79}},        {"\x1bOF", {true, 79}},
        {"\x1b[13;5u", {false, 10}}, {"\x1b[27;5;13~", {false, 10}}, {"\x1b[1;5A", {true, 141}},
        {"\x1b[1;5B", {true, 145}},
    };
    // The search goes on after a match, so a sequence listed twice with different keys fails too.
    // The messages print from the second character on, which keeps the raw Esc off the terminal.
    for (const Want& want : wants) {
        bool found = false;
        for (const ExtraKey& extra : ExtraKeys())
            for (const char* sequence : extra.sequences)
                if (std::string(sequence) == want.sequence) {
                    found = true;
                    EXPECT_EQ(extra.key.extended, want.key.extended) << want.sequence + 1;
                    EXPECT_EQ(extra.key.code, want.key.code) << want.sequence + 1;
                }
        EXPECT_TRUE(found) << want.sequence + 1;
    }
}

TEST(AltScanCode, OnlyLettersAndDigits) {
    for (char32_t c : {U'-', U'=', U' ', U'[', U'/', U'\u0410'})
        EXPECT_FALSE(AltScanCode(c)) << int(c);
    // Every letter has its own code.
    std::vector<bool> seen(256, false);
    // A code shared by two letters would make their Alt keys impossible to tell apart, so each
    // code is marked as seen.
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        auto scan = AltScanCode(c);
        // This check must stop the test, because the lines below read the value out of scan.
        ASSERT_TRUE(scan) << char(c);
        EXPECT_FALSE(seen[*scan]) << char(c);
        seen[*scan] = true;
        // Adding 32 gives the small letter, which must have the same code: Alt+x and Alt+X are one
        // key.
        EXPECT_EQ(AltScanCode(c + 32), scan);
    }
}

}  // namespace
}  // namespace kelp::platform::linux_platform
