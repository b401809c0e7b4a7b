#pragma once
// The CW messages: Texts.lst, sending with macros, keys while sending, queued commands.
#include <string_view>

#include "console/program.h"

namespace kelp::keyer {

void LoadTexts(Program& p);
void SendMessage(Program& p, std::string_view text, bool interruptible);
// SendMessage of slot 1..15, interruptible.
void SendSlot(Program& p, int slot);
void HandleKeyWhileSending(Program& p);
void ProcessPendingMessages(Program& p);

}  // namespace kelp::keyer
