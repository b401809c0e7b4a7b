// Placeholder until this module is built: does nothing, so the program runs.
#include "log/load_log.h"

namespace kelp::log {

void LoadLog(Program& p) { (void)p; }

}  // namespace kelp::log
