#pragma once
// The keyer records: the Morse patterns, the keying line values, the message slots.
#include <array>
#include <cstdint>
#include <string>

#include "platform/bounded_text.h"

namespace kelp::keyer {

struct KeyerState {
    std::array<std::string, 91> MorseTable;  // patterns of codes 34..90, '1' dot, '3' dash
    bool PortOpen = false;                  // false: no port (NONE, or it could not be opened)
    std::uint8_t LineIdle = 0, LinePtt = 0x02, LineKeyDown = 0x03;
    std::array<BoundedText<18>, 16> CwMessages;  // slots 1..15
    bool PttHeld = false;
    std::uint8_t KeyboardSenderOn = 0;

    // Auto-CQ and sending styles.
    bool AutoCqActive = false;  // while the auto-CQ runs, any typed key stops its transmission
};

}  // namespace kelp::keyer
