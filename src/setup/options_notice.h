#pragma once
// The start-up notice for Options.ini: every setting that was not taken, named once.
#include "ui/program.h"

namespace kelp::setup {

// Shows the problems found in Options.ini (file, line, what was expected) in a box on the
// start-up screen and waits for a key (Alt+X ends the program); nothing when there are none.
void ShowOptionProblems(Program& p);

}  // namespace kelp::setup
