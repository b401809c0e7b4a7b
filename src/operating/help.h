#pragma once
// The help pane, the oblast list key and the NEW PERIOD question.
#include "ui/program.h"

namespace kelp::operating {

void ShowHelp(Program& p);
bool AskNewPeriod(Program& p);
// The NEW PERIOD question; Y starts the period and keeps the decision for the next QSO's
// period mark. Whether it was started.
bool OfferNewPeriod(Program& p);
// Alt+H: help on or off; closing it restores the title row.
void ToggleHelp(Program& p);
// Alt+O: the oblast list on or off.
void ToggleOblasts(Program& p);
// Closing the help from another key (Alt+O, Alt+T, Alt+D, the time editors): the hint comes
// back on row 1; for Alt+O the rows below the oblast list are cleared too.
void CloseHelp(Program& p, bool forOblastKey);
// PgUp and PgDn while the help is shown: the page above or below (17 lines each).
void PageHelp(Program& p, bool down);

}  // namespace kelp::operating
