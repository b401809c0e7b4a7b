/*
 * Translates screen bytes to Unicode and typed Unicode to bytes. The two directions are not full
 * inverses: every byte has a glyph, but the line-drawing characters and the signs above 241 have
 * no way back from typing.
 */
#include "platform/linux/code_page.h"

#include <array>

namespace kelp::platform::linux_platform {

namespace {

// Bytes 0..31: the glyphs the PC's text screen shows for them (0 shows as a blank).
constexpr std::array<char32_t, 32> kLowGlyphs = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

// Bytes 176..223: shades, single and double lines, blocks.
constexpr std::array<char32_t, 48> kLineGlyphs = {
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
};

// Bytes 242..255: Ukrainian and Belarusian letters and a few signs; 255 is a no-break space,
// shown as a blank.
constexpr std::array<char32_t, 14> kHighGlyphs = {
    U'\u0404', U'\u0454', U'\u0407', U'\u0457', U'\u040E', U'\u045E', U'\u00B0',
    U'\u2219', U'\u00B7', U'\u221A', U'\u2116', U'\u00A4', U'\u25A0', U' ',
};

}  // namespace

// The tests run in rising order and each relies on the ones before it, so a table's first byte
// gets index 0: 176 reads kLineGlyphs[0] and 223 its last entry, 47. The small Cyrillic letters
// come in two runs, 160..175 and 224..239, with the line block between them.
char32_t GlyphOf(std::uint8_t byte) {
    if (byte < 32) return kLowGlyphs[byte];
    if (byte < 127) return byte;
    if (byte == 127) return U'\u2302';
    if (byte < 160) return U'\u0410' + (byte - 128);  // А..Я
    if (byte < 176) return U'\u0430' + (byte - 160);  // а..п
    if (byte < 224) return kLineGlyphs[byte - 176];
    if (byte < 240) return U'\u0440' + (byte - 224);  // р..я
    if (byte == 240) return U'\u0401';                // Ё
    if (byte == 241) return U'\u0451';                // ё
    return kHighGlyphs[byte - 242];
}

std::optional<std::uint8_t> ByteOfTyped(char32_t typed) {
    if (typed < 128) return static_cast<std::uint8_t>(typed);
    // Capitals and the first sixteen small letters are consecutive in both numberings: U+0410
    // gives 128 and U+043F gives 175.
    if (typed >= U'\u0410' && typed <= U'\u043F')
        return static_cast<std::uint8_t>(128 + (typed - U'\u0410'));
    // The remaining small letters resume after the line block: U+0440 gives 224 and U+044F gives
    // 239.
    if (typed >= U'\u0440' && typed <= U'\u044F')
        return static_cast<std::uint8_t>(224 + (typed - U'\u0440'));
    if (typed == U'\u0401') return 240;
    if (typed == U'\u0451') return 241;
    return std::nullopt;
}

}  // namespace kelp::platform::linux_platform
