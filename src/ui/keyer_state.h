#pragma once
// The keyer records: the Morse patterns, the keying line values, the message slots.
#include <array>
#include <cstdint>
#include <string>

#include "platform/bounded_text.h"

namespace kelp::ui {

struct KeyerState {
    std::array<std::string, 91> MorseTable;  // patterns of codes 34..90, '1' dot, '3' dash
    bool PortOpen = false;                   // false: no port (NONE, or it could not be opened)
    std::uint8_t LineIdle = 0, LinePtt = 0x02, LineKeyDown = 0x03;
    std::array<BoundedText<18>, 16> CwMessages;  // slots 1..15
    bool PttHeld = false;                        // the line is not idle (PTT held, or the key down)
    std::int64_t PttRaisedUs = 0;  // when the line last left idle (monotonic microseconds)
    // PTT goes to the radio over CAT instead of the PTT line (RTS, or the parallel PTT bits).
    bool PttByRig = false;
    std::uint8_t KeyboardSenderOn = 0;

    // Morse keying and message sending.
    // The speed of the message being sent: the step of the next character and the step a
    // plain word returns to.
    std::uint8_t MessageStep = 16;
    std::uint8_t BaseStep = 16;
    // The keying timeline: the instant the last wait ended (monotonic microseconds). Each wait
    // ends a whole number of dot times after it, so work done between waits does not stretch
    // an element.
    std::int64_t DeadlineUs = 0;
    // The instant of the last key-down handed over to the keying thread.
    std::int64_t HandedDownUs = 0;
    // Why the chosen keying port could not be opened (shown once at start-up).
    std::string PortError;
    // True while the auto-CQ runs: any typed key then stops the transmission.
    bool AutoCqActive = false;
    // Nesting of BeginKeying (a message sent from the keyboard sender): real-time scheduling
    // is given back when the outermost one ends.
    int KeyingDepth = 0;
    // The outboard keyer (Platform::cw): opened at start-up, answering, its start-up note
    // (shown once).
    bool OutboardOpen = false;
    bool OutboardAnswering = true;
    std::string OutboardNote;
    // Why the keying thread of an open port runs at normal priority; empty when it is
    // real-time. Told once at start-up on the CW line.
    std::string PriorityNote;
    // The sidetone pitch in Hz; 0: no sidetone (the operator hears the rig's).
    int SidetoneHz = 588;
};

}  // namespace kelp::ui
