// Placeholder until this module is built: does nothing, so the program runs.
#include "keyer/styles.h"

namespace kelp::keyer {

void ShowStyle(Program& p) {
    (void)p;
}
void SetCqMode(Program& p, int calling) {
    (void)p;
    (void)calling;
}
void ShowSenderLabel(Program& p, bool keyboard) {
    (void)p;
    (void)keyboard;
}
void EnterLogic(Program& p) {
    (void)p;
}
void AutoCq(Program& p) {
    (void)p;
}
void KeyboardSender(Program& p) {
    (void)p;
}

}  // namespace kelp::keyer
