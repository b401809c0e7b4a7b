#pragma once
// Sending styles, the Enter logic, auto-CQ and the keyboard sender.

#include "ui/program.h"

namespace kelp::keyer {

void ShowStyle(Program& p);
void SetCqMode(Program& p, int calling);
void ShowSenderLabel(Program& p, bool keyboard);
void EnterLogic(Program& p);
void AutoCq(Program& p);
void KeyboardSender(Program& p);

}  // namespace kelp::keyer
