// Placeholder until this module is built: does nothing, so the program runs.
#include "scoring/entry_check.h"

namespace kelp::scoring {

bool CheckEntry(Program& p) { (void)p; return false; }
void StepBand(Program& p, int direction) { (void)p; (void)direction; }
void ShowMode(Program& p, int mode) { (void)p; (void)mode; }
void StepSerial(Program& p, int step) { (void)p; (void)step; }
void EditSentExchange(Program& p) { (void)p; }

}  // namespace kelp::scoring
