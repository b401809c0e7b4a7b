/*
 * Works out how long a text takes to key by adding up dot units per character and scaling them by
 * each part's speed.
 */
#include "platform/cw_device.h"

#include <string_view>

namespace kelp::platform {

namespace {

struct Sign {
    char character;
    std::string_view elements;  // '.' a dot, '-' a dash
};

constexpr Sign kSigns[] = {
    {'A', ".-"},    {'B', "-..."},  {'C', "-.-."},   {'D', "-.."},   {'E', "."},
    {'F', "..-."},  {'G', "--."},   {'H', "...."},   {'I', ".."},    {'J', ".---"},
    {'K', "-.-"},   {'L', ".-.."},  {'M', "--"},     {'N', "-."},    {'O', "---"},
    {'P', ".--."},  {'Q', "--.-"},  {'R', ".-."},    {'S', "..."},   {'T', "-"},
    {'U', "..-"},   {'V', "...-"},  {'W', ".--"},    {'X', "-..-"},  {'Y', "-.--"},
    {'Z', "--.."},  {'0', "-----"}, {'1', ".----"},  {'2', "..---"}, {'3', "...--"},
    {'4', "....-"}, {'5', "....."}, {'6', "-...."},  {'7', "--..."}, {'8', "---.."},
    {'9', "----."}, {'/', "-..-."}, {'?', "..--.."}, {'"', "...-."}, {'\'', "...-."},
};

// Dot units of one character with its letter gap; a space adds four to the gap before it.
int Units(char c) {
    if (c == ' ') return 4;
    for (const Sign& s : kSigns) {
        if (s.character != c) continue;
        int units = 0;
        // Each element carries one dot of gap, so 'A' is 2 + 4 units; the 2 added below stretch
        // the last gap to three, giving 8.
        for (char e : s.elements) units += (e == '-' ? 3 : 1) + 1;
        return units + 2;
    }
    return 0;
}

}  // namespace

std::int64_t CwLengthMs(const std::vector<CwPart>& parts) {
    std::int64_t us = 0;
    for (const CwPart& part : parts) {
        // At 20 WpM a dot is 60,000 us, so 'A' takes 480 ms. A speed of zero or less counts as 1,
        // which avoids dividing by zero.
        const std::int64_t dotUs = 1'200'000 / (part.wpm > 0 ? part.wpm : 1);
        for (char c : part.text) us += Units(c) * dotUs;
    }
    // Summed in microseconds and cut to milliseconds once, so rounding does not build up per
    // character.
    return us / 1000;
}

}  // namespace kelp::platform
