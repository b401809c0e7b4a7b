// Placeholder until this module is built: does nothing, so the program runs.
#include "log/undelete.h"

namespace kelp::log {

void DeleteLastQso(Program& p) { (void)p; }
void UndeleteLastQso(Program& p) { (void)p; }

}  // namespace kelp::log
