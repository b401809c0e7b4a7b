#pragma once
// Deleting the last QSO and restoring it once.

#include "ui/program.h"

namespace kelp::log {

void DeleteLastQso(Program& p);
void UndeleteLastQso(Program& p);

}  // namespace kelp::log
