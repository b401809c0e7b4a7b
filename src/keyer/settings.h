#pragma once
// The CW settings prompts and the message editor.

#include "console/program.h"

namespace kelp::keyer {

void EditSubstitute(Program& p, char digit);
void EditPttDelay(Program& p);
void EditAutoCqPause(Program& p);
void EditSpeed(Program& p);
void ToggleHalfBaud(Program& p);
void EditMessages(Program& p);

}  // namespace kelp::keyer
