#include "platform/linux/key_decoder.h"

#include <curses.h>

#include "platform/linux/code_page.h"

namespace kelp::platform::linux_platform {

namespace {

constexpr DosKey Ext(std::uint8_t scan) {
    return {true, scan};
}
constexpr DosKey Plain(std::uint8_t code) {
    return {false, code};
}

struct FixedKey {
    int code;
    DosKey key;
};

// Curses key codes and their DOS keys. F13..F24 are Shift+F1..F12, F25..F36 Ctrl+F1..F12,
// F49..F60 Alt+F1..F12 (as xterm-like terminals send them).
const FixedKey kFixedKeys[] = {
    {KEY_BTAB, Ext(15)},  {KEY_HOME, Ext(71)},       {KEY_UP, Ext(72)},      {KEY_PPAGE, Ext(73)},
    {KEY_LEFT, Ext(75)},  {KEY_RIGHT, Ext(77)},      {KEY_END, Ext(79)},     {KEY_DOWN, Ext(80)},
    {KEY_NPAGE, Ext(81)}, {KEY_IC, Ext(82)},         {KEY_DC, Ext(83)},      {KEY_A1, Ext(71)},
    {KEY_A3, Ext(73)},    {KEY_C1, Ext(79)},         {KEY_C3, Ext(81)},      {KEY_BEG, Ext(76)},
    {KEY_B2, Ext(76)},    {KEY_BACKSPACE, Plain(8)}, {KEY_ENTER, Plain(13)},
};

struct FunctionKeyRange {
    int firstF;           // curses F number of the first key of the row
    std::uint8_t f1to10;  // scan code of the first of ten
    std::uint8_t f11, f12;
};

const FunctionKeyRange kFunctionKeys[] = {
    {1, 59, 133, 134},    // F1..F12
    {13, 84, 135, 136},   // Shift
    {25, 94, 137, 138},   // Ctrl
    {49, 104, 139, 140},  // Alt
};

// Alt+letter scan codes, in keyboard order.
constexpr char kAltRows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
constexpr std::uint8_t kAltQScan = 16;
constexpr std::uint8_t kAlt1Scan = 120;  // Alt+1..Alt+9, then Alt+0 = 129

std::vector<std::uint8_t> Bytes(DosKey key) {
    if (key.extended) return {0, key.code};
    return {key.code};
}

bool IsChar(const InputEvent& e, char32_t c) {
    return !e.isKeyCode && e.value == c;
}

// An escape sequence the terminal sent that curses did not know: CSI, parameters and
// intermediates, final byte. Returns its length when it is complete among `waiting`.
std::size_t UnknownCsiLength(std::span<const InputEvent> waiting) {
    if (waiting.size() < 3 || !IsChar(waiting[1], U'[')) return 0;
    for (std::size_t i = 2; i < waiting.size(); ++i) {
        const InputEvent& e = waiting[i];
        if (e.isKeyCode) return 0;
        if (e.value >= 0x40 && e.value <= 0x7E) return i + 1;
        if (e.value < 0x20 || e.value > 0x3F) return 0;
    }
    return 0;
}

}  // namespace

const std::vector<ExtraKey>& ExtraKeys() {
    // m = 3 is Alt, m = 5 Ctrl in the xterm forms CSI 1;mX and CSI n;m~. The plain keys have
    // their xterm forms too, for a terminal entry that names other ones than the terminal sends
    // (cursor keys in normal and in application mode, Home and End in their four forms).
    static const std::vector<ExtraKey> keys = {
        {"kPRV5", {"\x1b[5;5~"}, Ext(132)},                              // Ctrl+PgUp
        {"kNXT5", {"\x1b[6;5~"}, Ext(118)},                              // Ctrl+PgDn
        {"kHOM5", {"\x1b[1;5H", "\x1b[1;5~", "\x1b[7;5~"}, Ext(119)},    // Ctrl+Home
        {"kEND5", {"\x1b[1;5F", "\x1b[4;5~", "\x1b[8;5~"}, Ext(117)},    // Ctrl+End
        {"kIC3", {"\x1b[2;3~"}, Ext(162)},                               // Alt+Ins
        {"kUP5", {"\x1b[1;5A"}, Ext(141)},                               // Ctrl+Up
        {"kDN5", {"\x1b[1;5B"}, Ext(145)},                               // Ctrl+Down
        {nullptr, {"\x1b[1~", "\x1b[H", "\x1bOH", "\x1b[7~"}, Ext(71)},  // Home
        {nullptr, {"\x1b[4~", "\x1b[F", "\x1bOF", "\x1b[8~"}, Ext(79)},  // End
        {nullptr, {"\x1b[27;5;13~", "\x1b[13;5u"}, Plain(10)},           // Ctrl+Enter
        {nullptr, {"\x1b[A", "\x1bOA"}, Ext(72)},                        // Up
        {nullptr, {"\x1b[B", "\x1bOB"}, Ext(80)},                        // Down
        {nullptr, {"\x1b[C", "\x1bOC"}, Ext(77)},                        // Right
        {nullptr, {"\x1b[D", "\x1bOD"}, Ext(75)},                        // Left
        {nullptr, {"\x1b[5~"}, Ext(73)},                                 // PgUp
        {nullptr, {"\x1b[6~"}, Ext(81)},                                 // PgDn
        {nullptr, {"\x1b[2~"}, Ext(82)},                                 // Ins
        {nullptr, {"\x1b[3~"}, Ext(83)},                                 // Del
        {nullptr, {"\x1b[Z"}, Ext(15)},                                  // Shift+Tab
        {nullptr, {"\x1bOP", "\x1b[11~"}, Ext(59)},                      // F1
        {nullptr, {"\x1bOQ", "\x1b[12~"}, Ext(60)},                      // F2
        {nullptr, {"\x1bOR", "\x1b[13~"}, Ext(61)},                      // F3
        {nullptr, {"\x1bOS", "\x1b[14~"}, Ext(62)},                      // F4
        {nullptr, {"\x1b[15~"}, Ext(63)},                                // F5
        {nullptr, {"\x1b[17~"}, Ext(64)},                                // F6
        {nullptr, {"\x1b[18~"}, Ext(65)},                                // F7
        {nullptr, {"\x1b[19~"}, Ext(66)},                                // F8
        {nullptr, {"\x1b[20~"}, Ext(67)},                                // F9
        {nullptr, {"\x1b[21~"}, Ext(68)},                                // F10
        {nullptr, {"\x1b[23~"}, Ext(133)},                               // F11
        {nullptr, {"\x1b[24~"}, Ext(134)},                               // F12
        {nullptr, {"\x1b[1;3P"}, Ext(104)},                              // Alt+F1
        {nullptr, {"\x1b[1;3Q"}, Ext(105)},                              // Alt+F2
        {nullptr, {"\x1b[1;3R"}, Ext(106)},                              // Alt+F3
        {nullptr, {"\x1b[1;3S"}, Ext(107)},                              // Alt+F4
        {nullptr, {"\x1b[15;3~"}, Ext(108)},                             // Alt+F5
        {nullptr, {"\x1b[17;3~"}, Ext(109)},                             // Alt+F6
        {nullptr, {"\x1b[18;3~"}, Ext(110)},                             // Alt+F7
        {nullptr, {"\x1b[19;3~"}, Ext(111)},                             // Alt+F8
        {nullptr, {"\x1b[20;3~"}, Ext(112)},                             // Alt+F9
        {nullptr, {"\x1b[21;3~"}, Ext(113)},                             // Alt+F10
        {nullptr, {"\x1b[23;3~"}, Ext(139)},                             // Alt+F11
        {nullptr, {"\x1b[24;3~"}, Ext(140)},                             // Alt+F12
    };
    return keys;
}

std::optional<std::uint8_t> AltScanCode(char32_t c) {
    if (c >= U'a' && c <= U'z') c -= 32;
    if (c >= U'1' && c <= U'9') return static_cast<std::uint8_t>(kAlt1Scan + (c - U'1'));
    if (c == U'0') return static_cast<std::uint8_t>(kAlt1Scan + 9);
    if (c < U'A' || c > U'Z') return std::nullopt;
    for (std::size_t i = 0; i + 1 < sizeof kAltRows; ++i)
        if (kAltRows[i] == static_cast<char>(c)) return static_cast<std::uint8_t>(kAltQScan + i);
    return std::nullopt;
}

KeyDecoder::KeyDecoder() {
    for (const auto& k : kFixedKeys) codes_[k.code] = k.key;
    for (const auto& row : kFunctionKeys) {
        for (int i = 0; i < 10; ++i)
            codes_[KEY_F(row.firstF + i)] = Ext(static_cast<std::uint8_t>(row.f1to10 + i));
        codes_[KEY_F(row.firstF + 10)] = Ext(row.f11);
        codes_[KEY_F(row.firstF + 11)] = Ext(row.f12);
    }
}

Decoded KeyDecoder::Decode(std::span<const InputEvent> waiting) const {
    const InputEvent& first = waiting.front();
    if (first.isKeyCode) {
        auto it = codes_.find(static_cast<int>(first.value));
        if (it == codes_.end()) return {1, {}};
        return {1, Bytes(it->second)};
    }
    const char32_t c = first.value;
    if (c == 27) {
        if (waiting.size() > 1 && !waiting[1].isKeyCode) {
            if (auto scan = AltScanCode(waiting[1].value)) return {2, {0, *scan}};
            if (std::size_t n = UnknownCsiLength(waiting)) return {n, {}};
        }
        return {1, {27}};
    }
    if (c == 0) return {1, {}};  // Ctrl+Space: 0 would announce an extended key
    if (c == 127) return {1, {8}};
    if (auto byte = ByteOfTyped(c)) return {1, {*byte}};
    return {1, {}};
}

}  // namespace kelp::platform::linux_platform
