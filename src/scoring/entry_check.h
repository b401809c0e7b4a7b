#pragma once
// The entry check, band and mode, the sent serial and exchange.

#include "console/program.h"

namespace kelp::scoring {

bool CheckEntry(Program& p);
void StepBand(Program& p, int direction);
void ShowMode(Program& p, int mode);
void StepSerial(Program& p, int step);
void EditSentExchange(Program& p);

}  // namespace kelp::scoring
