// Placeholder until this module is built: does nothing, so the program runs.
#include "log/rewrite.h"

namespace kelp::log {

void RewriteLog(Program& p) { (void)p; }

}  // namespace kelp::log
