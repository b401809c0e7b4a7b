#pragma once
// The clock on the status line, the date, and the hand-entered date and time of WRITELOG mode.
#include "ui/program.h"

namespace kelp::operating {

void ClockTick(Program& p);
void DateFromClock(Program& p);
void EditDate(Program& p);
void EditTime(Program& p);

}  // namespace kelp::operating
