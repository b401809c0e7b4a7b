// Placeholder until this module is built: does nothing, so the program runs.
#include "setup/config.h"

namespace kelp::setup {

void ReadConfiguration(Program& p) { (void)p; }
void WriteConfiguration(Program& p) { (void)p; }
void ConfirmQuit(Program& p) { (void)p; throw ProgramExit{0, {}}; }

}  // namespace kelp::setup
