#pragma once
// Opening the log for a session, the mode and sent-number prompts.

#include "console/program.h"

namespace kelp::log {

void LookUpLog(Program& p);
void OpenLogForSession(Program& p);
void ModePrompt(Program& p);
void SentNumberPrompt(Program& p);

}  // namespace kelp::log
