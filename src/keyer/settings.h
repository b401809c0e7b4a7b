#pragma once
// The CW settings prompts and the message editor.
#include <string>

#include "ui/program.h"

namespace kelp::keyer {

void EditSubstitute(Program& p, char digit);
void EditPttDelay(Program& p);
void EditAutoCqPause(Program& p);
void EditSpeed(Program& p);
void ToggleHalfBaud(Program& p);
void EditMessages(Program& p);

// Texts.lst as the message editor writes it: the 14 message lines, the Ins line, the legend.
std::string TextsFileText(const Program& p);
// Slot 15: slot 5, a space and slot 2, cut to 18.
void BuildInsSlot(Program& p);

}  // namespace kelp::keyer
