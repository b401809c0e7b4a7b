#pragma once
// Rewriting the whole log from the QSO list.

#include "ui/program.h"

namespace kelp::log {

void RewriteLog(Program& p);

}  // namespace kelp::log
