// Placeholder until this module is built: does nothing, so the program runs.
#include "console/clock.h"

namespace kelp::console {

void ClockTick(Program& p) { (void)p; }
void DateFromClock(Program& p) { (void)p; }
void EditDate(Program& p) { (void)p; }
void EditTime(Program& p) { (void)p; }

}  // namespace kelp::console
