// Placeholder until this module is built: does nothing, so the program runs.
#include "keyer/settings.h"

namespace kelp::keyer {

void EditSubstitute(Program& p, char digit) {
    (void)p;
    (void)digit;
}
void EditPttDelay(Program& p) {
    (void)p;
}
void EditAutoCqPause(Program& p) {
    (void)p;
}
void EditSpeed(Program& p) {
    (void)p;
}
void ToggleHalfBaud(Program& p) {
    (void)p;
}
void EditMessages(Program& p) {
    (void)p;
}

}  // namespace kelp::keyer
