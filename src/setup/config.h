#pragma once
// The configuration file KELP.ini and the quit sequence.

#include "ui/program.h"

namespace kelp::setup {

void ReadConfiguration(Program& p);
void WriteConfiguration(Program& p);
// Returns only when the operator declines.
void ConfirmQuit(Program& p);

}  // namespace kelp::setup
