#pragma once
// Fixed-width texts, as the screen and the files lay them out.
#include <cstddef>
#include <string>
#include <string_view>

namespace kelp::platform {

// The text blank-padded, or cut, to exactly `width` bytes.
inline std::string PaddedTo(std::string_view text, std::size_t width) {
    std::string out(text.substr(0, width));
    out.resize(width, ' ');
    return out;
}

// The number in decimal, right-aligned in `width` characters; a wider number is written in full.
inline std::string RightAligned(long long value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace kelp::platform
