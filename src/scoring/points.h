#pragma once
// The own zone prompt and the QSO points row from Points.lst.

#include "ui/program.h"

namespace kelp::scoring {

void AskOwnZone(Program& p);
void LoadPoints(Program& p);

}  // namespace kelp::scoring
