#pragma once
// The program's bytes are code page 866: the line-drawing block and the arrows as in code page
// 437, Cyrillic letters above 127. The terminal shows them as Unicode and turns typed Unicode
// letters back into bytes.
#include <cstdint>
#include <optional>

namespace kelp::platform::linux_platform {

// The Unicode character shown for a screen byte (never a control character).
char32_t GlyphOf(std::uint8_t byte);

// The byte for a typed character: ASCII as itself, the Cyrillic letters of the code page as
// their bytes; nothing for anything else.
std::optional<std::uint8_t> ByteOfTyped(char32_t typed);

}  // namespace kelp::platform::linux_platform
