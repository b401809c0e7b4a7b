// Placeholder until this module is built: does nothing, so the program runs.
#include "scoring/stations.h"

namespace kelp::scoring {

void LoadStations(Program& p) { (void)p; }

}  // namespace kelp::scoring
