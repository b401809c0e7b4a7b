#pragma once
// Morse keying: the table, the speed steps, the keying line, sidetone and stop.
#include <cstdint>
#include <string_view>

#include "console/program.h"

namespace kelp::keyer {

void InitMorseTable(Program& p);
void SetUpCwPort(Program& p);
void SetLine(Program& p, std::uint8_t value);
// The line back to idle and the tone off: on every way out of the program.
void ReleaseLine(Program& p);
void KeyMessageCharacter(Program& p, char c, std::uint8_t& speedStep, bool interruptible);
void KeyTypedCharacter(Program& p, char c);
void ChangeSpeed(Program& p, int direction);
std::string_view WpmLabel(int step);
// The dot time of a speed step (1..25, 1 fastest), in milliseconds.
int DotTimeMs(int step);
void ToggleSound(Program& p);
void StopKey(Program& p);

}  // namespace kelp::keyer
