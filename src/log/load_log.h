#pragma once
// Loading the log of an earlier run.

#include "console/program.h"

namespace kelp::log {

void LoadLog(Program& p);

}  // namespace kelp::log
