#pragma once
// The key dispatcher of the main screen, the help pane and the NEW PERIOD question.
#include "console/program.h"

namespace kelp::console {

void HandleKey(Program& p);
void ShowHelp(Program& p);
bool AskNewPeriod(Program& p);
// Alt+H: help on or off. `firstFormOnClose`: the time editors close it with the first form.
void ToggleHelp(Program& p, bool firstFormOnClose);
// Alt+O: the oblast list on or off.
void ToggleOblasts(Program& p);
// Closing the help from another key: form 1 (Alt+O and the time editors) or 2 (Alt+T, Alt+D).
void CloseHelp(Program& p, int form, bool forOblastKey);

}  // namespace kelp::console
