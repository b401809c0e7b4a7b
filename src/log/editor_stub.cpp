// Placeholder until this module is built: does nothing, so the program runs.
#include "log/editor.h"

namespace kelp::log {

void EditLog(Program& p) { (void)p; }
void ShowRecentQsos(Program& p) { (void)p; }

}  // namespace kelp::log
