#pragma once
// The quit question of the running program: the setup layer's quit sequence, with the exports
// written after the score table.
#include "ui/program.h"

namespace kelp::operating {

// Returns only when the operator declines.
void ConfirmQuit(Program& p);

}  // namespace kelp::operating
