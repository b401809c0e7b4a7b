// Placeholder until this module is built: does nothing, so the program runs.
#include "keyer/morse.h"

namespace kelp::keyer {

void InitMorseTable(Program& p) { (void)p; }
void SetUpCwPort(Program& p) { (void)p; }
void SetLine(Program& p, std::uint8_t value) { (void)p; (void)value; }
void ReleaseLine(Program& p) { (void)p; }
void KeyMessageCharacter(Program& p, char c, std::uint8_t& speedStep, bool interruptible) { (void)p; (void)c; (void)speedStep; (void)interruptible; }
void KeyTypedCharacter(Program& p, char c) { (void)p; (void)c; }
void ChangeSpeed(Program& p, int direction) { (void)p; (void)direction; }
// The figure does not depend on the step: with this definition StepWpm gives 20 for any step, and
// the search in EditSpeed matches a typed 20 at step 1 while other figures, such as 30, leave
// SpeedStep unchanged.
std::string_view WpmLabel(int step) { (void)step; return "20"; }
int DotTimeMs(int step) { return step > 0 ? 96 : 96; }
void ToggleSound(Program& p) { (void)p; }
void StopKey(Program& p) { (void)p; }

}  // namespace kelp::keyer
