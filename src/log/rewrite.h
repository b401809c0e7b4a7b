#pragma once
// Rewriting the whole log from the QSO list.

#include "console/program.h"

namespace kelp::log {

void RewriteLog(Program& p);

}  // namespace kelp::log
