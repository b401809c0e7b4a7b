#pragma once
// The entry check, the band, the sent serial and exchange.

#include "ui/program.h"

namespace kelp::scoring {

bool CheckEntry(Program& p);
void StepBand(Program& p, int direction);
void StepSerial(Program& p, int step);
void EditSentExchange(Program& p);

}  // namespace kelp::scoring
