#pragma once
// What the terminal sends, turned into the DOS key codes the program reads: a plain byte, or 0
// followed by a scan code. Pure: the keyboard feeds it the events curses returned, tests feed
// it tables of events.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace kelp::platform::linux_platform {

// One result of get_wch: a character, or a curses key code (KEY_CODE_YES).
struct InputEvent {
    bool isKeyCode = false;
    std::uint32_t value = 0;
    static InputEvent Char(char32_t c) { return {false, static_cast<std::uint32_t>(c)}; }
    static InputEvent Code(int code) { return {true, static_cast<std::uint32_t>(code)}; }
};

// A key in the DOS convention.
struct DosKey {
    bool extended = false;
    std::uint8_t code = 0;
};

struct Decoded {
    std::size_t consumed = 0;         // events used by this key (at least 1)
    std::vector<std::uint8_t> bytes;  // empty for keys the program has no code for
};

// A key with no fixed curses code: found at start-up by its terminfo name, or by the xterm
// sequences (defined with define_key where the terminfo entry lacks them).
struct ExtraKey {
    const char* terminfoName;  // nullptr: sequences only
    std::vector<const char*> sequences;
    DosKey key;
};
const std::vector<ExtraKey>& ExtraKeys();

// The scan code of Alt with this letter (either case) or digit.
std::optional<std::uint8_t> AltScanCode(char32_t c);

class KeyDecoder {
  public:
    KeyDecoder();  // the keys curses names itself: F-keys, cursor keys, Backspace, Enter...
    // A key code assigned at start-up (terminfo look-up or define_key).
    void Map(int keyCode, DosKey key) { codes_[keyCode] = key; }
    // Decodes the first key of `waiting` (the events already read, first one first; after an
    // Esc the caller passes whatever else was already waiting). `waiting` is not empty.
    Decoded Decode(std::span<const InputEvent> waiting) const;

  private:
    std::map<int, DosKey> codes_;
};

}  // namespace kelp::platform::linux_platform
