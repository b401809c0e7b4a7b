// Placeholder until this module is built: does nothing, so the program runs.
#include "scoring/points.h"

namespace kelp::scoring {

void AskOwnZone(Program& p) { (void)p; }
void LoadPoints(Program& p) { (void)p; }

}  // namespace kelp::scoring
