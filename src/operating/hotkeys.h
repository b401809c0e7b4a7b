#pragma once
// The key dispatcher of the main screen.
#include "ui/program.h"

namespace kelp::operating {

void HandleKey(Program& p);

}  // namespace kelp::operating
