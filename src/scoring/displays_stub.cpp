// Placeholder until this module is built: does nothing, so the program runs.
#include "scoring/displays.h"

namespace kelp::scoring {

void ShowRfZones(Program& p) { (void)p; }
void ShowBandTable(Program& p) { (void)p; }
void ShowOblasts(Program& p) { (void)p; }
void ShowRate(Program& p) { (void)p; }
void ShowBandChanges(Program& p) { (void)p; }

}  // namespace kelp::scoring
