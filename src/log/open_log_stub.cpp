// Placeholder until this module is built: does nothing, so the program runs.
#include "log/open_log.h"

namespace kelp::log {

void LookUpLog(Program& p) { (void)p; }
void OpenLogForSession(Program& p) { (void)p; }
void ModePrompt(Program& p) { p.setupScreens.SetupStep = 8; }
void SentNumberPrompt(Program& p) { (void)p; }

}  // namespace kelp::log
