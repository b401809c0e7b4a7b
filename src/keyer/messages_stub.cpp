// Placeholder until this module is built: does nothing, so the program runs.
#include "keyer/messages.h"

namespace kelp::keyer {

void LoadTexts(Program& p) { (void)p; }
void SendMessage(Program& p, std::string_view text, bool interruptible) { (void)p; (void)text; (void)interruptible; }
void SendSlot(Program& p, int slot) { (void)p; (void)slot; }
void HandleKeyWhileSending(Program& p) { (void)p; }
void ProcessPendingMessages(Program& p) { (void)p; }

}  // namespace kelp::keyer
