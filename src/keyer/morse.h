#pragma once
// Morse keying: the table, the speed steps, the keying line, sidetone and stop.
//
// Timing: every wait of the keyer ends on the keying timeline (KeyerState::DeadlineUs), a
// whole number of dot times after the previous wait ended, so the time spent between two waits
// (a key handled, the clock redrawn) does not stretch an element. The edges are handed over to
// the keying thread (platform::EdgeKeying) a little ahead of their time; a message keeps its
// schedule however late the program is. A typed character (or keying without the hand-over)
// starts on the timeline unless the program is already late by more than kLateUs; then the
// timeline starts again at that moment.
#include <cstdint>
#include <string_view>

#include "ui/program.h"

namespace kelp::keyer {

// How late an element may start before the keying timeline is started again.
constexpr std::int64_t kLateUs = 1000;

void InitMorseTable(Program& p);
// Opens the port CwPort names, computes the three line values and writes LineIdle. A port that
// cannot be opened is told once on screen and then treated as NONE.
void SetUpCwPort(Program& p);
// Writes one of the three line values; nothing without an open port. The moment the line
// leaves idle is kept: the key goes down only once the PTT delay has passed since then.
void SetLine(Program& p, std::uint8_t value);
// The line back to idle and the tone off: on every way out of the program.
void ReleaseLine(Program& p);

// Keys one character in message form at `speedStep` (re-read before every wait, so the speed
// keys may change it meanwhile). With `interruptible`, a key waiting after any wait is handed
// to HandleKeyWhileSending. Returns when the character and its 3-dot gap are done, or as soon
// as StopSending is seen after an element. Characters outside '"'..'Z' return at once.
void KeyMessageCharacter(Program& p, char c, std::uint8_t& speedStep, bool interruptible);
// Keys one character straight through at SpeedStep: no key check, no stop, no clock tick.
void KeyTypedCharacter(Program& p, char c);
// direction 1 faster, 2 slower, 0 no change; always redraws the speed display.
void ChangeSpeed(Program& p, int direction);
// The WpM figure of speed step 1..25 ("" outside).
std::string_view WpmLabel(int step);
// The dot time of speed step 1..25 in microseconds, 1200 / WpM ms (steps outside are taken
// as the nearest end).
std::int64_t DotTimeUs(int step);
// A plain wait of `ms` on the keying timeline (the PTT delay).
void WaitMilliseconds(Program& p, int ms);
// `count` plain waits of one dot time at `step` on the keying timeline (word gaps).
void WaitDotTimes(Program& p, int count, int step);
// Starts the keying timeline now (and asks for real-time scheduling); EndKeying gives it back.
// SendMessage does both itself; a modal sender (the keyboard sender) calls them around its loop.
void BeginKeying(Program& p);
void EndKeying(Program& p);
void ToggleSound(Program& p);
void StopKey(Program& p);

}  // namespace kelp::keyer
