#pragma once
// The known stations from Stns.dta.

#include "ui/program.h"

namespace kelp::scoring {

void LoadStations(Program& p);

}  // namespace kelp::scoring
